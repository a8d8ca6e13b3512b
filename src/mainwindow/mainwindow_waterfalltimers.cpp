// The waterfall's two ticks. Every 250 ms: libsolkat's completion poll, the
// load's title and UI lock, the hand-over of a finished load (with the
// automatic start of playback), the playback readouts and the lock label.
// Every second: the picture repainted while loading (when the setting asks
// for it) and the played part of the selection while playing. Also the dB
// copy made at each completion and "Auto Set dB Sliders".
#include "mainwindow/mainwindow.h"

#include "app/app.h"
#include "chain/filechainclass.h"
#include "dsp/chainrecordingblocks.h"
#include "dsp/solkatcalls.h"
#include "dsp/waterfallowner.h"
#include "mainwindow/autodblevels.h"
#include "mainwindow/pictureoffset.h"
#include "mainwindow/processrecordingfilewaterfallthread.h"
#include "mainwindow/waterfalltitles.h"
#include "platform/values/numbers.h"
#include "recording/recordingfileclass.h"

namespace {

// A file to name in the title: set and not the empty place-holder the window
// starts with.
bool hasFile(const RecordingFileClass& r)
{
    return r.file && !r.file->empty();
}

}

void MainWindow::Timer1_Action()
{
    if (dsp::GetFftBackgroundTaskDone() > 0)
        takeCompletion();
    ClearSyslogText();
    if (!recordingProcessWaterfallThread) {
        preventUiStuff = false;
    } else {
        showLoadingTitle();
        // A report that came before this load's feeder ended (a multi-file
        // run's, or a cancelled run's) must not detach a running feeder.
        if (waterFallTaskIsDone && recordingProcessWaterfallThread->done.load())
            handOverLoad();
    }
    UpdateSMeter();
    UpdatePlaybackTime();
    UpdateCarrierSpectrum();
    CheckIfDonePlaying();
    Label1z().setText(preventUiStuff ? QStringLiteral("UI Locked") : QStringLiteral("UI Unlocked"));
}

// One completion of libsolkat's FFT worker. A multi-file run's is only
// flagged for that window: the main window's picture and dB copy are not its.
void MainWindow::takeCompletion()
{
    App* app = App::instance();
    if (dsp::WaterfallOwner::instance().holder() == dsp::WaterfallUser::MultiFileRun) {
        if (app)
            app->waterFallTaskIsDone = true;
        return;
    }
    CanvasWaterfall().invalidate();
    // The chain window may have installed another recording while this one loaded.
    CopyDbValues(recordingProcessWaterfallThread ? recordingProcessWaterfallThread->recordingFile : nullptr);
    if (app)
        app->waterFallTaskIsDone = true;
    waterFallTaskIsDone = true;
}

void MainWindow::showLoadingTitle()
{
    const ProcessRecordingFileWaterfallThread& feeder = *recordingProcessWaterfallThread;
    const RecordingFileClass& r = *currentRecordingFile;
    if (r.chain) {
        preventUiStuff = true;
        const dsp::ChainRecordingBlocks* chain = feeder.chainProgress();
        const auto& members = feeder.recordingFile->chain ? feeder.recordingFile->chain->files
                                                           : std::vector<std::shared_ptr<ChainFilesClass>>();
        const int64_t open = chain ? chain->openMemberIndex.load() : -1;
        // Before the feeder opened its first member there is nothing to name.
        if (open < 0 || static_cast<size_t>(open) >= members.size() || !members[open] || !members[open]->file)
            return;
        setWindowTitle(WaterfallTitles::chainLoading(chain->currentChainFileNumber.load(), members.size(),
                                                     displayName(*members[open]->file), chain->memberPosition.load(),
                                                     chain->memberLength.load()));
    } else if (r.numberSeconds >= 1 && hasFile(r)) {
        preventUiStuff = true;
        setWindowTitle(WaterfallTitles::plainLoading(displayName(*r.file), feeder.currentSecond.load(), r.numberSeconds));
    }
}

void MainWindow::handOverLoad()
{
    waterFallTaskIsDone = false;
    preventUiStuff = false;
    ProcessRecordingFileWaterfallThread& feeder = *recordingProcessWaterfallThread;
    const bool autoStart = feeder.needToAutoStartPlayback.load() && CheckBoxPlayNextFile().value();
    if (autoStart)
        feeder.needToAutoStartPlayback.store(false);
    recordingProcessWaterfallThread.reset();  // its run has ended: the join returns at once
    dsp::WaterfallOwner::instance().release(dsp::WaterfallUser::MainWindowLoad);
    EnablePlaybackControls(false);
    const RecordingFileClass& r = *currentRecordingFile;
    // A chain's master has no file of its own: its first member names it, so
    // the last member's progress does not stay in the title.
    const RecordingFileClass::FileRef& named =
        !hasFile(r) && r.chain && !r.chain->files.empty() && r.chain->files.front() ? r.chain->files.front()->file : r.file;
    if (named && !named->empty())
        setWindowTitle(WaterfallTitles::completed(displayName(*named), r.CenterFreq, r.samples_per_sec, r.numberSeconds,
                                                  QString::fromStdString(r.formatName)));
    // Last, once the load is handed over: a refused start shows a box, and
    // its event loop runs over a window whose load has ended.
    if (autoStart) {
        TextFieldSecStart().setText(QStringLiteral("0"));
        BevelButtonPlay().setValue(true);  // a state change, not a click
        SetSoundOutputDevice();
        StartPlayback();
    }
}

void MainWindow::Timer2_Action()
{
    const App* app = App::instance();
    if (recordingProcessWaterfallThread && !recordingProcessWaterfallThread->done.load() && app &&
        app->prefsUpdateWhileLoading)
        CanvasWaterfall().invalidate();
    if (!BevelButtonPlay().value())
        return;
    const int64_t scroll = ScrollBarVertical().value64();
    mouseStartTime = TruncSaturated(Val(TextFieldSecStart().text()));
    mouseEndTime = TruncSaturated(Val(TextFieldSecEnd().text()));
    mouseStartFreq = Val(TextFieldDemodStart().text());
    mouseEndFreq = Val(TextFieldDemodEnd().text());
    const RecordingFileClass& r = *currentRecordingFile;
    const double width = CanvasWaterfall().width();
    if (r.Bandwidth == 0 || width <= 0)
        return;  // nothing of the selection is drawn
    const double bandKHz = static_cast<double>(r.Bandwidth) / 1000.0;
    const double kHzPerPixel = bandKHz / width;
    const double left = static_cast<double>(r.CenterFreq) / 1000.0 - bandKHz / 2.0;
    const int64_t x1 = TruncSaturated((mouseStartFreq - left) / kHzPerPixel);
    const int64_t x2 = TruncSaturated((mouseEndFreq - left) / kHzPerPixel);
    // The rows as the paint places them (a short picture sits at the
    // bottom), grown by the outline's 2-pixel pen.
    const int64_t pictureHeight = waterfallPicture ? waterfallPicture->height() : 0;
    // The fields may hold anything typed: the sums saturate.
    const int64_t top = AddSaturated(pictureOffset(CanvasWaterfall().height(), pictureHeight, scroll), mouseStartTime);
    const int64_t bottom = AddSaturated(top, SubSaturated(mouseEndTime, mouseStartTime));
    const QRect area = QRect(QPoint(static_cast<int>(std::clamp<int64_t>(x1, -100000, 100000)),
                                    static_cast<int>(std::clamp<int64_t>(top, -100000000, 100000000))),
                             QPoint(static_cast<int>(std::clamp<int64_t>(x2, -100000, 100000)),
                                    static_cast<int>(std::clamp<int64_t>(bottom, -100000000, 100000000))))
                           .normalized()
                           .adjusted(-2, -2, 2, 2);
    CanvasWaterfall().invalidate(area);
}

void MainWindow::CopyDbValues(const std::shared_ptr<RecordingFileClass>& loaded)
{
    if (!loaded)
        return;
    const uint64_t rows = loaded->numberSeconds;
    dbBuffer = dbBufferAhead.take(rows * 2048);
    dbCounts.assign(512, 0);
    if (rows > 0 && dbBuffer.empty())
        return;  // no memory for the copy: the levels stay as they were
    const int64_t total = dsp::CopyWaterfallDbBuffer(dbBuffer.data(), dbCounts.data(), 2048, static_cast<int64_t>(rows));
    const AutoDbLevels levels = scanDbHistogram(dbCounts.data(), total);
    autoSetMinDb = levels.minDb;
    autoSetMaxDb = levels.maxDb;
    dbBufferRecording = loaded;
}

bool MainWindow::_EditAutoSetdBSliders_Action()
{
    SliderDbMin().setValue64(autoSetMinDb);
    SliderDbMax().setValue64(autoSetMaxDb);
    return true;
}
