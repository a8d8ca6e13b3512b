#pragma once
// What a batch run has to tell once it has ended, put so that it reads at a
// glance however long the run was: the counts first, then the lines by
// weight (why the run stopped, failed jobs, skipped jobs, and last the
// routine notes such as a file of an earlier run replaced), each group in
// the order it happened. A run of hundreds of jobs gives hundreds of lines,
// so the box that shows them keeps a few in its text and every one in its
// details, where they scroll and can be copied.
#include "platform/services/dialogs.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

class BatchReport {
public:
    enum class Kind { Failed, Skipped, Note };

    // Lines shown in the box's own text, before "Show Details...": there each
    // is cut to kShownLineLength characters and each word (a path, say) to
    // kShownWordLength, since a word too long to wrap would widen the box
    // past a small screen; the details hold them whole.
    static constexpr int kShownLines = 3;
    static constexpr int kShownLineLength = 300;
    static constexpr int kShownWordLength = 40;

    void add(Kind kind, const QString& line);
    // Why the run ended before its queue did; the first line of the report.
    void setEnding(const QString& why) { ending_ = why; }
    void fileWritten() { ++written_; }
    void clear();

    int64_t count(Kind kind) const;
    // Whether there is anything to tell beyond the counts.
    bool hasLines() const;
    // "135 files written, 2 failed, 3 skipped, 150 replaced a file of an earlier run".
    QString counts() const;
    // Every line, by weight.
    QStringList lines() const;
    // The box that shows it: the counts as its message, the first lines
    // below, every line in its details when they do not all show.
    Dialogs::Alert alert() const;

private:
    std::array<QStringList, 3> lines_;
    QString ending_;
    int64_t written_ = 0;
};
