#include "chain/chainmemberlength.h"

double chainMemberSeconds(uint64_t fileBytes, uint64_t dataStart, uint64_t samplesPerSec, uint64_t bitsPerSample)
{
    if (fileBytes < dataStart || samplesPerSec == 0 || bitsPerSample == 0)
        return 0.0;
    double x = static_cast<double>(fileBytes - dataStart);
    x = x / static_cast<double>(samplesPerSec);
    x = x * 8.0;
    x = x / static_cast<double>(bitsPerSample);
    return x * 0.5;
}
