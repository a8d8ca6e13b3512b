#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "prefs/removetmpfromfile.h"

namespace {
void writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

std::filesystem::path fsPath(const QString& p)
{
    return std::filesystem::path(QFile::encodeName(p).toStdString());
}
}

TEST(RemoveTmpFromFile, FinalNames)
{
    struct Case {
        std::string name, final;
    };
    const Case cases[] = {
        {"a.wav.tmp", "a.wav"},       {"A.WAV.TMP", "A.WAV"}, {"x.Tmp", "x"},
        {"a.wav", ""},                {".tmp", ""},           {"tmp", ""},
        {"", ""},                     {"a.wav.tmpx", ""},     {"\xC3\xA9.wav.tmp", "\xC3\xA9.wav"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(finalNameOf(c.name), c.final) << c.name;
}

TEST(RemoveTmpFromFile, Renames)
{
    struct Case {
        const char* name;
        const char* file;       // the output handed over
        const char* older;      // a file already bearing the final name, or null
        const char* expectAt;   // where the finished output is afterwards
        bool renamed;
    };
    const Case cases[] = {
        {"plain", "a.wav.tmp", nullptr, "a.wav", true},
        {"replaces older", "a.wav.tmp", "a.wav", "a.wav", true},
        {"upper case", "A.WAV.TMP", nullptr, "A.WAV", true},
        {"no ending", "a.wav", nullptr, "a.wav", false},
        {"only the ending", ".tmp", nullptr, ".tmp", false},
    };
    for (const Case& c : cases) {
        QTemporaryDir tmp;
        ASSERT_TRUE(tmp.isValid());
        const QDir dir(tmp.path());
        writeFile(dir.filePath(c.file), "new output");
        if (c.older)
            writeFile(dir.filePath(c.older), "older output");
        EXPECT_EQ(removeTmpFromFile(fsPath(dir.filePath(c.file))), c.renamed) << c.name;
        EXPECT_EQ(contentOf(dir.filePath(c.expectAt)), "new output") << c.name;
        EXPECT_EQ(dir.entryList(QDir::Files | QDir::Hidden).size(), 1) << c.name;
    }
}

TEST(RemoveTmpFromFile, NothingHappensWithoutAFile)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    EXPECT_FALSE(removeTmpFromFile({}));
    EXPECT_FALSE(removeTmpFromFile(fsPath(QDir(tmp.path()).filePath("gone.wav.tmp"))));
    EXPECT_TRUE(QDir(tmp.path()).isEmpty());
}

// When the final name cannot be taken (a folder bears it), the finished output
// keeps its ".tmp" name and nothing is deleted.
TEST(RemoveTmpFromFile, FailedRenameKeepsBothFiles)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QDir dir(tmp.path());
    ASSERT_TRUE(dir.mkdir("a.wav"));
    writeFile(dir.filePath("a.wav/inside"), "older");
    writeFile(dir.filePath("a.wav.tmp"), "new output");
    EXPECT_FALSE(removeTmpFromFile(fsPath(dir.filePath("a.wav.tmp"))));
    EXPECT_EQ(contentOf(dir.filePath("a.wav.tmp")), "new output");
    EXPECT_EQ(contentOf(dir.filePath("a.wav/inside")), "older");
}

// A link bearing the final name is replaced itself; the file it points to,
// elsewhere, is left alone.
TEST(RemoveTmpFromFile, LinkWithTheFinalNameIsReplacedNotFollowed)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QDir dir(tmp.path());
    writeFile(dir.filePath("elsewhere.wav"), "keep me");
    ASSERT_TRUE(QFile::link(dir.filePath("elsewhere.wav"), dir.filePath("a.wav")));
    writeFile(dir.filePath("a.wav.tmp"), "new output");
    EXPECT_TRUE(removeTmpFromFile(fsPath(dir.filePath("a.wav.tmp"))));
    EXPECT_EQ(contentOf(dir.filePath("a.wav")), "new output");
    EXPECT_EQ(contentOf(dir.filePath("elsewhere.wav")), "keep me");
}
