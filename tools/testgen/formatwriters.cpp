#include "testgen/formats/formats.h"

namespace testgen {

const std::vector<FormatWriter>& formatWriters()
{
    static const std::vector<FormatWriter> table = {
        formats::kPerseus,
        formats::kStudio1,
        formats::kStudio1Format2,
        formats::kElad,
        formats::kRfSpace,
        formats::kRfSpacePlain,
        formats::kSdrConsole,
        formats::kSdrConsoleRf64,
        formats::kLinrad,
        formats::kWinRadio,
        formats::kSdrSharp,
        formats::kSdrSharpBaseband,
        formats::kGqrx,
        formats::kSdrpp,
        formats::kKiwiFileBrowser,
        formats::kKiwiRecorder,
        formats::kSdrConnect,
        formats::kSdrConnectRf64,
    };
    return table;
}

}
