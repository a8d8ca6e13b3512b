#include "mainwindow/folderlistcommands.h"

#include "mainwindow/mainwindowdata.h"
#include "mainwindow/recordingfolderlist.h"
#include "platform/gui/xlistbox.h"
#include "platform/services/dialogs.h"

#include <QFile>

FolderListCommands::FolderListCommands(RecordingFolderList& list, MainWindowData& data) : list_(list), data_(data)
{
}

bool FolderListCommands::_FileSetRecordingFolder_Action()
{
    const std::optional<QString> chosen = Dialogs::current().chooseFolder();
    if (!chosen)
        return true;
    const QByteArray bytes = QFile::encodeName(*chosen);
    data_.baseDirectory = makeFolderItem(std::filesystem::path(std::string(bytes.constData(), bytes.size())));
    list_.PopulateListBox();
    return true;
}

bool FolderListCommands::_SetupRefreshFileList_Action()
{
    list_.PopulateListBox();
    return true;
}

bool FolderListCommands::_SetupScrolltoEndofRecordingFiles_Action()
{
    XListBox& l = list_.list();
    l.setScrollPosition(l.listCount());
    return true;
}

bool FolderListCommands::_SetupNextFile_Action()
{
    XListBox& l = list_.list();
    l.setListIndex(l.listIndex() + 1);
    return true;
}

bool FolderListCommands::_SetupUnlockUI_Action()
{
    data_.preventUiStuff = false;
    return true;
}
