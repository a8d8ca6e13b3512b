#include "batch/batchreport.h"

#include "platform/values/numbers.h"

namespace {

QString counted(int64_t n, const char* one, const char* many)
{
    return Str(n) + u' ' + QString::fromLatin1(n == 1 ? one : many);
}

// `line` as the box's text shows it: long words shortened in their middle,
// where a path keeps its start and its file name, and the whole cut to length.
QString shownLine(const QString& line)
{
    const QChar ellipsis(0x2026);
    QStringList words = line.split(u' ');
    for (QString& w : words) {
        if (w.size() > BatchReport::kShownWordLength) {
            const int keep = BatchReport::kShownWordLength - 1;
            w = w.left(keep / 2) + ellipsis + w.right(keep - keep / 2);
        }
    }
    const QString shown = words.join(u' ');
    return shown.size() > BatchReport::kShownLineLength ? shown.left(BatchReport::kShownLineLength - 1) + ellipsis : shown;
}

}

void BatchReport::add(Kind kind, const QString& line)
{
    lines_[size_t(kind)] << line;
}

void BatchReport::clear()
{
    for (QStringList& l : lines_)
        l.clear();
    ending_.clear();
    written_ = 0;
}

int64_t BatchReport::count(Kind kind) const
{
    return lines_[size_t(kind)].size();
}

bool BatchReport::hasLines() const
{
    return !ending_.isEmpty() || count(Kind::Failed) + count(Kind::Skipped) + count(Kind::Note) > 0;
}

QString BatchReport::counts() const
{
    QStringList parts{counted(written_, "file written", "files written")};
    if (const int64_t n = count(Kind::Failed))
        parts << Str(n) + QStringLiteral(" failed");
    if (const int64_t n = count(Kind::Skipped))
        parts << Str(n) + QStringLiteral(" skipped");
    if (const int64_t n = count(Kind::Note))
        parts << Str(n) + QStringLiteral(" replaced a file of an earlier run");
    return parts.join(QStringLiteral(", "));
}

QStringList BatchReport::lines() const
{
    QStringList all;
    if (!ending_.isEmpty())
        all << ending_;
    for (const QStringList& l : lines_)
        all << l;
    return all;
}

Dialogs::Alert BatchReport::alert() const
{
    Dialogs::Alert a;
    a.icon = ending_.isEmpty() && count(Kind::Failed) == 0 ? Dialogs::Icon::Note : Dialogs::Icon::Caution;
    a.title = QStringLiteral("Demodulate Multiple Files");
    a.message = QStringLiteral("The run ended: %1.").arg(counts());
    const QStringList all = lines();
    QStringList shown;
    bool cut = all.size() > kShownLines;
    for (qsizetype i = 0; i < all.size() && i < kShownLines; ++i) {
        shown << shownLine(all[i]);
        cut = cut || shown.back() != all[i];
    }
    if (all.size() > kShownLines)
        shown << QStringLiteral("\u2026 and %1 more under Show Details.").arg(all.size() - kShownLines);
    a.explanation = shown.join(u'\n');
    if (cut)
        a.details = all.join(u'\n');
    return a;
}
