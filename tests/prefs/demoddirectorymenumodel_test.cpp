#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "prefs/demoddirectorymenumodel.h"

TEST(DemodDirectoryMenuModel, EntriesFollowTheSavedList)
{
    struct Case {
        const char* name;
        QStringList saved;
        QStringList entries;
    };
    const Case cases[] = {
        {"empty list", {}, {}},
        {"empty and one-character entries give nothing", {"", "/"}, {}},
        {"two characters give an entry", {"/a"}, {"/a"}},
        {"order kept, texts as stored", {"/c", "", "/a/b", "x y"}, {"/c", "/a/b", "x y"}},
        {"equal entries give two items", {"/d/e", "/d/e"}, {"/d/e", "/d/e"}},
        {"one character outside the BMP is one character", {QString::fromUtf8("\xF0\x9F\x93\x81")}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DemodDirectoryMenuModel::entriesFor(c.saved), c.entries) << c.name;
}

TEST(DemodDirectoryMenuModel, CaptionShowsAmpersands)
{
    EXPECT_EQ(DemodDirectoryMenuModel::captionFor("/r&d/x"), "/r&&d/x");
    EXPECT_EQ(DemodDirectoryMenuModel::captionFor("/plain"), "/plain");
}

TEST(DemodDirectoryMenuModel, ChosenPathSetsTheDirectoryOnlyWhenItExists)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    EXPECT_EQ(DemodDirectoryMenuModel::directoryFromPath(tmp.path()), FolderRef(tmp.path().toStdString()));
    EXPECT_EQ(DemodDirectoryMenuModel::directoryFromPath(tmp.path() + "/gone"), std::nullopt);
    EXPECT_EQ(DemodDirectoryMenuModel::directoryFromPath(""), std::nullopt);
}
