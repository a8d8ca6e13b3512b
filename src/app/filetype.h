#pragma once
// A kind of document for the file dialogs: display name (which is also the
// dialogs' filter text, "Text File (*.txt)"), the four-character Mac file
// type (kept for completeness; Linux has no use for it) and the extension.
#include <QString>

struct FileType {
    QString name;
    QString macType;
    QString extension;

    const QString& filter() const { return name; }
};
