#include "platform/gui/kindregistry.h"

#include "platform/gui/xbevelbutton.h"
#include "platform/gui/xcanvas.h"
#include "platform/gui/xcheckbox.h"
#include "platform/gui/xdisclosuretriangle.h"
#include "platform/gui/xlabel.h"
#include "platform/gui/xlistbox.h"
#include "platform/gui/xpopupmenu.h"
#include "platform/gui/xprogressbar.h"
#include "platform/gui/xpushbutton.h"
#include "platform/gui/xscrollbar.h"
#include "platform/gui/xslider.h"
#include "platform/gui/xtabpanel.h"
#include "platform/gui/xtextfield.h"
#include "platform/gui/xtimer.h"

void KindRegistry::add(const std::string& name, Factory factory, Check isKind, PropertyTypes types)
{
    kinds_[name] = Kind{name, std::move(factory), std::move(isKind), std::move(types)};
}

const KindRegistry::Kind* KindRegistry::find(const std::string& name) const
{
    auto it = kinds_.find(name);
    return it == kinds_.end() ? nullptr : &it->second;
}

const PropertyTypes& KindRegistry::typesOf(const std::string& name) const
{
    static const PropertyTypes none;
    const Kind* k = find(name);
    return k ? k->types : none;
}

KindRegistry KindRegistry::withFrameworkKinds()
{
    const PropertyTypes& base = PropertyTypes::framework();
    const PropertyTypes booleanValue = base.with({{"Value", PropertyType::Boolean}});
    const PropertyTypes integerValue = base.with({{"Value", PropertyType::Integer}});

    KindRegistry r;
    r.add<XListBox>("Listbox", base);
    r.add<XCanvas>("Canvas", base);
    r.add<XScrollBar>("ScrollBar", integerValue);
    r.add<XLabel>("Label", base);
    r.add<XPopupMenu>("PopupMenu", base);
    r.add<XProgressBar>("ProgressBar", integerValue);
    r.add<XSlider>("Slider", integerValue);
    r.add<XTextField>("TextField", base,
                      [](const Context& c) -> FormControl* { return new XTextField(c.content, c.index); });
    r.add<XBevelButton>("BevelButton", booleanValue);
    r.add<XCheckBox>("CheckBox", booleanValue);
    r.add<XDisclosureTriangle>("DisclosureTriangle", booleanValue);
    r.add<XPushButton>("PushButton", base);
    r.add<XTabPanel>("TabPanel", integerValue);
    r.add<XTimer>("Timer", base, [](const Context& c) -> FormControl* { return new XTimer(c.window); });
    return r;
}

KindRegistry& KindRegistry::shared()
{
    static KindRegistry registry = withFrameworkKinds();
    return registry;
}
