#pragma once
// The tag of a recording-list row (also of the batch window's list): the
// folder or file the row stands for and whether it is a folder. `items` is
// kept empty; nothing fills or reads it.
#include "mainwindow/folderitem.h"

#include <memory>
#include <vector>

class ItemClass {
public:
    FolderItem f;
    std::vector<std::shared_ptr<ItemClass>> items;
    bool isDirectory = false;
};

using ItemRef = std::shared_ptr<ItemClass>;
