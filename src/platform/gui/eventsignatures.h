#pragma once
// Signatures of the control events, as the window's handler methods declare
// them after the optional leading control argument (see handlertable.h).
// Coordinates are pixels in the control; deltas are signed wheel steps.
#include <QString>
#include <cstdint>
#include <functional>

class QPainter;
class QMenu;
class QAction;

namespace events {
// Action, Change, ValueChanged, TextChange, MouseExit, MouseEnter, Open
using Plain = std::function<void()>;
// ExpandRow, CollapseRow (row: visible row index)
using Row = std::function<void(int64_t row)>;
// CellClick -> true: handled, the list does nothing more with the click
using CellClick = std::function<bool(int64_t row, int64_t column, int64_t x, int64_t y)>;
// MouseDown -> true: the press is taken, MouseDrag/MouseUp of it follow
using MouseDown = std::function<bool(int64_t x, int64_t y)>;
// MouseDrag, MouseMove, MouseUp, DoubleClick
using MousePoint = std::function<void(int64_t x, int64_t y)>;
// MouseWheel -> true: handled, the wheel event ends here
using MouseWheel = std::function<bool(int64_t x, int64_t y, int64_t deltaX, int64_t deltaY)>;
// SplitterMoved (the splitter's new Left and Top, window content coordinates)
using Position = std::function<void(int64_t x, int64_t y)>;
// Docked (the side docked at), Undocked (the side left): true is the before side
using Side = std::function<void(bool beforeSide)>;
// Paint: draw the control's face
using Paint = std::function<void(QPainter& g)>;
// KeyDown -> true: the key is handled
using KeyDown = std::function<bool(const QString& key)>;
// ConstructContextualMenu -> true: show `base` (filled by the handler) at x, y
using ConstructContextualMenu = std::function<bool(QMenu& base, int64_t x, int64_t y)>;
// ContextualMenuAction -> true: handled
using ContextualMenuAction = std::function<bool(QAction* hitItem)>;
}  // namespace events
