// Windows built from control tables: creation steps, failure stop, bindings
// after design values, timers, control arrays, Open order.
#include "platform/gui/formbuilder.h"
#include "platform/gui/formcontent.h"
#include "platform/gui/kwindow.h"
#include "platform/gui/xcanvas.h"
#include "platform/gui/xcheckbox.h"
#include "platform/gui/xlabel.h"
#include "platform/gui/xpopupmenu.h"
#include "platform/gui/xslider.h"
#include "platform/gui/xtabpanel.h"
#include "platform/gui/xtextfield.h"
#include "platform/gui/xtimer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

PropertyListWriter common(const std::string& name, int64_t left = 10, int64_t top = 10)
{
    PropertyListWriter w;
    w.string("Name", name).integer("Index", kNotAControlArray).integer("Left", left).integer("Top", top);
    w.integer("Width", 100).integer("Height", 20);
    return w;
}

ControlDescription label(const std::string& name)
{
    return {"Label", name, kNotAControlArray, common(name).string("Text", "Untitled").bytes(), {}};
}

class TestWindow : public KWindow {
public:
    explicit TestWindow(std::vector<CreationGroup> groups) : groups_(std::move(groups))
    {
        addHandlers(*this, table());
    }

    static const HandlerTable<TestWindow>& table()
    {
        static const HandlerTable<TestWindow> t{
            {"Slider1_ValueChanged", &TestWindow::Slider1_ValueChanged},
            {"Text1_TextChange", &TestWindow::Text1_TextChange},
            {"Popup1_Change", &TestWindow::Popup1_Change},
            {"Check1_Action", &TestWindow::Check1_Action},
            {"Timer1_Action", &TestWindow::Timer1_Action},
            {"Canvas1_Open", &TestWindow::Canvas1_Open},
            {"Canvas1_MouseDown", &TestWindow::Canvas1_MouseDown},
            {"Popup1_Open", &TestWindow::Popup1_Open},
        };
        return t;
    }

    std::vector<std::string> log;
    bool canvasOpenSawLastLabel = false;

    void Slider1_ValueChanged(XSlider& s) { log.push_back("Slider1_ValueChanged " + std::to_string(s.value())); }
    void Text1_TextChange() { log.push_back("Text1_TextChange"); }
    void Popup1_Change() { log.push_back("Popup1_Change"); }
    void Check1_Action() { log.push_back("Check1_Action"); }
    void Timer1_Action() { log.push_back("Timer1_Action"); }
    void Canvas1_Open()
    {
        log.push_back("Canvas1_Open");
        canvasOpenSawLastLabel = control<XLabel>("LabelLast") != nullptr;
    }
    bool Canvas1_MouseDown(int64_t x, int64_t y)
    {
        log.push_back("Canvas1_MouseDown " + std::to_string(x) + "," + std::to_string(y));
        return true;
    }
    void Popup1_Open() { log.push_back("Popup1_Open"); }

protected:
    void Layout() override
    {
        applyWindowProperties(PropertyListWriter()
                                  .integer("Width", 400)
                                  .integer("Height", 300)
                                  .string("Title", "Test")
                                  .boolean("Visible", false)
                                  .bytes());
    }
    void CreateControls() override
    {
        for (const auto& g : groups_)
            createGroup(g);
    }
    void Event_Open() override { log.push_back("Event_Open"); }

private:
    std::vector<CreationGroup> groups_;
};

TEST(FormBuilder, DesignValuesReachNoHandlerButCodeChangesDo)
{
    CreationGroup g{
        {"Slider", "Slider1", kNotAControlArray,
         common("Slider1").integer("Value", -80).integer("MinimumValue", -200).integer("MaximumValue", 20).bytes(),
         {{"ValueChanged", "Slider1_ValueChanged"}}},
        {"TextField", "Text1", kNotAControlArray, common("Text1").string("Text", "-130").bytes(),
         {{"TextChange", "Text1_TextChange"}}},
        {"PopupMenu", "Popup1", kNotAControlArray,
         common("Popup1").string("InitialValue", "a\rb\rc").integer("SelectedRowIndex", 1).bytes(),
         {{"Change", "Popup1_Change"}}},
        {"CheckBox", "Check1", kNotAControlArray, common("Check1").boolean("Value", true).bytes(),
         {{"Action", "Check1_Action"}}},
    };
    TestWindow w({g});
    w.build();
    EXPECT_EQ(w.log, (std::vector<std::string>{"Event_Open"}));

    auto* slider = w.control<XSlider>("Slider1");
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->value(), -80);
    EXPECT_EQ(slider->minimum(), -200);
    EXPECT_EQ(slider->maximum(), 20);
    EXPECT_EQ(w.control<XTextField>("Text1")->text(), "-130");
    EXPECT_EQ(w.control<XPopupMenu>("Popup1")->listIndex(), 1);
    EXPECT_TRUE(w.control<XCheckBox>("Check1")->value());

    w.log.clear();
    slider->setValue64(-100);
    w.control<XTextField>("Text1")->setText("5");
    w.control<XPopupMenu>("Popup1")->setListIndex(2);
    w.control<XCheckBox>("Check1")->setValue(false);
    EXPECT_EQ(w.log, (std::vector<std::string>{"Slider1_ValueChanged -100", "Text1_TextChange", "Popup1_Change",
                                               "Check1_Action"}));
}

TEST(FormBuilder, FailureInSecondGroupLeavesFirstAndMakesNoneOfThird)
{
    ControlDescription broken = label("LabelBroken");
    broken.properties += "Frobnicate \x01";
    TestWindow w({{label("LabelA")}, {label("LabelB"), broken, label("LabelC")}, {label("LabelLast")}});
    EXPECT_THROW(w.build(), FormBuildError);
    EXPECT_NE(w.control<XLabel>("LabelA"), nullptr);
    EXPECT_NE(w.control<XLabel>("LabelB"), nullptr);
    EXPECT_NE(w.control<XLabel>("LabelBroken"), nullptr);  // added before its list failed
    EXPECT_EQ(w.control<XLabel>("LabelBroken")->text(), "");  // nothing of the list applied
    EXPECT_EQ(w.control<XLabel>("LabelC"), nullptr);
    EXPECT_EQ(w.control<XLabel>("LabelLast"), nullptr);
    EXPECT_EQ(w.controls().size(), 3u);
    EXPECT_TRUE(w.log.empty());  // no Open events
}

TEST(FormBuilder, EachFailureStopsTheBuild)
{
    struct Case {
        const char* why;
        ControlDescription row;
    };
    const Case cases[] = {
        {"unknown kind", {"Gadget", "G", kNotAControlArray, "", {}}},
        {"missing handler", {"Label", "L", kNotAControlArray, common("L").bytes(), {{"Open", "L_Open"}}}},
        {"event the kind lacks", {"Label", "L", kNotAControlArray, common("L").bytes(), {{"Action", "Check1_Action"}}}},
        {"handler of another signature",
         {"Canvas", "C", kNotAControlArray, common("C").bytes(), {{"MouseDown", "Check1_Action"}}}},
        {"handler for another control class",
         {"Canvas", "C", kNotAControlArray, common("C").bytes(), {{"Open", "Slider1_ValueChanged"}}}},
        {"list names another control", {"Label", "L", kNotAControlArray, common("M").bytes(), {}}},
        {"name used twice (case aside)", {"Label", "labela", kNotAControlArray, common("labela").bytes(), {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TestWindow w({{label("LabelA"), c.row, label("LabelAfter")}});
        EXPECT_THROW(w.build(), FormBuildError);
        EXPECT_EQ(w.control<XLabel>("LabelAfter"), nullptr);
    }
}

TEST(FormBuilder, ControlOfAnotherKindUnderTheNameIsAnError)
{
    KindRegistry kinds = KindRegistry::withFrameworkKinds();
    kinds.add("Label", [](const KindRegistry::Context& c) -> FormControl* { return new XCanvas(c.content); },
              KindRegistry::isA<XLabel>(), PropertyTypes::framework());
    TestWindow w({});
    w.build();
    FormBuilder builder(w, kinds);
    EXPECT_THROW(builder.createControl(label("L")), IllegalCastException);
    EXPECT_THROW(w.control<XLabel>("L"), IllegalCastException);
}

TEST(FormBuilder, TimerWithoutNameIsReachableByItsName)
{
    ControlDescription timer{"Timer", "Timer1", kNotAControlArray,
                             PropertyListWriter().integer("RunMode", 2).integer("Period", 250).boolean("Enabled", true).bytes(),
                             {{"Action", "Timer1_Action"}}};
    TestWindow w({{timer}});
    w.build();
    auto* t = w.control<XTimer>("Timer1");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->runMode(), 2);
    EXPECT_EQ(t->period(), 250);
    EXPECT_TRUE(t->isActive());
    EXPECT_EQ(t->window(), &w);
    w.log.clear();
    t->fire();
    EXPECT_EQ(w.log, (std::vector<std::string>{"Timer1_Action"}));
}

TEST(FormBuilder, TimerRunModes)
{
    struct Case {
        int64_t mode;
        bool enabled;
        bool active;
        bool singleShot;
    };
    const Case cases[] = {{0, true, false, false}, {1, true, true, true}, {2, true, true, false}, {2, false, false, false}};
    for (const Case& c : cases) {
        XTimer t;
        t.setPeriod(1000);
        t.setEnabled(c.enabled);
        t.setRunMode(c.mode);
        EXPECT_EQ(t.isActive(), c.active) << c.mode;
        if (c.active) {
            EXPECT_EQ(t.isSingleShot(), c.singleShot);
        }
    }
}

TEST(FormBuilder, ControlArrayMembersByNameAndIndex)
{
    CreationGroup g;
    for (int64_t i = 0; i < 3; ++i)
        g.push_back({"TextField", "TextField1", i,
                     PropertyListWriter().string("Name", "TextField1").integer("Index", i).string("Text", std::to_string(i)).bytes(),
                     {}});
    TestWindow w({g});
    w.build();
    for (int64_t i = 0; i < 3; ++i) {
        auto* f = w.control<XTextField>("TextField1", i);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->controlIndex(), i);
        EXPECT_EQ(f->text().toStdString(), std::to_string(i));
    }
    EXPECT_EQ(w.control<XTextField>("TextField1"), nullptr);
    // The same member twice is refused.
    FormBuilder builder(w);
    EXPECT_THROW(builder.createControl(g[1]), FormBuildError);
}

TEST(FormBuilder, OpenEventsRunAfterTheWholeFormThenTheWindows)
{
    ControlDescription canvas{"Canvas", "Canvas1", kNotAControlArray, common("Canvas1").bytes(),
                              {{"Open", "Canvas1_Open"}, {"MouseDown", "Canvas1_MouseDown"}}};
    ControlDescription popup{"PopupMenu", "Popup1", kNotAControlArray, common("Popup1").bytes(), {{"Open", "Popup1_Open"}}};
    TestWindow w({{canvas}, {popup}, {label("LabelLast")}});
    w.build();
    EXPECT_EQ(w.log, (std::vector<std::string>{"Canvas1_Open", "Popup1_Open", "Event_Open"}));
    EXPECT_TRUE(w.canvasOpenSawLastLabel);
}

TEST(FormBuilder, ControlsOnTabPagesKeepWindowCoordinates)
{
    ControlDescription panel{"TabPanel", "TabPanel1", kNotAControlArray,
                             common("TabPanel1", 20, 20).string("TabDefinition", "General\rData Offsets\rDemod Directories").integer("Value", 0).bytes(),
                             {}};
    auto onPage = [](const std::string& name, int64_t page) {
        return ControlDescription{"Label", name, kNotAControlArray,
                                  common(name, 40, 60).string("InitialParent", "TabPanel1").integer("TabPanelIndex", page).bytes(),
                                  {}};
    };
    TestWindow w({{panel, onPage("Label1", 1), onPage("Label2", 2)}});
    w.build();
    w.show();
    auto* l1 = w.control<XLabel>("Label1");
    auto* l2 = w.control<XLabel>("Label2");
    EXPECT_EQ(l1->geometry().topLeft(), QPoint(40, 60));
    EXPECT_EQ(l1->parentWidget(), l2->parentWidget());
    EXPECT_TRUE(l1->isVisible());
    EXPECT_FALSE(l2->isVisible());
    w.control<XTabPanel>("TabPanel1")->setValue(1);
    EXPECT_FALSE(l1->isVisible());
    EXPECT_TRUE(l2->isVisible());
    EXPECT_EQ(l2->geometry().topLeft(), QPoint(40, 60));
}

TEST(FormBuilder, ContainerMustComeFirstAndBeATabPanel)
{
    ControlDescription orphan{"Label", "L", kNotAControlArray, common("L").string("InitialParent", "TabPanel1").integer("TabPanelIndex", 1).bytes(), {}};
    TestWindow w({{orphan}});
    EXPECT_THROW(w.build(), FormBuildError);
}

}  // namespace

#include <thread>

namespace {

TEST(FormBuilder, AddingAControlOffTheGuiThreadFails)
{
    TestWindow w({});
    w.build();
    XLabel* l = new XLabel(w.content());
    bool threw = false;
    std::thread t([&] {
        try {
            w.controls().add("Late", kNotAControlArray, l);
        } catch (const ThreadAccessingUIException&) {
            threw = true;
        }
    });
    t.join();
    EXPECT_TRUE(threw);
    EXPECT_EQ(w.control<XLabel>("Late"), nullptr);
}

TEST(FormBuilder, KeyboardOrderFollowsTabIndexThenCreationOrder)
{
    auto field = [](const std::string& name, int64_t tabIndex) {
        return ControlDescription{"TextField", name, kNotAControlArray,
                                  common(name).integer("TabIndex", tabIndex).boolean("TabStop", true).bytes(), {}};
    };
    TestWindow w({{field("C", 5), field("A", 1), field("B", 5), field("D", 0)}});
    w.build();
    std::vector<std::string> order;
    QWidget* start = w.control<XTextField>("D");
    QWidget* at = start;
    for (int i = 0; i < 4; ++i) {
        order.push_back(dynamic_cast<FormControl*>(at)->controlName());
        at = at->nextInFocusChain();
        while (!dynamic_cast<XTextField*>(at))
            at = at->nextInFocusChain();
    }
    EXPECT_EQ(order, (std::vector<std::string>{"D", "A", "C", "B"}));
}

}  // namespace
