// A generated recording with a carrier at a known offset, loaded by ShowFile
// through the real libsolkat: on every row of the picture and of the dB copy
// the carrier lies at its column, (offset + B/2) / B * 2048, for integer and
// float samples of several word sizes.
#include "app/app.h"
#include "dsp/waterfallowner.h"
#include "mainwindow/folderitem.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/processrecordingfilewaterfallthread.h"
#include "recording/recordingfileclass.h"
#include "support/fakedialogs.h"
#include "waterfall/builtwindowfixture.h"
#include "testgen/formatwriter.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct CarrierCase {
    const char* format;
    int bits;
    bool isFloat;
    uint32_t rate;
    double offsetHz;
};

class WaterfallCarrier : public BuiltWindowFixture<::testing::TestWithParam<CarrierCase>> {};

// The row's pixel whose colour lies farthest from the row's median colour.
int standoutColumn(const QImage& picture, int y)
{
    const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    std::vector<int> r, g, b;
    for (int x = 0; x < picture.width(); ++x) {
        r.push_back(qRed(row[x]));
        g.push_back(qGreen(row[x]));
        b.push_back(qBlue(row[x]));
    }
    auto median = [](std::vector<int> v) {
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    const int mr = median(r), mg = median(g), mb = median(b);
    int best = 0, bestDistance = -1;
    for (int x = 0; x < picture.width(); ++x) {
        const int d = (r[x] - mr) * (r[x] - mr) + (g[x] - mg) * (g[x] - mg) + (b[x] - mb) * (b[x] - mb);
        if (d > bestDistance)
            best = x, bestDistance = d;
    }
    return best;
}

TEST_P(WaterfallCarrier, BrightestColumnAndDbPeakAtTheCarrier)
{
    const CarrierCase& c = GetParam();
    testgen::RecordingParams p;
    p.format = c.format;
    p.sampleRate = c.rate;
    p.sample.bits = c.bits;
    p.sample.isFloat = c.isFloat;
    p.centerFreqHz = 7100000;
    p.seconds = 6;
    p.signal.offsetHz = c.offsetHz;
    p.signal.amplitude = 0.5;
    p.signal.noiseRms = 0.01;
    const auto rec = testgen::writeRecording(p, tmp.path().toStdString());

    // The colour range a fresh start shows.
    w->TextFieldMinDb().setText("-130");
    w->TextFieldMaxDb().setText("20");
    w->ShowFile(makeFolderItem(rec.path), 0);
    ASSERT_TRUE(w->recordingProcessWaterfallThread) << "the load did not start";
    for (int i = 0; i < 3000 && w->recordingProcessWaterfallThread; ++i) {
        QTest::qWait(5);
        w->Timer1_Action();
    }
    ASSERT_FALSE(w->recordingProcessWaterfallThread) << "the waterfall load never completed";
    EXPECT_TRUE(dialogs.messages().isEmpty());
    ASSERT_EQ(w->currentRecordingFile->numberSeconds, 6u);
    ASSERT_EQ(w->currentRecordingFile->floatSamples(), c.isFloat);

    const double bandwidth = static_cast<double>(w->currentRecordingFile->Bandwidth);
    ASSERT_GT(bandwidth, 0);
    const int expected = static_cast<int>((c.offsetHz + bandwidth / 2) / bandwidth * 2048);
    const QImage& picture = *w->waterfallPicture;
    ASSERT_EQ(picture.width(), 2048);
    ASSERT_EQ(picture.height(), 6);
    ASSERT_TRUE(w->dbBufferIsForCurrentRecording());
    ASSERT_EQ(w->dbBuffer.size(), size_t(6) * 2048);
    for (int y = 0; y < picture.height(); ++y) {
        EXPECT_NEAR(standoutColumn(picture, y), expected, 1) << "picture row " << y;
        const float* line = w->dbBuffer.data() + static_cast<size_t>(y) * 2048;
        const auto peak = static_cast<int>(std::max_element(line, line + 2048) - line);
        EXPECT_NEAR(peak, expected, 1) << "dB row " << y;
        // The carrier stands well above the noise around it.
        EXPECT_GT(line[peak], line[(peak + 512) % 2048] + 20.0f) << "dB row " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Encodings, WaterfallCarrier,
                         ::testing::Values(CarrierCase{"sdrsharp", 16, false, 48000, 6000},
                                           CarrierCase{"sdrsharp", 32, true, 48000, 6000},
                                           CarrierCase{"sdrsharp", 8, false, 48000, -15000},
                                           CarrierCase{"sdrsharp", 16, false, 250000, -70000},
                                           CarrierCase{"sdrconsole", 24, false, 250000, 20000},
                                           CarrierCase{"sdrconsole", 32, false, 250000, 60000},
                                           CarrierCase{"sdrconsole", 16, false, 250000, -40000},
                                           CarrierCase{"gqrx", 32, true, 96000, 10000}));

}  // namespace
