#pragma once
// Where "Kavlor-Prefs" is read from and written to, and the file operations.
// The reader takes the file in the working folder when one exists there, else
// the one in the Preferences folder; the writer always writes the
// Preferences folder's file, and never in place: a temporary file in the same
// folder is written, flushed to disk and renamed over the old one, so a crash
// or a full disk mid-write leaves the previous file whole.
#include <QString>

#include "prefs/format/folderreference.h"
#include "prefs/format/prefsdecoder.h"

class PrefsStore {
public:
    // More than any written file holds; bytes past it read as the end.
    static constexpr qint64 kReadLimit = 1 << 20;

    PrefsStore(QString workingFolder, QString preferencesFolder)
        : workingFolder_(std::move(workingFolder)), preferencesFolder_(std::move(preferencesFolder)) {}

    // The file the reader takes; empty when there is none in either folder.
    QString fileToRead() const;
    // The file the writer writes; empty when there is no Preferences folder.
    QString fileToWrite() const;

    // Reads and decodes the file; not usable when there is none, or it cannot
    // be opened or is no regular file (a folder, a pipe, a device).
    PrefsReadResult read(FolderReference::FolderCheck check = FolderReference::isExistingFolder) const;
    // Writes the whole file; false when nothing was written (the old file
    // then stays as it was).
    bool write(const PrefsData& data, FolderReference::FolderCheck check = FolderReference::isExistingFolder) const;

private:
    QString workingFolder_;
    QString preferencesFolder_;
};
