// Loading a recording chosen in the list (or the next file of a playback):
// it becomes the window's current recording and its waterfall is computed
// in the background, one row per second.
#include "mainwindow/mainwindow.h"

#include "dsp/waterfallowner.h"
#include "mainwindow/folderlisting.h"
#include "platform/services/dialogs.h"
#include "recording/recordingfileclass.h"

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
    currentRecordingFile = r;
    r->OpenFile(*f);
    r->PrintFileInfo();
    // A file that could not be opened has said so: the load ends here.
    if (!r->ReadStream || !startWaterfallLoad(r)) {
        dsp::WaterfallOwner::instance().release(dsp::WaterfallUser::MainWindowLoad);
        return;
    }
    lastPlayedRowNum = row;
}
