// The one Settings window: the "Settings..." command, the accessors, a close
// that deletes the window, and the two ways a data-offset field is made.
#include "settingsfixture.h"

#include "platform/gui/formcontent.h"
#include "platform/gui/guierrors.h"
#include "settings/form/settingsform.h"
#include "settings/windowpreferencestextfield1.h"
#include "menus/mainmenubar.h"

#include <QPointer>

#include <set>

TEST_F(SettingsTest, TheThirteenDataOffsetFieldsAreDistinctMembers)
{
    WindowPreferences* w = openSettings();
    ASSERT_NE(w, nullptr);
    std::set<XTextField*> fields;
    for (int64_t i = 0; i < 13; ++i) {
        XTextField& f = w->TextField1(i);
        EXPECT_EQ(f.controlIndex(), i);
        EXPECT_EQ(&f, &w->TextField1(i));  // the same control, not a copy
        fields.insert(&f);
    }
    EXPECT_EQ(fields.size(), 13u);
    EXPECT_THROW(w->TextField1(13), NilObjectException);
    EXPECT_THROW(w->TextField1(-1), NilObjectException);
    w->TextField1(4).setText("77");
    EXPECT_EQ(w->TextField1(4).text(), "77");
}

// Accessors no logic calls still return their controls.
TEST_F(SettingsTest, EveryAccessorReturnsItsControl)
{
    WindowPreferences* w = openSettings();
    ASSERT_NE(w, nullptr);
    const std::vector<std::pair<const char*, FormControl*>> named{
        {"TabPanel1", &w->TabPanel1()},
        {"Label1", &w->Label1()},
        {"Label2", &w->Label2()},
        {"Label3", &w->Label3()},
        {"Label4", &w->Label4()},
        {"Label5", &w->Label5()},
        {"Label6", &w->Label6()},
        {"Label7", &w->Label7()},
        {"Label8", &w->Label8()},
        {"Label9", &w->Label9()},
        {"Label10", &w->Label10()},
        {"CheckBoxUpdateWhileLoading", &w->CheckBoxUpdateWhileLoading()},
        {"Label11", &w->Label11()},
        {"TextFieldCwToneHz", &w->TextFieldCwToneHz()},
        {"Label12", &w->Label12()},
        {"Listbox1", &w->Listbox1()},
        {"PopupMenuFileType", &w->PopupMenuFileType()},
        {"Label13", &w->Label13()},
        {"CheckBoxFileStartTimeInList", &w->CheckBoxFileStartTimeInList()},
        {"Label14", &w->Label14()},
        {"TextFieldBandwidthPercent", &w->TextFieldBandwidthPercent()},
        {"Label15", &w->Label15()},
        {"Label16", &w->Label16()},
        {"Label17", &w->Label17()},
        {"Label18", &w->Label18()},
        {"Label19", &w->Label19()},
        {"TextFieldUtcOffset", &w->TextFieldUtcOffset()},
        {"Label20", &w->Label20()},
    };
    ASSERT_EQ(named.size() + 1, 29u);  // and TextField1(index)
    for (const auto& [name, control] : named) {
        EXPECT_EQ(control, w->controls().byName(name)) << name;
        EXPECT_EQ(control->controlName(), name);
    }
}

TEST_F(SettingsTest, ChoosingSettingsTwiceGivesOneWindowThatKeepsUnstoredEdits)
{
    recordingSettings().setDataOffset(3, 100);
    WindowPreferences* first = openSettings();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    first->TextField1(3).setText("250");
    first->CheckBoxUpdateWhileLoading().setValue(true);
    WindowPreferences* second = openSettings();
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->TextField1(3).text(), "250");
    EXPECT_TRUE(second->CheckBoxUpdateWhileLoading().value());
    EXPECT_EQ(recordingSettings().dataOffset(3), 100);  // not stored while open
    EXPECT_FALSE(app->prefsUpdateWhileLoading);
}

TEST_F(SettingsTest, AfterACloseANewWindowShowsTheStoredValues)
{
    WindowPreferences* first = openSettings();
    ASSERT_NE(first, nullptr);
    QPointer<WindowPreferences> watch = first;
    first->TextField1(11).setText("4096");
    first->TextFieldCwToneHz().setText("650");
    closeByUser(first);
    EXPECT_TRUE(watch.isNull());  // deleted once closed
    EXPECT_EQ(SingleWindow<WindowPreferences>::existing(), nullptr);

    WindowPreferences* next = openSettings();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->TextField1(11).text(), "4096");
    EXPECT_EQ(next->TextFieldCwToneHz().text(), "650");
}

TEST_F(SettingsTest, ThroughTheMenuCommandItOpensTheWindow)
{
    MainMenuBar::instance()->_Lookup("EditPreferences")->trigger();
    WindowPreferences* w = SingleWindow<WindowPreferences>::existing();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Settings");
}

// The four ways a data-offset field comes into being.
TEST_F(SettingsTest, EachMemberCarriesItsIndexWhenAdded)
{
    WindowPreferences* w = openSettings();
    ASSERT_NE(w, nullptr);
    for (int64_t i = 0; i < 13; ++i) {
        auto* f = dynamic_cast<WindowPreferencesTextField1*>(w->controls().byNameIndex("TextField1", i));
        ASSERT_NE(f, nullptr) << i;
        EXPECT_EQ(f->controlIndex(), i);
    }
}

TEST_F(SettingsTest, TheIndexedConstructorGivesTheIndexAndNothingOfMemberZero)
{
    QWidget parent;
    WindowPreferencesTextField1 f(&parent, 7);
    EXPECT_EQ(f.controlIndex(), 7);
    EXPECT_EQ(f.text(), "");
    EXPECT_EQ(f.tabPanelIndex(), 0);
    EXPECT_EQ(f.initialParent(), "");
    EXPECT_NE(f.controlLeft(), 217);
    EXPECT_EQ(f.controlName(), "");  // not added to any window
}

TEST_F(SettingsTest, TheParameterlessConstructorTakesMemberZerosValuesAndAddsItself)
{
    KWindow window;  // a window whose form holds no member 0 yet
    auto* f = new WindowPreferencesTextField1(window.content());
    EXPECT_EQ(f->controlIndex(), 0);
    EXPECT_EQ(f->controlLeft(), 217);
    EXPECT_EQ(f->controlTop(), 67);
    EXPECT_EQ(f->controlWidth(), 50);
    EXPECT_EQ(f->controlHeight(), 22);
    EXPECT_EQ(f->tabIndex(), 1);
    EXPECT_EQ(f->tabPanelIndex(), 2);
    EXPECT_EQ(f->initialParent(), "TabPanel1");
    EXPECT_EQ(f->text(), "");
    EXPECT_EQ(window.controls().byNameIndex("TextField1", 0), f);
}

TEST_F(SettingsTest, TheParameterlessConstructorWithoutAWindowFails)
{
    EXPECT_THROW(WindowPreferencesTextField1 f(nullptr), NilObjectException);
    QWidget notAWindowsForm;
    EXPECT_THROW(WindowPreferencesTextField1 f(&notAWindowsForm), NilObjectException);
}
