// The main window's life: Open, CancelClose, Moved and Resized, the start-up
// step init, the recording list's handlers and commands, the sound output
// started at Open and the splitter's set-up.
#include "mainwindow/mainwindow.h"

#include "app/app.h"
#include "chain/filechainclass.h"
#include "chain/filechainwindow.h"
#include "dsp/solkatcalls.h"
#include "mainwindow/folderlistcommands.h"
#include "mainwindow/recordingfolderlist.h"
#include "mainwindow/recordingrowtext.h"
#include "mainwindow/savedgeometry.h"
#include "platform/services/screenprovider.h"
#include "platform/sys/systemlog.h"
#include "recording/recordingfileclass.h"

#include <array>
#include <cmath>
#include <cstring>
#include <optional>

namespace {
bool fileStartTimeInList()
{
    const App* app = App::instance();
    return app && app->prefsFileStartTimeInList;
}

// The application's four saved values; none without an application (a
// window built alone keeps its design geometry and stores nothing).
std::optional<SavedGeometry::Store> savedGeometry()
{
    if (App* app = App::instance())
        return SavedGeometry::Store{app->savedWidth, app->savedHeight, app->savedXPos, app->savedYPos};
    return std::nullopt;
}

uint32_t u32At(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
}

MainWindow::~MainWindow()
{
    endWaterfallLoad();
}

RecordingFolderList& MainWindow::recordingList()
{
    if (!recordingList_) {
        recordingList_ = std::make_unique<RecordingFolderList>(
            ListboxFileList(), *this, [this](const FolderItem& f, int64_t row) { ShowFile(f, row); },
            fileStartTimeInList);
        folderCommands_ = std::make_unique<FolderListCommands>(*recordingList_, *this);
    }
    return *recordingList_;
}

bool MainWindow::hasRecordingList() const
{
    return dynamic_cast<XListBox*>(controls().byName("ListboxFileList")) != nullptr;
}

// ---- window events ----

void MainWindow::Event_Open()
{
    waterfallPaintFirstLine = -1;
    currentRecordingFile = std::make_shared<RecordingFileClass>();
    // Not none before the first recording: the folder relative names resolve against.
    currentRecordingFile->file = std::filesystem::path();
    // An empty chain: nothing to play until the chain builder makes one.
    currentRecordingFile->chain = std::make_shared<FileChainClass>();
    StartSoundStuff();
    StartDemodThread();
    SetOurPositionFromSaved();
}

bool MainWindow::Event_CancelClose(bool)
{
    endWaterfallLoad();
    StopDemodThread();
    return false;
}

void MainWindow::Event_Moved()
{
    storeGeometry();
}

void MainWindow::Event_Resized()
{
    SetScrollBar();
    storeGeometry();
}

void MainWindow::storeGeometry()
{
    if (!didSetOurPositionFromSaved)
        return;
    if (const auto saved = savedGeometry())
        SavedGeometry::record(*this, *saved);
}

void MainWindow::SetOurPositionFromSaved()
{
    if (const auto saved = savedGeometry())
        SavedGeometry::restore(*this, *saved, ScreenProvider::current().screens());
    didSetOurPositionFromSaved = true;
}

// ---- start-up ----

void MainWindow::init()
{
    auto root = std::make_shared<ItemClass>();
    root->f = baseDirectory;
    root->isDirectory = true;
    items.push_back(root);
    PopulateListBox();
    recordingList().reexpandSavedFolders();
    SetColorWaterfallMenuItem();
    const App* app = App::instance();
    const double volume = app ? app->prefsVolume : 0.0;
    if (std::isfinite(volume))
        OutputVolumeSlider().setValue64(static_cast<int64_t>(std::trunc(volume)));
}

// ---- recording list ----

void MainWindow::PopulateListBox()
{
    recordingList().PopulateListBox();
}

QString MainWindow::GetRecFileInfoForList(const FolderItem& f) const
{
    return RecordingRowText::GetRecFileInfoForList(f, fileStartTimeInList());
}

void MainWindow::ListboxFileList_ExpandRow(int64_t row)
{
    recordingList().ListboxFileList_ExpandRow(row);
}

void MainWindow::ListboxFileList_CollapseRow(int64_t row)
{
    recordingList().ListboxFileList_CollapseRow(row);
}

void MainWindow::ListboxFileList_Change()
{
    recordingList().ListboxFileList_Change();
}

bool MainWindow::ListboxFileList_CellClick(int64_t row, int64_t column, int64_t x, int64_t y)
{
    return recordingList().ListboxFileList_CellClick(row, column, x, y);
}

// The list's menu commands. A partial form (tests) without the list answers
// them as handled and does nothing.
bool MainWindow::runFolderCommand(bool (FolderListCommands::*command)())
{
    if (!hasRecordingList())
        return true;
    recordingList();
    return (folderCommands_.get()->*command)();
}

bool MainWindow::_FileSetRecordingFolder_Action()
{
    return runFolderCommand(&FolderListCommands::_FileSetRecordingFolder_Action);
}

bool MainWindow::_SetupRefreshFileList_Action()
{
    return runFolderCommand(&FolderListCommands::_SetupRefreshFileList_Action);
}

bool MainWindow::_SetupScrolltoEndofRecordingFiles_Action()
{
    return runFolderCommand(&FolderListCommands::_SetupScrolltoEndofRecordingFiles_Action);
}

bool MainWindow::_SetupNextFile_Action()
{
    return runFolderCommand(&FolderListCommands::_SetupNextFile_Action);
}

bool MainWindow::_SetupUnlockUI_Action()
{
    preventUiStuff = false;
    return true;
}

bool MainWindow::_SetupChainFiles_Action()
{
    // The one Chain Files window, made on first use, shown beside this one.
    try {
        FileChainWindow* w = FileChainWindow::instance();
        w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
        w->show();
        w->raise();
        w->activateWindow();
    } catch (const std::exception& e) {
        systemlog::write(std::string("Chain Files: the window could not be made: ") + e.what());
    }
    return true;
}

// ---- sound output and the playback thread ----

void MainWindow::StartSoundStuff()
{
    // A window built without the pop-up (a partial form) lists the devices only.
    auto* popup = dynamic_cast<XPopupMenu*>(controls().byName("SoundOutputPopupMenu"));
    const int64_t count = dsp::BuildSoundDeviceList();
    for (int64_t i = 0; i < count; ++i) {
        std::array<uint8_t, 1024> info{};
        std::array<char, 1024> name{};
        dsp::GetSoundDeviceInfo(i, info.data(), name.data());
        name.back() = '\0';
        SoundDeviceClass d;
        d.id = u32At(info.data());
        d.numInputChannels = u32At(info.data() + 4);
        d.numOutputChannels = u32At(info.data() + 8);
        d.inputID = u32At(info.data() + 12);
        d.outputID = u32At(info.data() + 16);
        d.variableGain = u32At(info.data() + 20);
        d.name = QString::fromUtf8(name.data(), static_cast<qsizetype>(std::strlen(name.data())));
        soundDevices.push_back(d);
        const int64_t position = static_cast<int64_t>(soundDevices.size()) - 1;
        if (d.numInputChannels > 0)
            soundInputDeviceIDs.push_back(position);
        if (d.numOutputChannels > 0) {
            soundOutputDeviceIDs.push_back(position);
            if (popup)
                popup->addRow(d.name);
        }
    }
    if (!popup)
        return;
    const QString saved = App::instance() ? App::instance()->prefsOutputDevice : QString();
    int64_t row = 0;
    for (int64_t r = 0; r < popup->listCount(); ++r)
        if (popup->rowText(r) == saved)
            row = r;
    if (popup->listCount() > 0)
        popup->setListIndex(row);
}

void MainWindow::SoundOutputPopupMenu_Change()
{
    SetSoundOutputDevice();
}

void MainWindow::OutputVolumeSlider_ValueChanged()
{
    const int64_t v = OutputVolumeSlider().value64();
    if (App* app = App::instance())
        app->prefsVolume = static_cast<double>(v);
    SetOutputVolume(static_cast<double>(v) / 1000.0);
}

void MainWindow::StartDemodThread()
{
    dsp::CreateOstrelBackgroundThread();
}

void MainWindow::StopDemodThread()
{
    dsp::QuitOstrelThread();
}

// ---- splitter ----

// Registers the list before the bar, the waterfall and its axis after it
// (moved and resized) and the lock label after it (moved). A partial form
// registers what it holds.
void MainWindow::ImSplitter1_Open()
{
    auto* s = dynamic_cast<imSplitter*>(controls().byName("ImSplitter1"));
    if (!s)
        return;
    s->AddControl(dynamic_cast<XListBox*>(controls().byName("ListboxFileList")), true);
    s->AddControl(controls().byName("CanvasWaterfall"), false);
    s->AddControl(controls().byName("CanvasFrequencyAxis"), false);
    s->AddControlNoResize(dynamic_cast<XLabel*>(controls().byName("Label1z")), false);
}
