// A chain plays its members end to end: demodulating a recording cut into
// members (each with its own data start, cut between seconds) gives exactly
// the output of the whole recording, so no sample is lost or repeated at a
// boundary. Members keep the places the block gives them. The chain block
// is read at the call and within its bounds. A
// member that is cut short or removed while the chain plays ends the run and
// is named; a run holds only the member it reads open. Around its span
// (the filters' reach, the lead-in, the samples that play its last moments)
// a run does without a member it may not read, as at a recording's edges,
// so the program's start check looks only at the span's own samples. A
// member that is no longer the file the chain was built from (as the
// program handed its files over) gives nothing to any read: a seek or a
// file output that reaches it ends there, as at a removed one, and so does
// a run whose member is written over while it reads it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <utility>

#include "common/contentfingerprint.h"
#include "playback/testhooks.h"
#include "support/writerlessfifo.h"
#include "dsp/solkattext.h"
#include "playbackfixture.h"
#include "support/permissionshold.h"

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

// A member is placed by the length the block gives it, not by its file's
// size at the start: one that grew since the chain was built (a recording
// still being written) is read as built, and one that is gone keeps its
// place, so the span of a later member gives the same samples either way.
TEST(Chain, MembersKeepTheirPlaceAsBuilt)
{
    struct Case {
        const char* name;
        void (*change)(const std::string& firstMember);
    } const cases[] = {
        {"untouched", [](const std::string&) {}},
        {"first member grew by 0.1 s",
         [](const std::string& p) { std::ofstream(p, std::ios::app | std::ios::binary) << std::string(19200, 'x'); }},
        {"first member grew by half a sample",
         [](const std::string& p) { std::ofstream(p, std::ios::app | std::ios::binary) << std::string(2, 'x'); }},
        {"first member removed", [](const std::string& p) { std::filesystem::remove(p); }},
    };
    SetAgcParameters(1, 0, -120, 20, 5, 100);
    const Demod d{(kCentreHz + 4000) / 1000, (kCentreHz + 14000) / 1000, 0, 0, kCentreHz};
    const Recording whole = writeRecording("chain-asbuilt.iq", kRate, 3.0, amTone(), 0);
    std::vector<float> reference;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Member> members = splitInto(whole, {48000, 96000}, {0, 100, 7});  // 1 s each
        const std::vector<uint8_t> block = chainBlock(members);
        c.change(members[0].path);
        const std::string out = tempPath("chain-asbuilt.wav");
        std::filesystem::remove(out);  // a refused output would leave the last case's
        // seconds 2 to 3 of the chain: the third member (its filters reach into the second)
        SetPlaybackChainFile(block.data(), out.c_str(), 16, 0, 2, 3, d.lowKHz, d.highKHz, 0, kCentreHz, kRate, 0);
        ASSERT_TRUE(waitForFileOutput());
        const Wav w = readWav(out);
        ASSERT_TRUE(w.ok);
        if (reference.empty()) {
            reference = w.samples;
            ASSERT_NEAR(static_cast<double>(reference.size()), 48000.0, 100.0);
            continue;
        }
        ASSERT_EQ(w.samples.size(), reference.size());
        size_t differ = 0;
        for (size_t i = 0; i < reference.size(); ++i)
            differ += reference[i] != w.samples[i];
        EXPECT_EQ(differ, 0u);
    }
}

TEST(Chain, SoundPlaybackAcrossMembersIsOneContinuousTone)
{
    SetAgcParameters(1, 0, -120, 20, 5, 100);
    const Recording whole = writeRecording("chain-sound.iq", kRate, 2.0, amTone(), 0);
    const std::vector<Member> members = splitInto(whole, {30001, 60002, 71111}, {0, 12, 7, 300});
    const std::vector<uint8_t> block = chainBlock(members);
    StopSoundOutput();
    setSoundOutputVolume(1.0);
    solkat::testing::captureQueuedSound(true);
    SetPlaybackChainFile(block.data(), "", 16, 0, 0, 2, (kCentreHz + 4000) / 1000, (kCentreHz + 14000) / 1000, 0,
                         kCentreHz, kRate, 0);
    EXPECT_TRUE(waitForPlaybackEnd());
    // what the run gave, not what a real-time output took of it in time
    const std::vector<float> heard = takeQueuedStart();
    ASSERT_GT(heard.size(), 90000u);
    // the member boundaries fall at 0.63 s, 1.25 s and 1.48 s: all inside the measured span
    const Tone t = measureTone(heard, solkat::testing::soundRate(), 9600, 90000);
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

struct CutCase {
    const char* name;
    bool chain;
    const char* change;  // "cut": the file keeps 0.25 s of its samples; "remove"
    std::string folder = "";  // below the test folder, made first
};

// "aaa.../bbb.../" : n folder names of 200 bytes each.
std::string deepFolders(int n)
{
    std::string f;
    for (int i = 0; i < n; ++i)
        f += std::string(200, static_cast<char>('a' + i)) + "/";
    return f;
}

// Playback (not a file output) of a recording changed under the run: it
// stops where the samples end and names the file, where it used to play
// silence to the span's end. The change is made while the run is paused
// before its first read, so the read reaches it by construction, not by time.
TEST(Chain, AFileCutShortOrRemovedWhilePlayingEndsTheRunAndIsNamed)
{
    const CutCase cases[] = {
        {"second member cut short", true, "cut"},
        {"second member removed", true, "remove"},
        {"a recording cut short", false, "cut"},
        // the path comes back whole, however long
        {"a recording of a path over 1,023 bytes removed", false, "remove", deepFolders(5)},
    };
    SetAgcParameters(1, 0, -120, 20, 5, 100);
    StopSoundOutput();
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::create_directories(tempFolder() / c.folder);
        const Recording whole = writeRecording(c.folder + "cut-whole.iq", kRate, 3.0, amTone(), 0);
        const std::vector<Member> members = splitInto(whole, {48000}, {0, 100});  // 1 s, then 2 s
        const std::vector<uint8_t> block = chainBlock(members);
        const Member& changed = c.chain ? members[1] : Member{whole.path, 0, 3.0};
        const uint64_t kept = changed.dataStart + 12000 * 4;  // 0.25 s

        SetPlaybackPause(1);
        if (c.chain)
            SetPlaybackChainFile(block.data(), "", 16, 0, 0, 3, 7004, 7014, 0, kCentreHz, kRate, 0);
        else
            SetPlaybackFile(whole.path.c_str(), "", 16, 0, 0, 3, 7004, 7014, 0, kCentreHz, kRate, 0);
        ASSERT_NE(GetPlaybackOK(), 0);
        if (std::string(c.change) == "cut")
            std::filesystem::resize_file(changed.path, kept);
        else
            std::filesystem::remove(changed.path);
        char path[4096] = "x";
        EXPECT_EQ(GetPlaybackReadFailure(path, sizeof path), 0) << "nothing failed while the run goes";
        EXPECT_STREQ(path, "");
        SetPlaybackPause(0);
        waitForPlaybackEnd();
        EXPECT_EQ(GetPlaybackOK(), 0) << "the run never ended";
        // the samples end at 1.25 s (0.25 s): the clock stops there, not at 3 s
        EXPECT_LE(GetPlaybackSeconds(), 1) << "the clock ran on past the samples";
        EXPECT_EQ(GetPlaybackSmeterAverage(), -999.0);
        const auto length = static_cast<int64_t>(changed.path.size());
        EXPECT_EQ(GetPlaybackReadFailure(path, sizeof path), length);
        EXPECT_EQ(std::string(path), changed.path);
        EXPECT_EQ(GetPlaybackReadFailure(nullptr, 0), length);
        char small[8] = "x";
        EXPECT_EQ(GetPlaybackReadFailure(small, sizeof small), length) << "cut, and the whole length told";
        EXPECT_EQ(std::string(small), changed.path.substr(0, 7));
        EXPECT_EQ(dsp::readPlaybackReadFailure(), changed.path) << "the program reads it whole";
        StopPlaybackFile();
        EXPECT_EQ(GetPlaybackReadFailure(path, sizeof path), 0) << "a stop forgets the failure";
        EXPECT_STREQ(path, "");
    }
    // A run that ends at its span's end reports no failure.
    const Recording fine = writeRecording("cut-fine.iq", kRate, 0.5, amTone(), 0);
    SetPlaybackFile(fine.path.c_str(), "", 16, 0, 0, 1, 7004, 7014, 0, kCentreHz, kRate, 0);
    waitForPlaybackEnd();
    EXPECT_EQ(GetPlaybackOK(), 0);
    EXPECT_EQ(GetPlaybackReadFailure(nullptr, 0), 0);
    QuitOstrelThread();
}

size_t openFiles()
{
    size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++n;
    return n;
}

// 300 members of 10 ms each.
std::vector<uint8_t> manyMembers(const std::string& name, std::vector<Member>& members)
{
    const Recording whole = writeRecording(name + ".iq", kRate, 3.0, amTone(), 0);
    std::vector<size_t> cuts;
    for (size_t i = 1; i < 300; ++i)
        cuts.push_back(i * 480);
    members = splitInto(whole, cuts, std::vector<uint32_t>(300, 0));
    for (size_t i = 0; i < members.size(); ++i) {
        const std::string moved = tempPath(name + "-" + std::to_string(i) + ".iq");
        std::filesystem::rename(members[i].path, moved);
        members[i].path = moved;
    }
    return chainBlock(members);
}

TEST(Chain, ARunHoldsOnlyTheMemberItReadsOpen)
{
    SetAgcParameters(1, 0, -120, 20, 5, 100);
    std::vector<Member> a, b;
    const std::vector<uint8_t> blockA = manyMembers("many-a", a);
    const std::vector<uint8_t> blockB = manyMembers("many-b", b);
    StopSoundOutput();
    CreateOstrelBackgroundThread();
    const size_t before = openFiles();

    // A file output reads every member; once done it keeps none open.
    const std::string out = tempPath("many.wav");
    SetPlaybackChainFile(blockA.data(), out.c_str(), 16, 0, 0, 3, 7004, 7014, 0, kCentreHz, kRate, 0);
    ASSERT_TRUE(waitForFileOutput());
    EXPECT_GT(readWav(out).samples.size(), 100000u);
    EXPECT_LE(openFiles(), before) << "the ended output still holds files";

    // A playback in the middle of the chain holds the one member it reads.
    SetPlaybackChainFile(blockA.data(), "", 16, 0, 1, 3, 7004, 7014, 0, kCentreHz, kRate, 0);
    waitForPlaybackSecond(2);
    ASSERT_NE(GetPlaybackOK(), 0);
    EXPECT_LE(openFiles(), before + 1);
    // Replaced by another chain: the first one's files are closed.
    SetPlaybackChainFile(blockB.data(), "", 16, 0, 1, 3, 7004, 7014, 0, kCentreHz, kRate, 0);
    EXPECT_LE(openFiles(), before + 1);
    StopPlaybackFile();
    EXPECT_LE(openFiles(), before);
    QuitOstrelThread();
}

// How a file output ended (GetOstrelFileOutputStatus, bytes 4 to 7).
uint32_t fileOutcome()
{
    uint8_t status[8] = {};
    GetOstrelFileOutputStatus(status);
    return static_cast<uint32_t>(status[4]) | static_cast<uint32_t>(status[5]) << 8 |
           static_cast<uint32_t>(status[6]) << 16 | static_cast<uint32_t>(status[7]) << 24;
}

// The error of the first n samples of `got` against `want` [dB under want's power].
double errorDb(const std::vector<float>& got, const std::vector<float>& want, size_t n)
{
    double err = 0.0, power = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double e = static_cast<double>(got[i]) - want[i];
        err += e * e;
        power += static_cast<double>(want[i]) * want[i];
    }
    if (err == 0.0)
        return -300.0;  // the same samples, also where both are silent
    return 10.0 * std::log10(std::max(err, 1e-30) / std::max(power, 1e-30));
}

// The members beside a span are gone, as the chain builder's block gives
// no identity: a file output does without them as at a recording's edges.
// Every mode at rates from 8 kS/s to 2.5 MS/s; the narrowest ranges (the
// lowest channel rates, whose audio resampler is longest in time),
// voice-wide and the widest ones; passband tunings that move the range
// across its carrier reference, and far past it (a long channel filter by
// fast convolution). With the filters' reach (SOLKAT_FILE_OUTPUT_REACH_SECONDS)
// held either side it completes; with a gone member right at the span's
// start or end it completes too, and gives sample for sample what a chain
// that really ends there (without the member after) or really starts there
// (the held member first, the same seconds at its start) gives.
class ChainAtRate : public ::testing::TestWithParam<double> {};

TEST_P(ChainAtRate, AFileOutputDoesWithoutTheMembersGoneBesideItsSpan)
{
    constexpr double kReach = SOLKAT_FILE_OUTPUT_REACH_SECONDS;
    struct Case {
        const char* name;
        int64_t mode;          // libsolkat's mode number
        double lowHz, highHz;  // from the centre
        double pbtHz;
        double minRate;        // the lowest rate whose band holds it
    };
    const Case cases[] = {
        {"AM 50 Hz", 0, 1000, 1050, 0, 0},
        {"AM 3 kHz", 0, 1000, 4000, 0, 0},
        {"AM 50 Hz moved past its edge", 0, 1000, 1050, -100, 0},
        {"SAM 50 Hz", 1, 1000, 1050, 0, 0},
        {"SAM 50 Hz moved off its centre", 1, 1000, 1050, -60, 0},
        {"SAM 10 kHz", 1, -4000, 6000, 0, 0},
        {"NFM 50 Hz", 2, 1000, 1050, 0, 0},
        {"NFM 50 Hz moved off its centre", 2, 1000, 1050, 80, 0},
        {"NFM 12 kHz", 2, -5000, 7000, 0, 0},
        {"WFM 50 Hz", 3, 1000, 1050, 0, 0},
        {"WFM 180 kHz", 3, -90000, 90000, 0, 250000},
        {"USB 50 Hz", 4, 1000, 1050, 0, 0},
        {"USB 75 Hz moved 100 Hz below its reference", 4, 1000, 1075, -100, 0},
        {"USB 100 Hz moved 80 Hz below its reference", 4, 1000, 1100, -80, 0},
        {"USB 150 Hz moved 1.7 kHz up", 4, 1000, 1150, 1700, 0},
        {"USB 3 kHz", 4, 1000, 4000, 0, 0},
        {"USB 20 kHz", 4, 1000, 21000, 0, 0},
        {"LSB 50 Hz", 5, 1000, 1050, 0, 0},
        {"LSB 75 Hz moved 100 Hz above its reference", 5, 1000, 1075, 100, 0},
        {"LSB 3 kHz", 5, 1000, 4000, 0, 0},
        // CWU and CWL of 50 Hz with an 800 Hz tone, as the program sends them
        {"CWU 50 Hz", 4, 200, 250, 775, 0},
        {"CWL 50 Hz", 5, 1750, 1800, -775, 0},
        {"None 50 Hz moved off its centre", 8, 1000, 1050, -60, 0},
    };
    SetAgcParameters(1, 0, -120, 20, 5, 100);
    const auto tone = [](double t) { return std::polar(0.3, 2 * M_PI * 1500.0 * t); };
    const double rate = GetParam();
    // room before and after the span: the chain's seconds [0, 2 - before)
    // gone, [2 - before, 3 + after) held, [3 + after, 4) gone; the span is 2 to 3
    const double rooms[][2] = {{kReach, kReach}, {0.0, kReach}, {kReach, 0.0}};
    for (const auto& [before, after] : rooms) {
        const Recording held = writeRecording("reach-held.iq", rate, 1.0 + before + after, tone, 0);
        const Member goneBefore{tempPath("reach-gone-before.iq"), 0, 2.0 - before};
        const Member heldMember{held.path, 0, 1.0 + before + after};
        const Member goneAfter{tempPath("reach-gone-after.iq"), 0, 1.0 - after};
        const std::vector<uint8_t> block = chainBlock({goneBefore, heldMember, goneAfter});
        const std::vector<uint8_t> endingThere = chainBlock({goneBefore, heldMember});
        const std::vector<uint8_t> startingThere = chainBlock({heldMember, goneAfter});
        for (const Case& c : cases) {
            if (rate < c.minRate)
                continue;
            SCOPED_TRACE(std::string(c.name) + ", room " + std::to_string(before) + " s before, " +
                         std::to_string(after) + " s after");
            const Demod d{(kCentreHz + c.lowHz) / 1000, (kCentreHz + c.highHz) / 1000, c.pbtHz / 1000, c.mode,
                          kCentreHz};
            const auto chained = [&](const std::vector<uint8_t>& b, const char* name, int64_t from = 2) {
                const std::string out = tempPath(name);
                SetPlaybackChainFile(b.data(), out.c_str(), 16, 0, from, from + 1, d.lowKHz, d.highKHz, d.pbtKHz,
                                     kCentreHz, rate, c.mode);
                EXPECT_TRUE(waitForFileOutput());
                EXPECT_EQ(fileOutcome(), 0u) << "not complete: " << dsp::readWholeText(GetFileOutputFailureText);
                return readWav(out).samples;
            };
            const std::vector<float> got = chained(block, "reach.wav");
            ASSERT_EQ(got.size(), 48000u);
            if (before > 0.0 && after > 0.0)
                continue;
            // the same seconds of a chain that really ends, or starts, there
            const std::vector<float> want =
                after > 0.0 ? chained(startingThere, "reach-starting.wav", 0) : chained(endingThere, "reach-ending.wav");
            ASSERT_EQ(want.size(), got.size());
            EXPECT_LE(errorDb(got, want, want.size()), -80.0);
        }
    }
    QuitOstrelThread();
}

// Play does without the members gone beside its span as a file output does:
// with SOLKAT_FILE_OUTPUT_REACH_SECONDS held either side, and with only a
// millisecond, it plays the span and ends with no read failure. The
// narrowest USB range, at the lowest and a high rate.
TEST(Chain, PlayDoesWithoutTheMembersGoneBesideItsSpan)
{
    constexpr double kReach = SOLKAT_FILE_OUTPUT_REACH_SECONDS;
    SetAgcParameters(1, 0, -120, 20, 5, 100);
    StopSoundOutput();
    const auto tone = [](double t) { return std::polar(0.3, 2 * M_PI * 1025.0 * t); };
    for (const double room : {kReach, 0.001}) {
        for (const double rate : {8000.0, 2500000.0}) {
            SCOPED_TRACE("rate " + std::to_string(rate) + ", room " + std::to_string(room) + " s");
            const Recording held = writeRecording("playreach-held.iq", rate, 1.0 + 2.0 * room, tone, 0);
            const std::vector<Member> members = {
                {tempPath("playreach-gone-before.iq"), 0, 1.0 - room},
                {held.path, 0, 1.0 + 2.0 * room},
                {tempPath("playreach-gone-after.iq"), 0, 1.0 - 2.0 * room},
            };
            const std::vector<uint8_t> block = chainBlock(members);
            SetPlaybackChainFile(block.data(), "", 16, 0, 1, 2, (kCentreHz + 1000) / 1000, (kCentreHz + 1050) / 1000, 0,
                                 kCentreHz, rate, 4);
            waitForPlaybackEnd();
            ASSERT_EQ(GetPlaybackOK(), 0) << "the run never ended";
            EXPECT_EQ(dsp::readPlaybackReadFailure(), "");
            StopPlaybackFile();
        }
    }
    QuitOstrelThread();
}

INSTANTIATE_TEST_SUITE_P(Rates, ChainAtRate,
                         ::testing::Values(8000.0, 44100.0, 48000.0, 192000.0, 250000.0, 2000000.0, 2500000.0),
                         [](const ::testing::TestParamInfo<double>& i) {
                             return "At" + std::to_string(std::llround(i.param));
                         });

// What lies past a file output's reach after its span changes nothing of
// its audio: a span of a chain whose member after the reach is gone plays
// sample for sample as the same second at the start of a longer span of the
// whole recording, which reads on through it. Among the cases, channel
// filters run by fast convolution, whose output comes a block later than it
// reads (the run feeds zeros for that block).
TEST(Chain, WhatLiesPastTheReachChangesNothingOfTheAudio)
{
    constexpr double kReach = SOLKAT_FILE_OUTPUT_REACH_SECONDS;
    struct Case {
        const char* name;
        double rate;
        int64_t mode;
        double lowHz, highHz, pbtHz;  // range from the centre; tuning
    } const cases[] = {
        {"USB 150 Hz moved 1.7 kHz up", 2000000, 4, 1000, 1150, 1700},
        {"USB 20 kHz", 2000000, 4, 1000, 21000, 0},
        {"USB 100 Hz moved 80 Hz below its reference", 48000, 4, 1000, 1100, -80},
        {"NFM 50 Hz moved off its centre", 250000, 2, 1000, 1050, 80},
    };
    SetAgcParameters(1, 0, -120, 20, 5, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(std::llround(c.rate)) + " S/s");
        // a carrier 10 Hz above the middle of the range as tuned, and a weaker one near its edge
        const double mid = 0.5 * (c.lowHz + c.highHz) + c.pbtHz + 10.0, edge = c.highHz + c.pbtHz - 20.0;
        const auto tone = [=](double t) {
            return std::polar(0.3, 2 * M_PI * mid * t) + std::polar(0.1, 2 * M_PI * edge * t);
        };
        const Recording whole = writeRecording("past-whole.iq", c.rate, 3.0, tone, 0);
        const Demod d{(kCentreHz + c.lowHz) / 1000, (kCentreHz + c.highHz) / 1000, c.pbtHz / 1000, c.mode, kCentreHz,
                      1, 3};
        Wav all = demodToFile(whole, d, "past-whole.wav");
        ASSERT_EQ(all.samples.size(), 96000u);
        all.samples.resize(48000);
        // the chain's seconds [0, 2 + reach) held, the rest gone
        const Recording held = writeRecording("past-held.iq", c.rate, 2.0 + kReach, tone, 0);
        const std::vector<uint8_t> block =
            chainBlock({{held.path, 0, 2.0 + kReach}, {tempPath("past-gone.iq"), 0, 1.0 - kReach}});
        const std::string out = tempPath("past-chain.wav");
        SetPlaybackChainFile(block.data(), out.c_str(), 16, 0, 1, 2, d.lowKHz, d.highKHz, d.pbtKHz, kCentreHz, c.rate,
                             c.mode);
        ASSERT_TRUE(waitForFileOutput());
        EXPECT_EQ(fileOutcome(), 0u) << "not complete: " << dsp::readWholeText(GetFileOutputFailureText);
        const Wav chained = readWav(out);
        ASSERT_EQ(chained.samples.size(), all.samples.size());
        EXPECT_GT(rms(all.samples, 43200, 48000), 0.01) << "the carriers are heard to the span's end";
        // the fast convolution's last blocks hold zeros in place of samples
        // whose weight in the output is nil: what changes is only how its
        // sums round, at most a step of the 16-bit output
        size_t differ = 0;
        float most = 0.0f;
        for (size_t i = 0; i < all.samples.size(); ++i) {
            differ += all.samples[i] != chained.samples[i];
            most = std::max(most, std::fabs(all.samples[i] - chained.samples[i]));
        }
        EXPECT_LE(most, 1.0f / 32768.0f) << differ << " samples differ";
    }
    QuitOstrelThread();
}

// The AGC's lead-in before a span reads back its decay time where the
// members are there, and does without one that is gone: with a decay of a
// second, the member before the span's reach gone, the output completes
// and a weak tone plays at its level from its first 10 ms.
TEST(Chain, AFileOutputsLeadInDoesWithoutAGoneMember)
{
    constexpr double kReach = SOLKAT_FILE_OUTPUT_REACH_SECONDS;
    SetAgcParameters(1, 0, -130, 0, 0, 1000);
    const auto tone = [](double t) { return std::polar(0.001, 2 * M_PI * 5500.0 * t); };
    const Recording held = writeRecording("leadin-held.iq", kRate, 1.0 + kReach, tone, 0);
    const std::vector<Member> members = {{tempPath("leadin-gone.iq"), 0, 1.0 - kReach}, {held.path, 0, 1.0 + kReach}};
    const std::vector<uint8_t> block = chainBlock(members);
    const std::string out = tempPath("leadin.wav");
    SetPlaybackChainFile(block.data(), out.c_str(), 16, 0, 1, 2, (kCentreHz + 4500) / 1000, (kCentreHz + 7300) / 1000, 0,
                         kCentreHz, kRate, 4);
    ASSERT_TRUE(waitForFileOutput());
    uint8_t status[8] = {};
    GetOstrelFileOutputStatus(status);
    EXPECT_EQ(status[4], 0u) << "not complete: " << dsp::readWholeText(GetFileOutputFailureText);
    const Wav w = readWav(out);
    ASSERT_EQ(w.samples.size(), 48000u);
    const double first = rms(w.samples, 0, 480), steady = rms(w.samples, 9600, 43200);
    EXPECT_NEAR(20.0 * std::log10(first / steady), 0.0, 1.0);
    QuitOstrelThread();
}


// The members' files as they are now, handed to libsolkat beside the block
// as the chain builder hands them (SetChainFileIdentities): per member 48
// bytes, +0 1, then device, inode, size, modification and status-change
// times. `meanwhile`, if given, acts after the members' status was taken
// and before it is handed over. Returns the members libsolkat fingerprinted.
int64_t handFilesOver(const std::vector<uint8_t>& block, const std::vector<Member>& members,
                      const std::function<void()>& meanwhile = {})
{
    std::vector<uint8_t> records(48 * members.size(), 0);
    for (size_t i = 0; i < members.size(); ++i) {
        struct stat st {};
        EXPECT_EQ(::stat(members[i].path.c_str(), &st), 0) << members[i].path;
        const auto put64 = [&](size_t at, uint64_t v) {
            putU32(records, 48 * i + at, static_cast<uint32_t>(v));
            putU32(records, 48 * i + at + 4, static_cast<uint32_t>(v >> 32));
        };
        put64(0, 1);
        put64(8, st.st_dev);
        put64(16, st.st_ino);
        put64(24, static_cast<uint64_t>(st.st_size));
        put64(32, static_cast<uint64_t>(st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec));
        put64(40, static_cast<uint64_t>(st.st_ctim.tv_sec * 1000000000LL + st.st_ctim.tv_nsec));
    }
    if (meanwhile)
        meanwhile();
    return SetChainFileIdentities(block.data(), records.data(), static_cast<int64_t>(members.size()));
}

// Bytes this process has read from files so far (the kernel's count).
uint64_t bytesReadSoFar()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    uint64_t value = 0;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    return 0;
}

// Handing a chain's files over reads only the fingerprint's few small
// regions of each member, whatever its size (here 8 GiB, sparse), and never
// waits on a named pipe put where a member was: that one is not
// fingerprinted, so only its very status would stand for it.
TEST(Chain, HandingFilesOverReadsAFewRegionsOfEachMemberAndNeverWaits)
{
    const std::string big = tempPath("handover-big.iq");
    std::ofstream(big, std::ios::binary).close();
    std::filesystem::resize_file(big, uint64_t{8} << 30);
    const std::string pipePath = tempPath("handover-pipe.iq");
    std::filesystem::remove(pipePath);
    std::vector<uint8_t> block;
    {
        WriterlessFifo pipe(pipePath);
        ASSERT_TRUE(pipe.made());
        const std::vector<Member> members = {{big, 44, 1.0}, {pipePath, 44, 1.0}};
        block = chainBlock(members);
        const uint64_t before = bytesReadSoFar();
        EXPECT_EQ(handFilesOver(block, members), 1);
        const uint64_t read = bytesReadSoFar() - before;
        std::printf("bytes read to hand over an 8 GiB member and a pipe: %llu\n", static_cast<unsigned long long>(read));
        EXPECT_GE(read, solkat::kFingerprintReadBytes);
        EXPECT_LE(read, solkat::kFingerprintReadBytes + 4096) << "the proc file's own text aside";
        EXPECT_EQ(pipe.releasedReaders(), 0) << "the hand-over waited on the pipe";
    }
    std::filesystem::remove(big);
    std::filesystem::remove(pipePath);
}

// However many members are taken side by side when their files are handed
// over, each is judged against its own file as built: in a chain of 200
// (each a tone of its own), a member renamed over by the next member's
// bytes, the same size, is found, and one only touched is not.
TEST(Chain, EachOfManyMembersHandedOverIsJudgedAgainstItsOwnFile)
{
    constexpr size_t kMembers = 200;
    const auto nextsBytesOver = [](const std::vector<Member>& m, size_t k) {
        const std::string copy = m[k].path + ".next";
        std::filesystem::copy_file(m[(k + 1) % m.size()].path, copy, std::filesystem::copy_options::overwrite_existing);
        std::filesystem::rename(copy, m[k].path);
    };
    const auto touch = [](const std::vector<Member>& m, size_t k) {
        std::filesystem::last_write_time(m[k].path, std::filesystem::last_write_time(m[k].path) + std::chrono::seconds(5));
    };
    struct Case {
        const char* name;
        std::function<void(const std::vector<Member>&, size_t)> edit;
        size_t member;
        bool changed;
    } const cases[] = {
        {"the next member's bytes renamed over the first", nextsBytesOver, 0, true},
        {"the next member's bytes renamed over a middle one", nextsBytesOver, 113, true},
        {"the next member's bytes renamed over the last", nextsBytesOver, kMembers - 1, true},
        {"the first touched", touch, 0, false},
        {"a middle one touched", touch, 113, false},
        {"the last touched", touch, kMembers - 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Member> members;
        for (size_t i = 0; i < kMembers; ++i) {
            const double hz = 1000.0 + 10.0 * static_cast<double>(i);
            const auto tone = [hz](double t) { return std::polar(0.5, 2 * M_PI * hz * t); };
            members.push_back({writeRecording("many-" + std::to_string(i) + ".iq", kRate, 0.1, tone, 0).path, 0, 0.1});
        }
        const std::vector<uint8_t> block = chainBlock(members);
        ASSERT_EQ(handFilesOver(block, members), static_cast<int64_t>(kMembers));
        c.edit(members, c.member);
        EXPECT_EQ(GetChangedChainFile(block.data(), 0, static_cast<int64_t>(kMembers)),
                  c.changed ? static_cast<int64_t>(c.member) : -1);
    }
}

// Levels [dBFS] of consecutive quarter seconds of `x` at `rate`.
std::vector<double> quarterLevels(const std::vector<float>& x, size_t from, size_t rate, size_t quarters)
{
    std::vector<double> out;
    for (size_t q = 0; q < quarters && from + (q + 1) * rate / 4 <= x.size(); ++q)
        out.push_back(20.0 * std::log10(std::max(1e-9, rms(x, from + q * rate / 4, from + (q + 1) * rate / 4))));
    return out;
}

std::string joined(const std::vector<double>& levels)
{
    std::string s;
    for (const double l : levels)
        s += (s.empty() ? "" : " ") + std::to_string(l).substr(0, std::to_string(l).find('.') + 3);
    return s;
}

// A chain whose first member is replaced, renamed over, after the chain
// was built: the loud replacement must not reach a lead-in.
struct ReplacedMember {
    static constexpr double kBoundary = 6.9;  // chain seconds where the second member begins
    std::vector<Member> members;
    std::vector<uint8_t> block;

    // `replacement`: nullptr keeps the chain intact; else it writes the
    // file put over the first member, given its size. `seconds`: the
    // chain's length.
    explicit ReplacedMember(const std::function<std::string(uintmax_t)>& replacement, double seconds = 15.0)
    {
        // a weak tone, on the upper sideband at 5500 Hz
        const Recording whole = writeRecording("replaced-whole.iq", kRate, seconds,
                                               [](double t) { return std::polar(0.01, 2 * M_PI * 5500.0 * t); }, 0);
        members = splitInto(whole, {static_cast<size_t>(kBoundary * kRate)}, {0, 0});
        block = chainBlock(members);
        EXPECT_EQ(handFilesOver(block, members), 2) << "every member fingerprinted";
        if (replacement)
            std::filesystem::rename(replacement(std::filesystem::file_size(members[0].path)), members[0].path);
    }
};

// Another recording, loud on the passband, cut to `bytes`: one of twice the
// rate (its 12 kHz tone read at this rate lands at 6 kHz) or of this rate.
std::string loudRecording(double rate, double toneHz, uintmax_t bytes)
{
    const Recording r = writeRecording("replacement.iq", rate, 15.0,
                                       [toneHz](double t) { return std::polar(0.9, 2 * M_PI * toneHz * t); }, 0);
    std::filesystem::resize_file(r.path, bytes);
    return r.path;
}

struct Replacement {
    const char* name;
    std::function<std::string(uintmax_t)> write;
};
const Replacement kReplacements[] = {
    {"a recording of twice the rate cut to the same size", [](uintmax_t b) { return loudRecording(2 * kRate, 12000.0, b); }},
    {"a recording of the same rate with another signal", [](uintmax_t b) { return loudRecording(kRate, 6500.0, b); }},
};

// Spans starting 0.1 s (inside a file output's reach), 1.1 s and 5.1 s after the replaced member.
constexpr int64_t kSpanStarts[] = {7, 8, 12};

void setReplacedMembersAgc()
{
    SetAgcParameters(1, 1, -130, 0, 0, 5000);  // hang on, decay 5 s: a lead-in reads back 6 s
}

std::vector<float> replacedMemberOutput(const ReplacedMember& chain, int64_t start)
{
    const std::string out = tempPath("replaced.wav");
    std::filesystem::remove(out);
    SetPlaybackChainFile(chain.block.data(), out.c_str(), 16, 0, start, start + 2, (kCentreHz + 4500) / 1000,
                         (kCentreHz + 7300) / 1000, 0, kCentreHz, kRate, 4);
    EXPECT_TRUE(waitForFileOutput());
    uint8_t status[8] = {};
    GetOstrelFileOutputStatus(status);
    EXPECT_EQ(status[4], 0u) << "not complete: " << dsp::readWholeText(GetFileOutputFailureText);
    return readWav(out).samples;
}

// A chain's first member replaced by another file after the chain was
// built: the file outputs of spans after it read nothing of that file in
// their lead-in (which would drop the AGC's gain for seconds): their output
// is the intact chain's. The lead-in stops at the second member's start and
// settles there, as at a recording's start; so does the part of it a file
// output's filters must read (0.25 s), which for the span 0.1 s after the
// member begins 0.15 s inside it.
TEST(Chain, AFileOutputsLeadInReadsNothingOfAReplacedMember)
{
    setReplacedMembersAgc();
    std::vector<std::vector<float>> intact;
    {
        const ReplacedMember chain(nullptr);
        for (const int64_t start : kSpanStarts)
            intact.push_back(replacedMemberOutput(chain, start));
    }
    for (const Replacement& r : kReplacements) {
        const ReplacedMember chain(r.write);
        for (size_t i = 0; i < std::size(kSpanStarts); ++i) {
            SCOPED_TRACE(std::string(r.name) + ", span from " + std::to_string(kSpanStarts[i]) + " s");
            const std::vector<float> out = replacedMemberOutput(chain, kSpanStarts[i]);
            ASSERT_EQ(out.size(), intact[i].size());
            const std::vector<double> got = quarterLevels(out, 0, 48000, 8), want = quarterLevels(intact[i], 0, 48000, 8);
            float largest = 0.0f;
            for (size_t k = 0; k < out.size(); ++k)
                largest = std::max(largest, std::abs(out[k] - intact[i][k]));
            std::printf("%s, span from %lld s: levels %s (intact %s), largest difference %.4f\n", r.name,
                        static_cast<long long>(kSpanStarts[i]), joined(got).c_str(), joined(want).c_str(), largest);
            for (size_t q = 0; q < got.size(); ++q)
                EXPECT_NEAR(got[q], want[q], 0.2) << "quarter " << q;
            EXPECT_LT(largest, 0.02);
        }
    }
    QuitOstrelThread();
}

// Waits until the sound runs have put `frames` samples or more into the
// sound output's queue since their start number `start` (from 1); false
// after a bound that only a fault reaches, or when the run ended first.
bool queuedSince(size_t start, size_t frames)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    for (;;) {
        const std::vector<std::vector<float>> q = solkat::testing::queuedSound();
        if (q.size() >= start && q[start - 1].size() >= frames)
            return true;
        if (GetPlaybackOK() == 0 || std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// What was handed over beside a block stands for that block's records
// only, and only the chains handed over or played last are kept: the same
// address holding other records (a block rewritten there, or a new one where
// a released one was) is another chain, and one handed over before the last
// 16 is forgotten; either then plays as a hand-made block, its members read
// as they are. Here the chain whose first member was replaced by a loud
// recording: where its files are known, a span's lead-in reads nothing of
// the replacement (the intact chain's levels); where not, it reads it, and
// the span's first quarter drops.
TEST(Chain, FilesHandedOverBesideABlockStandForItsRecordsOnly)
{
    // Blocks of the same members handed over after the chain's, each at an
    // address of its own.
    const auto handOverOthers = [](const ReplacedMember& chain, size_t n, std::vector<std::vector<uint8_t>>& others) {
        for (size_t k = 0; k < n; ++k) {
            others.push_back(chainBlock(chain.members));
            handFilesOver(others.back(), chain.members);
        }
    };
    struct Since {
        const char* name;
        std::function<void(ReplacedMember&, std::vector<std::vector<uint8_t>>&)> apply;
        bool filesKnown;
    } const cases[] = {
        {"nothing", [](ReplacedMember&, std::vector<std::vector<uint8_t>>&) {}, true},
        // member 0's whole seconds, a field the lead-in does not use
        {"its records changed in place",
         [](ReplacedMember& c, std::vector<std::vector<uint8_t>>&) { putU32(c.block, 10000 + 528, 99); }, false},
        {"15 other chains handed over", [&](ReplacedMember& c, auto& others) { handOverOthers(c, 15, others); }, true},
        {"16 other chains handed over", [&](ReplacedMember& c, auto& others) { handOverOthers(c, 16, others); }, false},
    };
    setReplacedMembersAgc();
    for (const Since& c : cases) {
        SCOPED_TRACE(c.name);
        ReplacedMember chain(kReplacements[1].write);
        std::vector<std::vector<uint8_t>> others;
        c.apply(chain, others);
        const std::vector<double> levels = quarterLevels(replacedMemberOutput(chain, 8), 0, 48000, 8);
        std::printf("%s since the files were handed over: levels %s\n", c.name, joined(levels).c_str());
        ASSERT_EQ(levels.size(), 8u);
        if (c.filesKnown)
            EXPECT_NEAR(levels[0], -9.0, 0.2) << "the lead-in read the replaced member";
        else
            EXPECT_LT(levels[0], -15.0) << "the block kept files handed over for another";
    }
    QuitOstrelThread();
}

// The sound playback the same: Play of a second from 0.1, 1.1 and 5.1 s
// after the replaced member sounds as the intact chain's (what the run put
// into the sound output's queue, not what a real-time output took in time).
TEST(Chain, PlaysLeadInReadsNothingOfAReplacedMember)
{
    setReplacedMembersAgc();
    StopSoundOutput();
    setSoundOutputVolume(1.0);
    const size_t rate = static_cast<size_t>(solkat::testing::soundRate());
    const auto play = [rate](const ReplacedMember& chain, int64_t start) {
        solkat::testing::captureQueuedSound(true);
        SetPlaybackChainFile(chain.block.data(), "", 16, 0, start, start + 1, (kCentreHz + 4500) / 1000,
                             (kCentreHz + 7300) / 1000, 0, kCentreHz, kRate, 4);
        EXPECT_TRUE(queuedSince(1, 3 * rate / 4)) << "Play from " << start << " s gave too little";
        StopPlaybackFile();
        return takeQueuedStart();
    };
    std::vector<std::vector<double>> intact;
    {
        const ReplacedMember chain(nullptr);
        for (const int64_t start : kSpanStarts)
            intact.push_back(quarterLevels(play(chain, start), 0, rate, 3));
    }
    struct Heard {
        std::string what;
        std::vector<double> levels, intact;
    };
    std::vector<Heard> heard;
    for (const Replacement& r : kReplacements) {
        const ReplacedMember chain(r.write);
        for (size_t i = 0; i < std::size(kSpanStarts); ++i)
            heard.push_back({std::string(r.name) + ", Play from " + std::to_string(kSpanStarts[i]) + " s",
                             quarterLevels(play(chain, kSpanStarts[i]), 0, rate, 3), intact[i]});
    }
    QuitOstrelThread();
    for (const Heard& h : heard) {
        SCOPED_TRACE(h.what);
        std::printf("%s: levels %s (intact %s)\n", h.what.c_str(), joined(h.levels).c_str(), joined(h.intact).c_str());
        ASSERT_EQ(h.levels.size(), 3u);
        ASSERT_EQ(h.intact.size(), 3u);
        for (size_t q = 0; q < h.levels.size(); ++q)
            EXPECT_NEAR(h.levels[q], h.intact[q], 0.2) << "quarter " << q;
    }
}


// A seek starts a lead-in of its own, maybe long after the run started:
// the members are looked at then, not once per run. Play of chain seconds
// 7 to 60 starts a lead-in on the intact chain; once it plays, the first
// member is replaced (or not, for the intact sound) and a seek to 7 starts
// a second one. Both play as the intact chain's first. What the run put
// into the sound output's queue is measured, not what a real-time output
// took of it in time.
TEST(Chain, ASeeksLeadInLooksAtTheMembersWhenItStarts)
{
    setReplacedMembersAgc();
    StopSoundOutput();
    setSoundOutputVolume(1.0);
    SetPlaybackPause(0);
    const size_t rate = static_cast<size_t>(solkat::testing::soundRate());
    std::vector<Replacement> cases{{"intact", nullptr}};
    cases.insert(cases.end(), std::begin(kReplacements), std::end(kReplacements));
    std::vector<double> want;  // the intact chain's start
    for (const Replacement& r : cases) {
        SCOPED_TRACE(r.name);
        // a span long enough that the run still plays when the seek comes,
        // however long a busy machine keeps this thread from it
        const ReplacedMember chain(nullptr, 60.0);
        solkat::testing::captureQueuedSound(true);
        SetPlaybackChainFile(chain.block.data(), "", 16, 0, 7, 60, (kCentreHz + 4500) / 1000, (kCentreHz + 7300) / 1000,
                             0, kCentreHz, kRate, 4);
        ASSERT_TRUE(queuedSince(1, 3 * rate / 4)) << "the start gave too little";
        if (r.write)
            std::filesystem::rename(r.write(std::filesystem::file_size(chain.members[0].path)), chain.members[0].path);
        SetPlaybackTimeIntoFile(7);
        ASSERT_TRUE(queuedSince(2, 3 * rate / 4)) << "the seek gave too little";
        StopPlaybackFile();
        const std::vector<std::vector<float>> starts = solkat::testing::queuedSound();
        solkat::testing::captureQueuedSound(false);
        if (want.empty())
            want = quarterLevels(starts[0], 0, rate, 3);
        ASSERT_EQ(want.size(), 3u);
        for (size_t s = 0; s < 2; ++s) {
            const std::vector<double> got = quarterLevels(starts[s], 0, rate, 3);
            std::printf("%s, %s: levels %s\n", r.name, s == 0 ? "the start" : "a seek to 7 s then", joined(got).c_str());
            ASSERT_EQ(got.size(), 3u);
            for (size_t q = 0; q < got.size(); ++q)
                EXPECT_NEAR(got[q], want[q], 0.2) << (s == 0 ? "the start" : "the seek") << ", quarter " << q;
        }
    }
    QuitOstrelThread();
}


// ---- a member lost beside the span ----

// What the sound playback of the span gave the sound output, from its
// first sample on (not what a real-time output took of it in time), and the
// member it failed to read ("" when none).
std::pair<std::vector<float>, std::string> playSpan(const std::vector<uint8_t>& block, int64_t start, int64_t end,
                                                    const Demod& d)
{
    solkat::testing::captureQueuedSound(true);
    SetPlaybackChainFile(block.data(), "", 16, 0, start, end, d.lowKHz, d.highKHz, d.pbtKHz, d.centreHz, kRate, d.mode);
    EXPECT_TRUE(waitForPlaybackEnd());
    std::vector<float> heard = takeQueuedStart();
    const std::string failed = dsp::readPlaybackReadFailure();
    StopPlaybackFile();
    return {heard, failed};
}

// A chain of three 10 s recordings whose middle one is lost as each case
// says, the members' identities in the block as the chain builder records
// them: Demod of seconds 20 to 25 (from where the lost member ended) and 5
// to 10 (to where it began), and Play of a second there, complete, and give
// what the surviving member alone gives, where the recording really begins
// or ends: no member is read past one that may not be read.
TEST(Chain, AMemberLostBesideTheSpanIsTheRecordingsEdge)
{
    namespace fs = std::filesystem;
    SetAgcParameters(1, 0, -120, 20, 5, 100);
    StopSoundOutput();
    setSoundOutputVolume(1.0);
    // USB 7001 to 7003.5 kHz: a tone 1 kHz above its lower edge, and one above the range
    const Demod d{7001.0, 7003.5, 0.0, 4, kCentreHz};
    const auto tones = [](double from) {
        return [from](double t) {
            return std::polar(0.3, 2 * M_PI * 2000.0 * (t + from)) + std::polar(0.2, 2 * M_PI * 4200.0 * (t + from));
        };
    };
    struct Loss {
        const char* name;
        std::function<void(const std::string&)> apply;
    } const losses[] = {
        {"removed", [](const std::string& p) { fs::remove(p); }},
        {"cut to 4 s", [](const std::string& p) { fs::resize_file(p, static_cast<uintmax_t>(4 * kRate) * 4); }},
        {"unreadable", [](const std::string& p) { fs::permissions(p, fs::perms::none); }},
        {"replaced by another recording",
         [](const std::string& p) {
             const auto other = [](double t) { return std::polar(0.9, 2 * M_PI * 2500.0 * t); };
             fs::rename(writeRecording("edge-other.iq", kRate, 10.0, other, 0).path, p);
         }},
    };
    // The span, the member that survives beside it, and the same span in that member alone.
    struct Span {
        const char* name;
        int64_t start, end;
        size_t survivor;
        int64_t aloneStart;
        bool played;  // Play of its second at the lost member, not Demod of it
    } const spans[] = {
        {"Demod from where it ended", 20, 25, 2, 0, false},
        {"Demod to where it began", 5, 10, 0, 5, false},
        {"Play from where it ended", 20, 21, 2, 0, true},
        {"Play to where it began", 9, 10, 0, 9, true},
    };
    for (const Loss& loss : losses) {
        std::vector<Recording> members;
        std::vector<Member> placed;
        for (int i = 0; i < 3; ++i) {
            members.push_back(writeRecording("edge-" + std::to_string(i) + ".iq", kRate, 10.0, tones(10.0 * i), 0));
            placed.push_back({members.back().path, 0, 10.0});
        }
        std::vector<uint8_t> block = chainBlock(placed);
        ASSERT_EQ(handFilesOver(block, placed), 3);
        loss.apply(members[1].path);
        for (const Span& span : spans) {
            SCOPED_TRACE(std::string(loss.name) + ", " + span.name);
            Demod alone = d;
            alone.startSecond = span.aloneStart;
            alone.endSecond = span.aloneStart + span.end - span.start;
            const Wav want = demodToFile(members[span.survivor], alone, "edge-alone.wav");
            ASSERT_EQ(want.samples.size(), static_cast<size_t>(48000 * (span.end - span.start)));
            const PermissionsHold hold;  // mode 000 refuses root too; the run opens its members here
            std::vector<float> got;
            if (span.played) {
                auto [heard, failed] = playSpan(block, span.start, span.end, d);
                EXPECT_EQ(failed, "");
                got = std::move(heard);
            } else {
                const std::string out = tempPath("edge-chain.wav");
                fs::remove(out);
                SetPlaybackChainFile(block.data(), out.c_str(), 16, 0, span.start, span.end, d.lowKHz, d.highKHz,
                                     d.pbtKHz, d.centreHz, kRate, d.mode);
                ASSERT_TRUE(waitForFileOutput());
                EXPECT_EQ(fileOutcome(), 0u) << "not complete: " << dsp::readWholeText(GetFileOutputFailureText);
                got = readWav(out).samples;
            }
            ASSERT_GE(got.size(), want.samples.size());
            const double error = errorDb(got, want.samples, want.samples.size());
            std::printf("%s, %s: %.1f dB\n", loss.name, span.name, error);
            EXPECT_LE(error, span.played ? -70.0 : -80.0);
        }
        fs::remove(members[1].path);
    }
    QuitOstrelThread();
}

// ---- a member changed inside the span ----

// Chain seconds 0 to 30: three 10 s recordings of a tone 1 kHz above the
// lower edge of USB 7001 to 7003.5 kHz, the members' files handed over as
// the chain builder does, then one changed as `change` says. Their times
// are set an hour back first, so any write to one moves its status however
// soon it comes. The other recordings' carrier lies 1.5 kHz above that
// edge, 40 dB over the tone.
struct ChangedChain {
    static constexpr double kOtherHz = 2500.0;
    static constexpr double kOtherAudioHz = 1500.0;
    static constexpr uint64_t kBytesPerSecond = 48000 * 4;
    std::vector<Member> members;
    std::vector<uint8_t> block;
    int64_t fingerprinted = 0; // members the hand-over fingerprinted

    // `meanwhile`, if given, acts on the member `changed` after its status
    // was taken for the hand-over and before it is handed over; `change`
    // after the hand-over.
    ChangedChain(size_t changed, const std::function<void(const std::string& member)>& change,
                 const std::function<void(const std::string& member)>& meanwhile = {})
    {
        for (int i = 0; i < 3; ++i) {
            const Recording r = writeRecording("changed-" + std::to_string(i) + ".iq", kRate, 10.0,
                                               [](double t) { return std::polar(0.009, 2 * M_PI * 2000.0 * t); }, 0);
            std::filesystem::last_write_time(r.path, std::filesystem::last_write_time(r.path) - std::chrono::hours(1));
            members.push_back({r.path, 0, 10.0});
        }
        block = chainBlock(members);
        fingerprinted = handFilesOver(block, members, [&] {
            if (meanwhile)
                meanwhile(members[changed].path);
        });
        if (!meanwhile) {
            EXPECT_EQ(fingerprinted, 3);
        }
        change(members[changed].path);
    }

    // Another recording's samples, as long as a member unless said otherwise.
    static std::string other(double seconds = 10.0)
    {
        return writeRecording("changed-other-" + std::to_string(seconds) + ".iq", kRate, seconds,
                              [](double t) { return std::polar(0.9, 2 * M_PI * kOtherHz * t); }, 0)
            .path;
    }
};

std::string bytesOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// `from`'s bytes written over `member` in place, as `cp from member` does:
// the same inode, cut to nothing first.
void copyOverInPlace(const std::string& from, const std::string& member)
{
    const std::string bytes = bytesOf(from);
    std::ofstream out(member, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good());
}

// What the file under a member's name holds after a change, against the
// file the chain was built from.
enum class Kept {
    Whole,  // all its bytes as built (maybe more after them, or under another status)
    Cut,    // its first 5 s as built, and no more
    Other,  // another recording's bytes
};

// Ways a member's file can change after the chain was built.
struct MemberEdit {
    const char* name;
    std::function<void(const std::string& member)> apply;
    Kept kept;
};

// The other recording's bytes from `from` on written into `member` in place.
void writeOtherOver(const std::string& member, uint64_t from)
{
    const std::string bytes = bytesOf(ChangedChain::other());
    std::fstream out(member, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(static_cast<std::streamoff>(from));
    out.write(bytes.data() + from, static_cast<std::streamsize>(bytes.size() - from));
    ASSERT_TRUE(out.good());
}

void touch(const std::string& p)
{
    std::filesystem::last_write_time(p, std::filesystem::last_write_time(p) + std::chrono::seconds(5));
}

void changeMode(const std::string& p)
{
    std::filesystem::permissions(p, std::filesystem::perms::group_write, std::filesystem::perm_options::add);
}

void hardLink(const std::string& p)
{
    std::filesystem::remove(p + ".link");
    std::filesystem::create_hard_link(p, p + ".link");
}

void renameACopyOver(const std::string& p)
{
    std::filesystem::copy_file(p, p + ".copy");
    std::filesystem::rename(p + ".copy", p);
}

// as a recording still being written grows
void growByOther(const std::string& p)
{
    const std::string bytes = bytesOf(ChangedChain::other(5.0));
    std::ofstream(p, std::ios::binary | std::ios::app).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void cutToFiveSeconds(const std::string& p)
{
    std::filesystem::resize_file(p, 5 * ChangedChain::kBytesPerSecond);
}

void cutToNothing(const std::string& p)
{
    std::filesystem::resize_file(p, 0);
}

void renameOtherOver(const std::string& p)
{
    std::filesystem::rename(ChangedChain::other(), p);
}

void copyOverItselfInPlace(const std::string& p)
{
    copyOverInPlace(p, p);
}

// Edits that leave a member's bytes as they were: only its status moves.
struct OwnBytesEdit {
    const char* name;
    void (*apply)(const std::string& member);
};
const OwnBytesEdit kOwnBytesEdits[] = {
    {"touched", touch},
    {"its mode changed", changeMode},
    {"hard-linked", hardLink},
    {"a copy of itself renamed over it", renameACopyOver},
    {"its own bytes copied over it in place", copyOverItselfInPlace},
};

const std::vector<MemberEdit> kMemberEdits = [] {
    std::vector<MemberEdit> edits = {
    {"replaced by another recording of the same size", renameOtherOver, Kept::Other},
    {"another recording of the same size copied over it in place",
     [](const std::string& p) { copyOverInPlace(ChangedChain::other(), p); }, Kept::Other},
    {"a shorter recording copied over it in place",
     [](const std::string& p) { copyOverInPlace(ChangedChain::other(5.0), p); }, Kept::Other},
    {"a longer recording copied over it in place",
     [](const std::string& p) { copyOverInPlace(ChangedChain::other(15.0), p); }, Kept::Other},
    {"a longer recording renamed over it",
     [](const std::string& p) { std::filesystem::rename(ChangedChain::other(15.0), p); }, Kept::Other},
    {"written over after its first 4 kB", [](const std::string& p) { writeOtherOver(p, 4096); }, Kept::Other},
    {"cut to 5 s in place", cutToFiveSeconds, Kept::Cut},
    {"grown: another recording's bytes appended", growByOther, Kept::Whole},
    };
    for (const OwnBytesEdit& e : kOwnBytesEdits)
        edits.push_back({e.name, e.apply, Kept::Whole});
    return edits;
}();

// The check before a start finds the changed member only where another
// recording's bytes are in its place, whatever their size; one cut or grown
// in place, or whose status alone changed, is still its file.
TEST(Chain, TheStartCheckFindsAMemberHoldingAnotherRecordingWhateverItsSize)
{
    for (const MemberEdit& edit : kMemberEdits) {
        SCOPED_TRACE(edit.name);
        const ChangedChain chain(1, edit.apply);
        EXPECT_EQ(GetChangedChainFile(chain.block.data(), 0, 3), edit.kept == Kept::Other ? 1 : -1);
        EXPECT_EQ(GetChangedChainFile(chain.block.data(), 2, 3), -1) << "only the span's members";
    }
}

// The level of `hz` in x [dBFS of its amplitude]; far below anything heard when x is empty.
double levelDb(const std::vector<float>& x, double hz, double rate)
{
    if (x.size() < 16)
        return -300.0;
    const wavtone::Fit f = wavtone::fitSine(x, 0, x.size(), hz / rate);
    return 20.0 * std::log10(std::max(std::sqrt(f.power()), 1e-15));
}

// The settings the sound runs over a changed chain play with: the AGC on,
// the null output at full volume, no pause. Returns the output's rate [Hz].
double setUpChangedChainPlay()
{
    SetAgcParameters(1, 0, -120, 20, 5, 100);
    StopSoundOutput();
    setSoundOutputVolume(1.0);
    SetPlaybackPause(0);
    return solkat::testing::soundRate();
}

// Play of chain seconds 12 to 29 starts (its members are intact); a seek
// to 2 s then plays the first member where it still holds its bytes as
// built (one cut in place up to its end, which ends the run there), and
// otherwise ends the run there as a removed member does, naming it, with
// nothing of the other recording played: what the runs put into the sound
// output's queue holds no 1.5 kHz carrier.
TEST(Chain, ASeekIntoAMemberChangedSinceTheChainWasBuiltEndsTheRun)
{
    const double rate = setUpChangedChainPlay();
    const auto frames = static_cast<size_t>(3 * rate / 4);
    for (const MemberEdit& edit : kMemberEdits) {
        SCOPED_TRACE(edit.name);
        const ChangedChain chain(0, edit.apply);
        solkat::testing::captureQueuedSound(true);
        SetPlaybackChainFile(chain.block.data(), "", 16, 0, 12, 29, 7001.0, 7003.5, 0, kCentreHz, kRate, 4);
        ASSERT_TRUE(queuedSince(1, frames)) << "the start gave too little";
        SetPlaybackTimeIntoFile(2);
        if (edit.kept == Kept::Whole) {
            EXPECT_TRUE(queuedSince(2, frames)) << "the seek gave too little";
            EXPECT_EQ(dsp::readPlaybackReadFailure(), "");
            StopPlaybackFile();
        } else {
            EXPECT_TRUE(waitForPlaybackEnd());
            EXPECT_EQ(dsp::readPlaybackReadFailure(), chain.members[0].path);
        }
        const std::vector<std::vector<float>> starts = solkat::testing::queuedSound();
        solkat::testing::captureQueuedSound(false);
        StopPlaybackFile();
        ASSERT_EQ(starts.size(), 2u);
        if (edit.kept == Kept::Cut)
            EXPECT_GE(starts[1].size(), frames) << "the seek gave too little of what the member still holds";
        for (size_t s = 0; s < starts.size(); ++s) {
            const double tone = levelDb(starts[s], 1000.0, rate), other = levelDb(starts[s], 1500.0, rate);
            std::printf("%s, %s: %zu samples, 1 kHz %.1f dBFS, 1.5 kHz %.1f dBFS\n", edit.name,
                        s == 0 ? "Play from 12 s" : "a seek to 2 s", starts[s].size(), tone, other);
            // played, the other recording's carrier comes near the tone's level; the tone leaks -64 here
            EXPECT_LT(other, -50.0) << "the other recording was played";
            if (s == 0 || edit.kept != Kept::Other)
                EXPECT_GT(tone, -20.0) << "the member was not played";
        }
    }
    QuitOstrelThread();
}

// How a run over a chain whose middle member changed ends.
enum class Ends {
    Never,      // it does not: the member is still its file
    Changed,    // at the member, which "changed since the chain was built"
    Unreadable, // at the member, which "could not be read" (cut short)
};

// The words a run's failure gives after the member's quoted path.
std::string causeOf(Ends ends)
{
    return ends == Ends::Changed ? "changed since the chain was built" : "could not be read";
}

// How a file output of `seconds` into `out` over `chain` ended: at the
// middle member, with outcome 3, its text naming it and saying why, and no
// file; else complete, with the members' tone and nothing of the other
// recording.
void expectChangedChainOutput(const ChangedChain& chain, const std::string& out, int64_t seconds, Ends ends,
                              const std::string& label)
{
    const std::string why = dsp::readWholeText(GetFileOutputFailureText);
    if (ends != Ends::Never) {
        EXPECT_EQ(fileOutcome(), 3u);
        EXPECT_EQ(why, "\"" + chain.members[1].path + "\" " + causeOf(ends));
        EXPECT_FALSE(std::filesystem::exists(out)) << "a refused output left a file";
        return;
    }
    EXPECT_EQ(fileOutcome(), 0u) << "not complete: " << why;
    const Wav w = readWav(out);
    ASSERT_EQ(w.samples.size(), static_cast<size_t>(48000 * seconds));
    const double tone = levelDb(w.samples, 1000.0, 48000);
    const double other = levelDb(w.samples, ChangedChain::kOtherAudioHz, 48000);
    std::printf("%s: 1 kHz %.1f dBFS, 1.5 kHz %.1f dBFS\n", label.c_str(), tone, other);
    EXPECT_GT(tone, -20.0);
    EXPECT_LT(other, -80.0) << "the other recording was written";
}

// Demod of spans reading into, inside and out of a middle member changed
// after the chain was built ends where its samples begin (outcome 3, the
// text naming it and saying it changed since the chain was built) and
// leaves no file; spans beside it complete, as do all spans where the
// member is still its file. A file output never holds the other recording.
TEST(Chain, AFileOutputNeverWritesAMemberChangedSinceTheChainWasBuilt)
{
    SetAgcParameters(1, 0, -120, 20, 5, 100);
    struct Span {
        const char* name;
        int64_t start, end;
        bool readsTheMember;
    } const spans[] = {
        {"into it", 5, 12, true},
        {"inside it", 12, 18, true},
        {"out of it", 15, 25, true},
        {"before it", 2, 9, false},
        {"after it", 21, 28, false},
    };
    for (const MemberEdit& edit : kMemberEdits) {
        // where a member cut short ends a file output is the cut tests' (above)
        if (edit.kept == Kept::Cut)
            continue;
        const ChangedChain chain(1, edit.apply);
        for (const Span& span : spans) {
            SCOPED_TRACE(std::string(edit.name) + ", " + span.name);
            const std::string out = tempPath("changed.wav");
            std::filesystem::remove(out);
            SetPlaybackChainFile(chain.block.data(), out.c_str(), 16, 0, span.start, span.end, 7001.0, 7003.5, 0,
                                 kCentreHz, kRate, 4);
            ASSERT_TRUE(waitForFileOutput());
            expectChangedChainOutput(chain, out, span.end - span.start,
                                     span.readsTheMember && edit.kept == Kept::Other ? Ends::Changed : Ends::Never,
                                     std::string(edit.name) + ", " + span.name);
        }
    }
    QuitOstrelThread();
}

// A middle member whose status moves between the read of its header and
// the hand-over of its file, as a recording still being written moves it:
// grown or touched, it is fingerprinted as it was read, and a file output
// across it (the member growing on) completes with its own tone, read as
// built; cut or replaced meanwhile, it is not the file that was read, and
// the output ends at it as changed.
TEST(Chain, AMemberWhoseStatusMovesBeforeTheHandOverIsTakenAsItWasRead)
{
    SetAgcParameters(1, 0, -120, 20, 5, 100);
    struct Case {
        const char* name;
        void (*meanwhile)(const std::string& member);
        bool taken;
    } const cases[] = {
        {"grown, as a recording still being written", growByOther, true},
        {"touched", touch, true},
        {"cut to 5 s in place", cutToFiveSeconds, false},
        {"replaced by another recording of the same size", renameOtherOver, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto growsOn = [&c](const std::string& p) {
            if (c.taken)
                growByOther(p);
        };
        const ChangedChain chain(1, growsOn, c.meanwhile);
        EXPECT_EQ(chain.fingerprinted, c.taken ? 3 : 2);
        EXPECT_EQ(GetChangedChainFile(chain.block.data(), 0, 3), c.taken ? -1 : 1);
        const std::string out = tempPath("moved-before-handover.wav");
        std::filesystem::remove(out);
        SetPlaybackChainFile(chain.block.data(), out.c_str(), 16, 0, 5, 25, 7001.0, 7003.5, 0, kCentreHz, kRate, 4);
        ASSERT_TRUE(waitForFileOutput());
        expectChangedChainOutput(chain, out, 20, c.taken ? Ends::Never : Ends::Changed, c.name);
        std::filesystem::remove(out);
    }
    QuitOstrelThread();
}

// A member's file edited in place while a run reads it, at the first read
// from chain second 11 on, a second into the middle member: before the
// read (the run's hook) or after the read judged the file, just before its
// bytes are read (the source's); and then `then` (given the member's bytes
// as built): at the first look of a read waiting for the file to settle,
// or, `thenAtNextRead`, before the run's next read. How the run then ends.
struct MidRunEdit {
    const char* name;
    std::function<void(const std::string& member)> apply;
    Ends ends;
    bool afterTheLook = false;
    std::function<void(const std::string& member, const std::string& asBuilt)> then = {};
    bool thenAtNextRead = false;
};

void writeBack(const std::string& member, const std::string& bytes)
{
    std::ofstream out(member, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good());
}

void writeOtherBack(const std::string& member, const std::string&)
{
    copyOverInPlace(ChangedChain::other(), member);
}

const std::vector<MidRunEdit> kMidRunEdits = [] {
    std::vector<MidRunEdit> edits = {
    {"another recording of the same size written over it in place", [](const std::string& p) { writeOtherOver(p, 0); },
     Ends::Changed},
    {"a shorter recording copied over it in place",
     [](const std::string& p) { copyOverInPlace(ChangedChain::other(5.0), p); }, Ends::Changed},
    {"a longer recording copied over it in place",
     [](const std::string& p) { copyOverInPlace(ChangedChain::other(15.0), p); }, Ends::Changed},
    {"another recording of the same size written over it after the read's look",
     [](const std::string& p) { writeOtherOver(p, 0); }, Ends::Changed, true},
    {"another recording written over it after the read's look, its own bytes back before the next read",
     [](const std::string& p) { writeOtherOver(p, 0); }, Ends::Changed, true, writeBack, true},
    {"cut to nothing, another recording written into it while the read waits", cutToNothing, Ends::Changed, false,
     writeOtherBack},
    {"cut to nothing after the read's look, another recording written into it while the read waits", cutToNothing,
     Ends::Changed, true, writeOtherBack},
    {"cut to nothing, its own bytes written back while the read waits", cutToNothing, Ends::Never, false, writeBack},
    {"cut to nothing after the read's look, its own bytes written back while the read waits", cutToNothing,
     Ends::Never, true, writeBack},
    {"cut to nothing and left so", cutToNothing, Ends::Unreadable},
    {"grown, as a recording still being written grows", growByOther, Ends::Never},
    };
    for (const OwnBytesEdit& e : kOwnBytesEdits)
        edits.push_back({e.name, e.apply, Ends::Never});
    return edits;
}();

// Until it is destroyed (after the run it acts in has ended), `edit`
// applied to `member` once, at the first read at chain second 11 or later;
// done() then holds.
class EditAtSecond11 {
public:
    EditAtSecond11(const MidRunEdit& edit, const std::string& member) : asBuilt_(bytesOf(member))
    {
        const auto due = [this](unsigned long long sample) {
            return !done_.load() && sample >= static_cast<unsigned long long>(11 * kRate);
        };
        solkat::testing::beforeEachRead([this, &edit, member, due](unsigned long long sample) {
            if (edit.thenAtNextRead && done_.load() && !thenDone_.exchange(true))
                edit.then(member, asBuilt_);
            if (!edit.afterTheLook && due(sample)) {
                edit.apply(member);
                done_.store(true);
            }
        });
        solkat::testing::atReadStep([this, &edit, member, due](solkat::testing::ReadStep step, unsigned long long sample) {
            if (step == solkat::testing::ReadStep::Judged && edit.afterTheLook && due(sample)) {
                edit.apply(member);
                done_.store(true);
            } else if (step == solkat::testing::ReadStep::Settling && done_.load() && edit.then &&
                       !edit.thenAtNextRead && !thenDone_.exchange(true)) {
                edit.then(member, asBuilt_);
            }
        });
    }
    ~EditAtSecond11()
    {
        solkat::testing::beforeEachRead({});
        solkat::testing::atReadStep({});
    }
    EditAtSecond11(const EditAtSecond11&) = delete;
    EditAtSecond11& operator=(const EditAtSecond11&) = delete;
    bool done() const { return done_.load(); }
    // whether a read waited for the file to settle after the edit, where `then` acts at that wait
    bool waitedOn(const MidRunEdit& edit) const { return !edit.then || edit.thenAtNextRead || thenDone_.load(); }

private:
    const std::string asBuilt_;
    std::atomic<bool> done_{false};
    std::atomic<bool> thenDone_{false};
};

// Demod of chain seconds 9 to 25 whose middle member is edited part-way:
// written over, the read it happens under or the next sees it, and the run
// ends there as a seek into it does (outcome 3, the text saying the member
// changed since the chain was built), no file left; cut to nothing, the
// read waits for the file to settle and judges it then: another recording
// written back is that change, its own bytes play on, nothing written back
// ends the run as cut short ("could not be read"). Touched, chmod-ed,
// linked, copied over itself, or grown as a recording still being written,
// it completes with the member's own tone.
TEST(Chain, AFileOutputEndsWhereAMemberIsWrittenOverWhileItReadsIt)
{
    SetAgcParameters(1, 0, -120, 20, 5, 100);
    for (const MidRunEdit& edit : kMidRunEdits) {
        SCOPED_TRACE(edit.name);
        const ChangedChain chain(1, [](const std::string&) {});
        const std::string out = tempPath("midrun.wav");
        std::filesystem::remove(out);
        {
            const EditAtSecond11 at11(edit, chain.members[1].path);
            SetPlaybackChainFile(chain.block.data(), out.c_str(), 16, 0, 9, 25, 7001.0, 7003.5, 0, kCentreHz, kRate, 4);
            ASSERT_TRUE(waitForFileOutput());
            EXPECT_TRUE(at11.done()) << "the run never read chain second 11";
            EXPECT_TRUE(at11.waitedOn(edit)) << "no read waited for the file to settle";
        }
        expectChangedChainOutput(chain, out, 16, edit.ends, edit.name);
        std::filesystem::remove(out);
    }
    QuitOstrelThread();
}

// Play of the same span, the same edits: where another recording's bytes
// are in the member's place the run ends at the read that sees them,
// naming the member and saying it changed, and nothing of that recording
// is put into the sound output's queue; left cut to nothing, it ends as
// cut short; its own bytes in place, it plays on past the edit.
TEST(Chain, PlayEndsWhereAMemberIsWrittenOverWhileItReadsIt)
{
    const double rate = setUpChangedChainPlay();
    for (const MidRunEdit& edit : kMidRunEdits) {
        SCOPED_TRACE(edit.name);
        const ChangedChain chain(1, [](const std::string&) {});
        std::vector<float> played;
        {
            const EditAtSecond11 at11(edit, chain.members[1].path);
            solkat::testing::captureQueuedSound(true);
            SetPlaybackChainFile(chain.block.data(), "", 16, 0, 9, 25, 7001.0, 7003.5, 0, kCentreHz, kRate, 4);
            if (edit.ends != Ends::Never) {
                EXPECT_TRUE(waitForPlaybackEnd());
                EXPECT_EQ(dsp::readPlaybackReadFailure(), chain.members[1].path);
                EXPECT_EQ(solkat::testing::playbackReadFailureCause(), causeOf(edit.ends));
            } else {
                // well past the edit: chain second 12.5
                EXPECT_TRUE(queuedSince(1, static_cast<size_t>(3.5 * rate))) << "the run ended";
                EXPECT_EQ(dsp::readPlaybackReadFailure(), "");
            }
            EXPECT_TRUE(at11.done()) << "the run never read chain second 11";
            EXPECT_TRUE(at11.waitedOn(edit)) << "no read waited for the file to settle";
            StopPlaybackFile();
            played = takeQueuedStart();
        }
        const double tone = levelDb(played, 1000.0, rate), other = levelDb(played, 1500.0, rate);
        std::printf("%s: %zu samples, 1 kHz %.1f dBFS, 1.5 kHz %.1f dBFS\n", edit.name, played.size(), tone, other);
        EXPECT_GT(tone, -20.0) << "the member was not played";
        EXPECT_LT(other, -50.0) << "the other recording was played";
    }
    QuitOstrelThread();
}

// What is read as its file is now: a chain built again after its member
// was replaced (its files handed over anew), and a single recording
// replaced, both by the other recording of the same size: Demod of seconds
// 12 to 18 of the chain, 2 to 8 of the recording, completes with its carrier.
TEST(Chain, AChainBuiltAgainAndASingleRecordingReadTheirFilesAsTheyAreNow)
{
    SetAgcParameters(1, 0, -120, 20, 5, 100);
    const auto replace = [](const std::string& p) { std::filesystem::rename(ChangedChain::other(), p); };
    struct Case {
        const char* name;
        std::function<void(const std::string& out)> start;
    } const cases[] = {
        {"the chain built again",
         [&](const std::string& out) {
             ChangedChain chain(1, replace);
             chain.block = chainBlock(chain.members);
             ASSERT_EQ(handFilesOver(chain.block, chain.members), 3);
             SetPlaybackChainFile(chain.block.data(), out.c_str(), 16, 0, 12, 18, 7001.0, 7003.5, 0, kCentreHz, kRate, 4);
             ASSERT_TRUE(waitForFileOutput());
         }},
        {"a single recording",
         [&](const std::string& out) {
             ChangedChain chain(1, [](const std::string&) {});
             replace(chain.members[1].path);
             SetPlaybackFile(chain.members[1].path.c_str(), out.c_str(), 16, 0, 2, 8, 7001.0, 7003.5, 0, kCentreHz, kRate,
                             4);
             ASSERT_TRUE(waitForFileOutput());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string out = tempPath("asnow.wav");
        std::filesystem::remove(out);
        c.start(out);
        EXPECT_EQ(fileOutcome(), 0u) << "not complete: " << dsp::readWholeText(GetFileOutputFailureText);
        const Wav w = readWav(out);
        ASSERT_EQ(w.samples.size(), static_cast<size_t>(48000 * 6));
        const double other = levelDb(w.samples, ChangedChain::kOtherAudioHz, 48000);
        std::printf("%s: 1.5 kHz %.1f dBFS\n", c.name, other);
        EXPECT_GT(other, -20.0) << "the file as it is now was not read";
    }
    QuitOstrelThread();
}

}
