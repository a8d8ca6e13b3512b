// A chain plays its members end to end: demodulating a recording cut into
// members (each with its own data start, cut between seconds) gives exactly
// the output of the whole recording, so no sample is lost or repeated at a
// boundary. The chain block is read at the call and within its bounds.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "playback/testhooks.h"
#include "playbackfixture.h"

using namespace playbacktest;

namespace {

constexpr double kCentreHz = 7000000.0;
constexpr double kRate = 48000.0;
constexpr size_t kBlockBytes = 1000000;

Signal amTone()
{
    return [](double t) { return 0.25 * (1.0 + 0.5 * std::cos(2 * M_PI * 1000.0 * t)) * std::polar(1.0, 2 * M_PI * 9000.0 * t); };
}

struct Member {
    std::string path;
    uint32_t dataStart;
    double seconds;
};

void putU32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

void putF64(std::vector<uint8_t>& b, size_t at, double v)
{
    std::memcpy(b.data() + at, &v, 8);
}

// The descriptor block as the chain builder writes it.
std::vector<uint8_t> chainBlock(const std::vector<Member>& members)
{
    std::vector<uint8_t> b(kBlockBytes, 0xEE);
    putU32(b, 0, static_cast<uint32_t>(members.size()));
    double start = 0.0;
    for (size_t i = 0; i < members.size(); ++i) {
        const size_t r = 10000 + 1000 * i;
        std::memcpy(b.data() + r, members[i].path.c_str(), members[i].path.size() + 1);
        putF64(b, r + 500, start);
        putF64(b, r + 508, members[i].seconds);
        putU32(b, r + 516, members[i].dataStart);
        start += members[i].seconds;
    }
    return b;
}

// Cuts the samples of `whole` into members at the given sample counts, each
// written after a header of its own length.
std::vector<Member> splitInto(const Recording& whole, const std::vector<size_t>& cuts, const std::vector<uint32_t>& starts)
{
    std::ifstream in(whole.path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t sampleBytes = 4;
    size_t at = static_cast<size_t>(whole.dataStart);
    std::vector<Member> out;
    for (size_t i = 0; i <= cuts.size(); ++i) {
        const size_t end = i < cuts.size() ? static_cast<size_t>(whole.dataStart) + cuts[i] * sampleBytes : bytes.size();
        Member m{tempPath("chain-member-" + std::to_string(i) + ".iq"), starts[i], 0.0};
        std::ofstream f(m.path, std::ios::binary);
        const std::vector<char> header(starts[i], 'H');
        f.write(header.data(), static_cast<std::streamsize>(header.size()));
        f.write(bytes.data() + at, static_cast<std::streamsize>(end - at));
        m.seconds = static_cast<double>(end - at) / sampleBytes / kRate;
        at = end;
        out.push_back(m);
    }
    return out;
}

TEST(Chain, FileOutputAcrossMembersMatchesTheWholeRecording)
{
    SetAgcParameters(1, 0, -120, 20, 5, 100);
    const Recording whole = writeRecording("chain-whole.iq", kRate, 3.0, amTone(), 64);
    const Demod d{(kCentreHz + 4000) / 1000, (kCentreHz + 14000) / 1000, 0, 0, kCentreHz, 0, 3};
    const Wav one = demodToFile(whole, d, "chain-whole.wav");
    ASSERT_TRUE(one.ok);

    const std::vector<Member> members = splitInto(whole, {50001, 100003}, {0, 44, 517});
    const std::vector<uint8_t> block = chainBlock(members);
    const std::string out = tempPath("chain.wav");
    SetPlaybackChainFile(block.data(), out.c_str(), 16, 0, 0, 3, d.lowKHz, d.highKHz, 0, kCentreHz, kRate, 0);
    ASSERT_TRUE(waitForFileOutput());
    const Wav chained = readWav(out);
    ASSERT_TRUE(chained.ok);
    ASSERT_EQ(chained.samples.size(), one.samples.size());
    size_t differ = 0;
    for (size_t i = 0; i < one.samples.size(); ++i)
        differ += one.samples[i] != chained.samples[i];
    EXPECT_EQ(differ, 0u);
}

TEST(Chain, SecondsCountAcrossMembers)
{
    SetAgcParameters(1, 0, -120, 20, 5, 100);
    const Recording whole = writeRecording("chain-secs.iq", kRate, 3.0, amTone(), 0);
    const std::vector<Member> members = splitInto(whole, {60000}, {0, 100});
    const std::vector<uint8_t> block = chainBlock(members);
    const Demod d{(kCentreHz + 4000) / 1000, (kCentreHz + 14000) / 1000, 0, 0, kCentreHz};
    // seconds 2 to 3 of the chain lie in the second member
    const std::string out = tempPath("chain-secs.wav");
    SetPlaybackChainFile(block.data(), out.c_str(), 16, 0, 2, 3, d.lowKHz, d.highKHz, 0, kCentreHz, kRate, 0);
    ASSERT_TRUE(waitForFileOutput());
    const Wav w = readWav(out);
    ASSERT_TRUE(w.ok);
    EXPECT_NEAR(static_cast<double>(w.samples.size()), 48000.0, 100.0);
}

TEST(Chain, SoundPlaybackAcrossMembersIsOneContinuousTone)
{
    SetAgcParameters(1, 0, -120, 20, 5, 100);
    const Recording whole = writeRecording("chain-sound.iq", kRate, 2.0, amTone(), 0);
    const std::vector<Member> members = splitInto(whole, {30001, 60002, 71111}, {0, 12, 7, 300});
    const std::vector<uint8_t> block = chainBlock(members);
    StopSoundOutput();
    setSoundOutputVolume(1.0);
    solkat::testing::captureSound(true);
    const unsigned long long underruns = solkat::testing::soundUnderruns();
    SetPlaybackChainFile(block.data(), "", 16, 0, 0, 2, (kCentreHz + 4000) / 1000, (kCentreHz + 14000) / 1000, 0,
                         kCentreHz, kRate, 0);
    for (int i = 0; i < 1000 && GetPlaybackOK() != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const std::vector<float> heard = solkat::testing::takeSoundCapture();
    solkat::testing::captureSound(false);
    if (solkat::testing::soundUnderruns() != underruns)
        GTEST_SKIP() << "the machine was too busy to keep the sound output fed";
    size_t first = 0;
    while (first < heard.size() && heard[first] == 0.0f)
        ++first;
    ASSERT_GT(heard.size(), first + 90000);
    // the member boundaries fall at 0.63 s, 1.25 s and 1.48 s: all inside the measured span
    const Tone t = measureTone(heard, solkat::testing::soundRate(), first + 9600, first + 90000);
    EXPECT_NEAR(t.frequency, 1000.0, 0.5);
    EXPECT_GE(t.snrDb, 40.0);
}

TEST(Chain, BlockIsReadAtTheCallAndWithinItsBounds)
{
    const Recording whole = writeRecording("chain-bounds.iq", kRate, 1.0, amTone(), 0);
    std::vector<uint8_t> block = chainBlock({{whole.path, 0, 1.0}});
    const std::string out = tempPath("chain-bounds.wav");
    SetPlaybackChainFile(block.data(), out.c_str(), 16, 0, 0, 1, 7004, 7014, 0, kCentreHz, kRate, 0);
    std::fill(block.begin(), block.end(), 0xAB); // the program may release or reuse the block at once
    ASSERT_TRUE(waitForFileOutput());
    EXPECT_GT(readWav(out).samples.size(), 40000u);

    // a count beyond 990 records and a path without its NUL in the 500-byte field
    std::vector<uint8_t> bad(kBlockBytes, 'x');
    putU32(bad, 0, 0xFFFFFFFFu);
    SetPlaybackChainFile(bad.data(), out.c_str(), 16, 0, 0, 1, 7004, 7014, 0, kCentreHz, kRate, 0);
    EXPECT_TRUE(waitForFileOutput());
    SetPlaybackChainFile(bad.data(), "", 16, 0, 0, 1, 7004, 7014, 0, kCentreHz, kRate, 0);
    EXPECT_EQ(GetPlaybackOK(), 0);
    SetPlaybackChainFile(nullptr, "", 16, 0, 0, 1, 7004, 7014, 0, kCentreHz, kRate, 0);
    EXPECT_EQ(GetPlaybackOK(), 0);
    QuitOstrelThread();
}

}
