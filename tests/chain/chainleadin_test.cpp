// A chain's lead-in (the seconds before a span on which a start lets its
// filters and AGC settle) reads nothing of a member whose file is no longer
// the one the chain was built from. A chain of two recordings cut from one
// weak tone, built by the builder; its first member then replaced, renamed
// over, by a loud recording of another rate cut to the same size, or of the
// same rate with another signal. Spans starting 0.1 s, 1.1 s and 5.1 s after
// it, demodulated to file through the real libsolkat, start (the check
// looks only at the span's own member) and give the intact chain's output:
// libsolkat's lead-in stops at the member's end and settles there, as at a
// recording's start, also 0.1 s after it, where the filters would read its
// last 0.15 s.
//
// What decides is the member's bytes, not its file's status: a chmod, a
// hard link, a touch or a copy renamed over it with the same content (a new
// inode, as FAT and exFAT give a file read again) keep it in the lead-in;
// content rewritten in place, a cut or growth keep it out.
#include "chain/chainbuilder.h"
#include "chain/chainstartcheck.h"
#include "chain/filechainclass.h"
#include "dsp/fileoutputstatus.h"
#include "dsp/solkatcalls.h"
#include "recording/recordingfileclass.h"
#include "solkat_playback/playbackfixture.h"
#include "testgen/formatwriter.h"
#include "testgen/recordingrun.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kRate = 8000;
constexpr double kFirstMemberSeconds = 5.9;

testgen::RecordingParams toneParams(uint32_t rate, double amplitude, double audioHz)
{
    testgen::RecordingParams p;
    p.format = "elad";
    p.sampleRate = rate;
    p.signal.modulation = testgen::Modulation::USB;
    p.signal.offsetHz = 1000;
    p.signal.audioHz = audioHz;
    p.signal.amplitude = amplitude;
    return p;
}

struct Replacement {
    const char* name;
    // The loud recording put over the first member, given its size; null keeps it.
    std::function<fs::path(const fs::path& folder, uintmax_t bytes)> write;
};

fs::path loud(const fs::path& folder, uintmax_t bytes, uint32_t rate, double audioHz)
{
    testgen::RecordingParams p = toneParams(rate, 0.9, audioHz);
    p.seconds = 2.0 * kFirstMemberSeconds;
    p.fileName = "loud.wav";
    const fs::path path = testgen::writeRecording(p, folder).path;
    fs::resize_file(path, bytes);
    return path;
}

const Replacement kReplacements[] = {
    {"a recording of twice the rate cut to the same size",
     [](const fs::path& folder, uintmax_t bytes) { return loud(folder, bytes, 2 * kRate, 1000); }},
    {"a recording of the same rate with another signal",
     [](const fs::path& folder, uintmax_t bytes) { return loud(folder, bytes, kRate, 1500); }},
};

constexpr int64_t kSpanStarts[] = {6, 7, 11};  // 0.1 s, 1.1 s and 5.1 s after the first member

// The samples of `from`'s data written over `to`'s, in place: the same
// file (device and inode) and size, other content.
void overwriteInPlace(const fs::path& to, const fs::path& from, uint64_t dataStart)
{
    std::ifstream in(from, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const uint64_t size = fs::file_size(to);
    ASSERT_GE(bytes.size(), size);
    std::fstream out(to, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(static_cast<std::streamoff>(dataStart));
    out.write(bytes.data() + dataStart, static_cast<std::streamsize>(size - dataStart));
    ASSERT_TRUE(out.good());
}

// What becomes of a chain's first member after the chain was built, and
// whether a lead-in may still read it.
struct MemberChange {
    const char* name;
    std::function<void(const fs::path& member, const fs::path& folder, uint64_t dataStart)> apply;
    bool keptInTheLeadIn;
};
const MemberChange kMemberChanges[] = {
    // the same bytes under another status
    {"its mode changed",
     [](const fs::path& p, const fs::path&, uint64_t) { fs::permissions(p, fs::perms::group_write, fs::perm_options::add); },
     true},
    {"hard-linked", [](const fs::path& p, const fs::path&, uint64_t) { fs::create_hard_link(p, p.string() + ".link"); },
     true},
    {"touched, its content the same",
     [](const fs::path& p, const fs::path&, uint64_t) {
         fs::last_write_time(p, fs::last_write_time(p) + std::chrono::seconds(5));
     },
     true},
    {"copied and the copy renamed over it (a new inode, as on FAT)",
     [](const fs::path& p, const fs::path& folder, uint64_t) {
         fs::copy_file(p, folder / "copy.wav");
         fs::rename(folder / "copy.wav", p);
     },
     true},
    // other bytes
    {"rewritten in place with another signal, the same size",
     [](const fs::path& p, const fs::path& folder, uint64_t dataStart) {
         overwriteInPlace(p, loud(folder, fs::file_size(p), kRate, 1500), dataStart);
     },
     false},
    {"cut short by a second",
     [](const fs::path& p, const fs::path&, uint64_t) { fs::resize_file(p, fs::file_size(p) - 4 * kRate); }, false},
    {"grown by a second",
     [](const fs::path& p, const fs::path&, uint64_t) { fs::resize_file(p, fs::file_size(p) + 4 * kRate); }, false},
};

class ChainLeadIn : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    fs::path root{tmp.path().toStdString()};
    std::shared_ptr<RecordingFileClass> chain;

    // The windows of libsolkat's runs here are never opened, so none quits
    // its playback thread as a closing main window does.
    void TearDown() override { dsp::QuitOstrelThread(); }

    // The chain built anew, its first member then replaced as `r` says.
    void build(const Replacement& r)
    {
        std::error_code ec;
        fs::remove_all(root / "run", ec);
        fs::create_directories(root / "run");
        testgen::RecordingParams p = toneParams(kRate, 0.01, 1000);
        p.fileName = "cut.wav";
        const auto cuts = testgen::writeRecordingRun(p, {kFirstMemberSeconds, 9.0}, root / "run");
        chain = ChainBuilder::build({cuts[0].path, cuts[1].path}).recording;
        ASSERT_TRUE(chain);
        ASSERT_EQ(chain->chain->files.size(), 2u);
        if (r.write)
            fs::rename(r.write(root, fs::file_size(cuts[0].path)), cuts[0].path);
    }

    // A chain of a loud tone's recording then a weak tone's, built anew:
    // a lead-in that reads the first member holds the AGC's gain down well
    // into a span in the second. Then the first member changed by `change`
    // (nullptr: none; a member that is gone: removed).
    void buildLoudFirst(const MemberChange* change, bool removeFirst = false)
    {
        std::error_code ec;
        fs::remove_all(root / "run", ec);
        fs::remove_all(root / "weak", ec);
        fs::create_directories(root / "run");
        fs::create_directories(root / "weak");
        testgen::RecordingParams p = toneParams(kRate, 0.5, 1000);
        p.fileName = "cut.wav";
        const auto cuts = testgen::writeRecordingRun(p, {kFirstMemberSeconds, 9.0}, root / "run");
        p.signal.amplitude = 0.01;
        const auto weak = testgen::writeRecordingRun(p, {kFirstMemberSeconds, 9.0}, root / "weak");
        fs::rename(weak[1].path, cuts[1].path);
        chain = ChainBuilder::build({cuts[0].path, cuts[1].path}).recording;
        ASSERT_TRUE(chain);
        ASSERT_EQ(chain->chain->files.size(), 2u);
        if (change)
            change->apply(cuts[0].path, root, cuts[0].dataStart);
        if (removeFirst)
            fs::remove(cuts[0].path);
    }

    // Chain seconds [start, start + 2) demodulated to file, USB 7101 to
    // 7103.5 kHz, AGC with hang and a decay of 5 s (its lead-in reads back 6 s).
    std::vector<float> demodulate(int64_t start)
    {
        const fs::path out = root / "out.wav";
        fs::remove(out);
        dsp::SetAgcParameters(1, 1, -130, 0, 0, 5000);
        dsp::SetSampleEncoding(0);
        dsp::SetFileOutputAppend(0);
        dsp::SetPlaybackChainFile(chain->chain->mb->data(), out.c_str(), 16, 0, start, start + 2, 7101.0, 7103.5, 0.0,
                                  static_cast<double>(chain->CenterFreq), kRate, 4);
        dsp::FileOutputStatus status = dsp::readFileOutputStatus();
        for (int i = 0; i < 6000 && !status.ended(); ++i) {  // bounded: a fault fails instead of hanging
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            status = dsp::readFileOutputStatus();
        }
        EXPECT_EQ(status.outcome, dsp::FileOutcome::Complete) << dsp::readFileOutputFailureReason();
        return playbacktest::readWav(out.string()).samples;
    }
};

// Levels [dBFS] of the eight quarter seconds of a 2 s output at 48 kS/s.
std::vector<double> quarterLevels(const std::vector<float>& x)
{
    std::vector<double> out;
    for (size_t q = 0; q < 8 && (q + 1) * 12000 <= x.size(); ++q)
        out.push_back(20.0 * std::log10(std::max(1e-9, playbacktest::rms(x, q * 12000, (q + 1) * 12000))));
    return out;
}

// How far apart two outputs are: per quarter second and sample by sample.
struct Apart {
    std::vector<double> got, want;
    float largest = 0.0f;
    bool same() const
    {
        bool near = got.size() == want.size() && largest < 0.02f;
        for (size_t q = 0; q < got.size() && near; ++q)
            near = std::abs(got[q] - want[q]) <= 0.2;
        return near;
    }
};

Apart apart(const std::vector<float>& out, const std::vector<float>& want)
{
    Apart a{quarterLevels(out), quarterLevels(want)};
    for (size_t k = 0; k < std::min(out.size(), want.size()); ++k)
        a.largest = std::max(a.largest, std::abs(out[k] - want[k]));
    return a;
}

TEST_F(ChainLeadIn, ReadsAMemberWhoseBytesAreAsBuiltAndNoOtherOne)
{
    constexpr int64_t kStart = 7;  // 1.1 s after the first member: its reach holds nothing of it
    buildLoudFirst(nullptr);
    const std::vector<float> read = demodulate(kStart);
    buildLoudFirst(nullptr, true);
    const std::vector<float> without = demodulate(kStart);
    ASSERT_EQ(read.size(), 96000u);
    ASSERT_EQ(without.size(), 96000u);
    const Apart outcomes = apart(read, without);
    std::printf("the first member read: first quarter %.2f dBFS; without it: %.2f dBFS\n", outcomes.got[0],
                outcomes.want[0]);
    ASSERT_GT(std::abs(outcomes.got[0] - outcomes.want[0]), 6.0) << "the fixture tells the two apart";
    for (const MemberChange& change : kMemberChanges) {
        SCOPED_TRACE(change.name);
        buildLoudFirst(&change);
        ASSERT_EQ(chainStartProblem(*chain, kStart, kStart + 2), QString());
        const std::vector<float> out = demodulate(kStart);
        const Apart a = apart(out, change.keptInTheLeadIn ? read : without);
        std::printf("%s: first quarter %.2f dBFS, %s %.2f, largest difference %.4f\n", change.name, a.got[0],
                    change.keptInTheLeadIn ? "read" : "without it", a.want[0], a.largest);
        EXPECT_TRUE(a.same()) << (change.keptInTheLeadIn ? "the member was left out of the lead-in"
                                                         : "the lead-in read the changed member");
    }
}

TEST_F(ChainLeadIn, ReadsNothingOfAMemberReplacedSinceTheChainWasBuilt)
{
    build({"intact", nullptr});
    std::vector<std::vector<float>> intact;
    for (const int64_t start : kSpanStarts) {
        ASSERT_EQ(chainStartProblem(*chain, start, start + 2), QString());
        intact.push_back(demodulate(start));
        ASSERT_EQ(intact.back().size(), 96000u);
    }
    for (const Replacement& r : kReplacements) {
        build(r);
        for (size_t i = 0; i < std::size(kSpanStarts); ++i) {
            const int64_t start = kSpanStarts[i];
            SCOPED_TRACE(std::string(r.name) + ", span from " + std::to_string(start) + " s");
            ASSERT_EQ(chainStartProblem(*chain, start, start + 2), QString());
            const std::vector<float> out = demodulate(start);
            ASSERT_EQ(out.size(), intact[i].size());
            const std::vector<double> got = quarterLevels(out), want = quarterLevels(intact[i]);
            float largest = 0.0f;
            for (size_t k = 0; k < out.size(); ++k)
                largest = std::max(largest, std::abs(out[k] - intact[i][k]));
            std::printf("%s, span from %lld s: first quarter %.2f dBFS (intact %.2f), largest difference %.4f\n",
                        r.name, static_cast<long long>(start), got[0], want[0], largest);
            for (size_t q = 0; q < got.size(); ++q)
                EXPECT_NEAR(got[q], want[q], 0.2) << "quarter " << q;
            EXPECT_LT(largest, 0.02);
        }
    }
}

}  // namespace
