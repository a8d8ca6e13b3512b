// What the main window reads while a playback runs: the carrier spectrum
// around the tuned carrier, the carrier frequency, the clock across seeks,
// and the pause rule (stop clears it; a pause with no run holds the next one).
#include <gtest/gtest.h>

#include "playbackfixture.h"

using namespace playbacktest;

namespace {

constexpr double kCentreHz = 6000000.0;
constexpr double kRate = 48000.0;
constexpr double kCarrier = 9000.0;   // AM carrier, from the centre [Hz]
constexpr double kSideTone = 100.0;   // a weaker tone this far above the carrier [Hz]
constexpr int64_t kBins = 65536;

Recording carrierRecording(double seconds)
{
    return writeRecording("ro-carrier.iq", kRate, seconds, [](double t) {
        return std::polar(0.3, 2 * M_PI * kCarrier * t) + std::polar(0.003, 2 * M_PI * (kCarrier + kSideTone) * t);
    });
}

void startAm(const Recording& rec, int64_t start, int64_t end)
{
    SetPlaybackFile(rec.path.c_str(), "", 16, rec.dataStart, start, end, (kCentreHz + kCarrier - 5000) / 1000,
                    (kCentreHz + kCarrier + 5000) / 1000, 0, kCentreHz, kRate, 0);
}

TEST(Readouts, CarrierSpectrumIsCentredOnTheCarrier)
{
    std::vector<double> levels(kBins);
    double t1 = 0, t2 = 0, span = 0;
    GetPlaybackCarrierSpectrumBuf(kBins, levels.data(), &t1, &t2, &span);
    EXPECT_GT(span, 0.0) << "a usable span also when nothing plays";

    // Read once two seconds have played, by the clock rather than a pause: the
    // run goes on well past them, so it is still going when read.
    const Recording rec = carrierRecording(10.0);
    StopSoundOutput();
    startAm(rec, 0, 10);
    waitForPlaybackSecond(2);
    ASSERT_GE(GetPlaybackSeconds(), 2) << "the run never played two seconds";
    GetPlaybackCarrierSpectrumBuf(kBins, levels.data(), &t1, &t2, &span);
    EXPECT_DOUBLE_EQ(t1 + t2, kCentreHz + kCarrier);
    EXPECT_NEAR(GetPlaybackCarrierFreq(), (kCentreHz + kCarrier) / 1000, 1e-9);
    ASSERT_GT(span, 0.0);
    // the strip's search: bins 0..200 and 65335..65535
    int64_t peak = 0;
    double highest = -9999;
    for (int64_t k = 0; k < kBins; k = (k == 200 ? kBins - 201 : k + 1))
        if (levels[static_cast<size_t>(k)] > highest) {
            highest = levels[static_cast<size_t>(k)];
            peak = k;
        }
    EXPECT_TRUE(peak <= 1 || peak >= kBins - 1) << "peak at bin " << peak;
    // offsets grow toward lower frequencies: +100 Hz sits at offset -100 / binHz
    const double binHz = span / kBins;
    const auto at = static_cast<int64_t>(std::lround(kBins - kSideTone / binHz));
    double side = -9999;
    for (int64_t k = at - 3; k <= at + 3; ++k)
        side = std::max(side, levels[static_cast<size_t>(k)]);
    const auto mirror = static_cast<int64_t>(std::lround(kSideTone / binHz));
    double other = -9999;
    for (int64_t k = mirror - 3; k <= mirror + 3; ++k)
        other = std::max(other, levels[static_cast<size_t>(k)]);
    EXPECT_NEAR(highest - side, 40.0, 3.0);
    EXPECT_GT(side - other, 30.0) << "the tone shows above the carrier, not below";
    StopPlaybackFile();
}

TEST(Readouts, SeekMovesTheClockAndPastTheSpanPlaysOn)
{
    const Recording rec = carrierRecording(8.0);
    StopSoundOutput();
    SetPlaybackTimeIntoFile(2); // no run: nothing to move
    EXPECT_EQ(GetPlaybackOK(), 0);
    startAm(rec, 0, 1);
    SetPlaybackTimeIntoFile(3);
    EXPECT_EQ(GetPlaybackSeconds(), 3);
    // The clock reaches the next second, which a run ended at the span's end
    // would never show; the recording goes on for four more.
    waitForPlaybackSecond(4);
    EXPECT_GE(GetPlaybackSeconds(), 4) << "a seek past the span's end plays on to the recording's end";
    SetPlaybackTimeIntoFile(100); // beyond the recording: clamped to its end
    EXPECT_EQ(GetPlaybackSeconds(), 8);
    EXPECT_TRUE(waitForPlaybackEnd());
}

TEST(Readouts, StopClearsPauseAndAPauseWithoutARunHoldsTheNextOne)
{
    const Recording rec = carrierRecording(3.0);
    StopSoundOutput();
    StopPlaybackFile();
    SetPlaybackPause(1);
    startAm(rec, 0, 3);
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    EXPECT_EQ(GetPlaybackSeconds(), 0) << "the run starts paused";
    EXPECT_NE(GetPlaybackOK(), 0) << "a paused run is going";
    StopPlaybackFile();
    startAm(rec, 0, 3);
    waitForPlaybackSecond(1);
    EXPECT_GE(GetPlaybackSeconds(), 1) << "stop cleared the pause";
    StopPlaybackFile();
    EXPECT_EQ(GetPlaybackSmeterAverage(), -999.0);
}

}
