// The main window's life: Open, CancelClose, Moved and Resized, the start-up
// step init, the recording list's handlers and commands, the sound output
// started at Open and the splitter's set-up.
#include "mainwindow/mainwindow.h"

#include "app/app.h"
#include "dsp/solkatcalls.h"
#include "mainwindow/folderlistcommands.h"
#include "mainwindow/recordingfolderlist.h"
#include "mainwindow/recordingrowtext.h"
#include "mainwindow/savedgeometry.h"
#include "platform/services/screenprovider.h"
#include "recording/recordingfileclass.h"

#include <array>
#include <cmath>
#include <cstring>

namespace {
bool fileStartTimeInList()
{
    const App* app = App::instance();
    return app && app->prefsFileStartTimeInList;
}

// The application's four saved values; a window made without an
// application (tests) keeps them here.
SavedGeometry::Store savedGeometry()
{
    if (App* app = App::instance())
        return {app->savedWidth, app->savedHeight, app->savedXPos, app->savedYPos};
    static int64_t width = 0, height = 0, left = 0, top = 0;
    return {width, height, left, top};
}

uint32_t u32At(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
}

MainWindow::~MainWindow() = default;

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

// ---- window events ----

void MainWindow::Event_Open()
{
    waterfallPaintFirstLine = -1;
    currentRecordingFile = std::make_shared<RecordingFileClass>();
    // Not none before the first recording: the folder relative names resolve against.
    currentRecordingFile->file = std::filesystem::path();
    StartSoundStuff();
    StartDemodThread();
    SetOurPositionFromSaved();
}

bool MainWindow::Event_CancelClose(bool)
{
    StopDemodThread();
    return false;
}

void MainWindow::Event_Moved()
{
    storeGeometry();
}

void MainWindow::Event_Resized()
{
    storeGeometry();
}

void MainWindow::storeGeometry()
{
    if (didSetOurPositionFromSaved)
        SavedGeometry::record(*this, savedGeometry());
}

void MainWindow::SetOurPositionFromSaved()
{
    SavedGeometry::restore(*this, savedGeometry(), ScreenProvider::current().screens());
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

bool MainWindow::_FileSetRecordingFolder_Action()
{
    recordingList();
    return folderCommands_->_FileSetRecordingFolder_Action();
}

bool MainWindow::_SetupRefreshFileList_Action()
{
    recordingList();
    return folderCommands_->_SetupRefreshFileList_Action();
}

bool MainWindow::_SetupScrolltoEndofRecordingFiles_Action()
{
    recordingList();
    return folderCommands_->_SetupScrolltoEndofRecordingFiles_Action();
}

bool MainWindow::_SetupNextFile_Action()
{
    recordingList();
    return folderCommands_->_SetupNextFile_Action();
}

bool MainWindow::_SetupUnlockUI_Action()
{
    recordingList();
    return folderCommands_->_SetupUnlockUI_Action();
}

// ---- sound output and the playback thread ----

void MainWindow::StartSoundStuff()
{
    const int64_t count = dsp::BuildSoundDeviceList();
    for (int64_t i = 0; i < count; ++i) {
        std::array<uint8_t, 1024> info{};
        std::array<char, 1024> name{};
        dsp::GetSoundDeviceInfo(i, info.data(), name.data());
        name.back() = '\0';
        SoundDeviceClass d;
        d.deviceIndex = u32At(info.data());
        d.inputChannels = u32At(info.data() + 4);
        d.outputChannels = u32At(info.data() + 8);
        d.inputId = u32At(info.data() + 12);
        d.outputId = u32At(info.data() + 16);
        d.name = QString::fromUtf8(name.data(), static_cast<qsizetype>(std::strlen(name.data())));
        soundDevices.push_back(d);
        const int64_t position = static_cast<int64_t>(soundDevices.size()) - 1;
        if (d.inputChannels > 0)
            soundInputDeviceIDs.push_back(position);
        if (d.outputChannels > 0) {
            soundOutputDeviceIDs.push_back(position);
            SoundOutputPopupMenu().addRow(d.name);
        }
    }
    XPopupMenu& popup = SoundOutputPopupMenu();
    const QString saved = App::instance() ? App::instance()->prefsOutputDevice : QString();
    int64_t row = 0;
    for (int64_t r = 0; r < popup.listCount(); ++r)
        if (popup.rowText(r) == saved)
            row = r;
    if (popup.listCount() > 0)
        popup.setListIndex(row);
}

void MainWindow::SoundOutputPopupMenu_Change()
{
    XPopupMenu& popup = SoundOutputPopupMenu();
    if (popup.listIndex() < 0)
        return;
    dsp::StopSoundOutput();
    dsp::StartSoundOutput(popup.listIndex(), static_cast<double>(OutputVolumeSlider().value64()) / 1000.0);
    if (App* app = App::instance())
        app->prefsOutputDevice = popup.text();
}

void MainWindow::OutputVolumeSlider_ValueChanged()
{
    const int64_t v = OutputVolumeSlider().value64();
    if (App* app = App::instance())
        app->prefsVolume = static_cast<double>(v);
    dsp::setSoundOutputVolume(static_cast<double>(v) / 1000.0);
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

void MainWindow::ImSplitter1_Open()
{
    imSplitter& s = ImSplitter1();
    s.AddControl(&ListboxFileList(), true);
    s.AddControl(&CanvasWaterfall(), false);
    s.AddControl(&CanvasFrequencyAxis(), false);
    s.AddControlNoResize(&Label1z(), false);
}
