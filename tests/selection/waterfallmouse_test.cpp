// Press, drag, hover, exit, wheel and double-click on the main window's
// waterfall: what each writes into the four selection fields.
#include "selection/selectionwindow.h"

#include <QApplication>
#include <QMouseEvent>

namespace {

using Mods = Qt::KeyboardModifiers;
constexpr Qt::KeyboardModifier kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifier kControl = Qt::MetaModifier;
constexpr Qt::KeyboardModifier kOption = Qt::AltModifier;
constexpr Qt::KeyboardModifier kCommand = Qt::ControlModifier;

class WaterfallMouse : public SelectionWindow {};

struct PressCase {
    const char* name;
    Mods mods;
    bool contextual;
    int64_t x, y;
    bool returns;
    const char* selection;
};

// A 3600-second recording scrolled to row 120: y = 35 is second 155;
// x = 370 is 7100.68 kHz, 7101 at the 1 kHz step.
TEST_F(WaterfallMouse, PressByModifierKeys)
{
    const PressCase cases[] = {
        {"Shift Control Option: the high edge", kShift | kControl | kOption, false, 370, 5, false, "1 7101 | 3 4"},
        {"Shift Option: start at 0", kShift | kOption, false, 370, 5, false, "1 2 | 0 4"},
        {"Shift Control: end at the length", kShift | kControl, false, 370, 5, false, "1 2 | 3 3600"},
        {"Option Control: the low edge", kOption | kControl, false, 370, 5, false, "7101 2 | 3 4"},
        {"Shift: start at the row", kShift, false, 370, 35, false, "1 2 | 155 4"},
        {"Shift Command: as Shift", kShift | kCommand, false, 370, 35, false, "1 2 | 155 4"},
        {"Control, a contextual click too: end at the row", kControl, true, 370, 35, false, "1 2 | 3 155"},
        {"contextual click", Qt::NoModifier, true, 370, 35, true, "1 2 | 3 4"},
        {"plain press", Qt::NoModifier, false, 370, 35, true, "1 2 | 3 4"},
        {"Command alone: a plain press", kCommand, false, 370, 35, true, "1 2 | 3 4"},
    };
    recording(3600);
    picture(120);
    nearest("1 kHz");
    for (const PressCase& c : cases) {
        SCOPED_TRACE(c.name);
        fields("1", "2", "3", "4");
        w->mouseStartX = w->mouseStartY = w->mouseEndX = w->mouseEndY = -1;
        InputModifiers::record(c.mods, c.contextual);
        EXPECT_EQ(w->CanvasWaterfall_MouseDown(c.x, c.y), c.returns);
        EXPECT_EQ(selection(), c.selection);
        const bool plain = c.returns && !c.contextual;
        EXPECT_EQ(w->mouseStartX, plain ? c.x : -1);
        EXPECT_EQ(w->mouseEndY, plain ? c.y : -1);
    }
}

struct BoxCase {
    const char* name;
    const char* bandwidth;
    const char* seconds;
    const char* mode;
    int64_t row;
    const char* selection;  // unchanged: "1 2 | 3 4"
};

// Option: a box of the default size around the press. A 600-second
// recording under a 771-pixel canvas: row r is at y = 171 + r.
TEST_F(WaterfallMouse, OptionPressMarksTheDefaultBox)
{
    const BoxCase cases[] = {
        {"5 s", "3", "5", "USB", 10, "7100 7103 | 7 12"},
        {"2.5 s", "3", "2.5", "USB", 10, "7100 7103 | 8 11"},
        {"held at 0", "3", "60", "USB", 3, "7100 7103 | 0 33"},
        {"held at the length", "3", "60", "USB", 590, "7100 7103 | 560 600"},
        {"centred in AM", "3", "5", "AM", 10, "7097 7103 | 7 12"},
        {"seconds too large to hold", "3", "1e999", "USB", 10, "7100 7103 | 0 600"},
        {"2 s is too short", "3", "2", "USB", 10, "1 2 | 3 4"},
        {"seconds not a number", "3", "abc", "USB", 10, "1 2 | 3 4"},
        {"no bandwidth", "0", "5", "USB", 10, "1 2 | 3 4"},
        {"empty bandwidth", "", "5", "USB", 10, "1 2 | 3 4"},
        {"negative bandwidth", "-5", "5", "USB", 10, "1 2 | 3 4"},
    };
    recording(600);
    picture();
    nearest("1 kHz");
    InputModifiers::record(kOption);
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        fields("1", "2", "3", "4");
        w->TextFieldDefaultBandwidth().setText(c.bandwidth);
        w->TextFieldDefaultSeconds().setText(c.seconds);
        mode(c.mode);
        EXPECT_FALSE(w->CanvasWaterfall_MouseDown(368, 171 + c.row));
        EXPECT_EQ(selection(), c.selection);
        EXPECT_EQ(w->mouseStartY, 171 + c.row);  // the press point is kept either way
    }
}

// Presses as the canvas receives them from Qt: the modifiers and the
// contextual click come from the event.
TEST_F(WaterfallMouse, RealPressEventsCarryTheirModifiersAndButton)
{
    recording(600);
    picture();
    nearest("1 kHz");
    XCanvas& canvas = w->CanvasWaterfall();
    auto send = [&](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, Mods mods, QPoint p) {
        QMouseEvent e(type, QPointF(p), QPointF(canvas.mapToGlobal(p)), button, held, mods);
        QApplication::sendEvent(&canvas, &e);
    };
    // A press, a move of 40 pixels right and down with the button held, the release.
    auto click = [&](Qt::MouseButton button, Mods mods, QPoint p) {
        send(QEvent::MouseButtonPress, button, button, mods, p);
        send(QEvent::MouseMove, Qt::NoButton, button, mods, p + QPoint(40, 40));
        send(QEvent::MouseButtonRelease, button, Qt::NoButton, mods, p + QPoint(40, 40));
    };
    auto tap = [&](Qt::MouseButton button, Mods mods, QPoint p) {
        send(QEvent::MouseButtonPress, button, button, mods, p);
        send(QEvent::MouseButtonRelease, button, Qt::NoButton, mods, p);
    };
    fields("1", "2", "3", "4");
    click(Qt::LeftButton, kControl | kOption, QPoint(370, 200));
    EXPECT_EQ(selection(), "7101 2 | 3 4");  // no drag followed the press
    tap(Qt::RightButton, Qt::NoModifier, QPoint(370, 200));
    EXPECT_EQ(selection(), "7101 2 | 3 4");  // contextual: nothing
    EXPECT_EQ(w->mouseStartX, 0);
    click(Qt::LeftButton, kControl, QPoint(370, 201));
    EXPECT_EQ(selection(), "7101 2 | 3 30");
    click(Qt::LeftButton, Qt::NoModifier, QPoint(368, 181));
    EXPECT_EQ(selection(), "7100 7114 | 10 50");
}

struct DragCase {
    const char* name;
    int64_t pressX, pressY, x, y;
    const char* selection;
};

TEST_F(WaterfallMouse, DragSpansTheSelectionSmallerFirst)
{
    const DragCase cases[] = {
        {"down and right", 368, 271, 371, 371, "7100 7101 | 100 200"},
        {"up and left", 371, 371, 368, 271, "7100 7101 | 100 200"},
        {"back onto the press point", 368, 271, 368, 271, "7100 7100 | 100 100"},
        {"into the band above the picture", 368, 271, 368, 10, "7100 7100 | 0 100"},
        {"out of the window below", 368, 271, 368, 5000, "7100 7100 | 100 600"},
        {"out of the window left", 368, 271, -3000, 271, "5956 7100 | 100 100"},
    };
    recording(600);
    picture();
    nearest("1 kHz");
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        fields("1", "2", "3", "4");
        ASSERT_TRUE(w->CanvasWaterfall_MouseDown(c.pressX, c.pressY));
        w->CanvasWaterfall_MouseDrag(c.x, c.y);
        EXPECT_EQ(selection(), c.selection);
        EXPECT_EQ(w->mouseEndX, c.x);
        EXPECT_EQ(w->mouseStartTime, w->TextFieldSecStart().text().toLongLong());
    }
    nearest("Free");
    w->CanvasWaterfall_MouseDown(368, 271);
    w->CanvasWaterfall_MouseDrag(370, 272);
    EXPECT_EQ(selection(), "7100 7100.67934782609 | 100 101");
    // the 80-pixel field shows the kHz, not the tail of the fraction
    EXPECT_EQ(w->TextFieldDemodEnd().cursorPosition(), 0);
}

TEST_F(WaterfallMouse, DragWithoutPictureOrBandChangesNothingItCannot)
{
    recording(600);
    fields("1", "2", "3", "4");
    w->CanvasWaterfall_MouseDown(368, 271);
    w->CanvasWaterfall_MouseDrag(371, 371);
    EXPECT_EQ(selection(), "1 2 | 3 4");
    // A band of 0 Hz: every column is the centre; the drag still writes.
    recording(600, 0);
    picture();
    w->CanvasWaterfall_MouseDown(10, 271);
    w->CanvasWaterfall_MouseDrag(700, 371);
    EXPECT_EQ(selection(), "7100 7100 | 100 200");
}

// A double-click holds drags off for 2 s of the monotonic clock.
TEST_F(WaterfallMouse, DragGuardLastsTwoSeconds)
{
    struct Case {
        double after;
        bool drags;
    };
    const Case cases[] = {{0.0, false}, {1.0, false}, {1.999, false}, {2.0, true}, {30.0, true}};
    recording(300);
    picture();
    dbValues(100, 160);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        now = 1000.0;
        w->CanvasWaterfall_DoubleClick(368, 471 + 130);
        now = 1000.0 + c.after;
        w->CanvasWaterfall_MouseDown(0, 471 + 10);
        w->mouseEndX = -1;
        w->CanvasWaterfall_MouseDrag(736, 471 + 20);
        EXPECT_EQ(w->TextFieldSecStart().text() == "10", c.drags);
        EXPECT_EQ(w->mouseEndX, c.drags ? 736 : -1);
    }
}

struct HoverCase {
    const char* name;
    int64_t y;
    const char* time;  // in the label
    bool dbm;
};

// dt1 is 22:13:20; the picture's row 0 is at y = 171.
TEST_F(WaterfallMouse, HoverShowsTimeFrequencyAndLevel)
{
    recording(600);
    picture();
    dbValues(100, 160);
    const HoverCase cases[] = {
        {"on a signal line", 171 + 130, "22:15:30", true},
        {"on a quiet line", 171 + 10, "22:13:30", true},
        {"above the picture", 10, "22:10:39", false},
    };
    for (const HoverCase& c : cases) {
        SCOPED_TRACE(c.name);
        w->CanvasWaterfall_MouseMove(368, c.y);
        const QString label = w->LabelPlaybackTime().text();
        EXPECT_TRUE(label.contains(c.time)) << label.toStdString();
        EXPECT_TRUE(label.contains("7100.000 kHz")) << label.toStdString();
        EXPECT_EQ(label.endsWith(" dBm"), c.dbm) << label.toStdString();
    }
    w->CanvasWaterfall_MouseMove(368, 171 + 130);
    EXPECT_TRUE(w->LabelPlaybackTime().text().endsWith("-60.0 dBm"));

    // Values of a recording no longer on display: no level.
    const auto shown = w->currentRecordingFile;
    recording(600);
    w->CanvasWaterfall_MouseMove(368, 171 + 130);
    EXPECT_FALSE(w->LabelPlaybackTime().text().endsWith(" dBm"));
    w->dbBufferRecording = w->currentRecordingFile;
    w->CanvasWaterfall_MouseMove(368, 171 + 130);
    EXPECT_TRUE(w->LabelPlaybackTime().text().endsWith(" dBm"));

    w->LabelPlaybackTime().setText("clock");
    w->currentRecordingFile->dt1 = PlatformDate();  // no start date
    w->CanvasWaterfall_MouseMove(368, 171 + 130);
    EXPECT_EQ(w->LabelPlaybackTime().text(), "clock");
}

TEST_F(WaterfallMouse, WhilePlayingTheLabelBelongsToThePlaybackClock)
{
    recording(600);
    picture();
    w->BevelButtonPlay().setValue(true);
    w->LabelPlaybackTime().setText("clock");
    w->CanvasWaterfall_MouseMove(368, 300);
    w->CanvasWaterfall_MouseExit();
    EXPECT_EQ(w->LabelPlaybackTime().text(), "clock");
    w->BevelButtonPlay().setValue(false);
    w->CanvasWaterfall_MouseMove(368, 300);
    EXPECT_NE(w->LabelPlaybackTime().text(), "clock");
    w->CanvasWaterfall_MouseExit();
    EXPECT_EQ(w->LabelPlaybackTime().text(), "");
}

struct WheelCase {
    const char* name;
    Mods mods;
    bool inverted;
    int64_t dx, dy;
    bool returns;
    const char* selection;
    int64_t scroll;
};

TEST_F(WaterfallMouse, WheelStepsEdgesAndSecondsOrScrolls)
{
    const WheelCase cases[] = {
        {"Control sideways: low edge", kControl, false, 10, 0, true, "500.1 510 | 12 20", 120},
        {"Control four units: start second", kControl, false, 0, 4, true, "500 510 | 13 20", 120},
        {"Control one unit: gathers", kControl, false, 0, 1, true, "500 510 | 12 20", 120},
        {"Option sideways: high edge", kOption, false, -10, 0, true, "500 509.9 | 12 20", 120},
        {"Option one unit: quarter second", kOption, false, 0, 1, true, "500 510 | 12 20.25", 120},
        {"Control and Option: Control", kControl | kOption, false, 0, 4, true, "500 510 | 13 20", 120},
        {"Control inverted", kControl, true, 0, 4, true, "500 510 | 11 20", 120},
        {"Option inverted", kOption, true, 10, 0, true, "500 509.9 | 12 20", 120},
        {"Control, no motion", kControl, false, 0, 0, true, "500 510 | 12 20", 120},
        {"plain: scrolls", Qt::NoModifier, false, 0, 3, false, "500 510 | 12 20", 123},
        {"plain inverted", Qt::NoModifier, true, 0, 3, false, "500 510 | 12 20", 117},
        {"plain sideways: nothing", Qt::NoModifier, false, 7, 0, false, "500 510 | 12 20", 120},
        {"Shift: scrolls", kShift, false, 0, -2, false, "500 510 | 12 20", 118},
    };
    recording(3600);
    picture(120);
    for (const WheelCase& c : cases) {
        SCOPED_TRACE(c.name);
        w->ScrollBarVertical().setValue64(120);
        fields("500", "510", "12", "20");
        w->startSecondWheelCarry = 0;
        app->prefsInvertScrollWheelPolarity = c.inverted;
        InputModifiers::record(c.mods);
        EXPECT_EQ(w->CanvasWaterfall_MouseWheel(0, 0, c.dx, c.dy), c.returns);
        EXPECT_EQ(selection(), c.selection);
        EXPECT_EQ(w->ScrollBarVertical().value64(), c.scroll);
    }
}

TEST_F(WaterfallMouse, FourNotchesWithControlMoveTheStartOneSecond)
{
    fields("500", "510", "12", "20");
    InputModifiers::record(kControl);
    const char* after[] = {"12", "12", "12", "13", "13", "13", "13", "14"};
    for (const char* text : after) {
        w->CanvasWaterfall_MouseWheel(0, 0, 0, 1);
        EXPECT_EQ(w->TextFieldSecStart().text(), text);
    }
    for (int i = 0; i < 4; ++i)
        w->CanvasWaterfall_MouseWheel(0, 0, 0, -1);
    EXPECT_EQ(w->TextFieldSecStart().text(), "13");
}

struct FinderCase {
    const char* name;
    int64_t first, last;  // signal lines
    int64_t row;
    const char* bandwidth;
    const char* nearestStep;
    const char* selection;
};

// 300 lines of -90 dB with a signal of -60 dB; the picture's row 0 at y = 471.
TEST_F(WaterfallMouse, DoubleClickFindsTheSignal)
{
    const FinderCase cases[] = {
        {"block in the middle", 100, 160, 130, "", "Free", "7098.5 7101.5 | 95 163"},
        {"block at the start", 0, 20, 10, "", "Free", "7098.5 7101.5 | 0 23"},
        {"block at the end", 280, 299, 290, "", "Free", "7098.5 7101.5 | 275 299"},
        {"uniform", 1, 0, 150, "0", "Free", "7098.5 7101.5 | 0 299"},
        {"above the picture", 100, 160, -300, "abc", "Free", "7098.5 7101.5 | 0 299"},
        {"default bandwidth, snapped low edge", 100, 160, 130, "2", "1 kHz", "7099 7101 | 95 163"},
    };
    recording(300);
    picture();
    for (const FinderCase& c : cases) {
        SCOPED_TRACE(c.name);
        dbValues(c.first, c.last);
        fields("1", "2", "3", "4");
        w->TextFieldDefaultBandwidth().setText(c.bandwidth);
        nearest(c.nearestStep);
        w->CanvasWaterfall_DoubleClick(368, 471 + c.row);
        EXPECT_EQ(selection(), c.selection);
    }
}

TEST_F(WaterfallMouse, DoubleClickWithoutThisRecordingsValuesDoesNothing)
{
    recording(300);
    picture();
    fields("1", "2", "3", "4");
    w->CanvasWaterfall_DoubleClick(368, 600);  // no values yet
    EXPECT_EQ(selection(), "1 2 | 3 4");
    dbValues(100, 160);
    recording(300);  // another recording is loading
    w->CanvasWaterfall_DoubleClick(368, 600);
    EXPECT_EQ(selection(), "1 2 | 3 4");
    EXPECT_EQ(w->swallowMouseDragsTimestamp, 0);
    // A band of 0 Hz with its own values: no usable cell, the whole recording.
    recording(300, 0);
    picture();
    dbValues(100, 160);
    w->CanvasWaterfall_DoubleClick(368, 471 + 130);
    EXPECT_EQ(selection(), "7098.5 7101.5 | 0 299");
}

}  // namespace
