// Saving "waterfall.png": the folder it goes to, what a failure leaves and says.
#include "multiwaterfall/waterfallpng.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace multiwaterfall;

namespace {

QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A picture zlib cannot shrink much.
QImage noisyPicture(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    uint32_t s = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            s = s * 1664525u + 1013904223u;
            img.setPixel(x, y, 0xff000000u | (s >> 8));
        }
    return img;
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

}  // namespace

TEST(MultiWaterfallSave, FolderIsTheDemodDirectoryWhenItIsAFolder)
{
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    const std::filesystem::path plainFile = folder / "plain";
    write(QString::fromStdString(plainFile.string()), "x");
    const QString documents = saveFolder(std::nullopt);
    EXPECT_FALSE(documents.isEmpty());
    EXPECT_EQ(saveFolder(folder), dir.path());
    EXPECT_EQ(saveFolder(folder / "removed"), documents);
    EXPECT_EQ(saveFolder(plainFile), documents);
    EXPECT_EQ(saveFolder(std::filesystem::path()), documents);
}

TEST(MultiWaterfallSave, ReplacesTheOldFileAndLeavesOthersAlone)
{
    QTemporaryDir dir;
    write(dir.filePath("waterfall.png"), "old");
    write(dir.filePath("blah.png"), "the user's own");
    QImage img(2128, 120, QImage::Format_RGB32);
    img.fill(Qt::black);
    img.setPixel(5, 7, qRgb(255, 255, 255));

    const SaveResult r = saveWaterfallPng(img, dir.path());
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.path, dir.filePath("waterfall.png"));
    const QImage back(r.path);
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.size(), QSize(2128, 120));
    EXPECT_EQ(back.pixel(5, 7), qRgb(255, 255, 255));
    EXPECT_EQ(back.pixel(6, 7), qRgb(0, 0, 0));
    EXPECT_EQ(contentOf(dir.filePath("blah.png")), "the user's own");
    EXPECT_EQ(entries(dir.path()), (QStringList{"blah.png", "waterfall.png"}));
}

TEST(MultiWaterfallSave, AFailedWriteKeepsTheOldFileAndLeavesNoTemporary)
{
    QTemporaryDir dir;
    write(dir.filePath("waterfall.png"), "old picture");
    // A full disk, as the process sees it: writes beyond 4 kB fail.
    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const SaveResult r = saveWaterfallPng(noisyPicture(300, 300), dir.path());
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(r.ok());
    EXPECT_EQ(contentOf(dir.filePath("waterfall.png")), "old picture");
    EXPECT_EQ(entries(dir.path()), QStringList{"waterfall.png"});
    const QString message = saveFailureMessage(r);
    EXPECT_TRUE(message.contains(dir.filePath("waterfall.png"))) << message.toStdString();
    EXPECT_TRUE(message.contains(r.error));
}

TEST(MultiWaterfallSave, FailuresNameTheFileAndTheReason)
{
    QTemporaryDir dir;
    // "waterfall.png" is a folder of the user's: the rename cannot replace it.
    ASSERT_TRUE(QDir(dir.path()).mkdir("waterfall.png"));
    write(dir.filePath("waterfall.png/keep.txt"), "mine");
    QImage img(10, 10, QImage::Format_RGB32);
    img.fill(Qt::black);
    const SaveResult onFolder = saveWaterfallPng(img, dir.path());
    EXPECT_FALSE(onFolder.ok());
    EXPECT_EQ(contentOf(dir.filePath("waterfall.png/keep.txt")), "mine");
    EXPECT_EQ(entries(dir.path()), QStringList{"waterfall.png"});

    const SaveResult noFolder = saveWaterfallPng(img, dir.filePath("missing"));
    EXPECT_FALSE(noFolder.ok());
    EXPECT_FALSE(noFolder.error.isEmpty());

    EXPECT_FALSE(saveWaterfallPng(QImage(), dir.path()).ok());
}
