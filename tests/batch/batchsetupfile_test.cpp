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

TEST(BatchSetupFile, ACellWithATabOrLineBreakIsSavedAsABlank)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("l.txt");
    ASSERT_EQ(BatchSetupFile::write(path, {{"6\t10", "61\n5", "U\rSB", "0"}}), "");
    const BatchSetupFile::ReadResult r = BatchSetupFile::read(path);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.entries.size(), 1u);
    EXPECT_EQ(r.entries[0], (Entry{"6 10", "61 5", "U SB", "0"}));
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

struct FrequencyCase {
    const char* name;
    QByteArray line;
    bool kept;
};

// Entries whose numbers cannot be right are skipped at load, each named, so
// no run writes noise under a name made of a reversed or absurd number.
TEST(BatchSetupFile, LinesWithFrequenciesThatCannotBeRightAreSkipped)
{
    const FrequencyCase cases[] = {
        {"usable", "7110\t7113\tUSB\t0", true},
        {"low equals high (the Add Entry row)", "0\t0\tAM\t0", true},
        {"negative, in order", "-10\t-5\tAM\t0", true},
        {"at the limit", "-1e9\t1e9\tAM\t-1e9", true},
        {"reversed", "-5\t-10\tAM\t0", false},
        {"reversed above", "7113\t7110\tUSB\t0", false},
        {"absurd", "1e300\t1e301\tAM\t0", false},
        {"past the limit", "7000\t1.000001e9\tAM\t0", false},
        {"not finite", "1e400\t1e400\tAM\t0", false},
        {"absurd PBT", "7110\t7113\tUSB\t1e12", false},
        {"not finite PBT", "7110\t7113\tUSB\t-1e999", false},
    };
    QByteArray bytes;
    std::vector<Entry> kept;
    std::vector<int64_t> unusable;
    int64_t line = 0;
    for (const FrequencyCase& c : cases) {
        bytes += c.line + '\n';
        ++line;
        const QStringList cells = QString::fromLatin1(c.line).split(u'\t');
        if (c.kept)
            kept.push_back({cells[0], cells[1], cells[2], cells[3]});
        else
            unusable.push_back(line);
        EXPECT_EQ(BatchSetupFile::frequenciesUsable({cells[0], cells[1], cells[2], cells[3]}), c.kept) << c.name;
    }
    bytes += "1\t2\tAM\n"; // a line of three fields: skipped for that
    const BatchSetupFile::ReadResult r = BatchSetupFile::parse(bytes, "list.txt");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.entries, kept);
    EXPECT_EQ(r.unusableLines, unusable);
    EXPECT_EQ(r.skippedLines, std::vector<int64_t>{line + 1});
    const QString m = BatchSetupFile::unusableMessage(r.unusableLines, "list.txt");
    EXPECT_TRUE(m.startsWith("7 lines of \"list.txt\" were skipped")) << m.toStdString();
    EXPECT_TRUE(m.endsWith("Skipped: lines 5, 6, 7, 8, 9, 10, 11.")) << m.toStdString();
    EXPECT_EQ(BatchSetupFile::unusableMessage({}, "list.txt"), "");
}

}
