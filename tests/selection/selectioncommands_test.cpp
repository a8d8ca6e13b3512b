// The selection's commands: wheel over the fields, the sixteen frequency
// shifts, Set Bandwidth, the span and carrier-rounding commands and the
// seconds nudge buttons, each reached the way the program reaches it.
#include "mainwindow/selectioncommandtables.h"
#include "platform/values/numbers.h"
#include "selection/selectionwindow.h"

#include <QApplication>
#include <QMouseEvent>


namespace {

class SelectionCommands : public SelectionWindow {
protected:
    // Runs the menu item's handler as the menu bar does.
    bool menu(const char* item)
    {
        for (const MainWindow::MenuBinding& b : MainWindow::menuBindings())
            if (std::string(b.item) == item)
                return (w.get()->*b.action)();
        ADD_FAILURE() << "no menu binding " << item;
        return false;
    }
    // Clicks the push button as the user does.
    void action(const char* control)
    {
        auto* button = dynamic_cast<XBevelButton*>(w->controls().byName(control));
        ASSERT_TRUE(button) << control;
        button->click();
    }
};

struct FieldWheelCase {
    const char* name;
    XTextField& (MainWindow::*field)() const;
    bool (MainWindow::*wheel)(int64_t, int64_t, int64_t, int64_t);
    const char* before;
    int64_t dy;
    bool inverted;
    const char* after;
};

TEST_F(SelectionCommands, WheelOverAFieldStepsItsNumber)
{
    const FieldWheelCase cases[] = {
        {"end second up", &MainWindow::TextFieldSecEnd, &MainWindow::TextFieldSecEnd_MouseWheel, "120", 3, false, "123"},
        {"end second inverted", &MainWindow::TextFieldSecEnd, &MainWindow::TextFieldSecEnd_MouseWheel, "120", 3, true, "117"},
        {"empty start second down", &MainWindow::TextFieldSecStart, &MainWindow::TextFieldSecStart_MouseWheel, "", -1, false, "-1"},
        {"high edge", &MainWindow::TextFieldDemodEnd, &MainWindow::TextFieldDemodEnd_MouseWheel, "531.25", 1, false, "532.25"},
        {"sideways rewrites", &MainWindow::TextFieldDemodEnd, &MainWindow::TextFieldDemodEnd_MouseWheel, "12.9x", 0, false, "12.9"},
        {"too large to hold", &MainWindow::TextFieldSecEnd, &MainWindow::TextFieldSecEnd_MouseWheel, "1e999", 1, false, "INF"},
        {"strongest dB", &MainWindow::TextFieldMaxDb, &MainWindow::TextFieldMaxDb_MouseWheel, "-80", 2, false, "-78"},
        {"weakest dB", &MainWindow::TextFieldMinDb, &MainWindow::TextFieldMinDb_MouseWheel, "-130", -5, true, "-125"},
    };
    for (const FieldWheelCase& c : cases) {
        SCOPED_TRACE(c.name);
        XTextField& f = (w.get()->*c.field)();
        f.setText(c.before);
        app->prefsInvertScrollWheelPolarity = c.inverted;
        EXPECT_FALSE((w.get()->*c.wheel)(0, 0, 0, c.dy));
        EXPECT_EQ(f.text(), c.after);
    }
}

struct LowEdgeCase {
    Qt::KeyboardModifiers mods;
    bool inverted;
    const char* low;
    const char* high;
};

TEST_F(SelectionCommands, WheelOverTheLowEdgeMultipliesAndCanMoveBothEdges)
{
    const LowEdgeCase cases[] = {
        {Qt::NoModifier, false, "532", "534"},
        {Qt::AltModifier, false, "536", "534"},
        {Qt::ControlModifier, false, "541", "534"},
        {Qt::AltModifier | Qt::ControlModifier, false, "581", "534"},
        {Qt::MetaModifier, false, "532", "535"},
        {Qt::MetaModifier | Qt::AltModifier, false, "536", "539"},
        {Qt::MetaModifier | Qt::ControlModifier, false, "541", "544"},
        {Qt::MetaModifier | Qt::AltModifier | Qt::ControlModifier, false, "581", "584"},
        {Qt::MetaModifier | Qt::AltModifier, true, "526", "529"},
    };
    for (const LowEdgeCase& c : cases) {
        SCOPED_TRACE(int(c.mods) + (c.inverted ? 1 : 0));
        fields("531", "534", "0", "10");
        app->prefsInvertScrollWheelPolarity = c.inverted;
        InputModifiers::record(c.mods);
        EXPECT_FALSE(w->TextFieldDemodStart_MouseWheel(0, 0, 0, 1));
        EXPECT_EQ(w->TextFieldDemodStart().text(), c.low);
        EXPECT_EQ(w->TextFieldDemodEnd().text(), c.high);
    }
}

// Every shift row moves both edges by its step through its own handler.
TEST_F(SelectionCommands, EveryShiftMovesBothEdgesByItsStep)
{
    for (const FrequencyShift& s : kFrequencyShifts) {
        SCOPED_TRACE(s.trigger);
        fields("810", "813", "5", "9");
        if (std::string(s.trigger).rfind("Edit", 0) == 0)
            EXPECT_TRUE(menu(s.trigger));
        else
            action(s.trigger);
        EXPECT_EQ(Val(w->TextFieldDemodStart().text()), 810 + s.stepKHz);
        EXPECT_EQ(Val(w->TextFieldDemodEnd().text()), 813 + s.stepKHz);
        EXPECT_EQ(w->TextFieldSecStart().text(), "5");
    }
}

TEST_F(SelectionCommands, ShiftsKeepOrderAndShowTenthsPlainly)
{
    struct Case {
        const char* low;
        const char* high;
        const char* trigger;
        int times;
        const char* selection;
    };
    const Case cases[] = {
        {"810.2", "813", "BevelButtonUpPoint1kHz", 1, "810.3 813.1 | 0 1"},
        {"810", "813", "EditShiftDemodFreqUp01kHz", 3, "810.3 813.3 | 0 1"},
        {"815", "810", "BevelButtonUp1kHz", 1, "816 811 | 0 1"},
        {"5", "8", "EditShiftDemodFreqDown10kHz", 1, "-5 -2 | 0 1"},
        {"abc", "", "EditShiftDemodFreqUp5kHz", 1, "5 5 | 0 1"},
    };
    nearest("1 kHz");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.trigger) + " " + c.low);
        fields(c.low, c.high, "0", "1");
        for (int i = 0; i < c.times; ++i) {
            if (std::string(c.trigger).rfind("Edit", 0) == 0)
                menu(c.trigger);
            else
                action(c.trigger);
        }
        EXPECT_EQ(selection(), c.selection);
    }
}

struct BandwidthCase {
    const char* mode;
    const char* item;
    const char* low;
    const char* high;
    const char* after;
};

TEST_F(SelectionCommands, SetBandwidthByMode)
{
    const BandwidthCase cases[] = {
        {"AM", "EditSetBandwidthTo25kHz", "700", "710", "702.5 707.5"},
        {"WFM", "EditSetBandwidthTo25kHz", "710", "700", "702.5 707.5"},
        {"NFM", "EditSetBandwidthTo1kHz", "700", "710", "704 706"},
        {"USB", "EditSetBandwidthTo3kHz", "700.50", "690", "700.5 703.5"},
        {"CWU", "EditSetBandwidthTo3kHz", "700", "690", "700 703"},
        {"LSB", "EditSetBandwidthTo5kHz", "1", "3", "-2 3"},
        {"CWL", "EditSetBandwidthTo45kHz", "1", "3.0", "-1.5 3"},
        {"None", "EditSetBandwidthTo2kHz", "700", "710", "700 710"},
    };
    for (const BandwidthCase& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.item);
        mode(c.mode);
        fields(c.low, c.high, "0", "1");
        EXPECT_TRUE(menu(c.item));
        EXPECT_EQ((w->TextFieldDemodStart().text() + " " + w->TextFieldDemodEnd().text()).toStdString(), c.after);
    }
    w->PopupMenuMode().setListIndex(-1);  // no row
    fields("700", "710", "0", "1");
    EXPECT_TRUE(menu("EditSetBandwidthTo5kHz"));
    EXPECT_EQ(selection(), "700 710 | 0 1");
    // Every preset sets its own width in USB.
    mode("USB");
    for (const BandwidthPreset& b : kBandwidthPresets) {
        fields("100", "0", "0", "1");
        EXPECT_TRUE(menu(b.item));
        EXPECT_EQ(Val(w->TextFieldDemodEnd().text()), 100 + b.kHz) << b.item;
    }
}

TEST_F(SelectionCommands, SpanAndCarrierRounding)
{
    struct Case {
        const char* mode;
        const char* item;
        const char* before;  // low high start end
        const char* after;
    };
    const Case cases[] = {
        {"AM", "SetupZeroBeginning", "1 2 125 300", "1 2 | 0 300"},
        {"AM", "SetupMaximumEndTime", "1 2 0 60", "1 2 | 0 3600"},
        {"USB", "SetupZeroFrequencykHz", "474.62 477.3 0 1", "475 477.3 | 0 1"},
        {"LSB", "SetupZeroFrequencykHz", "596.2 599.7 0 1", "596.2 600 | 0 1"},
        {"AM", "SetupZeroFrequencykHz", "999.6 1010.4 0 1", "1000 1010 | 0 1"},
        {"NFM", "SetupZeroFrequencykHz", "999.6 1010.5 0 1", "1000 1011 | 0 1"},
        {"CWU", "SetupZeroFrequencykHz", "999.6 1010.4 0 1", "999.6 1010.4 | 0 1"},
        {"None", "SetupZeroFrequencykHz", "999.6 1010.4 0 1", "999.6 1010.4 | 0 1"},
        {"USB", "SetupZeroFrequencykHz", "- 477.3 0 1", "0 477.3 | 0 1"},
    };
    recording(3600);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.item + " " + c.before);
        mode(c.mode);
        const QStringList b = QString(c.before).split(' ');
        fields(qPrintable(b[0] == "-" ? "" : b[0]), qPrintable(b[1]), qPrintable(b[2]), qPrintable(b[3]));
        EXPECT_TRUE(menu(c.item));
        EXPECT_EQ(selection(), c.after);
    }
    recording(0);  // before any recording
    EXPECT_TRUE(menu("SetupMaximumEndTime"));
    EXPECT_EQ(w->TextFieldSecEnd().text(), "0");
}

struct NudgeCase {
    const char* button;
    Qt::MouseButton mouse;
    Qt::KeyboardModifiers mods;
    const char* before;  // start end
    const char* after;
};

// Presses and releases as Qt delivers them: the step at the press, the
// pressed look until the release.
TEST_F(SelectionCommands, NudgeButtonsStepTheSpan)
{
    const NudgeCase cases[] = {
        {"CanvasButton1", Qt::LeftButton, Qt::NoModifier, "| ", "1 "},
        {"CanvasButton4", Qt::LeftButton, Qt::NoModifier, "| ", "0 "},
        {"CanvasButton4", Qt::RightButton, Qt::NoModifier, "0 | 0", "0 0"},
        {"CanvasButton2", Qt::LeftButton, Qt::NoModifier, "0 | 1", "0 0"},
        {"CanvasButton3", Qt::LeftButton, Qt::NoModifier, "0 | 12.5", "0 13.5"},
        {"CanvasButton1", Qt::LeftButton, Qt::NoModifier, "-5 | 9", "0 9"},
        {"CanvasButton3", Qt::RightButton, Qt::NoModifier, "700 | 600", "700 610"},
        {"CanvasButton1", Qt::LeftButton, Qt::MetaModifier, "5 | 9", "15 9"},
        {"CanvasButton2", Qt::RightButton, Qt::NoModifier, "5 | 9", "5 0"},
    };
    for (const NudgeCase& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + c.before);
        const QStringList b = QString(c.before).split(" | ");
        fields("1", "2", qPrintable(b.value(0).trimmed()), qPrintable(b.value(1).trimmed()));
        auto& button = dynamic_cast<MyCanvasAsBezelButtonClass&>(*w->controls().byName(c.button));
        const QPoint p(5, 5);
        QMouseEvent press(QEvent::MouseButtonPress, p, button.mapToGlobal(p), c.mouse, c.mouse, c.mods);
        QApplication::sendEvent(&button, &press);
        EXPECT_TRUE(button.isDown);
        EXPECT_EQ((w->TextFieldSecStart().text() + " " + w->TextFieldSecEnd().text()).toStdString(), c.after);
        QMouseEvent release(QEvent::MouseButtonRelease, p, button.mapToGlobal(p), c.mouse, Qt::NoButton, c.mods);
        QApplication::sendEvent(&button, &release);
        EXPECT_FALSE(button.isDown);
        EXPECT_EQ((w->TextFieldSecStart().text() + " " + w->TextFieldSecEnd().text()).toStdString(), c.after);
    }
}

}  // namespace
