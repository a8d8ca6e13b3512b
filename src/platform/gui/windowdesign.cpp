#include "platform/gui/windowdesign.h"

#include "platform/gui/guierrors.h"
#include "platform/gui/propertylistreader.h"

#include <QWidget>

#include <algorithm>
#include <functional>
#include <unordered_map>

namespace {

int toSize(int64_t v)
{
    return static_cast<int>(std::clamp<int64_t>(v, 0, QWIDGETSIZE_MAX));
}

using Setter = std::function<void(WindowDesign&, const PropertyEntry&)>;

const std::unordered_map<std::string, Setter>& setters()
{
    static const std::unordered_map<std::string, Setter> table{
        {"Width", [](WindowDesign& d, const PropertyEntry& e) { d.size.setWidth(toSize(e.integer)); }},
        {"Height", [](WindowDesign& d, const PropertyEntry& e) { d.size.setHeight(toSize(e.integer)); }},
        {"MinimumWidth", [](WindowDesign& d, const PropertyEntry& e) { d.minimum.setWidth(toSize(e.integer)); }},
        {"MinimumHeight", [](WindowDesign& d, const PropertyEntry& e) { d.minimum.setHeight(toSize(e.integer)); }},
        {"MaximumWidth", [](WindowDesign& d, const PropertyEntry& e) { d.maximum.setWidth(toSize(e.integer)); }},
        {"MaximumHeight", [](WindowDesign& d, const PropertyEntry& e) { d.maximum.setHeight(toSize(e.integer)); }},
        {"Title", [](WindowDesign& d, const PropertyEntry& e) { d.title = QString::fromStdString(e.text); }},
        {"Type", [](WindowDesign& d, const PropertyEntry& e) { d.type = e.integer; }},
        {"HasCloseButton", [](WindowDesign& d, const PropertyEntry& e) { d.hasCloseButton = e.asBool(); }},
        {"HasMinimizeButton", [](WindowDesign& d, const PropertyEntry& e) { d.hasMinimizeButton = e.asBool(); }},
        {"HasMaximizeButton", [](WindowDesign& d, const PropertyEntry& e) { d.hasMaximizeButton = e.asBool(); }},
        {"Resizeable", [](WindowDesign& d, const PropertyEntry& e) { d.resizeable = e.asBool(); }},
        {"Visible", [](WindowDesign& d, const PropertyEntry& e) { d.visible = e.asBool(); }},
        {"FullScreen", [](WindowDesign& d, const PropertyEntry& e) { d.fullScreen = e.asBool(); }},
        {"MenuBarVisible", [](WindowDesign& d, const PropertyEntry& e) { d.menuBarVisible = e.asBool(); }},
    };
    return table;
}

}  // namespace

WindowDesign WindowDesign::read(const std::string& list, QSize currentSize)
{
    PropertyListResult read = PropertyListReader::read(list, PropertyTypes::framework());
    if (!read.ok())
        throw FormBuildError("window property list not applied: " + read.error);
    WindowDesign d;
    if (currentSize.isValid())
        d.size = currentSize;
    for (const PropertyEntry& e : read.entries) {
        auto it = setters().find(e.name);
        if (it != setters().end())
            it->second(d, e);
    }
    return d;
}

Qt::WindowFlags WindowDesign::flags() const
{
    Qt::WindowFlags f = Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
    f |= type == 1 ? Qt::Dialog : Qt::Window;
    if (hasCloseButton)
        f |= Qt::WindowCloseButtonHint;
    if (hasMinimizeButton)
        f |= Qt::WindowMinimizeButtonHint;
    if (hasMaximizeButton && resizeable)
        f |= Qt::WindowMaximizeButtonHint;
    return f;
}
