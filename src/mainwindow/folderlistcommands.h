#pragma once
// The menu commands on the recording folder and list: choose the folder,
// list it again, scroll to its end, step to the next row and release the UI
// lock. Each answers true (handled) on every path; none tests the UI lock.
#include <functional>

class RecordingFolderList;
struct MainWindowData;

class FolderListCommands {
public:
    FolderListCommands(RecordingFolderList& list, MainWindowData& data);

    bool _FileSetRecordingFolder_Action();
    bool _SetupRefreshFileList_Action();
    bool _SetupScrolltoEndofRecordingFiles_Action();
    bool _SetupNextFile_Action();
    bool _SetupUnlockUI_Action();

private:
    RecordingFolderList& list_;
    MainWindowData& data_;
};
