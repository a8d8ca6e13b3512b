// The sound playback's run, measured on the null output: Play plays the
// whole span, its last moments at their level; the clock shows the second
// being heard, never the lead-in before it; a start with the AGC off reads
// no lead-in for it; and a run started paused reads nothing until it plays.
#include <gtest/gtest.h>

#include "playback/testhooks.h"
#include "playbackfixture.h"

using namespace playbacktest;

namespace {

constexpr double kCentreHz = 7000000.0;
constexpr double kCarrierHz = 12000.0; // from the centre
constexpr auto kDeadline = std::chrono::seconds(60);

double carrierKHz()
{
    return (kCentreHz + kCarrierHz) / 1000.0;
}

Recording carrierRecording(const std::string& name, double rate, double seconds)
{
    return writeRecording(name, rate, seconds, [](double t) { return std::polar(0.1, 2 * M_PI * kCarrierHz * t); });
}

// Plays seconds [from, to) of `rec` in USB from lowKHz to highKHz (the
// carrier's offsets) with passband tuning pbtKHz.
void play(const Recording& rec, int64_t from, int64_t to, double lowKHz, double highKHz, double pbtKHz)
{
    SetPlaybackFile(rec.path.c_str(), "", rec.bits, rec.dataStart, from, to, carrierKHz() + lowKHz,
                    carrierKHz() + highKHz, pbtKHz, kCentreHz, rec.rate, 4);
}

// What the null output took until the run ended (it ends once the output
// has taken its last sample, and what the output took is then all kept),
// with the clock as it read while the run went.
struct Heard {
    std::vector<float> samples;
    std::vector<int64_t> clock;
    bool ended = false;
};
Heard listenToTheEnd()
{
    Heard h;
    const auto t0 = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - t0 < kDeadline) {
        const bool going = GetPlaybackOK() != 0;
        h.clock.push_back(GetPlaybackSeconds());
        const std::vector<float> more = solkat::testing::takeSoundCapture();
        h.samples.insert(h.samples.end(), more.begin(), more.end());
        if (!going) {
            h.ended = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return h;
}

double db(double ratio)
{
    return 20.0 * std::log10(std::max(ratio, 1e-12));
}

// Play hears the whole span, as a file output holds it: the chain's delayed
// output past the span's end is let out, on the recording's following
// samples. A steady carrier, span 1 to 3 s of a 4 s recording, ranges as the
// program sends them; with Loop, the span played again does the same.
TEST(SoundRun, PlayHearsTheWholeSpan)
{
    struct Case {
        const char* name;
        double rate;
        double lowKHz, highKHz, pbtKHz; // from the carrier
        bool loop;
    };
    const Case cases[] = {
        // CWU 850 Hz wide about the carrier, 1000 Hz tone
        {"CWU 850 Hz, 2 MS/s", 2000000.0, -1.0, -0.15, 0.575, false},
        {"CWU 850 Hz, 250 kS/s", 250000.0, -1.0, -0.15, 0.575, true},
        {"USB 100 Hz, 48 kS/s", 48000.0, -0.05, 0.05, 0.0, true},
        {"USB 2.8 kHz, 48 kS/s", 48000.0, -1.0, 1.8, 0.0, false},
    };
    CreateOstrelBackgroundThread();
    StopSoundOutput();
    setSoundOutputVolume(1.0);
    agcForTones();
    const auto rate = static_cast<size_t>(solkat::testing::soundRate());
    for (const Case& c : cases) {
        const Recording rec = carrierRecording("run-span.iq", c.rate, 4.0);
        for (int pass = 0; pass < (c.loop ? 2 : 1); ++pass) {
            SCOPED_TRACE(std::string(c.name) + (pass > 0 ? ", played again" : ""));
            solkat::testing::captureSound(true);
            solkat::testing::captureQueuedSound(true);
            play(rec, 1, 3, c.lowKHz, c.highKHz, c.pbtKHz);
            const Heard h = listenToTheEnd();
            solkat::testing::captureSound(false);
            ASSERT_TRUE(h.ended) << "the run never ended";
            // the span's sound is what the run gave, whatever the machine's
            // pace; the real-time output then played all of it, in order,
            // before the run ended (only silence between, where it was late)
            const std::vector<float> audio = takeQueuedStart();
            EXPECT_TRUE(withoutSilence(h.samples) == withoutSilence(audio)) << "the output did not play what the run gave";
            ASSERT_GT(audio.size(), rate * 3 / 2);
            const double steady = rms(audio, rate / 2, rate * 3 / 2);
            const double last = rms(audio, audio.size() - rate / 50, audio.size());
            std::printf("%s%s: heard %.4f s of the 2 s span, last 20 ms %.2f dB from the steady level\n", c.name,
                        pass > 0 ? " (again)" : "", static_cast<double>(audio.size()) / rate, db(last / steady));
            // one output sample of rounding
            EXPECT_NEAR(static_cast<double>(audio.size()), 2.0 * rate, 1.0);
            EXPECT_NEAR(db(last / steady), 0.0, 1.0);
        }
        StopPlaybackFile();
        std::filesystem::remove(rec.path);
    }
    QuitOstrelThread();
}

// The clock shows the second being heard: never one of the lead-in the run
// reads before the span's start (or a seek's target), never going back. A
// decay of 5000 ms with hang gives the longest lead-in.
TEST(SoundRun, TheClockNeverShowsTheLeadInNorGoesBack)
{
    const Recording rec = carrierRecording("run-clock.iq", 250000.0, 10.0);
    CreateOstrelBackgroundThread();
    StopSoundOutput();
    SetAgcParameters(1, 1, -130, 0, 0, 5000);
    solkat::testing::captureSound(true);

    play(rec, 7, 9, -1.0, 1.8, 0.0);
    const Heard h = listenToTheEnd();
    ASSERT_TRUE(h.ended) << "the run never ended";
    EXPECT_GE(*std::min_element(h.clock.begin(), h.clock.end()), 7) << "a second before the span's start";
    EXPECT_TRUE(std::is_sorted(h.clock.begin(), h.clock.end())) << "the clock went back";
    EXPECT_GE(h.clock.back(), 8);

    play(rec, 1, 10, -1.0, 1.8, 0.0);
    waitForPlaybackSecond(2);
    ASSERT_NE(GetPlaybackOK(), 0);
    SetPlaybackTimeIntoFile(8);
    std::vector<int64_t> clock;
    const auto t0 = std::chrono::steady_clock::now();
    while (GetPlaybackOK() != 0 && (clock.empty() || clock.back() < 9) &&
           std::chrono::steady_clock::now() - t0 < kDeadline) {
        clock.push_back(GetPlaybackSeconds());
        solkat::testing::takeSoundCapture();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    StopPlaybackFile();
    solkat::testing::captureSound(false);
    ASSERT_FALSE(clock.empty());
    EXPECT_GE(*std::min_element(clock.begin(), clock.end()), 8) << "a second before the seek's target";
    EXPECT_TRUE(std::is_sorted(clock.begin(), clock.end())) << "the clock went back after the seek";
    EXPECT_EQ(clock.back(), 9) << "the clock did not move on from the seek's target";
    std::filesystem::remove(rec.path);
    QuitOstrelThread();
}

// With the AGC off a start reads only what its filters need before the
// span (and after it, what its last sample needs), whatever the AGC's
// decay and hang; with the AGC on, its decay's seconds before the span.
TEST(SoundRun, AStartWithTheAgcOffReadsNoLeadInForIt)
{
    constexpr double kRate = 48000.0;
    const Recording rec = carrierRecording("run-agcoff.iq", kRate, 8.0);
    CreateOstrelBackgroundThread();
    StopSoundOutput();
    struct Case {
        const char* name;
        bool toFile, agcOn;
        double leastSeconds, mostSeconds; // read, span included
    };
    const Case cases[] = {
        {"file output, AGC off", true, false, 1.0, 1.0 + 2 * SOLKAT_FILE_OUTPUT_REACH_SECONDS},
        {"file output, AGC on", true, true, 6.0, 7.0},
        {"Play, AGC off", false, false, 1.0, 1.0 + 2 * SOLKAT_FILE_OUTPUT_REACH_SECONDS},
        {"Play, AGC on", false, true, 6.0, 7.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetAgcParameters(c.agcOn ? 1 : 0, 1, -130, 20, 0, 5000);
        const std::string out = c.toFile ? tempPath("run-agcoff.wav") : std::string();
        SetPlaybackFile(rec.path.c_str(), out.c_str(), rec.bits, rec.dataStart, 6, 7, carrierKHz() - 1.0,
                        carrierKHz() + 1.8, 0, kCentreHz, rec.rate, 4);
        if (c.toFile)
            ASSERT_TRUE(waitForFileOutput());
        else
            waitForPlaybackEnd();
        ASSERT_EQ(GetPlaybackOK(), 0) << "the run never ended";
        const double read = static_cast<double>(solkat::testing::samplesRead(c.toFile)) / kRate;
        std::printf("%s: read %.3f s of the recording for a 1 s span\n", c.name, read);
        EXPECT_GE(read, c.leastSeconds);
        EXPECT_LE(read, c.mostSeconds);
        if (c.toFile)
            std::filesystem::remove(out);
    }
    std::filesystem::remove(rec.path);
    QuitOstrelThread();
}

// A run started paused (the user paused, then pressed Play) or moved while
// paused reads nothing, not even its lead-in, until the pause is lifted: its
// recording, removed meanwhile, is then missed and named. At the
// recording's start the lead-in reads the first samples to mirror them.
TEST(SoundRun, ARunStartedPausedReadsNothingUntilItPlays)
{
    struct Case {
        const char* name;
        int64_t from, seekTo; // seekTo < 0: no seek
    };
    const Case cases[] = {
        {"started paused", 0, -1},
        {"started paused, then moved", 1, 0},
    };
    CreateOstrelBackgroundThread();
    StopSoundOutput();
    agcForTones();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Recording rec = carrierRecording("run-paused.iq", 48000.0, 3.0);
        SetPlaybackPause(1);
        play(rec, c.from, 3, -1.0, 1.8, 0.0);
        if (c.seekTo >= 0)
            SetPlaybackTimeIntoFile(c.seekTo);
        ASSERT_TRUE(waitUntil([] { return solkat::testing::playbackWaitsOnPause(); }));
        EXPECT_EQ(solkat::testing::samplesRead(false), 0u);
        std::filesystem::remove(rec.path);
        SetPlaybackPause(0);
        waitForPlaybackEnd();
        EXPECT_EQ(GetPlaybackOK(), 0) << "the run never ended";
        char path[4096] = "";
        EXPECT_EQ(GetPlaybackReadFailure(path, sizeof path), static_cast<int64_t>(rec.path.size()));
        EXPECT_EQ(std::string(path), rec.path);
        StopPlaybackFile();
    }
    QuitOstrelThread();
}

}
