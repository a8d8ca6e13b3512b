#pragma once
// The text of a top-level file row of the recording list: with "File Start
// Time In List" on, the recording's start (short date, hh:mm:ss, UTC as the
// header gives it), centre frequency in kHz and bandwidth in kHz; the bare
// name when the setting is off or the file is no usable recording. Opens the
// file silently, read-only, and closes it before returning.
#include "mainwindow/folderitem.h"

#include <QString>
#include <cstdint>

class RecordingFileClass;

class RecordingRowText {
public:
    static QString GetRecFileInfoForList(const FolderItem& f, bool startTimeInList);
    // The summary part, from a recording's header fields; empty when the
    // start time cannot be shown as a date.
    static QString summary(const RecordingFileClass& r);
};
