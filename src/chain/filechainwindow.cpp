#include "chain/filechainwindow.h"

#include "app/app.h"
#include "chain/chainbuilder.h"
#include "chain/chainstartcheck.h"
#include "chain/form/chainwindowform.h"
#include "mainwindow/mainwindow.h"
#include "platform/gui/documentwindowlist.h"
#include "platform/gui/singlewindow.h"
#include "platform/gui/waitcursor.h"
#include "platform/services/dialogs.h"
#include "recording/recordingfileclass.h"

#include <QFile>

#include <filesystem>
#include <vector>

namespace {

// The main window, or null while there is none (the buttons then do nothing).
MainWindow* mainWindow()
{
    App* app = App::instance();
    return app ? app->w : nullptr;
}

std::vector<std::filesystem::path> nativePaths(const QStringList& chosen)
{
    std::vector<std::filesystem::path> paths;
    paths.reserve(static_cast<size_t>(chosen.size()));
    for (const QString& text : chosen)
        paths.emplace_back(QFile::encodeName(text).toStdString());
    return paths;
}

}  // namespace

FileChainWindow::FileChainWindow()
{
    addHandlers(*this, handlerTable());
    setAttribute(Qt::WA_DeleteOnClose);
}

FileChainWindow* FileChainWindow::instance()
{
    return SingleWindow<FileChainWindow>::get();
}

FileChainWindow* FileChainWindow::existing()
{
    return SingleWindow<FileChainWindow>::existing();
}

std::string FileChainWindow::windowPropertyList()
{
    return documentWindowList("Chain Recording Files", 880, 480, true);
}

const HandlerTable<FileChainWindow>& FileChainWindow::handlerTable()
{
    static const HandlerTable<FileChainWindow> table{
        {"Listbox1_Open", &FileChainWindow::Listbox1_Open},
        {"PushButtonSelectFiles_Action", &FileChainWindow::PushButtonSelectFiles_Action},
        {"PushButtonWaterfall_Action", &FileChainWindow::PushButtonWaterfall_Action},
        {"PushButtonDelete_Action", &FileChainWindow::PushButtonDelete_Action},
    };
    return table;
}

void FileChainWindow::Layout()
{
    installSharedMenuBar();
    applyWindowProperties(windowPropertyList());
}

void FileChainWindow::CreateControls()
{
    _CreateControls0();
}

void FileChainWindow::_CreateControls0()
{
    createGroup(chainwindowform::group0());
}

void FileChainWindow::Listbox1_Open(XListBox& list)
{
    const char* headings[] = {"File", "Start", "End", "Seconds", "Seconds", "Start"};
    for (int64_t column = 0; column < 6; ++column)
        list.setHeading(column, headings[column]);
}

void FileChainWindow::PushButtonSelectFiles_Action()
{
    OpenIQFiles();
}

void FileChainWindow::PushButtonWaterfall_Action()
{
    MainWindow* w = mainWindow();
    // A member gone or changed since the chain was built would load as
    // silence after a message from the loading thread, with the title and
    // picture of what was shown before: refused here instead, and both
    // windows stay exactly as they are.
    if (w && w->currentRecordingFile) {
        if (const QString problem = chainChangeProblem(*w->currentRecordingFile, QStringLiteral("shown"));
            !problem.isEmpty()) {
            Dialogs::current().message(problem);
            return;
        }
    }
    if (w)
        w->ShowChainFile();
    close();
}

void FileChainWindow::PushButtonDelete_Action()
{
    if (MainWindow* w = mainWindow(); w && w->currentRecordingFile)
        w->currentRecordingFile->chain = nullptr;
}

void FileChainWindow::OpenIQFiles()
{
    const QStringList chosen = Dialogs::current().openFiles("Select I/Q recording files");
    if (chosen.isEmpty())
        return;
    ChainBuilder::Result built;
    {
        WaitCursor wait;
        built = ChainBuilder::build(nativePaths(chosen));
    }
    for (const QString& message : built.messages)
        Dialogs::current().message(message);
    MainWindow* w = mainWindow();
    if (!built.recording || !w)
        return;

    w->currentRecordingFile = built.recording;
    XListBox& list = Listbox1();
    list.removeAllRows();
    for (const QStringList& cells : built.rows)
        list.addRow(cells);
    LabelCenterFreq().setText(built.labels.centerFreq);
    LabelSampleRate().setText(built.labels.sampleRate);
    LabelWordSize().setText(built.labels.wordSize);
    LabelStartTime().setText(built.labels.startTime);
    LabelEndTime().setText(built.labels.endTime);
    LabelLengthSeconds().setText(built.labels.lengthSeconds);
}
