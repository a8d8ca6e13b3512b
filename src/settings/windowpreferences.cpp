#include "settings/windowpreferences.h"

#include "app/app.h"
#include "platform/gui/documentwindowlist.h"
#include "settings/form/settingsform.h"
#include "settings/windowpreferencestextfield1.h"

const QString WindowPreferences::kPathNotSet = QStringLiteral("Please set the path");

WindowPreferences::WindowPreferences()
{
    WindowPreferencesTextField1::registerKind();
    addHandlers(*this, handlerTable());
    setAttribute(Qt::WA_DeleteOnClose);
}

const HandlerTable<WindowPreferences>& WindowPreferences::handlerTable()
{
    static const HandlerTable<WindowPreferences> table{
        {"Listbox1_ContextualMenuAction", &WindowPreferences::Listbox1_ContextualMenuAction},
        {"Listbox1_ConstructContextualMenu", &WindowPreferences::Listbox1_ConstructContextualMenu},
        {"Listbox1_Open", &WindowPreferences::Listbox1_Open},
    };
    return table;
}

std::string WindowPreferences::windowPropertyList()
{
    return documentWindowList("Settings", 668, 460, true);
}

// No menu bar: the Settings window is the one document window without the shared one.
void WindowPreferences::Layout()
{
    applyWindowProperties(windowPropertyList());
}

void WindowPreferences::CreateControls()
{
    _CreateControls0();
    _CreateControls1();
}

void WindowPreferences::_CreateControls0()
{
    createGroup(settingsform::group0());
}

void WindowPreferences::_CreateControls1()
{
    createGroup(settingsform::group1());
}

App& WindowPreferences::theApp()
{
    App* app = App::instance();
    if (!app)
        throw NilObjectException("the Settings window needs the application object");
    return *app;
}

XTextField& WindowPreferences::TextField1(int64_t index) const
{
    XTextField* c = control<XTextField>(settingsform::kOffsetFieldName, index);
    if (!c)
        throw NilObjectException("the Settings window holds no data-offset field " + std::to_string(index));
    return *c;
}

#define CONTROL_ACCESSOR(Kind, Name) \
    Kind& WindowPreferences::Name() const { return requiredControl<Kind>(#Name); }

CONTROL_ACCESSOR(XTabPanel, TabPanel1)
CONTROL_ACCESSOR(XLabel, Label1)
CONTROL_ACCESSOR(XLabel, Label2)
CONTROL_ACCESSOR(XLabel, Label3)
CONTROL_ACCESSOR(XLabel, Label4)
CONTROL_ACCESSOR(XLabel, Label5)
CONTROL_ACCESSOR(XLabel, Label6)
CONTROL_ACCESSOR(XLabel, Label7)
CONTROL_ACCESSOR(XLabel, Label8)
CONTROL_ACCESSOR(XLabel, Label9)
CONTROL_ACCESSOR(XLabel, Label10)
CONTROL_ACCESSOR(XCheckBox, CheckBoxUpdateWhileLoading)
CONTROL_ACCESSOR(XLabel, Label11)
CONTROL_ACCESSOR(XTextField, TextFieldCwToneHz)
CONTROL_ACCESSOR(XLabel, Label12)
CONTROL_ACCESSOR(XListBox, Listbox1)
CONTROL_ACCESSOR(XPopupMenu, PopupMenuFileType)
CONTROL_ACCESSOR(XLabel, Label13)
CONTROL_ACCESSOR(XCheckBox, CheckBoxFileStartTimeInList)
CONTROL_ACCESSOR(XLabel, Label14)
CONTROL_ACCESSOR(XTextField, TextFieldBandwidthPercent)
CONTROL_ACCESSOR(XLabel, Label15)
CONTROL_ACCESSOR(XLabel, Label16)
CONTROL_ACCESSOR(XLabel, Label17)
CONTROL_ACCESSOR(XLabel, Label18)
CONTROL_ACCESSOR(XLabel, Label19)
CONTROL_ACCESSOR(XTextField, TextFieldUtcOffset)
CONTROL_ACCESSOR(XLabel, Label20)

#undef CONTROL_ACCESSOR
