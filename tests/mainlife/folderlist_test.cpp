// The recording list: build order and texts, expansion and its memory,
// the selection rule, and the folder commands.
#include "mainwindow/folderlistcommands.h"
#include "mainwindow/mainwindowdata.h"
#include "mainwindow/recordingfolderlist.h"
#include "mainwindow/recordingrowtext.h"
#include "platform/gui/inputmodifiers.h"
#include "platform/gui/xlistbox.h"
#include "recording/recordingfileclass.h"
#include "support/fakedialogs.h"
#include "testgen/formatwriter.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

void touch(const fs::path& p, const std::string& content = "x")
{
    fs::create_directories(p.parent_path());
    std::ofstream(p) << content;
}

struct Loaded {
    fs::path path;
    int64_t row;
};

class FolderListTest : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    fs::path root{tmp.path().toStdString()};
    XListBox box;
    MainWindowData data;
    bool startTimeInList = false;
    std::vector<Loaded> loads;
    RecordingFolderList list{box, data,
                             [this](const FolderItem& f, int64_t row) { loads.push_back({f ? *f : fs::path(), row}); },
                             [this] { return startTimeInList; }};
    FolderListCommands commands{list, data};

    void SetUp() override
    {
        list.bindListEvents();
        data.baseDirectory = makeFolderItem(root);
    }
    void TearDown() override
    {
        // QTemporaryDir cannot name a non-UTF-8 entry to remove it.
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    std::vector<std::string> rows() const
    {
        std::vector<std::string> out;
        for (int64_t r = 0; r < box.listCount(); ++r)
            out.push_back(std::string(box.rowDepth(r), ' ') + (box.rowIsFolder(r) ? "+" : "") +
                          box.cell(r, 0).toStdString());
        return out;
    }

    std::vector<fs::path> openPaths() const
    {
        std::vector<fs::path> out;
        for (const FolderItem& f : data.openDirectories)
            out.push_back(f ? *f : fs::path());
        return out;
    }

    int64_t rowNamed(const std::string& text) const
    {
        for (int64_t r = 0; r < box.listCount(); ++r)
            if (box.cell(r, 0).toStdString() == text)
                return r;
        return -1;
    }
};

TEST_F(FolderListTest, BuildListsFoldersAndFilesInOneNameOrderWithoutHiddenFiles)
{
    struct Case {
        std::vector<std::string> files;
        std::vector<std::string> folders;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {{"a.wav", "c.wav"}, {"B"}, {"a.wav", "+B", "c.wav"}},
        {{".hidden.wav", "z.wav"}, {".config"}, {"+.config", "z.wav"}},
        {{"b.wav", "A.wav"}, {}, {"A.wav", "b.wav"}},
        {{}, {}, {}},
    };
    for (const Case& c : cases) {
        fs::remove_all(root);
        fs::create_directories(root);
        for (const auto& f : c.files)
            touch(root / f);
        for (const auto& d : c.folders)
            fs::create_directories(root / d);
        list.PopulateListBox();
        EXPECT_EQ(rows(), c.expected);
        EXPECT_TRUE(data.openDirectories.empty());
    }
}

TEST_F(FolderListTest, NoFolderOrAVanishedOneGivesAnEmptyList)
{
    touch(root / "a.wav");
    const FolderItem cases[] = {std::nullopt, makeFolderItem(root / "gone"), makeFolderItem(root / "a.wav")};
    for (const FolderItem& base : cases) {
        data.baseDirectory = base;
        list.PopulateListBox();
        EXPECT_EQ(box.listCount(), 0);
    }
}

TEST_F(FolderListTest, EntriesThatCannotBeResolvedGetNoRowAndOddNamesStillShow)
{
    touch(root / "good.wav");
    fs::create_symlink(root / "nowhere", root / "dangling.wav");
    fs::create_symlink(root / "loop1", root / "loop2");
    fs::create_symlink(root / "loop2", root / "loop1");
    fs::create_directory_symlink(root, root / "self");
    touch(root / std::string("bad\xff\xfename.wav"));
    list.PopulateListBox();
    const auto r = rows();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[1], "good.wav");
    EXPECT_EQ(r[2], "+self");
    EXPECT_NE(r[0].find("name.wav"), std::string::npos);

    // A folder linked to itself expands one level per request, never more.
    box.setExpanded(2, true);
    EXPECT_EQ(box.listCount(), 6);
}

TEST_F(FolderListTest, UnreadableFolderExpandsToNothingButIsRemembered)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    fs::create_directories(root / "locked");
    touch(root / "locked" / "x.wav");
    chmod((root / "locked").c_str(), 0);
    list.PopulateListBox();
    box.setExpanded(0, true);
    chmod((root / "locked").c_str(), 0755);
    EXPECT_EQ(rows(), (std::vector<std::string>{"+locked"}));
    EXPECT_EQ(openPaths(), (std::vector<fs::path>{root / "locked"}));
}

TEST_F(FolderListTest, ExpandAddsChildrenWithBareNamesAndCollapseForgetsByObject)
{
    fs::create_directories(root / "sub" / "inner");
    touch(root / "sub" / "one.wav");
    touch(root / "sub" / ".dot.wav");
    touch(root / "top.wav");
    startTimeInList = true;  // children show bare names whatever the setting
    list.PopulateListBox();
    ASSERT_EQ(rows(), (std::vector<std::string>{"+sub", "top.wav"}));

    box.setExpanded(0, true);
    EXPECT_EQ(box.listCount(), 4);
    EXPECT_EQ(box.rowDepth(1), 1);
    EXPECT_GE(rowNamed("one.wav"), 1);
    EXPECT_EQ(rowNamed(".dot.wav"), -1);
    EXPECT_EQ(openPaths(), (std::vector<fs::path>{root / "sub"}));

    // Expand, collapse, expand: one entry.
    box.setExpanded(0, false);
    EXPECT_TRUE(data.openDirectories.empty());
    EXPECT_EQ(rows(), (std::vector<std::string>{"+sub", "top.wav"}));
    box.setExpanded(0, true);
    EXPECT_EQ(data.openDirectories.size(), 1u);

    // A stale entry for the same path (from an earlier build) goes with the collapse too.
    data.openDirectories.push_back(makeFolderItem(root / "sub"));
    box.setExpanded(0, false);
    EXPECT_TRUE(data.openDirectories.empty());
}

TEST_F(FolderListTest, ExpandingAFolderThatVanishedAddsAndRemembersNothing)
{
    fs::create_directories(root / "sub");
    list.PopulateListBox();
    fs::remove(root / "sub");
    box.setExpanded(0, true);
    EXPECT_EQ(box.listCount(), 1);
    EXPECT_TRUE(data.openDirectories.empty());
}

TEST_F(FolderListTest, SavedOpenFoldersAreExpandedAgainInTheirOrder)
{
    fs::create_directories(root / "a" / "deep");
    fs::create_directories(root / "b");
    touch(root / "a" / "deep" / "f.wav");
    struct Case {
        const char* name;
        std::vector<std::optional<fs::path>> saved;
        std::vector<fs::path> expectedOpen;
    };
    const Case cases[] = {
        {"parent then child", {root / "a", root / "a" / "deep"}, {root / "a", root / "a" / "deep"}},
        {"child before parent", {root / "a" / "deep", root / "a"}, {root / "a"}},
        {"none and missing entries dropped", {std::nullopt, root / "gone", root / "b"}, {root / "b"}},
        {"outside the folder", {root.parent_path()}, {}},
        {"nothing saved", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data.openDirectories.clear();
        data.directoriesToOpen.clear();
        for (const auto& p : c.saved)
            data.directoriesToOpen.push_back(p);
        list.PopulateListBox();
        list.reexpandSavedFolders();
        EXPECT_EQ(openPaths(), c.expectedOpen);
    }
}

TEST_F(FolderListTest, SelectionLoadsUnlessLockedOrReselectedByARebuild)
{
    touch(root / "a.wav");
    fs::create_directories(root / "b");
    touch(root / "c.wav");
    touch(root / "d.wav");
    touch(root / "e.wav");
    list.PopulateListBox();

    struct Case {
        const char* name;
        bool locked;
        int64_t select;
        size_t expectedLoads;
    };
    const Case cases[] = {
        {"file row", false, 0, 1},
        {"folder row reaches ShowFile, which ignores folders", false, 1, 1},
        {"locked", true, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loads.clear();
        box.setListIndex(-1);
        loads.clear();
        data.preventUiStuff = c.locked;
        box.setListIndex(c.select);
        ASSERT_EQ(loads.size(), c.expectedLoads);
        if (!loads.empty()) {
            EXPECT_EQ(loads[0].row, c.select);
        }
        EXPECT_EQ(box.listIndex(), c.select);
    }
    data.preventUiStuff = false;

    // Refresh with row 3 selected: row 3 again, nothing loaded, the next choice loads.
    box.setListIndex(3);
    loads.clear();
    EXPECT_TRUE(commands._SetupRefreshFileList_Action());
    EXPECT_EQ(box.listIndex(), 3);
    EXPECT_TRUE(loads.empty());
    EXPECT_FALSE(data.dontLoadFile);
    box.setListIndex(4);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].path, root / "e.wav");

    // Refresh with nothing selected selects nothing and leaves the flag alone.
    box.setListIndex(-1);
    loads.clear();
    commands._SetupRefreshFileList_Action();
    EXPECT_EQ(box.listIndex(), -1);
    EXPECT_FALSE(data.dontLoadFile);

    // A kept row that no longer exists: nothing selected, the next choice still loads.
    box.setListIndex(4);
    fs::remove(root / "d.wav");
    fs::remove(root / "e.wav");
    loads.clear();
    commands._SetupRefreshFileList_Action();
    EXPECT_EQ(box.listIndex(), -1);
    EXPECT_FALSE(data.dontLoadFile);
    box.setListIndex(0);
    EXPECT_EQ(loads.size(), 1u);
}

TEST_F(FolderListTest, RefreshAfterAChildWasSelectedCollapsesAndSelectsByPosition)
{
    fs::create_directories(root / "a");
    touch(root / "a" / "x.wav");
    touch(root / "b.wav");
    list.PopulateListBox();
    box.setExpanded(0, true);
    box.setListIndex(1);  // a/x.wav
    loads.clear();
    commands._SetupRefreshFileList_Action();
    EXPECT_EQ(rows(), (std::vector<std::string>{"+a", "b.wav"}));
    EXPECT_EQ(box.listIndex(), 1);
    EXPECT_TRUE(loads.empty());
}

TEST_F(FolderListTest, MenuCommands)
{
    touch(root / "a.wav");
    touch(root / "b.wav");
    QTemporaryDir other;
    touch(fs::path(other.path().toStdString()) / "z.wav");
    FakeDialogs dialogs;
    list.PopulateListBox();

    // Cancelled folder choice: nothing changes, still handled.
    const FolderItem before = data.baseDirectory;
    EXPECT_TRUE(commands._FileSetRecordingFolder_Action());
    EXPECT_EQ(data.baseDirectory, before);
    EXPECT_EQ(rows(), (std::vector<std::string>{"a.wav", "b.wav"}));

    // A chosen folder is listed at once.
    dialogs.folderReplies.push_back(other.path());
    EXPECT_TRUE(commands._FileSetRecordingFolder_Action());
    EXPECT_EQ(*data.baseDirectory, fs::path(other.path().toStdString()));
    EXPECT_EQ(rows(), (std::vector<std::string>{"z.wav"}));
    EXPECT_EQ(dialogs.folderRequests, 2);

    // Next File: from none to row 0 (loaded), past the end nothing.
    dialogs.folderReplies.push_back(tmp.path());
    commands._FileSetRecordingFolder_Action();
    struct Step {
        bool locked;
        int64_t expectedIndex;
        size_t expectedLoads;
    };
    const Step steps[] = {{false, 0, 1}, {true, 1, 1}, {false, 1, 1}};
    loads.clear();
    for (const Step& s : steps) {
        data.preventUiStuff = s.locked;
        EXPECT_TRUE(commands._SetupNextFile_Action());
        EXPECT_EQ(box.listIndex(), s.expectedIndex);
        EXPECT_EQ(loads.size(), s.expectedLoads);
    }

    // Unlock UI.
    data.preventUiStuff = true;
    EXPECT_TRUE(commands._SetupUnlockUI_Action());
    EXPECT_FALSE(data.preventUiStuff);

    // Scroll to end: fine on a full list and on an empty one.
    EXPECT_TRUE(commands._SetupScrolltoEndofRecordingFiles_Action());
    data.baseDirectory = std::nullopt;
    list.PopulateListBox();
    EXPECT_TRUE(commands._SetupScrolltoEndofRecordingFiles_Action());
    EXPECT_EQ(box.scrollPosition(), 0);
}

TEST_F(FolderListTest, RowTextShowsStartFrequencyAndBandwidthOfTopLevelRecordings)
{
    testgen::RecordingParams params;
    params.format = "perseus";
    params.centerFreqHz = 7100000;
    params.startUnix = 1700000000;  // 2023-11-14 22:13:20 UTC
    params.fileName = "rec.raw";
    const testgen::GeneratedRecording g = testgen::writeRecording(params, root);
    touch(root / "junk.wav", "not a recording");
    params.startUnix = 0;
    params.fileName = "epoch.raw";
    testgen::writeRecording(params, root);

    RecordingFileClass r;
    r.silent = true;
    r.OpenFile(g.path);
    ASSERT_GT(r.numberSeconds, 0u);
    const QString bw = QString::number(static_cast<double>(r.Bandwidth) / 1000.0, 'f', 0);

    startTimeInList = false;
    list.PopulateListBox();
    EXPECT_EQ(rows(), (std::vector<std::string>{"epoch.raw", "junk.wav", "rec.raw"}));

    startTimeInList = true;
    list.PopulateListBox();
    const auto t = rows();
    ASSERT_EQ(t.size(), 3u);
    EXPECT_NE(t[0].find(" 00:00:00 7100.000  "), std::string::npos) << t[0];
    EXPECT_EQ(t[1], "junk.wav");
    EXPECT_NE(t[2].find(" 22:13:20 7100.000  "), std::string::npos) << t[2];
    EXPECT_TRUE(QString::fromStdString(t[2]).endsWith("7100.000  " + bw + " kHz")) << t[2];

    // The texts of files that cannot be shown as recordings.
    EXPECT_EQ(RecordingRowText::GetRecFileInfoForList(std::nullopt, true), "");
    EXPECT_EQ(RecordingRowText::GetRecFileInfoForList(makeFolderItem(root / "gone.raw"), true), "");
    EXPECT_EQ(RecordingRowText::GetRecFileInfoForList(makeFolderItem(root), true),
              QString::fromStdString(root.filename().string()));
}

TEST_F(FolderListTest, ContextualClickEditsFileRowsOnly)
{
    fs::create_directories(root / "dir");
    touch(root / "file.wav");
    list.PopulateListBox();
    InputModifiers::record(Qt::NoModifier, true);
    EXPECT_FALSE(list.ListboxFileList_CellClick(0, 0, 1, 1));
    EXPECT_TRUE(list.ListboxFileList_CellClick(1, 3, 1, 1));
    InputModifiers::record(Qt::NoModifier, false);
    EXPECT_FALSE(list.ListboxFileList_CellClick(1, 0, 1, 1));
}

}  // namespace
