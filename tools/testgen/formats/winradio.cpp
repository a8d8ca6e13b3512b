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
    return "winradio_" + dateStamp(s.startUnix) + "_" + timeStamp(s.startUnix) + ".ddc";
}

}

const FormatWriter kWinRadio{"winradio", "WinRadio .ddc (recognised by name only)", check, name, plainWavHeader};

}
