// Demodulation to file from the main window: the two demodulation buttons
// (a plain click replaces the file, a contextual click keeps it and adds the
// span to it), the output's place, the start of libsolkat's file output and
// the progress window in front of the main window until it has ended.
#include "mainwindow/mainwindow.h"

#include "app/app.h"
#include "chain/filechainclass.h"
#include "demodprogress/windowdemodulatingtofile.h"
#include "dsp/demodtuning.h"
#include "dsp/fileoutputclaim.h"
#include "dsp/fileoutputstatus.h"
#include "dsp/solkatcalls.h"
#include "mainwindow/recordingstartcheck.h"
#include "mainwindow/timestampedfilename.h"
#include "platform/gui/inputmodifiers.h"
#include "platform/services/dialogs.h"
#include "platform/values/numbers.h"
#include "recording/recordingfileclass.h"

#include <QPointer>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

const char* const kDemodName = "Demod.wav";
const char* const kClaimName = "Demodulation to File";

QString shownPath(const fs::path& p)
{
    return QString::fromLocal8Bit(p.native().data(), static_cast<qsizetype>(p.native().size()));
}

// Both buttons, both handlers: nothing under the UI lock or while playing,
// and the pre-play checks (which show their own message), all before any
// file is touched or a timestamped name is made from the recording's start.
// The recording's files are looked at once per click, by DemodToFile.
bool demodMayStart(MainWindow& w)
{
    return !w.preventUiStuff && !w.BevelButtonPlay().value() && w.SanityTestBeforePlayback()
        && w.SpanAndRangeTestBeforeOutput(true);
}

}  // namespace

std::optional<std::filesystem::path> MainWindow::DemodOutputPath(const QString& name) const
{
    if (name.isEmpty())
        return std::nullopt;
    const fs::path file(name.toLocal8Bit().toStdString());
    std::error_code ec;
    if (demodDirectory && fs::is_directory(*demodDirectory, ec))
        return *demodDirectory / file;
    const fs::path here = fs::current_path(ec);
    return ec ? file : here / file;
}

QString MainWindow::MakeTimestampedFilename() const
{
    const PlatformDate start = currentRecordingFile ? currentRecordingFile->dt1 : PlatformDate();
    return timestampedFilename(Val(TextFieldDemodStart().text()), Val(TextFieldDemodEnd().text()),
                               PopupMenuMode().text(), start, Val(TextFieldSecStart().text()));
}

// ---- the two buttons ----

bool MainWindow::BevelButtonDemod_MouseDown(int64_t, int64_t)
{
    if (!demodMayStart(*this))
        return true;
    if (!InputModifiers::currentIsContextualClick())
        return false;
    DemodToFile(QString::fromLatin1(kDemodName), true, QString());
    return true;
}

void MainWindow::BevelButtonDemod_Action()
{
    if (demodMayStart(*this))
        DemodToFile(QString::fromLatin1(kDemodName), false, QString());
}

bool MainWindow::BevelButtonTimestampedDemod_MouseDown(int64_t, int64_t)
{
    if (!demodMayStart(*this))
        return true;
    if (!InputModifiers::currentIsContextualClick())
        return false;
    DemodToTimestampedFile(true);
    return true;
}

void MainWindow::BevelButtonTimestampedDemod_Action()
{
    if (demodMayStart(*this))
        DemodToTimestampedFile(false);
}

void MainWindow::DemodToTimestampedFile(bool keep)
{
    if (!keep || lastTimestampedFilePath.isEmpty()) {
        // Without a start date there is nothing to stamp the name with.
        if (!currentRecordingFile || currentRecordingFile->dt1.totalSeconds() == 0) {
            Dialogs::current().message(QStringLiteral("The recording has no start time, so a timestamped name "
                                                      "cannot be made. Use Demod instead."));
            return;
        }
        lastTimestampedFilePath = MakeTimestampedFilename();
    }
    DemodToFile(lastTimestampedFilePath, keep, QString());
}

bool MainWindow::_FileSetDemodFileDirectory_Action()
{
    if (const std::optional<QString> folder = Dialogs::current().chooseFolder())
        demodDirectory = makeFolderItem(fs::path(folder->toLocal8Bit().toStdString()));
    return true;
}

// ---- the output ----

void MainWindow::DemodToFile(const QString& name, bool keep, const QString& message)
{
    const std::shared_ptr<RecordingFileClass> rec = currentRecordingFile;
    if (!rec)
        return;
    const std::optional<fs::path> out = DemodOutputPath(name);
    if (!out)
        return;
    // What to demodulate is settled before anything at the output is touched:
    // a file that no longer holds the span would end short.
    const PlaySpan span = playSpanFor(*rec);
    if (!hasSourceToStart(*rec) || !RecordingTestBeforeStart(*rec, span))
        return;
    if (!dsp::FileOutputClaim::take(this, kClaimName)) {
        Dialogs::current().message(QStringLiteral("The file output is busy with ") +
                                   QString::fromStdString(dsp::FileOutputClaim::holderName()) +
                                   QStringLiteral(": nothing was demodulated to ") + shownPath(*out) +
                                   QStringLiteral("."));
        return;
    }
    struct ClaimRelease {
        const void* owner;
        ~ClaimRelease() { dsp::FileOutputClaim::release(owner); }
    } release{this};

    // No removal here: libsolkat writes beside the file and renames over it
    // only when complete, so a stop, a failure or a kill leaves the old file.
    // A folder of that name could never be replaced: refused before the start.
    std::error_code ec;
    if (fs::is_directory(fs::symlink_status(*out, ec))) {
        Dialogs::current().message(QStringLiteral("Could not replace\n") + shownPath(*out) +
                                   QStringLiteral("\nA folder of that name is in the way."));
        return;
    }
    sendPlaySpan(*rec, out->native().c_str(), span, keep);

    WindowDemodulatingToFile* progress = WindowDemodulatingToFile::instance();
    progress->SetFile(makeFolderItem(*out));
    progress->SetIPCMsg(message.isEmpty() ? message : message + shownPath(*out));
    const QPointer<MainWindow> self(this);
    progress->exec();  // deletes the window when it closes
    if (!self)
        return;

    dsp::FileOutputStatus status = dsp::readFileOutputStatus();
    if (!status.ended()) {
        // The window went without the output ending (a quit): no half file stays.
        dsp::StopFileOutput();
        status = dsp::readFileOutputStatus();
    }
    SetAgcFromControls();
    if (status.ended() && status.outcome != dsp::FileOutcome::Complete && status.outcome != dsp::FileOutcome::Stopped) {
        const QString what = QString::fromUtf8(dsp::fileOutcomeText(status.outcome));
        const QString why = QString::fromLocal8Bit(dsp::readFileOutputFailureReason());
        Dialogs::current().message(QStringLiteral("Could not write ") + shownPath(*out) + QStringLiteral(": ") + what +
                                   (why.isEmpty() || why == what ? QString() : QStringLiteral(" (") + why + u')') +
                                   QStringLiteral("."));
    }
}
