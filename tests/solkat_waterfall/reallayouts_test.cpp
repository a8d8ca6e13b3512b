// A recording in each real layout (tests/support/reallayouts.cpp), opened by
// Kavlor's readers and loaded as the waterfall load does it (sample
// encoding, bitmap over the recording's bandwidth, the display FFT, the
// feeder over the recording's blocks) through the real libsolkat: the tone
// generated at +rate/8 lands in the column for +rate/8, not in its mirror,
// so I and Q are read from the right bytes the right way round.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <cmath>
#include <memory>
#include <vector>

#include "dsp/plainrecordingblocks.h"
#include "dsp/solkatcalls.h"
#include "dsp/waterfallfeeder.h"
#include "iqblocks.h"
#include "recording/recordingfileclass.h"
#include "recording/recordingsettings.h"
#include "support/reallayouts.h"
#include "testgen/formatwriter.h"

namespace {

using reallayouts::RealLayout;

constexpr int kWidth = 2048;
constexpr uint64_t kFft = 4096;

int columnOf(double offsetHz, double spanHz)
{
    return static_cast<int>(std::floor((offsetHz / spanHz + 0.5) * kWidth));
}

class RealLayoutColumn : public ::testing::TestWithParam<RealLayout> {
protected:
    void SetUp() override { recordingSettings().reset(); }
    void TearDown() override
    {
        dsp::SetWaterfallBitmap(nullptr, 0, 0, 0, 0, 0, 0, 0);
        recordingSettings().reset();
    }
    QTemporaryDir tmp;
};

TEST_P(RealLayoutColumn, ToneLandsInItsColumn)
{
    const RealLayout& row = GetParam();
    ASSERT_TRUE(tmp.isValid());
    const testgen::GeneratedRecording g = testgen::writeRecording(row.params, tmp.path().toStdString());
    recordingSettings().prefsUtcOffset = row.utcOffsetHours;
    auto r = std::make_shared<RecordingFileClass>();
    r->silent = true;
    r->OpenFile(g.path);
    ASSERT_EQ(r->numberSeconds, row.wholeSeconds) << "the recording did not open";

    const int rows = static_cast<int>(r->numberSeconds);
    QImage image(kWidth, rows, QImage::Format_RGB32);
    image.fill(Qt::black);
    dsp::SetSampleEncoding(r->floatSamples() ? 1 : 0);
    dsp::SetWaterfallBitmap(image.bits(), image.bytesPerLine(), 4, kWidth, rows, static_cast<int64_t>(r->Bandwidth), -130.0, 20.0);
    dsp::set_up_display_fft(static_cast<int32_t>(kFft), static_cast<int32_t>(r->samples_per_sec));
    dsp::WaterfallFeeder feeder(std::make_unique<dsp::PlainRecordingBlocks>(r), kFft);
    feeder.run();
    ASSERT_EQ(wftest::awaitCompletions(1), 1);
    std::vector<float> db(static_cast<size_t>(rows) * kWidth);
    std::vector<uint32_t> counts(512);
    dsp::CopyWaterfallDbBuffer(db.data(), counts.data(), kWidth, rows);

    const double span = static_cast<double>(r->Bandwidth);
    const int expected = columnOf(reallayouts::toneOffsetHz(row), span);
    const int mirror = columnOf(-reallayouts::toneOffsetHz(row), span);
    // Rows of whole seconds: a recording cut short leaves its last row unfed.
    for (int k = 0; k < static_cast<int>(reallayouts::kSeconds); ++k) {
        const float* line = db.data() + static_cast<size_t>(k) * kWidth;
        const int peak = wftest::peakColumn(line, kWidth);
        EXPECT_NEAR(peak, expected, 1) << "row " << k << " (the mirror is column " << mirror << ")";
        // The tone stands well clear of its mirror image (measured: more than 100 dB,
        // about 9 dB where every other run of samples is read mirrored).
        EXPECT_GT(line[peak] - line[mirror], reallayouts::readsChunksAsSamples(row) ? 3.0f : 40.0f) << "row " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Waterfall, RealLayoutColumn, ::testing::ValuesIn(reallayouts::realLayouts()),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
