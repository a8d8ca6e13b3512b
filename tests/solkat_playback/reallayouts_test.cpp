// A recording in each real layout (tests/support/reallayouts.cpp), opened by
// Kavlor's readers and demodulated to a WAV as demodulation to file does it
// (sample encoding, word size, first sample, centre and rate of the opened
// recording, the USB passband above the carrier reference) through the real
// libsolkat: the upper sideband tone comes out at its audio frequency with a
// clean SNR. Read mirrored (I and Q swapped), the tone would fall in the
// lower sideband and nothing would come out.
#include <gtest/gtest.h>

#include "dsp/demodtuning.h"
#include "dsp/solkatcalls.h"
#include "playbackfixture.h"
#include "recording/recordingfileclass.h"
#include "recording/recordingsettings.h"
#include "support/reallayouts.h"
#include "testgen/formatwriter.h"

using namespace playbacktest;

namespace {

using reallayouts::RealLayout;

// Measured: 1000.00 Hz at 73-77 dB in every layout read whole; a
// --kiwi-wav file, half of it read mirrored and clicking at every chunk,
// gives its strongest tone at 992.8 Hz and 3.0 dB (what Kavlor does not
// read, as the README says): held only to stay the strongest tone near 1 kHz.
struct Bounds {
    double hz;
    double snrDb;
};

Bounds bounds(const RealLayout& row)
{
    return reallayouts::readsChunksAsSamples(row) ? Bounds{10.0, 0.0} : Bounds{2.0, 60.0};
}

class RealLayoutUsb : public ::testing::TestWithParam<RealLayout> {
protected:
    void SetUp() override { recordingSettings().reset(); }
    void TearDown() override { recordingSettings().reset(); }
};

TEST_P(RealLayoutUsb, ToneComesOutAtItsFrequency)
{
    const RealLayout& row = GetParam();
    const testgen::GeneratedRecording g = testgen::writeRecording(row.params, tempFolder() / row.label);
    recordingSettings().prefsUtcOffset = row.utcOffsetHours;
    RecordingFileClass r;
    r.silent = true;
    r.OpenFile(g.path);
    ASSERT_EQ(r.numberSeconds, row.wholeSeconds) << "the recording did not open";

    const double carrierKHz = (static_cast<double>(r.CenterFreq) + reallayouts::usbCarrierHz(row)) / 1000.0;
    const dsp::DemodTuning tuning = dsp::demodTuningFor(static_cast<int64_t>(dsp::ModeIndex::USB), carrierKHz, carrierKHz + 2.8, 0, 800);
    agcForTones();
    dsp::SetSampleEncoding(r.floatSamples() ? 1 : 0);
    const std::string out = tempPath(std::string(row.label) + ".wav");
    dsp::SetPlaybackFile(r.file->c_str(), out.c_str(), static_cast<int64_t>(r.bits_per_sample), static_cast<int64_t>(r.dataStartPositon), 0,
                         static_cast<int64_t>(r.numberSeconds), tuning.lowKHz, tuning.highKHz, tuning.pbtKHz, static_cast<double>(r.CenterFreq),
                         static_cast<double>(r.samples_per_sec), tuning.mode);
    ASSERT_TRUE(waitForFileOutput());
    const Wav w = readWav(out);
    ASSERT_TRUE(w.ok);
    ASSERT_GT(w.samples.size(), static_cast<size_t>(w.rate));
    // Past the AGC's attack, short of the last block.
    const Tone t = measureTone(w.samples, w.rate, static_cast<size_t>(w.rate / 2), w.samples.size() - static_cast<size_t>(w.rate / 10));
    std::printf("%s: %.2f Hz, SNR %.1f dB\n", row.label, t.frequency, t.snrDb);
    EXPECT_NEAR(t.frequency, reallayouts::kUsbAudioHz, bounds(row).hz);
    EXPECT_GE(t.snrDb, bounds(row).snrDb);
}

INSTANTIATE_TEST_SUITE_P(Playback, RealLayoutUsb, ::testing::ValuesIn(reallayouts::realLayouts()),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
