#pragma once
// What makes a marked span or frequency range give nothing worth writing:
// a recording without sample rate or with words of an unknown size, an
// empty span of seconds, or a frequency range that is not finite, has no
// width or lies wholly outside the band a recording holds (libsolkat would
// write silence there). Play and Demod ask all of these, the
// batch window the recording and range, before anything is started or any
// file touched.
#include <QString>

#include <cstdint>

namespace dsp {

// The band a recording holds [kHz]: its centre +- half its sample rate.
struct BandKHz {
    double low = 0;
    double high = 0;
};
BandKHz recordingBandKHz(double centreHz, double sampleRate);

// Why a recording's samples cannot be demodulated at all: it gives no
// sample rate ("the recording gives no sample rate"), or its I and Q words
// are of a size libsolkat does not read (8, 16, 24 and 32 bits are read);
// "" when they can.
QString recordingProblem(uint64_t bitsPerSample, double sampleRate);

// Why whole seconds startSecond .. endSecond (end excluded) give nothing:
// "the span 5 to 0 seconds is empty"; "" when the span holds a second.
QString spanProblem(int64_t startSecond, int64_t endSecond);

// Why lowKHz .. highKHz (either order: libsolkat orders the edges) cannot be
// demodulated from a recording of `centreHz` and `sampleRate`: not finite,
// of no width, or wholly outside the band ("the range 9000 to 9002 kHz lies
// outside the recording's band, 6904 to 7096 kHz"); "" when it can. A range
// that overlaps the band's edge passes.
QString rangeProblem(double lowKHz, double highKHz, double centreHz, double sampleRate);

}
