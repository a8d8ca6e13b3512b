#pragma once
// Helpers for the name-stamped reader tests: header bytes built field by
// field, a scratch folder, and a recording prepared as the dispatcher leaves
// it before calling a reader (stream open, header block of 3000 bytes).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <stdlib.h>

#include <fstream>
#include <initializer_list>
#include <stdexcept>

#include "recording/recordingfileclass.h"
#include "recording/recordingsettings.h"

namespace namereaders {

class HeaderBytes {
public:
    explicit HeaderBytes(size_t size) : bytes(size, 0) {}
    HeaderBytes& text(size_t at, std::string_view s);
    HeaderBytes& u16(size_t at, uint16_t v);
    HeaderBytes& u32(size_t at, uint32_t v);
    HeaderBytes& u64(size_t at, uint64_t v);
    std::vector<uint8_t> bytes;
};

// A canonical RIFF/WAVE header: "fmt " of `fmtBytes` (16 or 18) at 12,
// "data" after it; 16-bit I/Q at `rate` unless told otherwise.
HeaderBytes wavFile(size_t fileSize, uint32_t rate, uint16_t bitsPerValue = 16, uint32_t fmtBytes = 16);

class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::filesystem::path write(const std::string& name, const std::vector<uint8_t>& bytes) const;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Writes the file, opens `r` on it as OpenFile does and returns the header block.
RecordingFileClass::Block prepare(RecordingFileClass& r, const ScratchFolder& folder, const std::string& name, const std::vector<uint8_t>& bytes);

// "YYYY-MM-DD HH:MM:SS" of a date.
std::string clockText(const PlatformDate& d);

// The start, end and stream of an opened recording agree: dt2 and the end
// stamp lie numberSeconds after dt1 and the start stamp, the start stamp is
// dt1 moved by `utcOffsetHours`, and the stream stands at dataStartPositon.
inline void expectConsistentTimes(const RecordingFileClass& r, int64_t utcOffsetHours = 0)
{
    EXPECT_EQ(static_cast<int64_t>(r.startTimestamp), r.dt1.unixSeconds() + utcOffsetHours * 3600);
    EXPECT_EQ(r.endTimestsamp, r.startTimestamp + r.numberSeconds);
    EXPECT_EQ(r.dt2.totalSeconds(), r.dt1.totalSeconds() + static_cast<int64_t>(r.numberSeconds));
    ASSERT_TRUE(r.ReadStream);
    EXPECT_EQ(r.ReadStream->position(), r.dataStartPositon);
}

// One row of a reader's table of names.
struct NameCase {
    const char* name;
    const char* start;  // "YYYY-MM-DD HH:MM:SS" of dt1; nullptr: the name does not fit the scheme
    uint64_t hz;
};

// Opens a fresh recording of `bytes` with `open(r, block, name)` (which says
// whether the reader took the file) for every case. A name that fits must give
// its start, frequency and `formatName` with consistent times, then `accepted`
// checks the rest; one that does not must leave numberSeconds 0, no format
// and the stream where the dispatcher left it, then `rejected` checks the rest.
template <class Open, class Accepted, class Rejected>
void checkNames(const ScratchFolder& folder, std::initializer_list<NameCase> cases, const std::vector<uint8_t>& bytes,
                const char* formatName, Open open, Accepted accepted, Rejected rejected)
{
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingFileClass r;
        const auto block = prepare(r, folder, "f", bytes);
        EXPECT_EQ(open(r, block, c.name), c.start != nullptr);
        if (!c.start) {
            EXPECT_EQ(r.numberSeconds, 0u);
            EXPECT_EQ(r.formatName, "");
            EXPECT_EQ(r.ReadStream->position(), 3000u);
            rejected(r);
            continue;
        }
        EXPECT_EQ(clockText(r.dt1), c.start);
        EXPECT_EQ(r.CenterFreq, c.hz);
        EXPECT_EQ(r.formatName, formatName);
        expectConsistentTimes(r);
        accepted(r);
    }
}

// Settings reset before and after each test.
class ReaderTest : public ::testing::Test {
protected:
    void SetUp() override { recordingSettings().reset(); }
    void TearDown() override { recordingSettings().reset(); }
    ScratchFolder folder;
};

inline HeaderBytes& HeaderBytes::text(size_t at, std::string_view s)
{
    for (size_t i = 0; i < s.size(); ++i)
        bytes.at(at + i) = static_cast<uint8_t>(s[i]);
    return *this;
}

inline HeaderBytes& HeaderBytes::u16(size_t at, uint16_t v)
{
    for (size_t i = 0; i < 2; ++i)
        bytes.at(at + i) = static_cast<uint8_t>(v >> (8 * i));
    return *this;
}

inline HeaderBytes& HeaderBytes::u32(size_t at, uint32_t v)
{
    for (size_t i = 0; i < 4; ++i)
        bytes.at(at + i) = static_cast<uint8_t>(v >> (8 * i));
    return *this;
}

inline HeaderBytes& HeaderBytes::u64(size_t at, uint64_t v)
{
    for (size_t i = 0; i < 8; ++i)
        bytes.at(at + i) = static_cast<uint8_t>(v >> (8 * i));
    return *this;
}

inline HeaderBytes wavFile(size_t fileSize, uint32_t rate, uint16_t bitsPerValue, uint32_t fmtBytes)
{
    const uint16_t blockAlign = static_cast<uint16_t>(2 * bitsPerValue / 8);
    const size_t dataChunk = 20 + fmtBytes;
    HeaderBytes h(fileSize);
    h.text(0, "RIFF").u32(4, static_cast<uint32_t>(fileSize - 8)).text(8, "WAVEfmt ").u32(16, fmtBytes);
    h.u16(20, 1).u16(22, 2).u32(24, rate).u32(28, rate * blockAlign).u16(32, blockAlign).u16(34, bitsPerValue);
    h.text(dataChunk, "data").u32(dataChunk + 4, static_cast<uint32_t>(fileSize - dataChunk - 8));
    return h;
}

inline ScratchFolder::ScratchFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "kavlor-namereaders-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

inline ScratchFolder::~ScratchFolder()
{
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

inline std::filesystem::path ScratchFolder::write(const std::string& name, const std::vector<uint8_t>& bytes) const
{
    const std::filesystem::path p = path_ / name;
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return p;
}

inline RecordingFileClass::Block prepare(RecordingFileClass& r, const ScratchFolder& folder, const std::string& name, const std::vector<uint8_t>& bytes)
{
    const std::filesystem::path p = folder.write(name, bytes);
    r.data_len = 0;
    r.filelength = 0;
    r.file = p;
    r.theFile = p;
    r.ReadStream = BinaryStream::openReadOnly(p);
    if (!r.ReadStream)
        throw std::runtime_error("cannot open " + p.string());
    return r.ReadStream->read(3000);
}

inline std::string clockText(const PlatformDate& d)
{
    return d.sqlDate() + " " + d.sqlTime();
}

}  // namespace namereaders
