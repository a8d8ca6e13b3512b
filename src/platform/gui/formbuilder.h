#pragma once
// Builds controls from a window's control table, one creation group at a
// time. For each control, in table order:
//   1. make it with its kind's factory (a control-array member gets its
//      index before anything else), in the window's content area;
//   2. add it to the window under its name (and index);
//   3. fetch it back by name (and index) and check its kind;
//   4. apply its property list (decoded whole first; see propertylistreader.h),
//      then put it on its container's page and under the edge-lock rule;
//   5. bind each event, in order, to the window's handler of that name.
// Handlers are bound only after the design values are applied, so those
// reach no handler. The first failure throws FormBuildError: the rest of
// that control, of its group and the later groups are not made; controls
// added before stay in the window. Open events run later (FormHost).
#include "platform/gui/formdescription.h"
#include "platform/gui/kindregistry.h"

#include <string>

class FormHost;
class FormControl;

class FormBuilder {
public:
    explicit FormBuilder(FormHost& host, const KindRegistry& kinds = KindRegistry::shared());

    void createGroup(const CreationGroup& group);
    void createControl(const ControlDescription& description);

    // Decodes `list` with `types` and applies it to `control` in list order.
    static void applyPropertyList(FormControl& control, const std::string& list, const PropertyTypes& types);

private:
    FormControl* fetch(const ControlDescription& d, const KindRegistry::Kind& kind) const;
    void placeOnContainer(FormControl& control);
    void bind(const ControlDescription& d, const KindRegistry::Kind& kind, const EventBinding& b);

    FormHost& host_;
    const KindRegistry& kinds_;
};
