// Loading a recording chosen in the list. For now it opens the recording,
// fixes its data start and shows its summary in the window title; the
// waterfall's load builds on this.
#include "mainwindow/mainwindow.h"

#include "mainwindow/folderlisting.h"
#include "mainwindow/recordingrowtext.h"
#include "recording/recordingfileclass.h"

void MainWindow::ShowFile(const FolderItem& f, int64_t row)
{
    if (recordingProcessWaterfallThread || !f || FolderListing::isFolder(*f))
        return;
    auto r = std::make_shared<RecordingFileClass>();
    currentRecordingFile = r;
    r->OpenFile(*f);
    r->PrintFileInfo();
    lastPlayedRowNum = row;
    const QString summary = r->numberSeconds > 0 ? RecordingRowText::summary(*r) : QString();
    setWindowTitle(summary.isEmpty() ? displayName(*f) : displayName(*f) + QStringLiteral("  ") + summary);
}
