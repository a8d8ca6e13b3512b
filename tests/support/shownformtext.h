#pragma once
// The text a form control shows, for comparing a built form with its design:
// a caption, a label's text, a pop-up's rows or a tab panel's pages joined by
// '|'; empty for every other kind.
#include "platform/gui/formcontrol.h"

#include <QString>

QString shownFormText(FormControl* c);
