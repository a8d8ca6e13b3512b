// A generated recording with a carrier at a known offset, loaded by ShowFile
// through the real libsolkat: on every row of the picture and of the dB copy
// the carrier lies at its column, (offset + B/2) / B * 2048, for integer and
// float samples of several word sizes and several FFT lengths, up to the
// pop-up's longest, 524288. Where a bin is wider than a column (a short
// transform of a band narrower than the rate: 1024 points over 200 of
// 250 kHz make a bin 2.5 columns wide) the carrier's bin fills two or three
// equal columns, and the carrier's column is one of them or next to them.
#include "app/app.h"
#include "dsp/waterfallowner.h"
#include "mainwindow/folderitem.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/processrecordingfilewaterfallthread.h"
#include "mainwindow/waterfallgeometry.h"
#include "recording/recordingfileclass.h"
#include "support/carrierrecording.h"
#include "support/mainwindowload.h"
#include "support/fakedialogs.h"
#include "waterfall/builtwindowfixture.h"
#include "testgen/formatwriter.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct CarrierCase {
    const char* format;
    int bits;
    bool isFloat;
    uint32_t rate;
    double offsetHz;
    int fftLength;
};

// A case as it reads in failure messages and in ctest's test names, which
// take the printed value in place of the row's number:
// sdrsharp_16bit_int_48000Hz_plus6000Hz_fft1024.
std::string caseName(const CarrierCase& c)
{
    const long long offset = std::llround(c.offsetHz);
    return std::string(c.format) + "_" + std::to_string(c.bits) + "bit_" + (c.isFloat ? "float" : "int") + "_" +
           std::to_string(c.rate) + "Hz_" + (offset < 0 ? "minus" : "plus") + std::to_string(std::llabs(offset)) +
           "Hz_fft" + std::to_string(c.fftLength);
}

void PrintTo(const CarrierCase& c, std::ostream* os)
{
    *os << caseName(c);
}

class WaterfallCarrier : public BuiltWindowFixture<::testing::TestWithParam<CarrierCase>> {};

// The columns [first, last] of a row that stand out equally: one bin shown
// in neighbouring columns.
struct ColumnRun {
    int first;
    int last;
};

// The first run of the highest of `score` [size: n].
template <class T>
ColumnRun highestRun(const T* score, int n)
{
    const int first = static_cast<int>(std::max_element(score, score + n) - score);
    int last = first;
    while (last + 1 < n && score[last + 1] == score[first])
        ++last;
    return {first, last};
}

// The row's pixels whose colour lies farthest from the row's median colour.
ColumnRun standoutColumns(const QImage& picture, int y)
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
    std::vector<int> distance;
    for (int x = 0; x < picture.width(); ++x)
        distance.push_back((r[x] - mr) * (r[x] - mr) + (g[x] - mg) * (g[x] - mg) + (b[x] - mb) * (b[x] - mb));
    return highestRun(distance.data(), picture.width());
}

// The carrier's column lies in the run or next to it.
::testing::AssertionResult atTheCarrier(ColumnRun run, int expected)
{
    if (run.first - 1 <= expected && expected <= run.last + 1)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "columns " << run.first << " ... " << run.last << ", carrier at column "
                                         << expected;
}

void selectFftLength(XPopupMenu& menu, int length)
{
    for (int64_t i = 0; i < menu.listCount(); ++i)
        if (menu.rowText(i) == QString::number(length)) {
            menu.setListIndex(i);
            return;
        }
    FAIL() << "no FFT length " << length;
}

TEST_P(WaterfallCarrier, BrightestColumnAndDbPeakAtTheCarrier)
{
    const CarrierCase& c = GetParam();
    const testgen::RecordingParams p = carrierRecording(c.format, c.rate, c.bits, c.isFloat, c.offsetHz, 6);
    const auto rec = testgen::writeRecording(p, tmp.path().toStdString());

    // The colour range a fresh start shows.
    w->TextFieldMinDb().setText("-130");
    w->TextFieldMaxDb().setText("20");
    selectFftLength(w->PopupMenuFftLength(), c.fftLength);
    w->ShowFile(makeFolderItem(rec.path), 0);
    ASSERT_TRUE(w->recordingProcessWaterfallThread) << "the load did not start";
    ASSERT_TRUE(finishMainWindowLoad(*w)) << "the waterfall load never completed";
    EXPECT_TRUE(dialogs.messages().isEmpty());
    ASSERT_EQ(w->currentRecordingFile->numberSeconds, 6u);
    ASSERT_EQ(w->currentRecordingFile->floatSamples(), c.isFloat);
    ASSERT_EQ(w->fftSize, c.fftLength);

    const double bandwidth = static_cast<double>(w->currentRecordingFile->Bandwidth);
    ASSERT_GT(bandwidth, 0);
    const int expected = static_cast<int>((c.offsetHz + bandwidth / 2) / bandwidth * 2048);
    const QImage& picture = *w->waterfallPicture;
    ASSERT_EQ(picture.width(), 2048);
    ASSERT_EQ(picture.height(), 6);
    ASSERT_TRUE(w->dbBufferIsForCurrentRecording());
    ASSERT_EQ(w->dbBuffer.size(), size_t(6) * 2048);
    // The canvas pixel that the selection and the frequency axis give the
    // carrier's frequency shows the columns the library painted it in.
    const WaterfallGeometry g = w->waterfallGeometry();
    ASSERT_GT(g.canvasWidth, 0);
    const int64_t x = g.columnOf((static_cast<double>(p.centerFreqHz) + c.offsetHz) / 1000.0);
    const ColumnRun underPixel{static_cast<int>(g.binAt(x)), static_cast<int>(g.binAt(x + 1))};
    const ColumnRun painted = highestRun(w->dbBuffer.data(), 2048);
    EXPECT_TRUE(painted.first <= underPixel.last + 1 && underPixel.first - 1 <= painted.last)
        << "pixel " << x << " shows columns " << underPixel.first << " ... " << underPixel.last << ", the carrier "
        << painted.first << " ... " << painted.last;
    for (int y = 0; y < picture.height(); ++y) {
        EXPECT_TRUE(atTheCarrier(standoutColumns(picture, y), expected)) << "picture row " << y;
        const float* line = w->dbBuffer.data() + static_cast<size_t>(y) * 2048;
        const ColumnRun peaks = highestRun(line, 2048);
        EXPECT_LE(peaks.last - peaks.first, 2) << "dB row " << y;
        EXPECT_TRUE(atTheCarrier(peaks, expected)) << "dB row " << y;
        const int peak = peaks.first;
        // The carrier stands well above the noise around it.
        EXPECT_GT(line[peak], line[(peak + 512) % 2048] + 20.0f) << "dB row " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Encodings, WaterfallCarrier,
                         ::testing::Values(CarrierCase{"sdrsharp", 16, false, 48000, 6000, 1024},
                                           CarrierCase{"sdrsharp", 32, true, 48000, 6000, 1024},
                                           CarrierCase{"sdrsharp", 8, false, 48000, -15000, 1024},
                                           CarrierCase{"sdrsharp", 16, false, 250000, -70000, 1024},
                                           CarrierCase{"sdrsharp", 16, false, 250000, -70000, 8192},
                                           CarrierCase{"sdrconsole", 24, false, 250000, 20000, 1024},
                                           CarrierCase{"sdrconsole", 32, false, 250000, 60000, 1024},
                                           CarrierCase{"sdrconsole", 16, false, 250000, -40000, 1024},
                                           CarrierCase{"sdrconsole", 16, false, 250000, -70000, 1024},
                                           CarrierCase{"sdrconsole", 16, false, 250000, -90000, 1024},
                                           CarrierCase{"sdrconsole", 16, false, 250000, -70000, 8192},
                                           CarrierCase{"sdrconsole", 16, false, 250000, -90000, 8192},
                                           CarrierCase{"sdrconsole", 32, true, 250000, -90000, 4096},
                                           CarrierCase{"sdrconsole", 24, false, 250000, 60000, 65536},
                                           CarrierCase{"gqrx", 32, true, 96000, 10000, 1024},
                                           // The longest length: some 250 bins a column, and blocks of
                                           // 1 to 4 MiB in libsolkat's queue, for each word size.
                                           CarrierCase{"sdrsharp", 8, false, 600000, -150000, 524288},
                                           CarrierCase{"sdrsharp", 16, false, 600000, 123456, 524288},
                                           CarrierCase{"sdrconsole", 24, false, 600000, -201000, 524288},
                                           CarrierCase{"sdrsharp", 32, true, 600000, 210000, 524288}));

}  // namespace
