#include "mainwindow/recordingfolderlist.h"

#include "mainwindow/folderlisting.h"
#include "mainwindow/mainwindowdata.h"
#include "mainwindow/recordingrowtext.h"
#include "platform/gui/inputmodifiers.h"
#include "platform/gui/xlistbox.h"

#include <algorithm>
#include <any>
#include <string>

RecordingFolderList::RecordingFolderList(XListBox& list, MainWindowData& data, ShowFile showFile,
                                         Setting startTimeInList)
    : list_(list), data_(data), showFile_(std::move(showFile)), startTimeInList_(std::move(startTimeInList))
{
}

void RecordingFolderList::bindListEvents()
{
    std::string error;
    list_.events().bind("ExpandRow", std::any(events::Row([this](int64_t r) { ListboxFileList_ExpandRow(r); })),
                        error);
    list_.events().bind("CollapseRow",
                        std::any(events::Row([this](int64_t r) { ListboxFileList_CollapseRow(r); })), error);
    list_.events().bind("Change", std::any(events::Plain([this] { ListboxFileList_Change(); })), error);
    list_.events().bind("CellClick", std::any(events::CellClick([this](int64_t r, int64_t c, int64_t x, int64_t y) {
                            return ListboxFileList_CellClick(r, c, x, y);
                        })),
                        error);
}

ItemRef RecordingFolderList::tagOf(int64_t row) const
{
    const std::any& tag = list_.rowTag(row);
    const ItemRef* item = std::any_cast<ItemRef>(&tag);
    return item ? *item : ItemRef();
}

void RecordingFolderList::addEntryRow(const FolderItem& f, bool isDirectory, const QString& text)
{
    auto item = std::make_shared<ItemClass>();
    item->isDirectory = isDirectory;
    item->f = f;
    if (isDirectory)
        list_.addFolder(text);
    else
        list_.addRow(text);
    list_.setRowTag(list_.lastIndex(), std::any(item));
}

void RecordingFolderList::PopulateListBox()
{
    const int64_t kept = list_.listIndex();
    list_.removeAllRows();

    if (data_.baseDirectory && FolderListing::isFolder(*data_.baseDirectory)) {
        const bool withStartTime = startTimeInList_ && startTimeInList_();
        for (const FolderEntry& e : FolderListing::sortedByName(FolderListing::entries(*data_.baseDirectory))) {
            if (FolderListing::isHiddenFile(e))
                continue;
            const FolderItem f = makeFolderItem(e.path);
            const QString text = e.isDirectory ? displayName(e.path)
                                               : RecordingRowText::GetRecFileInfoForList(f, withStartTime);
            addEntryRow(f, e.isDirectory, text);
        }
    }

    // Only an index that exists is reselected: the flag is consumed by the
    // change notification of that selection, and with no notification it
    // would swallow the user's next choice.
    if (kept >= 0 && kept < list_.listCount()) {
        data_.dontLoadFile = true;
        list_.setListIndex(kept);
    }
}

void RecordingFolderList::ListboxFileList_ExpandRow(int64_t row)
{
    const ItemRef tag = tagOf(row);
    if (!tag || !tag->f || !FolderListing::isFolder(*tag->f))
        return;
    for (const FolderEntry& e : FolderListing::entries(*tag->f)) {
        if (FolderListing::isHiddenFile(e))
            continue;
        addEntryRow(makeFolderItem(e.path), e.isDirectory, displayName(e.path));
    }
    data_.openDirectories.push_back(tag->f);
}

void RecordingFolderList::ListboxFileList_CollapseRow(int64_t row)
{
    const ItemRef tag = tagOf(row);
    if (!tag || !tag->f)
        return;
    // By path: a folder expanded again after a rebuild leaves no stale entry behind.
    auto& open = data_.openDirectories;
    open.erase(std::remove(open.begin(), open.end(), tag->f), open.end());
}

void RecordingFolderList::ListboxFileList_Change()
{
    if (data_.dontLoadFile) {
        data_.dontLoadFile = false;
        return;
    }
    if (data_.preventUiStuff)
        return;
    const int64_t row = list_.listIndex();
    if (row < 0)
        return;
    const ItemRef tag = tagOf(row);
    if (tag && showFile_)
        showFile_(tag->f, row);
}

bool RecordingFolderList::ListboxFileList_CellClick(int64_t row, int64_t, int64_t, int64_t)
{
    if (!InputModifiers::currentIsContextualClick())
        return false;
    const ItemRef tag = tagOf(row);
    if (!tag || tag->isDirectory)
        return false;
    list_.setCellEditable(row, 0, true);
    list_.editCell(row, 0);
    return true;
}

void RecordingFolderList::reexpandSavedFolders()
{
    for (size_t i = 0; i < data_.directoriesToOpen.size(); ++i) {
        const FolderItem d = data_.directoriesToOpen[i];
        if (!d)
            continue;
        for (int64_t j = 0; j < list_.listCount(); ++j) {
            const ItemRef t = tagOf(j);
            if (t && t->f && *t->f == *d)
                list_.setExpanded(j, true);
        }
    }
}
