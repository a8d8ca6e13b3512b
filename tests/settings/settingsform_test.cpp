// The Settings window built offscreen: its frame, the 41 controls of its two
// creation groups at their design places on their pages, the edge locks, the
// keyboard order of each page, and a creation group that fails half way.
#include "expectedsettingsform.h"
#include "settingsfixture.h"
#include "platform/gui/guierrors.h"
#include "platform/gui/kindregistry.h"
#include "settings/windowpreferences.h"
#include "settings/windowpreferencestextfield1.h"
#include "support/shownformtext.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <functional>
#include <map>
#include <vector>
#include <memory>
#include <string>

namespace {

using expectedsettings::kControls;

std::string lockLetters(EdgeLocks l)
{
    return std::string(l.left ? "L" : "") + (l.top ? "T" : "") + (l.right ? "R" : "") + (l.bottom ? "B" : "");
}

FormControl* find(const KWindow& w, const expectedsettings::Control& want)
{
    return want.index == expectedsettings::kNoIndex ? w.controls().byName(want.name)
                                                    : w.controls().byNameIndex(want.name, want.index);
}

std::string label(const expectedsettings::Control& c)
{
    return c.index == expectedsettings::kNoIndex ? c.name : std::string(c.name) + "(" + std::to_string(c.index) + ")";
}

class SettingsForm : public SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        w = openSettings();
        ASSERT_NE(w, nullptr);
    }
    WindowPreferences* w = nullptr;
};

}  // namespace

TEST_F(SettingsForm, FrameIsASettingsDocumentWindowWithoutMenuBar)
{
    EXPECT_EQ(w->windowTitle(), "Settings");
    EXPECT_EQ(w->contentWidth(), 668);
    EXPECT_EQ(w->contentHeight(), 460);
    EXPECT_EQ(w->menuWidget(), nullptr);
    EXPECT_EQ(w->minimumSize(), QSize(64, 64));
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->testAttribute(Qt::WA_DeleteOnClose));
}

TEST_F(SettingsForm, HoldsTheFortyOneControlsInCreationOrder)
{
    const auto all = w->controls().inCreationOrder();
    ASSERT_EQ(all.size(), kControls.size());
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i]->controlName(), kControls[i].name) << i;
        EXPECT_EQ(all[i]->controlIndex(), kControls[i].index) << i;
    }
}

TEST_F(SettingsForm, EveryControlHasItsKindPagePlaceLocksTabIndexAndText)
{
    for (const auto& want : kControls) {
        SCOPED_TRACE(label(want));
        FormControl* c = find(*w, want);
        ASSERT_NE(c, nullptr);
        const KindRegistry::Kind* kind = KindRegistry::shared().find(want.kind);
        ASSERT_NE(kind, nullptr);
        EXPECT_TRUE(kind->isKind(c));
        EXPECT_EQ(c->tabPanelIndex(), want.page);
        EXPECT_EQ(c->initialParent(), want.page == 0 ? "" : "TabPanel1");
        EXPECT_EQ(c->controlLeft(), want.left);
        EXPECT_EQ(c->controlTop(), want.top);
        EXPECT_EQ(c->controlWidth(), want.width);
        EXPECT_EQ(c->controlHeight(), want.height);
        EXPECT_EQ(lockLetters(c->locks()), want.locks);
        EXPECT_EQ(c->tabIndex(), want.tabIndex);
        EXPECT_EQ(shownFormText(c).toStdString(), want.text);
    }
}

TEST_F(SettingsForm, DataOffsetFieldsAreMembersOfTheirOwnClass)
{
    for (int64_t i = 0; i < 13; ++i) {
        FormControl* c = w->controls().byNameIndex("TextField1", i);
        EXPECT_NE(dynamic_cast<WindowPreferencesTextField1*>(c), nullptr) << i;
    }
    EXPECT_EQ(w->controls().byNameIndex("TextField1", 13), nullptr);
    EXPECT_EQ(w->controls().byName("TextField1"), nullptr);
}

TEST_F(SettingsForm, OpensOnGeneralAndShowsOnlyThatPage)
{
    XTabPanel& panel = w->TabPanel1();
    for (int64_t shown : {0, 1, 2, 0}) {
        panel.setValue(shown);
        EXPECT_EQ(panel.value(), shown);
        for (const auto& want : kControls) {
            if (want.page == 0)
                continue;
            FormControl* c = find(*w, want);
            EXPECT_EQ(c->widget()->isVisible(), want.page == shown + 1) << label(want) << " page " << shown + 1;
        }
    }
}

TEST_F(SettingsForm, TheListHasOneColumnNoHeaderAndNoRows)
{
    XListBox& list = w->Listbox1();
    EXPECT_EQ(list.columnCount(), 1);
    EXPECT_TRUE(list.isHeaderHidden());
    EXPECT_EQ(list.listCount(), 0);
    EXPECT_FALSE(list.rootIsDecorated());  // no tree mark: the rows start at the list's edge
}

TEST_F(SettingsForm, WideningMovesOnlyTheTabPanelsRightEdge)
{
    w->setContentSize(668 + 100, 460 + 50);
    for (const auto& want : kControls) {
        SCOPED_TRACE(label(want));
        FormControl* c = find(*w, want);
        const bool panel = std::string(want.name) == "TabPanel1";
        EXPECT_EQ(c->controlLeft(), want.left);
        EXPECT_EQ(c->controlTop(), want.top);
        EXPECT_EQ(c->controlWidth(), panel ? 728 : want.width);
        EXPECT_EQ(c->controlHeight(), want.height);
    }
    w->setContentSize(64, 64);
    EXPECT_EQ(w->contentWidth(), 64);
    EXPECT_EQ(w->contentHeight(), 64);
}

// The keyboard runs through each page's controls in TabIndex order.
TEST_F(SettingsForm, KeyboardOrderWithinEachPageFollowsTabIndex)
{
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        std::map<QWidget*, std::string> onPage;
        std::map<int, std::string> byTabIndex;
        for (const auto& want : kControls)
            if (want.page == page) {
                FormControl* c = find(*w, want);
                if (c->widget()->focusPolicy() == Qt::NoFocus)
                    continue;
                onPage[c->widget()] = label(want);
                byTabIndex[want.tabIndex] = label(want);
            }
        std::vector<std::string> expected;
        for (const auto& [tab, name] : byTabIndex)
            expected.push_back(name);
        // Walk the focus chain once round from the first control of the page.
        QWidget* first = find(*w, *std::find_if(kControls.begin(), kControls.end(), [&](const auto& c) {
                             return c.page == page && label(c) == expected.front();
                         }))->widget();
        std::vector<std::string> walked;
        QWidget* at = first;
        do {
            if (onPage.count(at))
                walked.push_back(onPage[at]);
            at = at->nextInFocusChain();
        } while (at != first);
        EXPECT_EQ(walked, expected);
    }
}

// A failure in the first group: the controls made before it stay, nothing
// after it is made, the second group does not run, and the failure passes out.
TEST_F(SettingsTest, ASecondListBindingThatFailsStopsTheCreation)
{
    struct Failing : WindowPreferences {
        std::vector<std::string> handlersMade;
        Failing()
        {
            addHandlerMaker("Listbox1_ContextualMenuAction", [this](QObject*, std::string&) {
                handlersMade.push_back("ContextualMenuAction");
                return std::any(std::function<bool(QAction*)>([](QAction*) { return true; }));
            });
            addHandlerMaker("Listbox1_ConstructContextualMenu", [this](QObject*, std::string& error) {
                handlersMade.push_back("ConstructContextualMenu");
                error = "refused for the test";
                return std::any();
            });
            addHandlerMaker("Listbox1_Open", [this](QObject*, std::string&) {
                handlersMade.push_back("Open");
                return std::any(std::function<void()>([] {}));
            });
        }
        void Event_Open() override { ADD_FAILURE() << "Open ran after a failed creation"; }
    };
    auto w = std::make_unique<Failing>();
    EXPECT_THROW(w->build(), FormBuildError);
    XListBox* list = w->control<XListBox>("Listbox1");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->controlWidth(), 588);
    EXPECT_EQ(list->tabPanelIndex(), 3);
    EXPECT_EQ(w->handlersMade, (std::vector<std::string>{"ContextualMenuAction", "ConstructContextualMenu"}));
    for (const char* missing : {"PopupMenuFileType", "Label13", "CheckBoxFileStartTimeInList", "Label14",
                                "TextFieldBandwidthPercent", "Label15", "Label20", "TextFieldUtcOffset"})
        EXPECT_EQ(w->controls().byName(missing), nullptr) << missing;
    EXPECT_EQ(w->controls().byNameIndex("TextField1", 10), nullptr);
    EXPECT_EQ(w->controls().size(), 26u);
}
