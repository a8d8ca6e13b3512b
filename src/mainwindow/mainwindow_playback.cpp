// Playback from the main window: Play and its checks, the start of one run in
// libsolkat for the marked span (a recording or a chain), the transport row
// (seek, pause, loop, next file), the sound output device and volume, and
// the readouts the 250 ms timer refreshes (clock, S-meter, log drain).
#include "mainwindow/mainwindow.h"

#include "app/app.h"
#include "chain/chainstartcheck.h"
#include "chain/filechainclass.h"
#include "dsp/demodrangecheck.h"
#include "dsp/demodtuning.h"
#include "dsp/solkatcalls.h"
#include "dsp/solkattext.h"
#include "mainwindow/recordingfolderlist.h"
#include "mainwindow/recordingstartcheck.h"
#include "platform/services/dialogs.h"
#include "platform/values/numbers.h"
#include "recording/recordingfileclass.h"

#include <QFile>

#include <algorithm>
#include <vector>

namespace {

double cwToneHz()
{
    const App* app = App::instance();
    return app ? app->prefsCwToneHz : 0.0;
}

// A recording with no start date keeps the default date (1904-01-01 00:00:00).
bool hasStartDate(const RecordingFileClass& r)
{
    return r.dt1.totalSeconds() != 0;
}

// A member of the run's chain that is another file now is named as such;
// every other file could not be read.
QString playbackReadFailureText(const FileChainClass* runChain, const std::string& path)
{
    if (QString changed = chainReadFailureProblem(runChain, path); !changed.isEmpty())
        return changed;
    return QStringLiteral("Playback stopped: the file \"") + QFile::decodeName(QByteArray::fromStdString(path)) +
           QStringLiteral("\" could not be read: it was moved, deleted or cut short, or its drive has gone.");
}

}  // namespace

// ---- Play ----

void MainWindow::BevelButtonPlay_Action()
{
    if (!BevelButtonPlay().value()) {
        // Stopping is never refused: the run is what the button stands for.
        EndPlayback();
        BevelButtonPause().setValue(false);
        return;
    }
    // Play stays up until the checks have passed: a refusal's box runs the
    // event loop, and the 250 ms tick would take Play down with no run going
    // for an ended run, starting the span unchecked (Loop down) or moving on
    // to the next file.
    BevelButtonPlay().setValue(false);
    if (preventUiStuff || !SanityTestBeforePlayback() || !SpanAndRangeTestBeforeOutput(false))
        return;
    BevelButtonPlay().setValue(true);
    SetSoundOutputDevice();
    StartPlayback();
}

bool MainWindow::SanityTestBeforePlayback()
{
    const char* refusal = nullptr;
    if (!currentRecordingFile)
        refusal = "Recording file not open";
    else if (Val(TextFieldSecStart().text()) < 0)
        refusal = "Start time is negative";
    else if (Val(TextFieldSecEnd().text()) > static_cast<double>(currentRecordingFile->numberSeconds))
        refusal = "End time is longer than recording";
    if (!refusal)
        return true;
    Dialogs::current().message(QString::fromUtf8(refusal));
    return false;
}

bool MainWindow::SpanAndRangeTestBeforeOutput(bool toFile)
{
    const std::shared_ptr<RecordingFileClass> rec = currentRecordingFile;
    if (!rec)
        return false;
    const PlaySpan span = playSpanFor(*rec);
    // Without a rate the band would read "C to C kHz", hiding the real cause.
    QString problem = dsp::recordingProblem(rec->bits_per_sample, static_cast<double>(rec->samples_per_sec));
    if (problem.isEmpty())
        problem = dsp::spanProblem(span.startSecond, span.endSecond);
    // The fields as typed: the CW modes only shift them by the tone.
    if (problem.isEmpty())
        problem = dsp::rangeProblem(Val(TextFieldDemodStart().text()), Val(TextFieldDemodEnd().text()),
                                    static_cast<double>(rec->CenterFreq), static_cast<double>(rec->samples_per_sec));
    if (problem.isEmpty())
        return true;
    Dialogs::current().message((toFile ? QStringLiteral("Nothing to demodulate: ") : QStringLiteral("Nothing to play: "))
                               + problem + QStringLiteral("."));
    return false;
}

MainWindow::PlaySpan MainWindow::playSpanFor(const RecordingFileClass& rec) const
{
    const double low = Val(TextFieldDemodStart().text());
    const double high = Val(TextFieldDemodEnd().text());
    const double pbt = Val(TextFieldPBT().text());
    const dsp::DemodTuning tuning = dsp::demodTuningFor(PopupMenuMode().listIndex(), low, high, pbt, cwToneHz());
    PlaySpan span;
    span.mode = tuning.mode;
    span.lowKHz = tuning.lowKHz;
    span.highKHz = tuning.highKHz;
    span.pbtKHz = tuning.pbtKHz;
    span.startSecond = TruncSaturated(Val(TextFieldSecStart().text()));
    span.endSecond = std::min(TruncSaturated(Val(TextFieldSecEnd().text())),
                              TruncSaturated(static_cast<double>(rec.numberSeconds)));
    return span;
}

void MainWindow::sendPlaySpan(const RecordingFileClass& rec, const char* outPath, const PlaySpan& span, bool append)
{
    SetAgcFromControls();
    dsp::SetSampleEncoding(rec.floatSamples() ? 1 : 0);
    if (*outPath)
        dsp::SetFileOutputAppend(append ? 1 : 0);
    const auto bits = static_cast<int64_t>(rec.bits_per_sample);
    const auto dataStart = static_cast<int64_t>(rec.dataStartPositon);
    const auto centre = static_cast<double>(rec.CenterFreq);
    const auto rate = static_cast<double>(rec.samples_per_sec);
    // libsolkat copies a chain's block at the call, so a later load may release it.
    if (rec.chain)
        dsp::SetPlaybackChainFile(rec.chain->mb->data(), outPath, bits, dataStart, span.startSecond, span.endSecond,
                                  span.lowKHz, span.highKHz, span.pbtKHz, centre, rate, span.mode);
    else
        dsp::SetPlaybackFile(rec.file->native().c_str(), outPath, bits, dataStart, span.startSecond, span.endSecond,
                             span.lowKHz, span.highKHz, span.pbtKHz, centre, rate, span.mode);
}

bool MainWindow::RecordingTestBeforeStart(const RecordingFileClass& rec, const PlaySpan& span)
{
    const QString problem = recordingStartProblem(rec, span.startSecond, span.endSecond);
    if (problem.isEmpty())
        return true;
    Dialogs::current().message(problem);
    return false;
}

void MainWindow::StartPlayback()
{
    DisablePlaybackControls();
    BevelButtonPause().setEnabled(true);
    const std::shared_ptr<RecordingFileClass> rec = currentRecordingFile;
    // Checked also on a loop restart and the start after a load: libsolkat
    // plays a single file up to the length it has at the start, so one cut
    // short since its load would end the run at once (cut before the span's
    // start) or early, and with no message saying why.
    const PlaySpan span = rec ? playSpanFor(*rec) : PlaySpan();
    const bool hasSource = rec && hasSourceToStart(*rec);
    // Only the span's own samples: around it libsolkat does without what it
    // cannot read, as at the recording's edges.
    const QString problem = hasSource ? recordingStartProblem(*rec, span.startSecond, span.endSecond) : QString();
    if (hasSource && problem.isEmpty()) {
        playingChain = rec->chain;
        sendPlaySpan(*rec, "", span);
        return;
    }
    // Without a run Play goes up, and before the box: with Play down its
    // event loop's ticks would take the missing run for an ended one and
    // start the span again (Loop down) or move on to the next file.
    BevelButtonPlay().setValue(false);
    if (!problem.isEmpty())
        Dialogs::current().message(problem);
}

void MainWindow::EndPlayback()
{
    EnablePlaybackControls(false);
    dsp::StopPlaybackFile();
}

void MainWindow::DisablePlaybackControls() {}
void MainWindow::EnablePlaybackControls(bool) {}

// ---- seek, pause, end of a run, next file ----

void MainWindow::ChangePlaybackPositionBySeconds(int64_t step)
{
    int64_t target = dsp::GetPlaybackSeconds() + step;
    if (target < 0)
        target = 0;
    const int64_t length =
        currentRecordingFile ? TruncSaturated(static_cast<double>(currentRecordingFile->numberSeconds)) : 0;
    if (length < target)
        target = length;
    dsp::SetPlaybackTimeIntoFile(target);
}

void MainWindow::SetPlaybackPauseValue(bool paused)
{
    dsp::SetPlaybackPause(paused ? 1 : 0);
}

void MainWindow::BevelButtonPause_Action()
{
    if (!preventUiStuff)
        SetPlaybackPauseValue(BevelButtonPause().value());
}

// The seek buttons differ only in their step [s].
#define KAVLOR_SEEK_HANDLER(button, step)          \
    void MainWindow::button##_Action()             \
    {                                              \
        if (!preventUiStuff)                       \
            ChangePlaybackPositionBySeconds(step); \
    }
KAVLOR_SEEK_HANDLER(BevelButtonMinus5m, -300)
KAVLOR_SEEK_HANDLER(BevelButtonMinus60s, -60)
KAVLOR_SEEK_HANDLER(BevelButtonMinus30s, -30)
KAVLOR_SEEK_HANDLER(BevelButtonMinus10s, -10)
KAVLOR_SEEK_HANDLER(BevelButtonPlus10s, 10)
KAVLOR_SEEK_HANDLER(BevelButtonPlus30s, 30)
KAVLOR_SEEK_HANDLER(BevelButtonPlus60s, 60)
KAVLOR_SEEK_HANDLER(BevelButtonPlus5m, 300)
#undef KAVLOR_SEEK_HANDLER

void MainWindow::CheckIfDonePlaying()
{
    if (!BevelButtonPlay().value() || dsp::GetPlaybackOK() != 0)
        return;
    // A file that could no longer be read ended the run: that is a stop,
    // never a reason to loop or go on to the next file. libsolkat keeps the
    // path until the next start or stop; Play goes up before the box and
    // down again only with a new run, so the failure is told once.
    const std::string unreadable = dsp::readPlaybackReadFailure();
    if (!unreadable.empty()) {
        BevelButtonPlay().setValue(false);
        EnablePlaybackControls(false);
        Dialogs::current().message(playbackReadFailureText(playingChain.get(), unreadable));
        return;
    }
    if (BevelButtonLoop().value()) {
        SetSoundOutputDevice();
        StartPlayback();
        return;
    }
    BevelButtonPlay().setValue(false);
    if (CheckBoxPlayNextFile().value())
        PlayNextFile();
    else
        EnablePlaybackControls(false);
}

void MainWindow::PlayNextFile()
{
    XListBox& list = ListboxFileList();
    if (lastPlayedRowNum < 0 || lastPlayedRowNum >= list.listCount() - 1)
        return;
    ++lastPlayedRowNum;
    const int64_t row = lastPlayedRowNum;
    if (const ItemRef tag = recordingList().tagOf(row))
        ShowFile(tag->f, row);
    preventUiStuff = true;
    list.setListIndex(row);
}

// ---- sound output ----

void MainWindow::SetSoundOutputDevice()
{
    dsp::StopSoundOutput();
    XPopupMenu& popup = SoundOutputPopupMenu();
    const int64_t row = popup.listIndex();
    // Without a device the name chosen in an earlier run is kept for the next.
    if (row < 0)
        return;
    dsp::StartSoundOutput(row, static_cast<double>(OutputVolumeSlider().value64()) / 1000.0);
    if (App* app = App::instance())
        app->prefsOutputDevice = popup.text();
}

void MainWindow::SetOutputVolume(double volume01)
{
    dsp::setSoundOutputVolume(volume01);
}

// ---- readouts ----

void MainWindow::UpdateSMeter()
{
    const double level = dsp::GetPlaybackSmeterAverage();
    if (level == -999.0) {
        LabelSignalLevel().setText(QString());
        ProgressBarSignalMeter().setValueD(0);
        return;
    }
    LabelSignalLevel().setText(Format(level, QStringLiteral("-###.0")) + QStringLiteral(" dBm"));
    ProgressBarSignalMeter().setValueD(level + 130.0);
}

void MainWindow::UpdatePlaybackTime()
{
    if (!BevelButtonPlay().value() || !currentRecordingFile || !hasStartDate(*currentRecordingFile))
        return;
    currentPlaybackSeconds = dsp::GetPlaybackSeconds();
    const double kHz = dsp::GetPlaybackCarrierFreq();
    const PlatformDate at =
        PlatformDate::fromTotalSeconds(currentRecordingFile->dt1.totalSeconds() + currentPlaybackSeconds);
    UpdateStatusText(at, kHz, -999.0);
}

void MainWindow::ClearSyslogText()
{
    // libsolkat's log block is this size on both sides; its text is not shown.
    std::vector<char> block(1100000);
    dsp::get_syslog_text(block.data());
}

void MainWindow::UpdateStatusText(const PlatformDate& date, double kHz, double levelDb)
{
    QString line = date.shortDate() + QStringLiteral(" ") + Format(date.hour(), QStringLiteral("00")) +
                   QStringLiteral(":") + Format(date.minute(), QStringLiteral("00")) + QStringLiteral(":") +
                   Format(date.second(), QStringLiteral("00")) + QStringLiteral("  ") +
                   Format(kHz, QStringLiteral("######.000")) + QStringLiteral(" kHz  ");
    if (levelDb > -999.0)
        line += Format(levelDb, QStringLiteral("-###.0")) + QStringLiteral(" dBm");
    LabelPlaybackTime().setText(line);
}
