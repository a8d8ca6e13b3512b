#include "readerfixture.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "platform/io/filetimes.h"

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

// The start is the name's clock on the day that puts it nearest to the
// file's last modification (the recorder's stop) less the length; the UTC
// offset moves the recorder's local clock to UTC.
TEST_F(BasebandRecorderReader, StartFromTheNamesClockAndTheModificationTime)
{
    struct Case {
        const char* why;
        const char* name;
        int64_t modified;
        int64_t utcOffsetHours;
        int64_t start;      // startTimestamp
        const char* clock;  // dt1
    };
    const int64_t t2130 = 1710451800;  // 2024-03-14 21:30:00 UTC
    const Case cases[] = {
        {"written at the stop", "21-30-00_7100000Hz.wav", t2130 + 60, 0, t2130, "2024-03-14 21:30:00"},
        {"touched hours later, same day nearest", "21-30-00_7100000Hz.wav", t2130 + 3 * 3600, 0, t2130, "2024-03-14 21:30:00"},
        {"touched next morning: still nearest", "21-30-00_7100000Hz.wav", t2130 + 11 * 3600, 0, t2130, "2024-03-14 21:30:00"},
        {"across midnight", "23-59-30_7100000Hz.wav", t2130 + 9040 + 60, 0, t2130 + 8970, "2024-03-14 23:59:30"},
        {"local clock 5 hours behind UTC", "16-30-00_7100000Hz.wav", t2130 + 60, 5, t2130, "2024-03-14 16:30:00"},
        {"no clock in the name: modification less length", "x.wav", t2130 + 60, 0, t2130, "2024-03-14 21:30:00"},
        {"hour 24 is no clock", "24-30-00_7100000Hz.wav", t2130 + 60, 0, t2130, "2024-03-14 21:30:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        recordingSettings().prefsUtcOffset = c.utcOffsetHours;
        RecordingFileClass r;
        const auto block = prepare(r, folder, "f.wav", wavFile(kFile, kRate).bytes);
        const struct timespec times[2] = {{c.modified, 0}, {c.modified, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, r.theFile->c_str(), times, 0), 0);
        r.OpenSdrSharpBasebandRecorderFile(block, c.name, r.theFile);
        ASSERT_EQ(r.numberSeconds, 60u);
        EXPECT_EQ(static_cast<int64_t>(r.startTimestamp), c.start);
        EXPECT_EQ(clockText(r.dt1), c.clock);
        expectConsistentTimes(r, c.name[0] == 'x' || c.name[0] == '2' && c.name[1] == '4' ? 0 : c.utcOffsetHours);
    }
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

TEST(FileModificationTime, AsSet)
{
    ScratchFolder folder;
    const auto p = folder.write("x", std::vector<uint8_t>(10));
    const struct timespec times[2] = {{1000, 0}, {1710451800, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), times, 0), 0);
    EXPECT_EQ(fileModificationTime(p), std::optional<int64_t>(1710451800));
    EXPECT_FALSE(fileModificationTime(folder.path() / "missing"));
}

}  // namespace
}  // namespace namereaders
