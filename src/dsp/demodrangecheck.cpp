#include "dsp/demodrangecheck.h"

#include "platform/values/numbers.h"

#include <algorithm>
#include <cmath>

namespace dsp {

BandKHz recordingBandKHz(double centreHz, double sampleRate)
{
    const double half = std::isfinite(sampleRate) && sampleRate > 0 ? sampleRate / 2 : 0.0;
    const double centre = std::isfinite(centreHz) ? centreHz : 0.0;
    return {(centre - half) / 1000.0, (centre + half) / 1000.0};
}

QString recordingProblem(uint64_t bitsPerSample, double sampleRate)
{
    if (!std::isfinite(sampleRate) || sampleRate <= 0)
        return QStringLiteral("the recording gives no sample rate");
    if (bitsPerSample != 8 && bitsPerSample != 16 && bitsPerSample != 24 && bitsPerSample != 32)
        return QStringLiteral("the recording's I and Q values are %1 bits wide: unsupported bits per sample")
            .arg(Str(bitsPerSample));
    return {};
}

QString spanProblem(int64_t startSecond, int64_t endSecond)
{
    if (endSecond > startSecond)
        return {};
    return QStringLiteral("the span %1 to %2 seconds is empty").arg(Str(startSecond), Str(endSecond));
}

QString rangeProblem(double lowKHz, double highKHz, double centreHz, double sampleRate)
{
    const QString range = QStringLiteral("the range %1 to %2 kHz").arg(Str(lowKHz), Str(highKHz));
    if (!std::isfinite(lowKHz) || !std::isfinite(highKHz))
        return range + QStringLiteral(" is not finite");
    if (lowKHz == highKHz)
        return range + QStringLiteral(" is empty");
    const BandKHz band = recordingBandKHz(centreHz, sampleRate);
    const double low = std::min(lowKHz, highKHz);
    const double high = std::max(lowKHz, highKHz);
    if (band.low < band.high && low < band.high && high > band.low)
        return {};
    return range + QStringLiteral(" lies outside the recording's band, %1 to %2 kHz").arg(Str(band.low), Str(band.high));
}

}
