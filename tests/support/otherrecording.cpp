#include "support/otherrecording.h"

#include "testgen/formatwriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

// The other recording, `seconds` long, in a folder "other" beside `member`.
fs::path otherRecording(const fs::path& member, double seconds)
{
    testgen::RecordingParams o;
    o.format = "elad";
    o.sampleRate = 8000;
    o.seconds = seconds;
    o.fileName = "other.wav";
    o.signal.audioHz = 1500;
    o.signal.amplitude = 0.9;
    return testgen::writeRecording(o, member.parent_path() / "other").path;
}

std::string bytesOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

void putOtherSamples(const fs::path& member, uint64_t from, bool renamedOver)
{
    const std::string bytes = bytesOf(otherRecording(member, 12.0));
    std::string was = bytesOf(member);
    ASSERT_GT(bytes.size(), was.size());
    ASSERT_LT(from, was.size());
    std::copy(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.begin() + static_cast<std::ptrdiff_t>(was.size()),
              was.begin() + static_cast<std::ptrdiff_t>(from));
    const fs::path to = renamedOver ? fs::path(member.string() + ".new") : member;
    {
        std::fstream out(to, std::ios::binary | std::ios::in | std::ios::out |
                                 (renamedOver ? std::ios::trunc : std::ios::openmode{}));
        out.write(was.data(), static_cast<std::streamsize>(was.size()));
        ASSERT_TRUE(out.good());
    }
    if (renamedOver)
        fs::rename(to, member);
}

void copyOtherRecordingOver(const fs::path& member, double seconds)
{
    const std::string bytes = bytesOf(otherRecording(member, seconds));
    std::ofstream out(member, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good());
}
