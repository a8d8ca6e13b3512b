// The Chain Files window's accessors: one per control, looked up by name at
// every call, and one per item of the shared menu bar, by the same rule as
// every window's (KWindow::namedMenuItem).
#include "chain/filechainwindow.h"

#define CONTROL_ACCESSOR(Kind, Name) \
    Kind& FileChainWindow::Name() const { return requiredControl<Kind>(#Name); }

CONTROL_ACCESSOR(XListBox, Listbox1)
CONTROL_ACCESSOR(XPushButton, PushButtonSelectFiles)
CONTROL_ACCESSOR(XPushButton, PushButtonWaterfall)
CONTROL_ACCESSOR(XLabel, LabelCenterFreq)
CONTROL_ACCESSOR(XLabel, LabelSampleRate)
CONTROL_ACCESSOR(XLabel, LabelWordSize)
CONTROL_ACCESSOR(XPushButton, PushButtonDelete)
CONTROL_ACCESSOR(XLabel, LabelStartTime)
CONTROL_ACCESSOR(XLabel, LabelEndTime)
CONTROL_ACCESSOR(XLabel, LabelLengthSeconds)

#undef CONTROL_ACCESSOR

#define MENU_ITEM_ACCESSOR(Name, Role) \
    QAction& FileChainWindow::Name() const { return namedMenuItem(#Name, QAction::Role); }
KAVLOR_MENU_ITEMS(MENU_ITEM_ACCESSOR)
#undef MENU_ITEM_ACCESSOR
