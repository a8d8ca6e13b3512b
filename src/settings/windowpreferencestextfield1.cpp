#include "settings/windowpreferencestextfield1.h"

#include "platform/gui/formbuilder.h"
#include "platform/gui/formhost.h"
#include "platform/gui/guierrors.h"
#include "platform/gui/guithread.h"
#include "platform/gui/kindregistry.h"
#include "settings/form/settingsform.h"

namespace {

// The window whose form holds `parent`, or null.
FormHost* windowOf(QWidget* parent)
{
    return parent ? dynamic_cast<FormHost*>(parent->window()) : nullptr;
}

}  // namespace

WindowPreferencesTextField1::WindowPreferencesTextField1(QWidget* parent, int64_t index) : XTextField(parent, index)
{
    requireGuiThread("making a data-offset field");
}

WindowPreferencesTextField1::WindowPreferencesTextField1(QWidget* parent) : XTextField(parent, 0)
{
    requireGuiThread("making a data-offset field");
    setControlName(settingsform::kOffsetFieldName);
    beginProperties();
    FormBuilder::applyPropertyList(*this, settingsform::offsetFieldProperties(0),
                                   KindRegistry::shared().typesOf("TextField"));
    endProperties();
    setControlIndex(0);
    FormHost* host = windowOf(parent);
    if (!host)
        throw NilObjectException("a data-offset field made without a window");
    host->controls().add(settingsform::kOffsetFieldName, 0, this);
}

void WindowPreferencesTextField1::registerKind()
{
    auto& kinds = KindRegistry::shared();
    // Fetched back as a plain text field, as the Settings window's code uses it.
    kinds.add(
        settingsform::kOffsetFieldKind,
        [](const KindRegistry::Context& c) -> FormControl* { return new WindowPreferencesTextField1(c.content, c.index); },
        KindRegistry::isA<XTextField>(), kinds.typesOf("TextField"));
}
