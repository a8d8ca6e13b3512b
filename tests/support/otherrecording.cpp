#include "support/otherrecording.h"

#include "testgen/formatwriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

void putOtherSamples(const fs::path& member, uint64_t from, bool renamedOver)
{
    testgen::RecordingParams o;
    o.format = "elad";
    o.sampleRate = 8000;
    o.seconds = 12.0;
    o.fileName = "other.wav";
    o.signal.audioHz = 1500;
    o.signal.amplitude = 0.9;
    const fs::path other = testgen::writeRecording(o, member.parent_path() / "other").path;
    std::ifstream in(other, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ifstream old(member, std::ios::binary);
    std::string was((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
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
