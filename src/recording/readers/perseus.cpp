// Perseus WAV recording: RIFF/WAVE with a 34-byte "rcvr" chunk at 36.
//   44 U32 centre frequency [Hz]   48 U32 rate code   52 U32 start (Unix s)
//   78 "data"   82 U32 data size   86 first sample
// The rate code, not the fmt chunk, gives the sample rate. The samples begin
// where the file's data chunk does.
#include "recording/headerbytes.h"
#include "recording/recordingfileclass.h"
#include "recording/recordingsettings.h"

namespace {

struct PerseusRate {
    uint32_t code;
    uint64_t samplesPerSec;
    uint64_t bandwidth;
};

const PerseusRate kRates[] = {
    {0, 125000, 100000}, {1, 250000, 200000}, {2, 500000, 400000}, {3, 1000000, 800000}, {4, 2000000, 1600000},
};

const PerseusRate& rateFor(uint32_t code)
{
    for (const PerseusRate& r : kRates)
        if (r.code == code)
            return r;
    return kRates[0];
}

}

void RecordingFileClass::OpenPerseusFile(const Block& block)
{
    writeDebugMessage("OpenPerseusFile");
    if (!dataChunkIdAt(block, 78))
        return;
    filelength = readLE32(block, 4);
    bits_per_sample = readLE16(block, 34);
    CenterFreq = readLE32(block, 44);
    const PerseusRate& rate = rateFor(readLE32(block, 48));
    samples_per_sec = rate.samplesPerSec;
    Bandwidth = rate.bandwidth;
    avg_bytes_per_sec = headerbytes::bytesPerSecond(samples_per_sec, bits_per_sample);
    const WaveChunks chunks = waveChunks();
    const uint64_t first = firstSampleAt(chunks, 86);
    data_len = declaredOrHeld(readLE32(block, 82), first);
    numberSeconds = headerbytes::wholeQuotient(data_len, avg_bytes_per_sec);
    setTimesFromStart(readLE32(block, 52), numberSeconds);
    seekDataStart(first, kOffsetPerseus);
    setEncodingFromFormat(chunks.format);
    formatName = "Perseus";
    limitToFile();
}
