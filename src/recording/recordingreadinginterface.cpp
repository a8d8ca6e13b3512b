// The reading interface of an open recording: whole-second seeks and block
// reads for the waterfall feeders. Without a stream (the file failed to
// open) every operation is a harmless no-op.
#include <cmath>

#include "recording/recordingfileclass.h"

void RecordingFileClass::GoToSecond(int64_t s)
{
    if (!ReadStream)
        return;
    // Exact arithmetic: a second far out of range is refused instead of
    // wrapping around to some position inside the file.
    const __int128 target = static_cast<__int128>(s) * static_cast<__int128>(avg_bytes_per_sec) + static_cast<__int128>(dataStartPositon);
    if (target < 0 || target >= static_cast<__int128>(ReadStream->length()))
        return;
    ReadStream->setPosition(static_cast<uint64_t>(target));
}

RecordingFileClass::Block& RecordingFileClass::ReadBytes(uint64_t n)
{
    mb = ReadStream ? ReadStream->read(n) : Block();
    return mb;
}

RecordingFileClass::Block& RecordingFileClass::ReadBytesAtPosition(uint64_t n, uint64_t pos)
{
    if (ReadStream)
        ReadStream->setPosition(pos);
    return ReadBytes(n);
}

bool RecordingFileClass::AtEndofFile() const
{
    return !ReadStream || ReadStream->atEnd();
}

int64_t RecordingFileClass::GetPositionInSeconds() const
{
    if (!ReadStream || avg_bytes_per_sec == 0)
        return 0;
    const int64_t d = static_cast<int64_t>(ReadStream->position() - dataStartPositon);
    return static_cast<int64_t>(std::trunc(static_cast<double>(d) / static_cast<double>(avg_bytes_per_sec)));
}
