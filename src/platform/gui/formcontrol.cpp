#include "platform/gui/formcontrol.h"

#include "platform/gui/guierrors.h"

#include <QWidget>

#include <algorithm>
#include <climits>
#include <functional>
#include <unordered_map>

namespace {

int clampToInt(int64_t v)
{
    return static_cast<int>(std::clamp<int64_t>(v, INT_MIN / 2, INT_MAX / 2));
}

// The design font "System": DejaVu Sans, condensed, 12 pixels high, the
// other attributes of `f` kept.
QFont systemFont(QFont f)
{
    f.setFamilies({QStringLiteral("DejaVu Sans")});
    f.setStretch(QFont::Condensed);
    f.setPixelSize(12);
    return f;
}

using Setter = std::function<void(FormControl&, const PropertyEntry&)>;

const std::unordered_map<std::string, Setter>& commonSetters()
{
    static const std::unordered_map<std::string, Setter> table{
        {"Left", [](FormControl& c, const PropertyEntry& e) { c.setControlLeft(e.integer); }},
        {"Top", [](FormControl& c, const PropertyEntry& e) { c.setControlTop(e.integer); }},
        {"Width", [](FormControl& c, const PropertyEntry& e) { c.setControlWidth(e.integer); }},
        {"Height", [](FormControl& c, const PropertyEntry& e) { c.setControlHeight(e.integer); }},
        {"Visible", [](FormControl& c, const PropertyEntry& e) { c.setVisibleByDesign(e.asBool()); }},
        {"Enabled",
         [](FormControl& c, const PropertyEntry& e) {
             if (c.widget())
                 c.widget()->setEnabled(e.asBool());
         }},
        {"Tooltip",
         [](FormControl& c, const PropertyEntry& e) {
             if (c.widget())
                 c.widget()->setToolTip(QString::fromStdString(e.text));
         }},
        {"AllowFocus",
         [](FormControl& c, const PropertyEntry& e) {
             if (c.widget() && !e.asBool())
                 c.widget()->setFocusPolicy(Qt::NoFocus);
         }},
        {"FontName",
         [](FormControl& c, const PropertyEntry& e) {
             // The design font "System" is narrower than this platform's
             // standard one at its standard size: captions drawn in that
             // one overrun the boxes they were laid out for ("Volume:").
             if (c.widget() && e.text == "System")
                 c.widget()->setFont(systemFont(c.widget()->font()));
         }},
        {"Bold",
         [](FormControl& c, const PropertyEntry& e) {
             if (c.widget() && e.asBool()) {
                 QFont f = c.widget()->font();
                 f.setBold(true);
                 c.widget()->setFont(f);
             }
         }},
        {"Italic",
         [](FormControl& c, const PropertyEntry& e) {
             if (c.widget() && e.asBool()) {
                 QFont f = c.widget()->font();
                 f.setItalic(true);
                 c.widget()->setFont(f);
             }
         }},
        {"FontSize",
         [](FormControl& c, const PropertyEntry& e) {
             // 0 keeps the platform's standard size.
             if (c.widget() && e.single > 0.0f && e.single < 1000.0f) {
                 QFont f = c.widget()->font();
                 f.setPointSizeF(e.single);
                 c.widget()->setFont(f);
             }
         }},
    };
    return table;
}

}  // namespace

FormControl::FormControl(QObject* self, QWidget* widget) : self_(self), widget_(widget)
{
    events_.declare("Open", onOpen);
}

void FormControl::applyProperty(const PropertyEntry& e)
{
    if (e.name == "Name") {
        if (e.text != name_)
            throw FormBuildError("control \"" + name_ + "\": its list names it \"" + e.text + "\"");
        return;
    }
    if (e.name == "Index") {
        if (e.integer != index_)
            throw FormBuildError("control \"" + name_ + "\": its list gives another index");
        return;
    }
    if (e.name == "LockLeft") { locks_.left = e.asBool(); return; }
    if (e.name == "LockTop") { locks_.top = e.asBool(); return; }
    if (e.name == "LockRight") { locks_.right = e.asBool(); return; }
    if (e.name == "LockBottom") { locks_.bottom = e.asBool(); return; }
    if (e.name == "TabIndex") { tabIndex_ = e.integer; return; }
    if (e.name == "TabStop") { tabStop_ = e.asBool(); return; }
    if (e.name == "InitialParent") { initialParent_ = e.text; return; }
    if (e.name == "TabPanelIndex") { tabPanelIndex_ = e.integer; return; }
    auto it = commonSetters().find(e.name);
    if (it != commonSetters().end())
        it->second(*this, e);
    // Every other name (other fonts, data binding, styles without a
    // meaning on this platform) is taken as given and has no effect.
}

int64_t FormControl::controlLeft() const { return widget_ ? widget_->x() : 0; }
int64_t FormControl::controlTop() const { return widget_ ? widget_->y() : 0; }
int64_t FormControl::controlWidth() const { return widget_ ? widget_->width() : 0; }
int64_t FormControl::controlHeight() const { return widget_ ? widget_->height() : 0; }

void FormControl::setControlLeft(int64_t v)
{
    if (widget_)
        widget_->move(clampToInt(v), widget_->y());
}

void FormControl::setControlTop(int64_t v)
{
    if (widget_)
        widget_->move(widget_->x(), clampToInt(v));
}

void FormControl::setControlWidth(int64_t v)
{
    if (widget_)
        widget_->resize(std::max(0, clampToInt(v)), widget_->height());
}

void FormControl::setControlHeight(int64_t v)
{
    if (widget_)
        widget_->resize(widget_->width(), std::max(0, clampToInt(v)));
}

void FormControl::setVisibleByDesign(bool visible)
{
    visible_ = visible;
    applyVisibility();
}

void FormControl::setOnShownPage(bool shown)
{
    onShownPage_ = shown;
    applyVisibility();
}

void FormControl::applyVisibility()
{
    if (widget_)
        widget_->setVisible(visible_ && onShownPage_);
}

void FormControl::raiseOpen()
{
    if (onOpen)
        onOpen();
}
