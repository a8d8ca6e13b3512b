#include "platform/gui/formbuilder.h"

#include "platform/gui/formcontent.h"
#include "platform/gui/formhost.h"
#include "platform/gui/guierrors.h"
#include "platform/gui/propertylistreader.h"
#include "platform/gui/xtabpanel.h"

#include <memory>

namespace {
std::string describe(const ControlDescription& d)
{
    std::string s = "control \"" + d.name + "\"";
    if (d.index != kNotAControlArray)
        s += "(" + std::to_string(d.index) + ")";
    return s;
}
}  // namespace

FormBuilder::FormBuilder(FormHost& host, const KindRegistry& kinds) : host_(host), kinds_(kinds) {}

void FormBuilder::createGroup(const CreationGroup& group)
{
    for (const ControlDescription& d : group)
        createControl(d);
}

void FormBuilder::createControl(const ControlDescription& d)
{
    const KindRegistry::Kind* kind = kinds_.find(d.kind);
    if (!kind)
        throw FormBuildError(describe(d) + ": unknown kind \"" + d.kind + "\"");

    std::unique_ptr<FormControl> made(
        kind->create(KindRegistry::Context{host_.content(), host_.windowWidget(), d.index}));
    if (!made)
        throw FormBuildError(describe(d) + ": could not be created");
    made->setControlIndex(d.index);
    host_.controls().add(d.name, d.index, made.get());
    made.release();  // the window holds it now

    FormControl* control = fetch(d, *kind);
    control->beginProperties();
    try {
        applyPropertyList(*control, d.properties, kind->types);
    } catch (const FormBuildError& e) {
        throw FormBuildError(describe(d) + ": " + e.what());
    }
    control->endProperties();
    placeOnContainer(*control);
    if (control->widget() && control->locks().any())
        host_.edgeLocks().track(control->widget(), control->locks());

    for (const EventBinding& b : d.bindings)
        bind(d, *kind, b);
}

FormControl* FormBuilder::fetch(const ControlDescription& d, const KindRegistry::Kind& kind) const
{
    FormControl* c = d.index == kNotAControlArray ? host_.controls().byName(d.name)
                                                  : host_.controls().byNameIndex(d.name, d.index);
    if (!c)
        throw FormBuildError(describe(d) + ": not found after it was added");
    if (!kind.isKind(c))
        throw IllegalCastException(describe(d) + ": is not a " + kind.name);
    return c;
}

void FormBuilder::applyPropertyList(FormControl& control, const std::string& list, const PropertyTypes& types)
{
    PropertyListResult read = PropertyListReader::read(list, types);
    if (!read.ok())
        throw FormBuildError("property list not applied: " + read.error);
    for (const PropertyEntry& e : read.entries)
        control.applyProperty(e);
}

void FormBuilder::placeOnContainer(FormControl& control)
{
    if (control.initialParent().empty())
        return;
    FormControl* parent = host_.controls().byName(control.initialParent());
    auto* panel = dynamic_cast<XTabPanel*>(parent);
    if (!panel)
        throw FormBuildError("control \"" + control.controlName() + "\": its container \"" +
                             control.initialParent() + "\" is not a tab panel made before it");
    panel->addToPage(control, control.tabPanelIndex());
}

void FormBuilder::bind(const ControlDescription& d, const KindRegistry::Kind& kind, const EventBinding& b)
{
    FormControl* c = fetch(d, kind);
    std::string error;
    std::any handler = host_.makeHandler(b.handler, c->object(), error);
    if (!handler.has_value() || !c->events().bind(b.event, handler, error))
        throw FormBuildError(describe(d) + ", event " + b.event + " -> " + b.handler + ": " + error);
}
