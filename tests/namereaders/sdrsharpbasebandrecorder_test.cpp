#include "readerfixture.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "platform/io/filetimes.h"
#include "recording/readers/recordingtimes.h"

namespace namereaders {
namespace {

constexpr uint32_t kRate = 1000;  // 16-bit I/Q: 4000 bytes a second
constexpr size_t kFile = 44 + 60 * 4000;

class BasebandRecorderReader : public ReaderTest {};

TEST_F(BasebandRecorderReader, FrequencyByCharacterPosition)
{
    struct Case { const char* name; uint64_t hz; };
    const Case cases[] = {
        {"21-30-00_7100000Hz.wav", 7100000},
        {"21-30-00_7100000.75Hz.wav", 7100000},  // fraction cut
        {"1-30-00_7100000Hz.wav", 100000},       // one character fewer in front loses the first digit
        {"21-30-00__7100000Hz.wav", 0},          // a longer prefix: no number at the place
        {"21-30-00_Hz.wav", 0},                  // 15 characters: empty frequency
        {"Hz.wav", 0},                           // shorter than the scheme
        {"", 0},
        {"SDRSharp_baseband.wav", 0},            // forced format: whatever stands there
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingFileClass r;
        const auto block = prepare(r, folder, "f.wav", wavFile(kFile, kRate).bytes);
        r.OpenSdrSharpBasebandRecorderFile(block, c.name, r.theFile);
        EXPECT_EQ(r.CenterFreq, c.hz);
        EXPECT_EQ(r.formatName, "SDR# Baseband Recorder");
        expectConsistentTimes(r);
    }
}

TEST_F(BasebandRecorderReader, HeaderFieldsLengthAndDataStart)
{
    struct Case { int64_t offset; uint32_t riffSize; uint64_t first; uint64_t seconds; };
    const Case cases[] = {
        {0, 60 * 4000 + 36, 44, 60},
        {512, 60 * 4000 + 36, 556, 59},  // the samples from 556 hold 59 whole seconds
        {0, 3999, 44, 0},               // below one second's bytes
        {0, 0xFFFFFFFFu, 44, 60},       // a size field claiming more than the file holds
    };
    for (const Case& c : cases) {
        recordingSettings().setDataOffset(kOffsetSdrSharpBaseband, c.offset);
        RecordingFileClass r;
        r.endTimestamp = 5;
        // Bytes 36 to 43 never move the data start.
        const auto block = prepare(r, folder, "f.wav", wavFile(kFile, kRate).u32(4, c.riffSize).text(36, "LIST").u32(40, 99).bytes);
        r.OpenSdrSharpBasebandRecorderFile(block, "21-30-00_7100000Hz.wav", r.theFile);
        EXPECT_EQ(r.filelength, c.riffSize);
        EXPECT_EQ(r.samples_per_sec, kRate);
        EXPECT_EQ(r.avg_bytes_per_sec, 4000u);
        EXPECT_EQ(r.bits_per_sample, 16u);
        EXPECT_EQ(r.Bandwidth, kRate);
        EXPECT_EQ(r.numberSeconds, c.seconds) << c.offset;
        EXPECT_EQ(r.dataStartPositon, c.first);
        EXPECT_EQ(r.endTimestamp, 5u);
        expectConsistentTimes(r);
    }
}

// The start is when the file came into being: its birth time where the file
// system keeps one; otherwise the last modification, which a recorder makes
// when it stops, less the length.
TEST_F(BasebandRecorderReader, StartComesFromTheFileSystem)
{
    RecordingFileClass r;
    const auto block = prepare(r, folder, "21-30-00_7100000Hz.wav", wavFile(kFile, kRate).bytes);
    const int64_t modified = 1710451800;  // 2024-03-14 21:30:00 UTC
    const struct timespec times[2] = {{modified, 0}, {modified, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, r.theFile->c_str(), times, 0), 0);

    const std::optional<FileTime> t = fileCreationTime(*r.theFile);
    ASSERT_TRUE(t);
    r.OpenSdrSharpBasebandRecorderFile(block, "21-30-00_7100000Hz.wav", r.theFile);
    ASSERT_EQ(r.numberSeconds, 60u);
    if (t->isBirthTime) {
        EXPECT_EQ(static_cast<int64_t>(r.startTimestamp), t->unixSeconds);
    } else {
        EXPECT_EQ(t->unixSeconds, modified);
        EXPECT_EQ(static_cast<int64_t>(r.startTimestamp), modified - 60);
        EXPECT_EQ(clockText(r.dt1), "2024-03-14 21:29:00");
    }
    expectConsistentTimes(r);
}

TEST_F(BasebandRecorderReader, NoFileMeansNoStart)
{
    RecordingFileClass r;
    r.numberSeconds = 9;
    const auto block = prepare(r, folder, "f.wav", wavFile(kFile, kRate).bytes);
    r.OpenSdrSharpBasebandRecorderFile(block, "21-30-00_7100000Hz.wav", folder.path() / "gone.wav");
    EXPECT_EQ(r.numberSeconds, 0u);
    EXPECT_EQ(r.formatName, "");
    r.OpenSdrSharpBasebandRecorderFile(block, "21-30-00_7100000Hz.wav", std::nullopt);
    EXPECT_EQ(r.numberSeconds, 0u);
}

TEST(FileCreationTime, ModificationTimeWhenNoBirthTime)
{
    ScratchFolder folder;
    const auto p = folder.write("x", std::vector<uint8_t>(10));
    const struct timespec times[2] = {{1000, 0}, {1000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), times, 0), 0);
    const std::optional<FileTime> t = fileCreationTime(p);
    ASSERT_TRUE(t);
    if (!t->isBirthTime)
        EXPECT_EQ(t->unixSeconds, 1000);
    else
        EXPECT_GT(t->unixSeconds, 1000);  // born now, whatever the modification time says
    EXPECT_FALSE(fileCreationTime(folder.path() / "missing"));
}

}  // namespace
}  // namespace namereaders

namespace namereaders {
namespace {

TEST(StartFromFileTime, BirthTimeAsIsModificationTimeLessTheLength)
{
    struct Case { FileTime t; uint64_t seconds; int64_t start; };
    const Case cases[] = {
        {{1710451800, true}, 60, 1710451800},
        {{1710451800, false}, 60, 1710451740},
        {{1710451800, false}, 0, 1710451800},
        {{1710451800, false}, UINT64_MAX, 1710451800 - INT32_MAX},  // no overflow
    };
    for (const Case& c : cases)
        EXPECT_EQ(recordingtimes::startFromFileTime(c.t, c.seconds), c.start) << c.t.isBirthTime << " " << c.seconds;
}

}  // namespace
}  // namespace namereaders
