#include "dsp/solkattext.h"

#include "dsp/solkatcalls.h"

namespace dsp {

std::string readWholeText(int64_t (*entry)(char* text, int64_t bytes))
{
    std::string text(256, '\0');
    for (;;) {
        const int64_t n = entry(text.data(), static_cast<int64_t>(text.size()));
        if (n <= 0)
            return std::string();
        if (static_cast<uint64_t>(n) < text.size()) {
            text.resize(static_cast<size_t>(n));
            return text;
        }
        // the text may have changed in between: ask until it fits
        text.assign(static_cast<size_t>(n) + 1, '\0');
    }
}

std::string readPlaybackReadFailure()
{
    return readWholeText(&GetPlaybackReadFailure);
}

}
