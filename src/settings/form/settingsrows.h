#pragma once
// Row helpers shared by the Settings window's two creation groups: every
// control but the tab panel lies on a page of "TabPanel1", locked to the
// window's left and top edges.
#include "mainwindow/form/formrows.h"
#include "settings/form/settingsform.h"

namespace settingsform {

inline mainform::Place onPage(int64_t page)
{
    return mainform::Place{"TabPanel1", page};
}

inline ControlDescription caption(const char* name, int64_t page, mainform::Frame f, int64_t tabIndex,
                                  const char* text)
{
    using namespace mainform;
    return row("Label", name, labelProperties(name, f, kLockLeftTop, tabIndex, text, false, onPage(page)));
}

inline ControlDescription field(const char* name, int64_t page, mainform::Frame f, int64_t tabIndex)
{
    using namespace mainform;
    return row("TextField", name, textFieldProperties(name, f, tabIndex, onPage(page)));
}

inline ControlDescription offsetField(int64_t index)
{
    ControlDescription d = mainform::row(kOffsetFieldKind, kOffsetFieldName, offsetFieldProperties(index));
    d.index = index;
    return d;
}

}  // namespace settingsform
