#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <system_error>

#include "prefs/format/folderreference.h"

namespace {
std::vector<uint8_t> bytes(const std::string& s)
{
    return std::vector<uint8_t>(s.begin(), s.end());
}

FolderRef resolve(const std::vector<uint8_t>& b)
{
    return FolderReference::resolve(b.data(), b.size());
}
}

TEST(FolderReference, ExistingFolderRoundTrips)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const std::filesystem::path folder = tmp.path().toStdString();
    const std::vector<uint8_t> record = FolderReference::record(folder);
    EXPECT_EQ(record, bytes("KVF1" + folder.native()));
    EXPECT_EQ(resolve(record), FolderRef(folder));
}

TEST(FolderReference, NonUtf8NamesRoundTripAsTheirBytes)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const std::filesystem::path folder = std::filesystem::path(tmp.path().toStdString()) / "caf\xE9";
    std::filesystem::create_directory(folder);
    EXPECT_EQ(resolve(FolderReference::record(folder)), FolderRef(folder));
    // QTemporaryDir cannot name a non-UTF-8 entry to remove it
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

TEST(FolderReference, WhatCannotBeRecordedIsStoredAsNoFolder)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const std::filesystem::path file = std::filesystem::path(tmp.path().toStdString()) / "f.wav";
    QFile(QString::fromStdString(file.native())).open(QIODevice::WriteOnly);
    const FolderRef cases[] = {
        std::nullopt,
        std::filesystem::path(),
        std::filesystem::path(tmp.path().toStdString()) / "missing",
        file,  // a file, not a folder
    };
    for (const FolderRef& c : cases)
        EXPECT_TRUE(FolderReference::record(c).empty()) << (c ? c->native() : "none");
}

TEST(FolderReference, RelativeFolderIsStoredAbsolute)
{
    const std::vector<uint8_t> record = FolderReference::record(std::filesystem::path("."));
    ASSERT_GT(record.size(), 5u);
    EXPECT_EQ(record[4], '/');
}

TEST(FolderReference, RecordsThatAreNotOursOrGoneReadAsNone)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const std::string folder = tmp.path().toStdString();
    struct Case {
        const char* name;
        std::vector<uint8_t> record;
    };
    const Case cases[] = {
        {"empty", {}},
        {"tag only", bytes("KVF1")},
        {"short", bytes("KV")},
        {"other tag", bytes("book" + folder)},
        {"macOS alias-like", {0, 0, 0, 0, 1, 0x2A, 0, 2, 0, 0}},
        {"relative path", bytes("KVF1tmp")},
        {"NUL inside", bytes("KVF1" + folder + std::string(1, '\0') + "x")},
        {"gone", bytes("KVF1" + folder + "/does-not-exist")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resolve(c.record), std::nullopt) << c.name;
    EXPECT_EQ(FolderReference::resolve(nullptr, 10), std::nullopt);
}
