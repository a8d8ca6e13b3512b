#pragma once
// The Help command: the help document is copied into the temporary folder
// as "docs-kavlor.pdf" and that copy is opened with the default viewer.
// "Could not display help" is shown when no copy can be formed or made, or
// when the viewer cannot be started. A copy that cannot be deleted is
// opened as it is.
#include <QString>

class Dialogs;
class KavlorDocsCache;
class UrlOpener;

struct HelpCommand {
    QString temporaryFolder;  // empty: no copy can be formed
    KavlorDocsCache& docs;
    Dialogs& dialogs;
    UrlOpener& opener;

    void run() const;
};
