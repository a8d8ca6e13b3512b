#pragma once
// The help document "Kavlor Docs.pdf", read whole from the Resources folder
// on first use and kept in memory for the rest of the run: a document that
// is missing at that first read stays empty until the next start, and a
// change on disk during the run is not seen.
#include <QByteArray>
#include <QString>

class KavlorDocsCache {
public:
    // `resourcesFolder`: the folder that holds "Kavlor Docs.pdf"; empty when
    // no such folder can be formed.
    explicit KavlorDocsCache(QString resourcesFolder);

    // The document's bytes, empty when it could not be opened.
    QByteArray content();
    bool loaded() const { return loaded_; }

private:
    QString resourcesFolder_;
    bool loaded_ = false;
    QByteArray permaText_;
};
