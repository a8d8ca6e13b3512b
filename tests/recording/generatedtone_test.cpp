// Generated recordings read back through their readers: the centre, rate and
// bandwidth the reader gives, and the tone measured from the samples of one
// second (the mean phase step between neighbouring I/Q pairs) at the offset
// the generator was given. The waterfall's carrier tests lean on both; a
// narrowed bandwidth (SDR Console shows 80 % of its rate) must not move the
// tone.
#include "recording/recordingfixture.h"
#include "support/carrierrecording.h"

#include <cmath>
#include <complex>
#include <cstring>

namespace {

struct ToneCase {
    const char* format;
    int bits;
    bool isFloat;
    uint32_t rate;
    double offsetHz;
    uint64_t bandwidthHz; // what the reader gives
};

class GeneratedTone : public RecordingTest, public ::testing::WithParamInterface<ToneCase> {};

// One I/Q word of `bits` at p as a fraction of full scale.
double word(const uint8_t* p, int bits, bool isFloat)
{
    if (isFloat) {
        float v;
        std::memcpy(&v, p, 4);
        return v;
    }
    int64_t v = 0;
    const int bytes = bits / 8;
    for (int i = 0; i < bytes; ++i)
        v |= int64_t(p[i]) << (8 * i);
    if (v & (int64_t(1) << (bits - 1)))
        v -= int64_t(1) << bits;
    return static_cast<double>(v) / static_cast<double>(int64_t(1) << (bits - 1));
}

TEST_P(GeneratedTone, ReaderGivesTheBandAndTheSamplesCarryTheOffset)
{
    const ToneCase& c = GetParam();
    const testgen::RecordingParams p = carrierRecording(c.format, c.rate, c.bits, c.isFloat, c.offsetHz, 3);
    RecordingFileClass r = open(generate(p).path);
    ASSERT_EQ(r.numberSeconds, 3u);
    EXPECT_EQ(r.samples_per_sec, c.rate);
    EXPECT_EQ(r.CenterFreq, 7100000u);
    EXPECT_EQ(r.Bandwidth, c.bandwidthHz);

    const int wordBytes = c.bits / 8;
    r.GoToSecond(1);
    const RecordingFileClass::Block& block = r.ReadBytes(r.avg_bytes_per_sec);
    ASSERT_EQ(block.size(), uint64_t(c.rate) * 2 * wordBytes);
    std::complex<double> steps = 0;
    std::complex<double> last = 0;
    for (size_t i = 0; i < c.rate; ++i) {
        const uint8_t* pair = block.data() + i * 2 * wordBytes;
        const std::complex<double> x(word(pair, c.bits, c.isFloat), word(pair + wordBytes, c.bits, c.isFloat));
        if (i > 0)
            steps += x * std::conj(last);
        last = x;
    }
    const double measuredHz = std::arg(steps) * c.rate / (2 * M_PI);
    EXPECT_NEAR(measuredHz, c.offsetHz, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Recordings, GeneratedTone,
                         ::testing::Values(ToneCase{"sdrconsole", 16, false, 250000, -90000, 200000},
                                           ToneCase{"sdrconsole", 16, false, 250000, -70000, 200000},
                                           ToneCase{"sdrconsole", 24, false, 250000, 60000, 200000},
                                           ToneCase{"sdrconsole", 32, true, 250000, -40000, 200000},
                                           ToneCase{"sdrsharp", 16, false, 250000, -70000, 250000}));

}  // namespace
