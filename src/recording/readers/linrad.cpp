// Raw Linrad recording: a 41-byte header, then 16-bit I/Q words to the end.
//    0 I32 -1   4 F64 start (Unix s)   12 F64 centre frequency [MHz]
//   28 U32 I/Q channels (1 or 2)   32 U32 2 or 4   36 U32 sample rate [Hz]
#include <cstring>

#include "recording/headerbytes.h"
#include "recording/recordingfileclass.h"
#include "recording/recordingsettings.h"

namespace {
double readF64(const RecordingFileClass::Block& b, size_t at)
{
    const uint64_t bits = readLE64(b, at);
    double v = 0;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}
}

void RecordingFileClass::OpenLinradFile(const Block& block, int64_t dataLength)
{
    writeDebugMessage("OpenLinradFile");
    const uint64_t length = dataLength > 0 ? static_cast<uint64_t>(dataLength) : 0;
    filelength = length;
    samples_per_sec = readLE32(block, 36);
    numIqChannels = readLE32(block, 28);
    bits_per_sample = 16;
    avg_bytes_per_sec = headerbytes::saturatingMul(headerbytes::saturatingMul(static_cast<uint64_t>(numIqChannels), samples_per_sec), 4);
    data_len = length;
    numberSeconds = headerbytes::wholeQuotient(filelength, avg_bytes_per_sec);
    CenterFreq = headerbytes::truncToU64(readF64(block, 12) * 1000000.0);
    const double start = readF64(block, 4) + static_cast<double>(recordingSettings().prefsUtcOffset.load()) * 3600.0;
    setTimesFromStart(headerbytes::truncToU64(start), numberSeconds);
    endTimestamp = endTimestsamp;
    Bandwidth = samples_per_sec;
    sampleEncoding = SampleEncoding::SignedInteger;
    SetTitleInfo("Linrad");
    seekDataStart(41, kOffsetLinrad);
    limitToFile();
}
