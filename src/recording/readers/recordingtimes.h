#pragma once
// What the readers of name-stamped formats compute alike once they know the
// start, the byte rate and where the samples begin: the length in whole
// seconds, the start and end dates and stamps, and the stream at the first
// sample.
#include <cstdint>

#include "platform/values/platformdate.h"

class RecordingFileClass;

namespace recordingtimes {

// Byte position of the first sample: the format's header length plus the
// user's data offset for it (signed, any value); 0 when the sum falls below 0.
uint64_t dataStart(uint64_t headerBytes, int64_t dataOffset);

// Length in bytes of the file that ReadStream reads (0 without a stream).
uint64_t streamLength(const RecordingFileClass& r);

// Whole seconds in `claimedBytes` at `bytesPerSecond` (0 when the rate is 0),
// never more than the file holds from `dataStart` to its end (see
// headerbytes::secondsInFile); a part second counts for nothing.
uint64_t wholeSeconds(uint64_t claimedBytes, uint64_t bytesPerSecond, uint64_t fileLength, uint64_t dataStart);

// The sample bytes a RIFF size field claims for wholeSeconds: the field
// itself, or everything (held to the file by wholeSeconds) when a recording
// that was never finalised left it 0 or all ones.
uint64_t riffClaim(uint64_t riffSize);

// dt1 = start, dt2 = start + numberSeconds, and both stamps in Unix seconds,
// moved by `utcOffsetHours` (the dates keep the name's clock digits). A stamp
// before 1970 is kept as its 64-bit two's complement, as the field is unsigned.
void setTimes(RecordingFileClass& r, const PlatformDate& start, int64_t utcOffsetHours);

// Moves ReadStream to `position` and records where it stands in dataStartPositon.
void moveToDataStart(RecordingFileClass& r, uint64_t position);

}  // namespace recordingtimes
