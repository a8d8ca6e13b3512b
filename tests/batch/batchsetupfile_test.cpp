// The batch setup file: what loads back from what bytes, what is refused
// before the list is touched, and saves that keep the old file on failure.
#include <gtest/gtest.h>

#include "batch/batchsetupfile.h"
#include "support/writerlessfifo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using Entry = BatchSetupFile::Entry;

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(BatchSetupFile, ReadsEachKindOfText)
{
    const Entry usb{"610", "615", "USB", "0.5"};
    const Entry am{"7100", "7110", "AM", "0"};
    struct Case {
        const char* name;
        QByteArray bytes;
        std::vector<Entry> entries;
        std::vector<int64_t> skipped;
    };
    const Case cases[] = {
        {"empty file", "", {}, {}},
        {"two lines", "610\t615\tUSB\t0.5\n7100\t7110\tAM\t0\n", {usb, am}, {}},
        {"no ending on the last line", "610\t615\tUSB\t0.5\n7100\t7110\tAM\t0", {usb, am}, {}},
        {"trailing blank line", "610\t615\tUSB\t0.5\n\n", {usb}, {}},
        {"blank lines between", "610\t615\tUSB\t0.5\n\n\n7100\t7110\tAM\t0\n", {usb, am}, {}},
        {"CRLF", "610\t615\tUSB\t0.5\r\n7100\t7110\tAM\t0\r\n", {usb, am}, {}},
        {"CR", "610\t615\tUSB\t0.5\r7100\t7110\tAM\t0\r", {usb, am}, {}},
        {"BOM", "\xEF\xBB\xBF" "610\t615\tUSB\t0.5\n", {usb}, {}},
        {"3 and 5 fields skipped", "1\t2\tAM\n610\t615\tUSB\t0.5\n1\t2\tAM\t0\t\n", {usb}, {1, 3}},
        {"empty cells kept", "\t\t\t\n", {{"", "", "", ""}}, {}},
        {"blanks kept", " 610 \t615\tFM\t0\n", {{" 610 ", "615", "FM", "0"}}, {}},
        {"Latin-1", "7100\t7110\tAM\t0\xB5\n", {{"7100", "7110", "AM", QString::fromUtf8("0\xC2\xB5")}}, {}},
        {"UTF-8", "7100\t7110\tAM\t0\xC2\xB5\n", {{"7100", "7110", "AM", QString::fromUtf8("0\xC2\xB5")}}, {}},
    };
    for (const Case& c : cases) {
        const BatchSetupFile::ReadResult r = BatchSetupFile::parse(c.bytes, "list.txt");
        EXPECT_TRUE(r.ok) << c.name;
        EXPECT_EQ(r.entries, c.entries) << c.name;
        EXPECT_EQ(r.skippedLines, c.skipped) << c.name;
    }
}

TEST(BatchSetupFile, RefusesWhatIsNoSetupFile)
{
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"NUL bytes (a recording)", QByteArray("RIFF\0\0\0\0WAVE", 12)},
        {"over 4 MiB", QByteArray(BatchSetupFile::kMaxBytes + 1, 'x')},
    };
    for (const Case& c : cases) {
        const BatchSetupFile::ReadResult r = BatchSetupFile::parse(c.bytes, "x.wav");
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_TRUE(r.entries.empty()) << c.name;
        EXPECT_TRUE(r.error.contains("x.wav")) << c.name;
    }
    EXPECT_TRUE(BatchSetupFile::parse(QByteArray(BatchSetupFile::kMaxBytes, 'x'), "big").ok) << "4 MiB itself loads";
}

TEST(BatchSetupFile, SavesAndLoadsBackTheSameRows)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("UntitledList.txt");
    const std::vector<Entry> rows{{"610", "615", "USB", "0.5"}, {"abc", "", "FM", " 1 "}, {"7100", "7110", "CWL", "0"}};
    ASSERT_EQ(BatchSetupFile::write(path, rows), "");
    EXPECT_EQ(fileBytes(path), "610\t615\tUSB\t0.5\nabc\t\tFM\t 1 \n7100\t7110\tCWL\t0\n");
    const BatchSetupFile::ReadResult r = BatchSetupFile::read(path);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.entries, rows);
    ASSERT_EQ(BatchSetupFile::write(path, {}), "");
    EXPECT_EQ(fileBytes(path), "") << "an empty list is a file of zero bytes";
}

// A character that would end a field or a line, or make the file read as
// binary data, is saved as a blank: the list loads back with every row.
TEST(BatchSetupFile, ACellWithATabLineBreakOrNulIsSavedAsABlank)
{
    struct Case {
        const char* name;
        QChar c;
    };
    const Case cases[] = {{"tab", u'\t'}, {"line feed", u'\n'}, {"carriage return", u'\r'}, {"NUL", QChar(0)}};
    QTemporaryDir dir;
    for (const Case& c : cases) {
        const QString path = dir.filePath("l.txt");
        const Entry row{QStringLiteral("61") + c.c + u'0', QStringLiteral("6") + c.c + QStringLiteral("15"),
                        QStringLiteral("U") + c.c + QStringLiteral("SB"), QString(c.c)};
        ASSERT_EQ(BatchSetupFile::write(path, {row, {"7100", "7110", "AM", "0"}}), "") << c.name;
        const BatchSetupFile::ReadResult r = BatchSetupFile::read(path);
        ASSERT_TRUE(r.ok) << c.name << ": " << r.error.toStdString();
        EXPECT_TRUE(r.skippedLines.empty()) << c.name;
        ASSERT_EQ(r.entries.size(), 2u) << c.name;
        EXPECT_EQ(r.entries[0], (Entry{"61 0", "6 15", "U SB", " "})) << c.name;
        EXPECT_EQ(r.entries[1], (Entry{"7100", "7110", "AM", "0"})) << c.name;
    }
}

TEST(BatchSetupFile, AFileThatCannotBeOpenedSaysSo)
{
    QTemporaryDir dir;
    const BatchSetupFile::ReadResult missing = BatchSetupFile::read(dir.filePath("gone.txt"));
    EXPECT_FALSE(missing.ok);
    EXPECT_TRUE(missing.error.contains("gone.txt"));
    const BatchSetupFile::ReadResult folder = BatchSetupFile::read(dir.path());
    EXPECT_FALSE(folder.ok) << "a folder is no setup file";
    {
        // No one writes to the pipe: an open that waits would never return.
        WriterlessFifo pipe(QFile::encodeName(dir.filePath("pipe.txt")).toStdString());
        ASSERT_TRUE(pipe.made());
        const BatchSetupFile::ReadResult piped = BatchSetupFile::read(dir.filePath("pipe.txt"));
        EXPECT_EQ(pipe.releasedReaders(), 0) << "the read waited on the pipe";
        EXPECT_FALSE(piped.ok);
        EXPECT_EQ(piped.error, "\"pipe.txt\" could not be opened: it is a named pipe");
    }
    if (::geteuid() != 0) {
        const QString locked = dir.filePath("locked.txt");
        writeBytes(locked, "1\t2\tAM\t0\n");
        ::chmod(QFile::encodeName(locked).constData(), 0);
        EXPECT_FALSE(BatchSetupFile::read(locked).ok);
    }
}

TEST(BatchSetupFile, AFailedSaveKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("keep.txt");
    writeBytes(path, "old\t1\tAM\t0\n");
    // a save into a folder that cannot take the new file
    const QString gone = dir.filePath("missing/keep.txt");
    EXPECT_NE(BatchSetupFile::write(gone, {{"1", "2", "AM", "0"}}), "");
    if (::geteuid() != 0) {
        ::chmod(QFile::encodeName(dir.path()).constData(), 0555);
        const QString why = BatchSetupFile::write(path, {{"1", "2", "AM", "0"}});
        ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
        EXPECT_TRUE(why.contains("keep.txt")) << why.toStdString();
        EXPECT_EQ(fileBytes(path), "old\t1\tAM\t0\n");
    }
}

TEST(BatchSetupFile, TheSkipMessageNamesTheLines)
{
    EXPECT_EQ(BatchSetupFile::skippedMessage({}, "a.txt"), "");
    const QString one = BatchSetupFile::skippedMessage({4}, "a.txt");
    EXPECT_TRUE(one.startsWith("1 line of \"a.txt\" was skipped")) << one.toStdString();
    EXPECT_TRUE(one.endsWith("Skipped: line 4.")) << one.toStdString();
    const QString two = BatchSetupFile::skippedMessage({1, 3}, "a.txt");
    EXPECT_TRUE(two.startsWith("2 lines of \"a.txt\" were skipped")) << two.toStdString();
    EXPECT_TRUE(two.endsWith("Skipped: lines 1, 3.")) << two.toStdString();
}

// Whatever its cells hold, a saved list loads back row for row with the same
// texts: what a job cannot run on is found when the job starts, not here.
TEST(BatchSetupFile, EveryRowSavedLoadsBackWithTheSameCells)
{
    struct Case {
        const char* name;
        Entry row;
    };
    const Case cases[] = {
        {"in order", {"7110", "7113", "USB", "0"}},
        {"high to low", {"7113", "7110", "USB", "0"}},
        {"high to low, CW", {"12", "10", "CWU", "1.5"}},
        {"negative, high to low", {"-5", "-10", "AM", "0"}},
        {"NaN", {"NaN", "7113", "USB", "0"}},
        {"infinities", {"inf", "-INF", "AM", "0"}},
        {"not finite", {"1e400", "7000", "AM", "-1e999"}},
        {"absurd", {"1e300", "1e301", "AM", "1e12"}},
        {"text", {"abc", "7113 kHz", "LSB", "x"}},
        {"empty cells", {"", "", "", ""}},
        {"no mode of the eight", {"7110", "7113", "FM", "0"}},
        {"mode in small letters", {"7110", "7113", "usb", "0"}},
        {"the Add Entry row", {"0", "0", "AM", "0"}},
    };
    std::vector<Entry> rows;
    for (const Case& c : cases)
        rows.push_back(c.row);
    QTemporaryDir dir;
    const QString path = dir.filePath("UntitledList.txt");
    ASSERT_EQ(BatchSetupFile::write(path, rows), "");
    const BatchSetupFile::ReadResult r = BatchSetupFile::read(path);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.skippedLines.empty());
    ASSERT_EQ(r.entries.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(r.entries[i], rows[i]) << cases[i].name;
}

}
