#pragma once
// The class of the Settings window's data-offset fields, members 0 to 12 of
// the control array "TextField1" (kind "WindowPreferences.TextField1"): a
// plain text field that carries its index before anything else.
//
// The form makes every member with the indexed constructor and then adds it,
// fetches it back as a text field and applies its own property list. The
// parameterless constructor stands alone: it gives the field member 0's
// design values and index 0 and adds it to the window that holds its parent;
// with no such window it throws NilObjectException.
#include "platform/gui/xtextfield.h"

class WindowPreferencesTextField1 : public XTextField {
    Q_OBJECT
public:
    WindowPreferencesTextField1(QWidget* parent, int64_t index);
    explicit WindowPreferencesTextField1(QWidget* parent);

    // Registers the kind with the shared registry; safe to call more than once.
    static void registerKind();
};
