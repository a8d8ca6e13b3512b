#pragma once
// The recording list's behaviour: builds the tree of the recording folder
// into the list box (folders and files in one name order at the top level,
// children in the folder's own order when a folder row expands), keeps the
// open folders, and loads the chosen row through `showFile` unless the UI
// lock is set or the change came from the rebuild's reselection.
#include "mainwindow/folderitem.h"
#include "mainwindow/itemclass.h"

#include <cstdint>
#include <functional>

class XListBox;
struct MainWindowData;

class RecordingFolderList {
public:
    using ShowFile = std::function<void(const FolderItem& f, int64_t row)>;
    using Setting = std::function<bool()>;

    RecordingFolderList(XListBox& list, MainWindowData& data, ShowFile showFile, Setting startTimeInList);

    // Binds the list's four events to the handlers below (for a list that
    // no window binds).
    void bindListEvents();

    void PopulateListBox();
    void ListboxFileList_ExpandRow(int64_t row);
    void ListboxFileList_CollapseRow(int64_t row);
    void ListboxFileList_Change();
    bool ListboxFileList_CellClick(int64_t row, int64_t column, int64_t x, int64_t y);

    // Start-up: expands every row whose folder has the path of a saved open
    // folder, in the saved order, rows inserted by one expansion included.
    void reexpandSavedFolders();

    // The tag of a row; null for a row without one.
    ItemRef tagOf(int64_t row) const;

    XListBox& list() const { return list_; }

private:
    void addEntryRow(const FolderItem& f, bool isDirectory, const QString& text);

    XListBox& list_;
    MainWindowData& data_;
    ShowFile showFile_;
    Setting startTimeInList_;
};
