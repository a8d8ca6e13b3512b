// Loading a recording chosen in the list (or the next file of a playback):
// it becomes the window's current recording and its waterfall is computed
// in the background, one row per second.
#include "mainwindow/mainwindow.h"

#include "dsp/waterfallowner.h"
#include "mainwindow/folderlisting.h"
#include "platform/services/dialogs.h"
#include "recording/recordingfileclass.h"

#include <QFile>

void MainWindow::ShowFile(const FolderItem& f, int64_t row)
{
    if (recordingProcessWaterfallThread || !f || FolderListing::isFolder(*f))
        return;
    // libsolkat holds one waterfall: a multi-file run that has it keeps it,
    // and the window keeps the recording it shows.
    if (!dsp::WaterfallOwner::instance().claim(dsp::WaterfallUser::MainWindowLoad)) {
        Dialogs::current().message(QStringLiteral(
            "A multi-file waterfall is being made. Choose the recording again when it is complete."));
        return;
    }
    auto r = std::make_shared<RecordingFileClass>();
    r->OpenFile(*f);
    r->PrintFileInfo();
    // A file that gives no recording ends the load here, and the window keeps
    // showing the recording it had. Each such file gives one box: the one the
    // open showed ("Can't Open File ...", "No RIFF Field"), or, where it showed
    // none (a file too short, of no known format), this window's, with the
    // file's name and why.
    if (!r->ReadStream || !r->unreadableReason.empty()) {
        if (!r->openMessageShown)
            Dialogs::current().message(QFile::decodeName(QByteArray::fromStdString(f->native())) +
                                       QStringLiteral(" cannot be read: ") +
                                       QString::fromStdString(r->unreadableReason));
        dsp::WaterfallOwner::instance().release(dsp::WaterfallUser::MainWindowLoad);
        return;
    }
    currentRecordingFile = r;
    if (!startWaterfallLoad(r)) {
        dsp::WaterfallOwner::instance().release(dsp::WaterfallUser::MainWindowLoad);
        return;
    }
    lastPlayedRowNum = row;
}
