// Sound playback on the null output (no sound card): it runs in real time,
// its clock advances, and what it would have played is the demodulated tone.
#include <gtest/gtest.h>

#include "playback/testhooks.h"
#include "playbackfixture.h"

using namespace playbacktest;

namespace {

constexpr double kCentreHz = 10000000.0;
constexpr double kRate = 48000.0;

Recording usbToneRecording()
{
    return writeRecording("sound-usb.iq", kRate, 2.0, [](double t) { return std::polar(0.3, 2 * M_PI * 6000.0 * t); });
}

void startUsb(const Recording& rec, int64_t start, int64_t end)
{
    SetPlaybackFile(rec.path.c_str(), "", rec.bits, rec.dataStart, start, end, (kCentreHz + 5000) / 1000,
                    (kCentreHz + 7800) / 1000, 0, kCentreHz, rec.rate, 4);
}

TEST(SoundPlayback, NullOutputPlaysInRealTimeAndTheClockAdvances)
{
    const Recording rec = usbToneRecording();
    CreateOstrelBackgroundThread();
    StopSoundOutput();
    setSoundOutputVolume(1.0);
    agcForTones();
    solkat::testing::captureSound(true);
    solkat::testing::captureQueuedSound(true);
    const auto t0 = std::chrono::steady_clock::now();
    startUsb(rec, 0, 2);
    EXPECT_NE(GetPlaybackOK(), 0) << "a run counts as going once its start returns";
    EXPECT_EQ(GetPlaybackSeconds(), 0);
    waitForPlaybackSecond(1);  // the length check below holds the pace
    EXPECT_GE(GetPlaybackSeconds(), 1);
    EXPECT_NE(GetPlaybackOK(), 0);
    EXPECT_GT(GetPlaybackSmeterAverage(), -999.0);
    EXPECT_NEAR(GetPlaybackCarrierFreq(), (kCentreHz + 5000) / 1000, 1e-9);
    EXPECT_TRUE(waitForPlaybackEnd());
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_EQ(GetPlaybackOK(), 0);
    EXPECT_GE(took, 1.9) << "two seconds of recording take two seconds to play";
    const std::vector<float> heard = solkat::testing::takeSoundCapture();
    solkat::testing::captureSound(false);
    const std::vector<float> given = takeQueuedStart();
    ASSERT_GT(given.size(), 48000u);
    // The output played all the run gave it before the run ended, in order
    // and unchanged (volume 1); a loaded machine only puts silence between.
    const std::vector<float> played = withoutSilence(heard), sound = withoutSilence(given);
    EXPECT_EQ(played.size(), sound.size());
    EXPECT_TRUE(played == sound) << "the output played other samples than the run gave it";
    // the tone of what the run gave, 0.8 s from 0.2 s in
    const Tone t = measureTone(given, solkat::testing::soundRate(), 9600, 48000);
    EXPECT_NEAR(t.frequency, 1000.0, 2.0);
    EXPECT_GE(t.snrDb, 40.0);
    EXPECT_EQ(GetPlaybackSmeterAverage(), -999.0) << "no level when nothing plays";
    QuitOstrelThread();
}

TEST(SoundPlayback, PauseHoldsTheClockAndStopEndsTheRun)
{
    const Recording rec = usbToneRecording();
    CreateOstrelBackgroundThread();
    startUsb(rec, 0, 2);
    SetPlaybackPause(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_NE(GetPlaybackOK(), 0) << "a paused run is still going";
    EXPECT_EQ(GetPlaybackSeconds(), 0);
    SetPlaybackPause(0);
    SetPlaybackTimeIntoFile(1);
    EXPECT_EQ(GetPlaybackSeconds(), 1);
    StopPlaybackFile();
    EXPECT_EQ(GetPlaybackOK(), 0);
    QuitOstrelThread();
}

TEST(SoundPlayback, DegenerateStartsNeverCrashOrHang)
{
    const Recording rec = usbToneRecording();
    struct Case {
        const char* why;
        const char* path;
        int64_t bits, start, end;
        double rate;
        int64_t mode;
    };
    const Case cases[] = {
        {"missing file", "/nonexistent/kavlor.iq", 16, 0, 2, kRate, 4},
        {"bits 0", rec.path.c_str(), 0, 0, 2, kRate, 4},
        {"rate 0", rec.path.c_str(), 16, 0, 2, 0.0, 4},
        {"start after end", rec.path.c_str(), 16, 2, 1, kRate, 4},
        {"negative end", rec.path.c_str(), 16, 0, -5, kRate, 4},
        {"unknown mode", rec.path.c_str(), 16, 0, 1, kRate, -1},
        {"mode none", rec.path.c_str(), 16, 0, 1, kRate, 8},
    };
    for (const Case& c : cases) {
        SetPlaybackFile(c.path, "", c.bits, 100, c.start, c.end, 10005, 10005, 0, kCentreHz, c.rate, c.mode);
        GetPlaybackSeconds();
        GetPlaybackSmeterAverage();
        StopPlaybackFile();
        EXPECT_EQ(GetPlaybackOK(), 0) << c.why;
    }
    QuitOstrelThread();
}

}

namespace {

// Play starts as a file output does, as if the demodulator had been
// running: a weak tone from inside the recording is heard at its level from
// the first 10 ms, the AGC's gain already the tone's (not rising from 0 dB).
TEST(SoundPlayback, PlayStartsAtTheSignalsLevel)
{
    const Recording rec = writeRecording("sound-weak.iq", kRate, 2.0,
                                         [](double t) { return std::polar(0.001, 2 * M_PI * 6000.0 * t); });
    CreateOstrelBackgroundThread();
    StopSoundOutput();
    setSoundOutputVolume(1.0);
    SetAgcParameters(1, 0, -130, 0, 0, 1000);
    solkat::testing::captureQueuedSound(true);
    startUsb(rec, 1, 2);
    EXPECT_TRUE(waitForPlaybackEnd());
    // what the run gave from its first sample on, not what a real-time
    // output took of it in time
    const std::vector<float> heard = takeQueuedStart();
    const size_t rate = static_cast<size_t>(solkat::testing::soundRate());
    ASSERT_LT(rate * 8 / 10, heard.size());
    const double steady = rms(heard, rate / 5, rate * 8 / 10);
    const double start = rms(heard, 0, rate / 100);
    std::printf("first 10 ms %.2f dB from the steady level\n", 20.0 * std::log10(start / steady));
    EXPECT_NEAR(20.0 * std::log10(start / steady), 0.0, 1.0);
    QuitOstrelThread();
}

}
