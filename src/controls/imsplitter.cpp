#include "controls/imsplitter.h"

#include "controls/controlcolor.h"
#include "controls/formcontroltarget.h"
#include "platform/gui/kindregistry.h"
#include "platform/gui/kwindow.h"

#include <QCursor>
#include <QMainWindow>
#include <QPainter>

// The splitter's window content size and the pointer.
class imSplitter::Surroundings : public SplitterMotion::Surroundings {
public:
    explicit Surroundings(const imSplitter& s) : s_(s) {}
    int64_t windowWidth() const override { return windowSize().width(); }
    int64_t windowHeight() const override { return windowSize().height(); }
    int64_t mouseX() const override { return QCursor::pos().x(); }
    int64_t mouseY() const override { return QCursor::pos().y(); }

private:
    // A KWindow's content area; otherwise a main window's central widget or
    // the splitter's parent.
    QSize windowSize() const
    {
        if (const auto* w = dynamic_cast<const KWindow*>(s_.window()))
            return QSize(int(w->contentWidth()), int(w->contentHeight()));
        if (const auto* w = qobject_cast<const QMainWindow*>(s_.window()); w && w->centralWidget())
            return w->centralWidget()->size();
        return s_.parentWidget() ? s_.parentWidget()->size() : QSize(0, 0);
    }
    const imSplitter& s_;
};

imSplitter::imSplitter(QWidget* parent)
    : XCanvas(parent), around_(std::make_unique<Surroundings>(*this)), self_(*this), motion_(self_, *around_)
{
    motion_.onSplitterMoved = [this](int64_t x, int64_t y) {
        if (onSplitterMoved)
            onSplitterMoved(x, y);
    };
    motion_.onDocked = [this](bool beforeSide) {
        if (onDocked)
            onDocked(beforeSide);
    };
    motion_.onUndocked = [this](bool beforeSide) {
        if (onUndocked)
            onUndocked(beforeSide);
    };
    events_.declare("SplitterMoved", onSplitterMoved);
    events_.declare("Docked", onDocked);
    events_.declare("Undocked", onUndocked);
}

imSplitter::~imSplitter() = default;

PropertyTypes imSplitter::declaredTypes()
{
    return KindRegistry::shared().typesOf("Canvas").with({
        {"MinBeforeArea", PropertyType::Integer},
        {"MinAfterArea", PropertyType::Integer},
        {"HasBackColor", PropertyType::Boolean},
        {"BackColor", PropertyType::Color},
        {"DockBefore", PropertyType::Boolean},
        {"DockBeforeSize", PropertyType::Integer},
        {"DockAfter", PropertyType::Boolean},
        {"DockAfterSize", PropertyType::Integer},
        {"DoubleClickAction", PropertyType::Integer},
    });
}

void imSplitter::applyProperty(const PropertyEntry& e)
{
    if (e.name == "MinBeforeArea")
        MinBeforeArea = e.asInteger();
    else if (e.name == "MinAfterArea")
        MinAfterArea = e.asInteger();
    else if (e.name == "HasBackColor")
        HasBackColor = e.asBool();
    else if (e.name == "BackColor")
        BackColor = e.color;
    else if (e.name == "DockBefore")
        DockBefore = e.asBool();
    else if (e.name == "DockBeforeSize")
        DockBeforeSize = e.asInteger();
    else if (e.name == "DockAfter")
        DockAfter = e.asBool();
    else if (e.name == "DockAfterSize")
        DockAfterSize = e.asInteger();
    else if (e.name == "DoubleClickAction")
        DoubleClickAction = e.asInteger();
    else
        XCanvas::applyProperty(e);
}

void imSplitter::paint(QPainter& g)
{
    if (HasBackColor)
        g.fillRect(rect(), controlColor(BackColor));
    XCanvas::paint(g);
}

void imSplitter::syncSettings()
{
    motion_.MinBeforeArea = MinBeforeArea;
    motion_.MinAfterArea = MinAfterArea;
    motion_.DockBeforeSize = DockBeforeSize;
    motion_.DockAfterSize = DockAfterSize;
    motion_.DoubleClickAction = DoubleClickAction;
}

void imSplitter::endProperties()
{
    XCanvas::endProperties();
    motion_.open();
    setCursor(motion_.isHorizontal() ? Qt::SizeVerCursor : Qt::SizeHorCursor);
}

void imSplitter::AddControl(FormControl* c, bool beforeSide)
{
    if (!c)
        return;
    targets_.push_back(std::make_unique<FormControlTarget>(*c));
    motion_.AddControl(targets_.back().get(), beforeSide);
}

void imSplitter::AddControlNoResize(FormControl* c, bool beforeSide)
{
    if (!c)
        return;
    targets_.push_back(std::make_unique<FormControlTarget>(*c));
    motion_.AddControlNoResize(targets_.back().get(), beforeSide);
}

bool imSplitter::mouseDown(int64_t x, int64_t y)
{
    syncSettings();
    motion_.mouseDown();
    XCanvas::mouseDown(x, y);
    return true;
}

void imSplitter::mouseDrag(int64_t x, int64_t y)
{
    syncSettings();
    motion_.mouseDrag();
    XCanvas::mouseDrag(x, y);
}

void imSplitter::mouseUp(int64_t x, int64_t y)
{
    XCanvas::mouseUp(x, y);
    syncSettings();
    motion_.mouseUp();
}

void imSplitter::doubleClick(int64_t x, int64_t y)
{
    if (motion_.IsDocked())
        return;
    syncSettings();
    motion_.doubleClick();
    XCanvas::doubleClick(x, y);
}
