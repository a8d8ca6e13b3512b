#pragma once
// Small helpers the dispatcher and the readers share for reading header
// blocks and turning header numbers into the unsigned recording fields.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/values/platformdate.h"

namespace headerbytes {

// Text equality with ASCII letter case ignored: used for every file-name
// part and chunk identifier the recording layer compares.
bool sameText(const std::string& a, const std::string& b);
bool beginsWith(const std::string& text, const std::string& prefix);  // case ignored
bool endsWith(const std::string& text, const std::string& suffix);    // case ignored

// True when the 4 bytes at `at` are `id` (case ignored); false beyond the block.
bool idAt(const std::vector<uint8_t>& block, uint64_t at, const char* id);

// A real number truncated toward zero into an unsigned field: NaN and
// negatives give 0, values of 2^64 and more give UINT64_MAX.
uint64_t truncToU64(double v);
// Whole part of num / den divided in double precision; 0 when den is 0.
uint64_t wholeQuotient(uint64_t num, uint64_t den);
// a * b, or UINT64_MAX when the product does not fit.
uint64_t saturatingMul(uint64_t a, uint64_t b);
// a + b, or UINT64_MAX when the sum does not fit.
uint64_t saturatingAdd(uint64_t a, uint64_t b);
// Bytes per second of interleaved I/Q at `samplesPerSec` complex samples of
// two `bitsPerValue` words: rate x 2 x bits / 8 (saturating).
// True for a size field a recording left unfinalised: 0, or all ones in
// 32 or 64 bits (the recorder stopped before writing the real size).
bool unfinalisedSize(uint64_t size);

uint64_t bytesPerSecond(uint64_t samplesPerSec, uint64_t bitsPerValue);

// How a last second that the file holds only in part counts.
enum class PartSecond {
    Dropped,  // only whole seconds of bytes count
    Counted,  // a second counts while its first byte lies in the file
};
// `seconds`, but never more than the file of `fileLength` bytes holds after
// the first sample at `dataStart` at `bytesPerSecond` (unchanged when the
// rate is 0): a header that claims more than was written (a copy cut short,
// a size field of all ones) must not make seconds that are not there.
uint64_t secondsInFile(uint64_t seconds, uint64_t bytesPerSecond, uint64_t fileLength, uint64_t dataStart, PartSecond partSecond);

// A 16-byte date-time record (eight U16: year, month, day of week, day,
// hour, minute, second, milliseconds); day of week and milliseconds are not
// read. No date when the fields are no calendar date.
std::optional<PlatformDate> dateRecordAt(const std::vector<uint8_t>& block, uint64_t at);

// The decimal number a text begins with (optional sign, digits, point,
// exponent), 0 when it begins with none. Locale-independent.
double leadingNumber(const std::string& text);

}
