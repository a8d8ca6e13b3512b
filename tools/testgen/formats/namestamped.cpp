#include "testgen/formats/namestamped.h"

#include <cstdio>

#include "platform/values/platformdate.h"
#include "testgen/bytewriter.h"
#include "testgen/formatwriter.h"

namespace testgen::formats {

std::string nameStamp(int64_t unixSeconds, const std::string& pattern)
{
    const PlatformDate d = PlatformDate::fromUnix(unixSeconds);
    std::string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%' || i + 1 == pattern.size()) {
            out += pattern[i];
            continue;
        }
        char buf[16];
        switch (pattern[++i]) {
        case 'Y': std::snprintf(buf, sizeof buf, "%04d", d.year()); break;
        case 'm': std::snprintf(buf, sizeof buf, "%02d", d.month()); break;
        case 'd': std::snprintf(buf, sizeof buf, "%02d", d.day()); break;
        case 'H': std::snprintf(buf, sizeof buf, "%02d", d.hour()); break;
        case 'M': std::snprintf(buf, sizeof buf, "%02d", d.minute()); break;
        case 'S': std::snprintf(buf, sizeof buf, "%02d", d.second()); break;
        default: std::snprintf(buf, sizeof buf, "%%%c", pattern[i]); break;
        }
        out += buf;
    }
    return out;
}

std::vector<uint8_t> wavHeaderFmt18(const RecordingParams& params, uint64_t dataBytes)
{
    ByteWriter w;
    riffWaveStart(w, params, 46, dataBytes, true);
    w.text("data").u32(static_cast<uint32_t>(dataBytes));
    return w.take();
}

}
