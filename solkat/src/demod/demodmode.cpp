#include "demod/demodmode.h"

namespace solkat {

namespace {
struct Row {
    int64_t number;
    DemodMode mode;
    const char* name;
};
constexpr Row kModes[] = {
    {0, DemodMode::AM, "AM"},   {1, DemodMode::SAM, "SAM"}, {2, DemodMode::NFM, "NFM"}, {3, DemodMode::WFM, "WFM"},
    {4, DemodMode::USB, "USB"}, {5, DemodMode::LSB, "LSB"}, {8, DemodMode::None, "None"},
};
}

DemodMode demodModeFrom(int64_t number)
{
    for (const Row& r : kModes)
        if (r.number == number)
            return r.mode;
    return DemodMode::Unknown;
}

const char* demodModeName(DemodMode m)
{
    for (const Row& r : kModes)
        if (r.mode == m)
            return r.name;
    return "unknown";
}

}
