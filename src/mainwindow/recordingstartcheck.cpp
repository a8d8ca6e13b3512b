#include "mainwindow/recordingstartcheck.h"

#include "chain/chainstartcheck.h"
#include "chain/filechainclass.h"
#include "dsp/startfile.h"
#include "platform/io/binarystream.h"
#include "platform/values/numbers.h"
#include "recording/headerbytes.h"
#include "recording/recordingfileclass.h"
#include "recording/samplelayout.h"

#include <algorithm>

namespace {

// Bytes after the data start that seconds [0, endSecond) take, never wrapping.
uint64_t spanBytes(int64_t endSecond, uint64_t bytesPerSecond)
{
    if (endSecond <= 0)
        return 0;
    return headerbytes::saturatingMul(static_cast<uint64_t>(endSecond), bytesPerSecond);
}

// The file of `r` as a start finds it. A recording loaded from the list has
// its stream; what it was loaded with, so its header, is known only then.
StartRecheck recheck(const RecordingFileClass& r)
{
    if (r.ReadStream)
        return recheckStartFile(r.file, sampleLayoutOf(r), r.headerSettings, r.startCheckMemo);
    const StartFile found = findStartFile(r.file);
    return {found.problem, found.bytes, found.change};
}

QString singleProblem(const RecordingFileClass& r, int64_t startSecond, int64_t endSecond)
{
    const QString lead = "The recording cannot be started: its file \"" + startFileName(r.file) + "\" ";
    const StartRecheck found = recheck(r);
    if (!found.problem.isEmpty())
        return lead + found.problem;
    if (!found.headerChange.isEmpty())
        return lead + "has changed since it was loaded: " + found.headerChange +
               ". To use it as it is now, choose another recording in the list, then this one again.";
    const uint64_t perSecond = headerbytes::bytesPerSecond(r.samples_per_sec, r.bits_per_sample);
    uint64_t needed = spanBytes(endSecond, perSecond);
    // The file as OpenFile measured it: a part second at its end is all the
    // span's last second ever had.
    if (r.ReadStream && r.ReadStream->length() >= r.dataStartPositon)
        needed = std::min(needed, r.ReadStream->length() - r.dataStartPositon);
    const uint64_t held = found.bytes > r.dataStartPositon ? found.bytes - r.dataStartPositon : 0;
    if (endSecond <= startSecond || held >= needed)
        return {};
    const uint64_t wholeSeconds = perSecond != 0 ? held / perSecond : 0;
    return lead + "was cut short since it was loaded: it no longer holds seconds " + Str(startSecond) + " to " +
           Str(endSecond) + ". To use it as it is now, choose another recording in the list, then this one again, "
           "and mark a span that ends by second " + Str(wholeSeconds) + ".";
}

}  // namespace

QString recordingStartProblem(const RecordingFileClass& recording, int64_t startSecond, int64_t endSecond)
{
    if (recording.chain)
        return chainStartProblem(recording, startSecond, endSecond);
    if (!recording.file)
        return {};
    return singleProblem(recording, startSecond, endSecond);
}

bool hasSourceToStart(const RecordingFileClass& recording)
{
    return recording.chain ? recording.chain->mb != nullptr : recording.file.has_value();
}
