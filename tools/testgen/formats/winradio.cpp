// WinRadio ".ddc": a plain I/Q WAV under the ".ddc" ending; recognised by
// name only.
#include "testgen/bytewriter.h"
#include "testgen/formats/formats.h"

namespace testgen::formats {

namespace {

std::string check(const RecordingParams& s)
{
    return checkWordSize(s, {16, 24, 32}, true);
}

std::string name(const RecordingParams& s)
{
    return nameStamp(s.startUnix, "winradio_%Y%m%d_%H%M%S.ddc");
}

}

const FormatWriter kWinRadio{"winradio", "WinRadio .ddc (recognised by name only)", check, name, plainWavHeader};

}
