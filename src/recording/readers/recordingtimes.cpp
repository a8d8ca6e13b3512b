#include "recording/readers/recordingtimes.h"

#include <algorithm>

#include "recording/headerbytes.h"
#include "recording/recordingfileclass.h"

namespace recordingtimes {

uint64_t dataStart(uint64_t headerBytes, int64_t dataOffset)
{
    if (dataOffset >= 0)
        return headerBytes + std::min<uint64_t>(static_cast<uint64_t>(dataOffset), UINT64_MAX - headerBytes);
    const uint64_t back = static_cast<uint64_t>(-(dataOffset + 1)) + 1;  // |dataOffset| without overflow
    return back >= headerBytes ? 0 : headerBytes - back;
}

uint64_t streamLength(const RecordingFileClass& r)
{
    return r.ReadStream ? r.ReadStream->length() : 0;
}

uint64_t wholeSeconds(uint64_t claimedBytes, uint64_t bytesPerSecond, uint64_t fileLength, uint64_t dataStart)
{
    return headerbytes::secondsInFile(headerbytes::wholeQuotient(claimedBytes, bytesPerSecond), bytesPerSecond, fileLength,
                                      dataStart, headerbytes::PartSecond::Dropped);
}

uint64_t riffClaim(uint64_t riffSize)
{
    return headerbytes::unfinalisedSize(riffSize) ? UINT64_MAX : riffSize;
}

void setTimes(RecordingFileClass& r, const PlatformDate& start, int64_t utcOffsetHours)
{
    // Offsets beyond a few days are typing errors; the clamp keeps the product in range.
    const int64_t shift = std::clamp<int64_t>(utcOffsetHours, -1000, 1000) * 3600;
    r.dt1 = start;
    r.dt2 = PlatformDate::fromTotalSeconds(start.totalSeconds() + static_cast<int64_t>(std::min<uint64_t>(r.numberSeconds, INT32_MAX)));
    r.startTimestamp = static_cast<uint64_t>(r.dt1.unixSeconds() + shift);
    r.endTimestsamp = static_cast<uint64_t>(r.dt2.unixSeconds() + shift);
}

void moveToDataStart(RecordingFileClass& r, uint64_t position)
{
    if (!r.ReadStream) {
        r.dataStartPositon = position;
        return;
    }
    r.ReadStream->setPosition(position);
    r.dataStartPositon = r.ReadStream->position();
}

}  // namespace recordingtimes
