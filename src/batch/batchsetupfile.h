#pragma once
// The batch setup file: the entry list as plain text, one line per entry,
// four fields (low kHz, high kHz, mode name, PBT kHz) separated by tabs,
// every line ended by "\n", no header. Outside input when read: a file of
// more than 4 MiB or with NUL bytes is refused before anything changes; a
// leading UTF-8 byte-order mark is ignored; "\n", "\r\n" and "\r" end lines;
// text that is not UTF-8 reads as Latin-1; lines that are not four fields are
// skipped and counted (blank lines are not counted). The cells are not
// checked: a list saved loads back cell for cell, whatever it holds; a run
// checks each job's numbers when the job starts (BatchJobFields).
#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class BatchSetupFile {
public:
    using Entry = std::array<QString, 4>; // low, high, mode, PBT: the cells as text

    struct ReadResult {
        bool ok = false;           // false: nothing may change; `error` says why
        QString error;
        std::vector<Entry> entries;
        std::vector<int64_t> skippedLines; // 1-based numbers of lines not of four fields
    };

    static constexpr int64_t kMaxBytes = 4 * 1024 * 1024;

    // The file's bytes taken apart (`name` only names it in messages).
    static ReadResult parse(const QByteArray& bytes, const QString& name);
    static ReadResult read(const QString& path);

    // The text of the entries; a tab, line break or NUL inside a cell is
    // written as a blank, so every saved list loads back, each line as the
    // same four cells.
    static QByteArray encode(const std::vector<Entry>& entries);
    // Saves through a temporary file, so a failed save keeps the old file.
    // Returns "" or the message that says why it failed.
    static QString write(const QString& path, const std::vector<Entry>& entries);

    // "2 lines of ... were skipped: lines 3 and 7 ..."; "" when none was.
    static QString skippedMessage(const std::vector<int64_t>& lines, const QString& name);
};
