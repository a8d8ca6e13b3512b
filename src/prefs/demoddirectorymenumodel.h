#pragma once
// The "Select Demod File Directory" submenu as data: one entry per saved demod
// directory of at least two characters, in the list's order, captioned with
// the saved text exactly as stored.
#include <QString>
#include <QStringList>

#include "prefs/format/prefsdata.h"

class DemodDirectoryMenuModel {
public:
    // The paths the submenu shows for the saved list.
    static QStringList entriesFor(const QStringList& savedDirectories);

    // A menu caption for a path: "&" doubled so it shows and is no mnemonic.
    static QString captionFor(const QString& path);

    // The demod directory a chosen entry sets: the item at `path` when it
    // exists (its users check that it is a folder before writing into it);
    // none when it does not, and the choice is then ignored.
    static FolderRef directoryFromPath(const QString& path);
};
