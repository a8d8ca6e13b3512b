#include "batch/batchoutputname.h"

#include "platform/values/numbers.h"

#include <array>

namespace {

struct Stamp {
    const char* label;
    double kHz;
};

Stamp stampOf(double start, double end, const QString& mode)
{
    if (mode == u"AM" || mode == u"SAM")
        return {"AM", (start + end) * 0.5};
    if (mode == u"NFM" || mode == u"WFM")
        return {"FM", (start + end) * 0.5};
    if (mode == u"USB")
        return {"USB", start};
    if (mode == u"LSB")
        return {"LSB", end};
    return {"", 0.0};
}

const std::array<const char*, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}

QString BatchOutputName::make(double startKHz, double endKHz, const QString& modeText, const PlatformDate& start)
{
    const Stamp s = stampOf(startKHz, endKHz, modeText);
    const int month = start.month();
    const QString monthName = month >= 1 && month <= 12 ? QString::fromLatin1(kMonths[size_t(month - 1)]) : QString();
    // "######0.0": a stamp below 1 kHz keeps its 0 before the point.
    return Format(s.kHz, QStringLiteral("######0.0")) + u' ' + QString::fromLatin1(s.label) + u' '
        + Format(start.day(), QStringLiteral("00")) + u'-' + monthName + u'-' + Format(start.year(), QStringLiteral("0000"))
        + u' ' + Format(start.hour(), QStringLiteral("00")) + u'.' + Format(start.minute(), QStringLiteral("00")) + u'.'
        + Format(start.second(), QStringLiteral("00")) + QStringLiteral(".wav.tmp");
}

std::string BatchOutputName::RunNames::unique(const std::string& name)
{
    if (used_.insert(name).second)
        return name;
    const std::string ending = ".wav.tmp";
    const bool hasEnding = name.size() >= ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0;
    const std::string stem = hasEnding ? name.substr(0, name.size() - ending.size()) : name;
    const std::string tail = hasEnding ? ending : std::string();
    for (int n = 2;; ++n) {
        const std::string candidate = stem + " (" + std::to_string(n) + ")" + tail;
        if (used_.insert(candidate).second)
            return candidate;
    }
}
