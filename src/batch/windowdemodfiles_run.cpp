// The batch run: the buttons, the state machine Timer3 steps, one job
// (DemodToFile) and the poll that follows it (CheckDemodStatus). A job that
// fails is reported and skipped; a failure of the output side (folder, disk)
// ends the run, since every later job would meet it too. What a run has to
// report is shown once it has ended, never from inside a tick.
#include "batch/windowdemodfiles.h"

#include "app/app.h"
#include "batch/batchjobfields.h"
#include "dsp/demodrangecheck.h"
#include "dsp/demodtuning.h"
#include "dsp/fileoutputclaim.h"
#include "dsp/fileoutputstatus.h"
#include "dsp/solkatcalls.h"
#include "mainwindow/folderlisting.h"
#include "mainwindow/mainwindow.h"
#include "platform/services/dialogs.h"
#include "platform/values/numbers.h"
#include "recording/recordingfileclass.h"

#include <QCoreApplication>
#include <QTimer>

#include <array>
#include <system_error>

namespace {

const char* const kClaimName = "Demodulate Multiple Files";
const std::array<const char*, 8> kModeNames{"AM", "SAM", "NFM", "WFM", "USB", "LSB", "CWU", "CWL"};

QString nativeText(const std::filesystem::path& p)
{
    const std::string& bytes = p.native();
    return QString::fromLocal8Bit(bytes.data(), qsizetype(bytes.size()));
}

// The demod folder when it is set, exists and is a folder.
FolderItem demodFolder()
{
    const App* app = App::instance();
    const MainWindow* w = app ? app->w : nullptr;
    if (!w || !w->demodDirectory || !FolderListing::isFolder(*w->demodDirectory))
        return std::nullopt;
    return w->demodDirectory;
}

// Why a recording opened silently cannot be demodulated, in the words the
// main window uses for its own; "" when it can.
QString unusableBecause(const RecordingFileClass& r, const FolderItem& f)
{
    std::error_code ec;
    if (!f || !std::filesystem::exists(*f, ec))
        return QStringLiteral("it no longer exists");
    return dsp::recordingProblem(r.bits_per_sample, double(r.samples_per_sec));
}

}

// ---- buttons and timers ----

void WindowDemodFiles::PushButton1_Action()
{
    stopJob();
    GetSelectedFiles();
    beginRun(1);
}

void WindowDemodFiles::PushButton2_Action()
{
    // A press that takes no focus from the cell being typed (buttons take
    // none on a click on macOS) leaves its editor open: its text counts.
    Listbox2().commitEdit();
    stopJob();
    GetSelectedFiles();
    freqRowCounter = 0;
    beginRun(11);
}

void WindowDemodFiles::PushButton3_Action()
{
    abortRun(QString());
}

void WindowDemodFiles::Timer1_Action()
{
    CheckDemodStatus();
}

void WindowDemodFiles::Timer3_Action()
{
    DemodStateMachine();
    if (const FolderItem d = demodFolder())
        Label1().setText(nativeText(*d));
}

void WindowDemodFiles::beginRun(int64_t state)
{
    runNames_.clear();
    report_.clear();
    lastReport_.clear();
    jobsStarted_ = 0;
    demodState = state;
}

// Stops the job being written, if any: libsolkat ends it, its ".tmp" goes.
void WindowDemodFiles::stopJob()
{
    if (!jobRunning())
        return;
    dsp::StopFileOutput();
    Timer1().setRunMode(0);
    std::error_code ec;
    if (outputWaveFile)
        std::filesystem::remove(*outputWaveFile, ec);
    dsp::FileOutputClaim::release(this);
    ProgressBar1().setValue64(0);
    Label9().setText(QStringLiteral("Aborted"));
}

void WindowDemodFiles::abortRun(const QString& why)
{
    stopJob();
    finishRun(why.isEmpty() ? QStringLiteral("Aborted") : QStringLiteral("Stopped"), why);
}

// Ends the run, if one is going on: the job line says how it ended (the
// last job's ".tmp" it named is gone by now), and what the run has to report
// is shown after the current event.
void WindowDemodFiles::finishRun(const QString& how, const QString& why)
{
    if (demodState == 0)
        return;
    demodState = 0;
    if (!why.isEmpty())
        report_.setEnding(why);
    Label2().setText(QStringLiteral("%1: %2.").arg(how, report_.counts()));
    lastReport_ = report_;
    report_.clear();
    if (!lastReport_.hasLines())
        return;
    const Dialogs::Alert alert = lastReport_.alert();
    // Not bound to the window: a close ends the run and deletes the window,
    // and the report still has to be seen.
    QTimer::singleShot(0, QCoreApplication::instance(), [alert] { Dialogs::current().alert(alert); });
}

// ---- the state machine ----

void WindowDemodFiles::DemodStateMachine()
{
    if (inStep_)
        return; // a tick during a dialog opened by a step starts nothing
    inStep_ = true;
    struct Leave {
        bool& flag;
        ~Leave() { flag = false; }
    } leave{inStep_};

    const bool waitForClaim = dsp::FileOutputClaim::heldByOther(this);
    switch (demodState) {
    case 1:
        if (selectedFiles.empty()) {
            finishRun(QStringLiteral("Finished"));
        } else if (!waitForClaim) {
            const FolderItem f = selectedFiles.front();
            selectedFiles.erase(selectedFiles.begin());
            startJobFor(f);
            demodState = 2;
        }
        break;
    case 2:
    case 12:
        if (jobRunning())
            break;
        if (demodState == 12 && ++freqRowCounter >= Listbox2().listCount()) {
            freqRowCounter = 0;
            if (!selectedFiles.empty())
                selectedFiles.erase(selectedFiles.begin());
        }
        demodState = demodState == 2 ? 1 : 11;
        break;
    case 11: {
        const int64_t rows = Listbox2().listCount();
        if (rows > 0 && freqRowCounter >= rows) { // rows deleted during the run: on to the next recording
            freqRowCounter = 0;
            if (!selectedFiles.empty())
                selectedFiles.erase(selectedFiles.begin());
        }
        if (selectedFiles.empty()) {
            finishRun(QStringLiteral("Finished"));
        } else if (rows == 0) {
            finishRun(QStringLiteral("Stopped"),
                      QStringLiteral("No entries: \"Start All\" needs at least one entry in the list."));
        } else if (!waitForClaim) {
            loadEntryRow(freqRowCounter);
            startJobFor(selectedFiles.front());
            demodState = 12;
        }
        break;
    }
    default:
        break;
    }
}

void WindowDemodFiles::loadEntryRow(int64_t row)
{
    XListBox& list = Listbox2();
    TextFieldDemodStart().setText(list.cell(row, 0));
    TextFieldDemodEnd().setText(list.cell(row, 1));
    TextFieldPBT().setText(list.cell(row, 3));
    const QString mode = list.cell(row, 2);
    for (size_t i = 0; i < kModeNames.size(); ++i)
        if (mode.compare(QLatin1String(kModeNames[i]), Qt::CaseInsensitive) == 0) {
            PopupMenuMode().setListIndex(int64_t(i));
            break;
        }
}

// Jobs of the run so far plus those the queue and the entry list still hold.
int64_t WindowDemodFiles::jobsInRun() const
{
    const int64_t queued = int64_t(selectedFiles.size());
    if (demodState < 11)
        return jobsStarted_ + queued;
    const int64_t rows = Listbox2().listCount();
    const int64_t rest = queued > 0 ? (rows - freqRowCounter - 1) + rows * (queued - 1) : 0;
    return jobsStarted_ + std::max<int64_t>(rest, 0);
}

// Opens the recording once, silently, for both the name and the job.
void WindowDemodFiles::startJobFor(const FolderItem& recording)
{
    RecordingFileClass r;
    r.silent = true;
    r.OpenFile(recording);
    const QString name = recording ? nativeText(recording->filename()) : QString();
    QString why = unusableBecause(r, recording);
    const BatchJobFields::Read fields =
        BatchJobFields::read(TextFieldDemodStart().text(), TextFieldDemodEnd().text(), TextFieldPBT().text());
    if (why.isEmpty())
        why = fields.problem;
    // A range outside this recording's band would give a file of silence as long as the recording.
    if (why.isEmpty())
        why = dsp::rangeProblem(fields.lowKHz, fields.highKHz, double(r.CenterFreq), double(r.samples_per_sec));
    if (!why.isEmpty()) {
        report_.add(BatchReport::Kind::Skipped, QStringLiteral("%1 was skipped: %2.").arg(name, why));
        showStatusLine(QStringLiteral("Skipped %1: %2").arg(name, why));
        return;
    }
    jobName_ = name;
    const std::string fileName = runNames_.unique(MakeTimestampedFilename(r).toStdString());
    DemodToFile(fileName, false, r);
}

QString WindowDemodFiles::MakeTimestampedFilename(const RecordingFileClass& recording) const
{
    return BatchOutputName::make(Val(TextFieldDemodStart().text()), Val(TextFieldDemodEnd().text()),
                                 PopupMenuMode().text(), recording.dt1);
}

bool WindowDemodFiles::DemodToFile(const std::string& fileName, bool append, const RecordingFileClass& recording)
{
    std::error_code ec;
    const FolderItem folder = demodFolder();
    const std::filesystem::path out = (folder ? *folder : std::filesystem::current_path(ec)) / fileName;
    if (!dsp::FileOutputClaim::take(this, kClaimName)) {
        report_.add(BatchReport::Kind::Failed,
                    QStringLiteral("%1 was not started: %2 is writing a file.")
                        .arg(jobName_, QString::fromStdString(dsp::FileOutputClaim::holderName())));
        return false;
    }
    if (!append && std::filesystem::exists(out, ec) && !std::filesystem::remove(out, ec)) {
        report_.add(BatchReport::Kind::Failed,
                    QStringLiteral("Could not replace %1: %2").arg(nativeText(out), QString::fromStdString(ec.message())));
        dsp::FileOutputClaim::release(this);
        return false;
    }
    const std::filesystem::path finalName = std::filesystem::path(out).replace_extension();
    if (std::filesystem::exists(finalName, ec))
        report_.add(BatchReport::Kind::Note,
                    QStringLiteral("%1 replaces a file of that name from an earlier run.").arg(nativeText(finalName)));

    const App* app = App::instance();
    const dsp::DemodTuning t =
        dsp::demodTuningFor(PopupMenuMode().listIndex(), Val(TextFieldDemodStart().text()),
                            Val(TextFieldDemodEnd().text()), Val(TextFieldPBT().text()), app ? app->prefsCwToneHz : 0.0);
    outputWaveFile = out;
    SetAgcFromControls();
    dsp::SetFileOutputAppend(append ? 1 : 0);
    dsp::SetSampleEncoding(recording.floatSamples() ? 1 : 0);
    dsp::SetPlaybackFile(recording.file->c_str(), out.c_str(), int64_t(recording.bits_per_sample),
                         int64_t(recording.dataStartPositon), 0, int64_t(recording.numberSeconds), t.lowKHz, t.highKHz,
                         t.pbtKHz, double(recording.CenterFreq), double(recording.samples_per_sec), t.mode);
    ++jobsStarted_;
    progress_.reset();
    Label2().setText(QStringLiteral("Demodulating to File ") + nativeText(out));
    Timer1().setRunMode(2);
    return true;
}

// ---- the poll ----

void WindowDemodFiles::showStatusLine(const QString& text)
{
    Label9().setText(text);
}

void WindowDemodFiles::CheckDemodStatus()
{
    if (inPoll_ || !jobRunning())
        return;
    inPoll_ = true;
    struct Leave {
        bool& flag;
        ~Leave() { flag = false; }
    } leave{inPoll_};

    const dsp::FileOutputStatus s = dsp::readFileOutputStatus();
    const BatchJobProgress::Shown shown = progress_.update(s.left, s.total);
    showStatusLine(shown.text + QStringLiteral(" \u2014 job %1 of %2").arg(jobsStarted_).arg(jobsInRun()));
    ProgressBar1().setValue64(shown.percent);
    if (!s.ended())
        return;
    Timer1().setRunMode(0);
    ProgressBar1().setValue64(0);
    dsp::FileOutputClaim::release(this);
    if (s.complete()) {
        showStatusLine(QStringLiteral("Finished"));
        App* app = App::instance();
        if (outputWaveFile && !(app ? app->RemoveTmpFromFile(*outputWaveFile) : false))
            report_.add(BatchReport::Kind::Failed,
                        QStringLiteral("%1 was written but keeps its \".tmp\" name.").arg(nativeText(*outputWaveFile)));
        else
            report_.fileWritten();
        return;
    }
    std::error_code ec;
    if (outputWaveFile)
        std::filesystem::remove(*outputWaveFile, ec);
    const QString reason = QString::fromLatin1(dsp::fileOutcomeText(s.outcome));
    // libsolkat's own words name the system's cause ("File name too long").
    const QString file = outputWaveFile ? nativeText(*outputWaveFile) : QString();
    const QString cause = QString::fromLocal8Bit(dsp::readFileOutputFailureReason());
    const QString detail = cause.isEmpty() ? file : QStringLiteral("%1: %2").arg(file, cause);
    showStatusLine(QStringLiteral("Failed: %1: %2").arg(jobName_, reason));
    report_.add(BatchReport::Kind::Failed, QStringLiteral("%1 failed: %2 (%3).").arg(jobName_, reason, detail));
    if (dsp::isOutputFailure(s.outcome))
        abortRun(QStringLiteral("The run stopped: %1 (%2).").arg(reason, detail));
}
