// Selection and tuning on the main window's waterfall. The demodulation
// range and span live only as the texts of the four selection fields
// (TextFieldDemodStart/End in kHz, TextFieldSecStart/End in seconds); every
// tool here writes those texts, and each field's TextChange repaints the
// waterfall, whose paint draws the selection from them. Playback and
// demodulation to file read the fields when they start.
//
// Modifier names are the handlers' own (platform/gui/inputmodifiers.h):
// Command is Ctrl, Option is Alt, Control is Meta; a contextual click is the
// right button or Control with the left one.
#include "mainwindow/mainwindow.h"

#include "mainwindow/pictureoffset.h"
#include "mainwindow/selectioncommandtables.h"
#include "mainwindow/selectionrules.h"
#include "mainwindow/signalfinder.h"
#include "mainwindow/wheelpolarity.h"
#include "platform/gui/inputmodifiers.h"
#include "platform/sys/monotonicclock.h"
#include "platform/values/numbers.h"
#include "recording/recordingfileclass.h"

#include <QRect>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr double kDragGuardSeconds = 2.0;
constexpr double kFinderDefaultBandwidthKHz = 3.0;

void writeKHz(XTextField& field, double kHz)
{
    field.setText(StrField(kHz));
}

double valueOf(const XTextField& field)
{
    return Val(field.text());
}

// ---- the press by modifier keys: the first row whose keys are all held ----

struct PressRow {
    bool shift, control, option;
    void (*apply)(MainWindow& w, const WaterfallGeometry& g, int64_t x, int64_t y);
};

const std::array<PressRow, 6> kPressRows{{
    {true, true, true,
     [](MainWindow& w, const WaterfallGeometry& g, int64_t x, int64_t) {
         w.mouseEndFreq = w.FindNearestFrequency(g.columnKHz(x));
         writeKHz(w.TextFieldDemodEnd(), w.mouseEndFreq);
     }},
    {true, false, true,
     [](MainWindow& w, const WaterfallGeometry&, int64_t, int64_t) { w.TextFieldSecStart().setText("0"); }},
    {true, true, false,
     [](MainWindow& w, const WaterfallGeometry&, int64_t, int64_t) {
         w.TextFieldSecEnd().setText(Str(w.currentRecordingFile->numberSeconds));
     }},
    {false, true, true,
     [](MainWindow& w, const WaterfallGeometry& g, int64_t x, int64_t) {
         w.mouseStartFreq = w.FindNearestFrequency(g.columnKHz(x));
         writeKHz(w.TextFieldDemodStart(), w.mouseStartFreq);
     }},
    {true, false, false,
     [](MainWindow& w, const WaterfallGeometry& g, int64_t, int64_t y) {
         w.mouseStartTime = g.rowAt(y);
         w.TextFieldSecStart().setText(Str(w.mouseStartTime));
     }},
    {false, true, false,
     [](MainWindow& w, const WaterfallGeometry& g, int64_t, int64_t y) {
         w.mouseEndTime = g.rowAt(y);
         w.TextFieldSecEnd().setText(Str(w.mouseEndTime));
     }},
}};

bool holds(const Modifiers& m, const PressRow& r)
{
    return (!r.shift || m.shift) && (!r.control || m.control) && (!r.option || m.option);
}

// Writes an ordered pair into two fields, the smaller-keyed one first.
void writeOrderedSeconds(MainWindow& w, int64_t a, int64_t b)
{
    w.TextFieldSecStart().setText(Str(std::min(a, b)));
    w.TextFieldSecEnd().setText(Str(std::max(a, b)));
}

}  // namespace

// ---- shared rules ----

double MainWindow::FindNearestFrequency(double kHz) const
{
    const XPopupMenu& nearest = PopupMenuNearestkHz();
    return snapToStep(kHz, nearestStepKHz(nearest.listIndex(), nearest.text()));
}

double MainWindow::FindEndFrequency(double& start) const
{
    return defaultEndFrequency(start, valueOf(TextFieldDefaultBandwidth()), PopupMenuMode().text());
}

WaterfallGeometry MainWindow::waterfallGeometry() const
{
    WaterfallGeometry g;
    if (currentRecordingFile) {
        g.bandwidthHz = currentRecordingFile->Bandwidth;
        g.centerHz = currentRecordingFile->CenterFreq;
    }
    const XCanvas& canvas = CanvasWaterfall();
    g.canvasWidth = canvas.width();
    g.canvasHeight = canvas.height();
    g.hasPicture = waterfallPicture != nullptr;
    g.pictureHeight = waterfallPicture ? waterfallPicture->height() : 0;
    g.scrollValue = ScrollBarVertical().value64();
    return g;
}

bool MainWindow::dbBufferIsForCurrentRecording() const
{
    return !dbBuffer.empty() && currentRecordingFile && dbBufferRecording.lock() == currentRecordingFile;
}

// ---- the four selection fields: a change repaints the waterfall ----

void MainWindow::TextFieldDemodStart_TextChange()
{
    CanvasWaterfall().invalidate();
}
void MainWindow::TextFieldDemodEnd_TextChange()
{
    CanvasWaterfall().invalidate();
}
void MainWindow::TextFieldSecStart_TextChange()
{
    CanvasWaterfall().invalidate();
}
void MainWindow::TextFieldSecEnd_TextChange()
{
    CanvasWaterfall().invalidate();
}

// ---- press, drag, hover, exit, wheel and double-click on the waterfall ----

bool MainWindow::CanvasWaterfall_MouseDown(int64_t x, int64_t y)
{
    if (!currentRecordingFile)
        return true;
    const WaterfallGeometry g = waterfallGeometry();
    const Modifiers m = InputModifiers::current();
    for (const PressRow& row : kPressRows) {
        if (holds(m, row)) {
            row.apply(*this, g, x, y);
            return false;
        }
    }
    if (InputModifiers::currentIsContextualClick())
        return true;

    mouseStartX = mouseEndX = x;
    mouseStartY = mouseEndY = y;
    if (!m.option)
        return true;
    // Option: a default-size box around the press.
    const double bandwidth = valueOf(TextFieldDefaultBandwidth());
    const double seconds = valueOf(TextFieldDefaultSeconds());
    if (!(bandwidth > 0) || !(seconds > 2))
        return false;
    double start = FindNearestFrequency(g.columnKHz(x));
    const double end = FindEndFrequency(start);
    const SecondsSpan span = defaultSecondsAround(g.rowAt(y), seconds, currentRecordingFile->numberSeconds);
    writeKHz(TextFieldDemodStart(), start);
    writeKHz(TextFieldDemodEnd(), end);
    TextFieldSecStart().setText(Str(span.start));
    TextFieldSecEnd().setText(Str(span.end));
    return false;
}

void MainWindow::CanvasWaterfall_MouseDrag(int64_t x, int64_t y)
{
    if (swallowMouseDragsTimestamp > monotonicSeconds())
        return;
    if (!currentRecordingFile || !waterfallPicture)
        return;
    const WaterfallGeometry g = waterfallGeometry();
    const uint64_t seconds = currentRecordingFile->numberSeconds;
    mouseEndX = x;
    mouseEndY = y;
    mouseStartTime = clampToRecording(g.rowAt(mouseStartY), seconds);
    mouseEndTime = clampToRecording(g.rowAt(y), seconds);
    mouseStartFreq = FindNearestFrequency(g.columnKHz(mouseStartX));
    mouseEndFreq = FindNearestFrequency(g.columnKHz(mouseEndX));

    writeOrderedSeconds(*this, mouseStartTime, mouseEndTime);
    // Ordered by column, not by the snapped values.
    const bool startLeft = mouseStartX < mouseEndX;
    writeKHz(TextFieldDemodStart(), startLeft ? mouseStartFreq : mouseEndFreq);
    writeKHz(TextFieldDemodEnd(), startLeft ? mouseEndFreq : mouseStartFreq);

    // From here on the selection as the fields show it.
    mouseStartTime = TruncSaturated(valueOf(TextFieldSecStart()));
    mouseEndTime = TruncSaturated(valueOf(TextFieldSecEnd()));
    mouseStartFreq = valueOf(TextFieldDemodStart());
    mouseEndFreq = valueOf(TextFieldDemodEnd());

    // The rectangle's own repaint, wide enough for its 2-pixel outline. A
    // band of 0 Hz has no columns to repaint.
    const double kHzPerPixel = g.kHzPerPixel();
    if (!std::isfinite(kHzPerPixel) || !(kHzPerPixel > 0))
        return;
    const int64_t offset = pictureOffset(g.canvasHeight, g.pictureHeight, g.scrollValue);
    auto onCanvas = [](int64_t v, int64_t size) { return int(std::clamp<int64_t>(v, -4, size + 4)); };
    const int left = onCanvas(g.columnOf(mouseStartFreq), g.canvasWidth);
    const int right = onCanvas(g.columnOf(mouseEndFreq), g.canvasWidth);
    const int top = onCanvas(AddSaturated(mouseStartTime, offset), g.canvasHeight);
    const int bottom = onCanvas(AddSaturated(mouseEndTime, offset), g.canvasHeight);
    CanvasWaterfall().invalidate(QRect(QPoint(left, top), QPoint(right, bottom)).normalized().adjusted(-2, -2, 2, 2));
}

void MainWindow::CanvasWaterfall_MouseMove(int64_t x, int64_t y)
{
    if (isPlaying())
        return;
    if (!currentRecordingFile || currentRecordingFile->dt1 == PlatformDate() || !waterfallPicture)
        return;
    const WaterfallGeometry g = waterfallGeometry();
    const int64_t row = g.rowAt(y);
    const PlatformDate date = PlatformDate::fromTotalSeconds(currentRecordingFile->dt1.totalSeconds() + row);
    double level = -999;
    // Only this recording's values, and only the cell under the pointer:
    // a bin beyond the line would be the next line's.
    const int64_t bin = g.binAt(x);
    if (dbBufferIsForCurrentRecording() && row >= 0 && bin >= 0 && bin < kDbBinsPerLine) {
        const auto lines = static_cast<int64_t>(dbBuffer.size()) / kDbBinsPerLine;
        if (row < lines)
            level = dbBuffer[static_cast<size_t>(row * kDbBinsPerLine + bin)];
    }
    UpdateStatusText(date, g.hoverKHz(x), level);
}

void MainWindow::CanvasWaterfall_MouseExit()
{
    if (!isPlaying())
        LabelPlaybackTime().setText(QString());
}

bool MainWindow::CanvasWaterfall_MouseWheel(int64_t, int64_t, int64_t deltaX, int64_t deltaY)
{
    const double kHzStep = double(signedWheelStep(deltaX)) / 100.0;
    const double secondsStep = double(signedWheelStep(deltaY)) * 0.25;
    const Modifiers m = InputModifiers::current();
    if (m.control) {
        if (kHzStep != 0)
            writeKHz(TextFieldDemodStart(), valueOf(TextFieldDemodStart()) + kHzStep);
        if (secondsStep != 0) {
            const int64_t whole = takeWholeSeconds(startSecondWheelCarry, secondsStep);
            TextFieldSecStart().setText(StrField(Round(valueOf(TextFieldSecStart()) + double(whole))));
        }
        return true;
    }
    if (m.option) {
        if (kHzStep != 0)
            writeKHz(TextFieldDemodEnd(), valueOf(TextFieldDemodEnd()) + kHzStep);
        if (secondsStep != 0)
            TextFieldSecEnd().setText(StrField(valueOf(TextFieldSecEnd()) + secondsStep));
        return true;
    }
    ScrollBarVertical().setValue64(ScrollBarVertical().value64() + signedWheelStep(deltaY));
    return false;
}

void MainWindow::CanvasWaterfall_DoubleClick(int64_t x, int64_t y)
{
    // No values yet, or those of a recording no longer on display.
    if (!dbBufferIsForCurrentRecording())
        return;
    const WaterfallGeometry g = waterfallGeometry();
    double bandwidth = valueOf(TextFieldDefaultBandwidth());
    if (!(bandwidth > 0))
        bandwidth = kFinderDefaultBandwidthKHz;
    const double low = FindNearestFrequency(g.columnKHz(x) - bandwidth / 2);
    writeKHz(TextFieldDemodEnd(), low + bandwidth);
    writeKHz(TextFieldDemodStart(), low);
    const SignalSpan span = findSignalSpan(dbBuffer, currentRecordingFile->numberSeconds,
                                           currentRecordingFile->Bandwidth, g.rowAt(y), g.binAt(x));
    TextFieldSecStart().setText(Str(span.start));
    TextFieldSecEnd().setText(Str(span.end));
    swallowMouseDragsTimestamp = monotonicSeconds() + kDragGuardSeconds;
}

// ---- wheel over the fields ----

namespace {
bool stepFieldByWheel(XTextField& field, int64_t deltaY)
{
    field.setText(StrField(valueOf(field) + double(signedWheelStep(deltaY))));
    return false;
}
}  // namespace

bool MainWindow::TextFieldDemodEnd_MouseWheel(int64_t, int64_t, int64_t, int64_t deltaY)
{
    return stepFieldByWheel(TextFieldDemodEnd(), deltaY);
}
bool MainWindow::TextFieldSecStart_MouseWheel(int64_t, int64_t, int64_t, int64_t deltaY)
{
    return stepFieldByWheel(TextFieldSecStart(), deltaY);
}
bool MainWindow::TextFieldSecEnd_MouseWheel(int64_t, int64_t, int64_t, int64_t deltaY)
{
    return stepFieldByWheel(TextFieldSecEnd(), deltaY);
}
bool MainWindow::TextFieldMaxDb_MouseWheel(int64_t, int64_t, int64_t, int64_t deltaY)
{
    return stepFieldByWheel(TextFieldMaxDb(), deltaY);
}
bool MainWindow::TextFieldMinDb_MouseWheel(int64_t, int64_t, int64_t, int64_t deltaY)
{
    return stepFieldByWheel(TextFieldMinDb(), deltaY);
}

// The low edge: Option five times the step, Command ten times; with Control
// the high edge moves with it, so the range keeps its width.
bool MainWindow::TextFieldDemodStart_MouseWheel(int64_t, int64_t, int64_t, int64_t deltaY)
{
    const Modifiers m = InputModifiers::current();
    const double signedStep = double(lowEdgeWheelStep(deltaY, m.option, m.command));
    writeKHz(TextFieldDemodStart(), valueOf(TextFieldDemodStart()) + signedStep);
    if (m.control)
        writeKHz(TextFieldDemodEnd(), valueOf(TextFieldDemodEnd()) + signedStep);
    return false;
}

// ---- frequency shifts: six step buttons and ten Edit-menu commands ----

namespace {
void shiftRange(MainWindow& w, const char* trigger)
{
    const double step = frequencyShift(trigger).stepKHz;
    writeKHz(w.TextFieldDemodStart(), valueOf(w.TextFieldDemodStart()) + step);
    writeKHz(w.TextFieldDemodEnd(), valueOf(w.TextFieldDemodEnd()) + step);
}

bool shiftCommand(MainWindow& w, const char* item)
{
    shiftRange(w, item);
    return true;
}
}  // namespace

void MainWindow::BevelButtonDown1kHz_Action()
{
    shiftRange(*this, "BevelButtonDown1kHz");
}
void MainWindow::BevelButtonDownPoint5kHz_Action()
{
    shiftRange(*this, "BevelButtonDownPoint5kHz");
}
void MainWindow::BevelButtonDownPoint1kHz_Action()
{
    shiftRange(*this, "BevelButtonDownPoint1kHz");
}
void MainWindow::BevelButtonUpPoint1kHz_Action()
{
    shiftRange(*this, "BevelButtonUpPoint1kHz");
}
void MainWindow::BevelButtonUpPoint5kHz_Action()
{
    shiftRange(*this, "BevelButtonUpPoint5kHz");
}
void MainWindow::BevelButtonUp1kHz_Action()
{
    shiftRange(*this, "BevelButtonUp1kHz");
}

bool MainWindow::_EditShiftDemodFreqDown10kHz_Action() { return shiftCommand(*this, "EditShiftDemodFreqDown10kHz"); }
bool MainWindow::_EditShiftDemodFreqDown5kHz_Action() { return shiftCommand(*this, "EditShiftDemodFreqDown5kHz"); }
bool MainWindow::_EditShiftDemodFreqDown1kHz_Action() { return shiftCommand(*this, "EditShiftDemodFreqDown1kHz"); }
bool MainWindow::_EditShiftDemodFreqDown05kHz_Action() { return shiftCommand(*this, "EditShiftDemodFreqDown05kHz"); }
bool MainWindow::_EditShiftDemodFreqDown01kHz_Action() { return shiftCommand(*this, "EditShiftDemodFreqDown01kHz"); }
bool MainWindow::_EditShiftDemodFreqUp01kHz_Action() { return shiftCommand(*this, "EditShiftDemodFreqUp01kHz"); }
bool MainWindow::_EditShiftDemodFreqUp05kHz_Action() { return shiftCommand(*this, "EditShiftDemodFreqUp05kHz"); }
bool MainWindow::_EditShiftDemodFreqUp1kHz_Action() { return shiftCommand(*this, "EditShiftDemodFreqUp1kHz"); }
bool MainWindow::_EditShiftDemodFreqUp5kHz_Action() { return shiftCommand(*this, "EditShiftDemodFreqUp5kHz"); }
bool MainWindow::_EditShiftDemodFreqUp10kHz_Action() { return shiftCommand(*this, "EditShiftDemodFreqUp10kHz"); }

// ---- Set Bandwidth: nine Edit-menu commands ----

namespace {
void setBandwidth(MainWindow& w, const char* item)
{
    const FrequencyRange old{valueOf(w.TextFieldDemodStart()), valueOf(w.TextFieldDemodEnd())};
    if (const auto range = rangeForBandwidth(w.PopupMenuMode().listIndex(), old, bandwidthPreset(item).kHz)) {
        writeKHz(w.TextFieldDemodStart(), range->low);
        writeKHz(w.TextFieldDemodEnd(), range->high);
    }
}

bool bandwidthCommand(MainWindow& w, const char* item)
{
    setBandwidth(w, item);
    return true;
}
}  // namespace

bool MainWindow::_EditSetBandwidthTo1kHz_Action() { return bandwidthCommand(*this, "EditSetBandwidthTo1kHz"); }
bool MainWindow::_EditSetBandwidthTo15kHz_Action() { return bandwidthCommand(*this, "EditSetBandwidthTo15kHz"); }
bool MainWindow::_EditSetBandwidthTo2kHz_Action() { return bandwidthCommand(*this, "EditSetBandwidthTo2kHz"); }
bool MainWindow::_EditSetBandwidthTo25kHz_Action() { return bandwidthCommand(*this, "EditSetBandwidthTo25kHz"); }
bool MainWindow::_EditSetBandwidthTo3kHz_Action() { return bandwidthCommand(*this, "EditSetBandwidthTo3kHz"); }
bool MainWindow::_EditSetBandwidthTo35kHz_Action() { return bandwidthCommand(*this, "EditSetBandwidthTo35kHz"); }
bool MainWindow::_EditSetBandwidthTo4kHz_Action() { return bandwidthCommand(*this, "EditSetBandwidthTo4kHz"); }
bool MainWindow::_EditSetBandwidthTo45kHz_Action() { return bandwidthCommand(*this, "EditSetBandwidthTo45kHz"); }
bool MainWindow::_EditSetBandwidthTo5kHz_Action() { return bandwidthCommand(*this, "EditSetBandwidthTo5kHz"); }

// ---- span and carrier rounding ----

bool MainWindow::_SetupZeroBeginning_Action()
{
    TextFieldSecStart().setText("0");
    return true;
}

bool MainWindow::_SetupMaximumEndTime_Action()
{
    TextFieldSecEnd().setText(Str(currentRecordingFile ? currentRecordingFile->numberSeconds : uint64_t{0}));
    return true;
}

bool MainWindow::_SetupZeroFrequencykHz_Action()
{
    const EdgesToRound edges = edgesToRound(PopupMenuMode().text());
    if (edges.high)
        writeKHz(TextFieldDemodEnd(), Round(valueOf(TextFieldDemodEnd())));
    if (edges.low)
        writeKHz(TextFieldDemodStart(), Round(valueOf(TextFieldDemodStart())));
    return true;
}

// ---- seconds nudge buttons: the step at the press, the look at the release ----

namespace {
bool nudgeSeconds(MainWindow& w, MyCanvasAsBezelButtonClass& button, const char* name)
{
    const SecondsNudge& nudge = secondsNudge(name);
    XTextField& field = nudge.endSecond ? w.TextFieldSecEnd() : w.TextFieldSecStart();
    const double step = InputModifiers::currentIsContextualClick() ? nudge.contextualStep : nudge.plainStep;
    field.setText(StrField(valueOf(field) + step));
    if (valueOf(field) < 0)
        field.setText("0");
    button.isDown = true;
    button.refresh();
    return true;
}

void releaseNudge(MyCanvasAsBezelButtonClass& button)
{
    button.isDown = false;
    button.refresh();
}
}  // namespace

bool MainWindow::CanvasButton1_MouseDown(int64_t, int64_t)
{
    return nudgeSeconds(*this, CanvasButton1(), "CanvasButton1");
}
void MainWindow::CanvasButton1_MouseUp(int64_t, int64_t)
{
    releaseNudge(CanvasButton1());
}
bool MainWindow::CanvasButton2_MouseDown(int64_t, int64_t)
{
    return nudgeSeconds(*this, CanvasButton2(), "CanvasButton2");
}
void MainWindow::CanvasButton2_MouseUp(int64_t, int64_t)
{
    releaseNudge(CanvasButton2());
}
bool MainWindow::CanvasButton3_MouseDown(int64_t, int64_t)
{
    return nudgeSeconds(*this, CanvasButton3(), "CanvasButton3");
}
void MainWindow::CanvasButton3_MouseUp(int64_t, int64_t)
{
    releaseNudge(CanvasButton3());
}
bool MainWindow::CanvasButton4_MouseDown(int64_t, int64_t)
{
    return nudgeSeconds(*this, CanvasButton4(), "CanvasButton4");
}
void MainWindow::CanvasButton4_MouseUp(int64_t, int64_t)
{
    releaseNudge(CanvasButton4());
}
