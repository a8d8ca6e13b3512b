#pragma once
// Shared by the formats whose start and centre frequency live in the name.
#include <cstdint>
#include <string>
#include <vector>

#include "testgen/recordingparams.h"

namespace testgen::formats {

// `pattern` with %Y (4 digits), %m, %d, %H, %M and %S (2 digits) replaced by
// the parts of `unixSeconds` (UTC); every other character kept.
std::string nameStamp(int64_t unixSeconds, const std::string& pattern);

// RIFF/WAVE with an 18-byte fmt chunk and "data" at 38: samples at 46.
std::vector<uint8_t> wavHeaderFmt18(const RecordingParams& params, uint64_t dataBytes);

}
