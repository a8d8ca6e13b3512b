// Studio1 WAV recording: RIFF/WAVE, 16-byte fmt chunk, then a 38-byte "rcvr"
// or "auxi" chunk at 36.
//   24 U32 sample rate   28 U32 byte rate   34 U16 bits (32 is stored as 24)
//   44 U32 centre frequency [Hz]   52 U32 start (Unix s)
//   86 U32 data size   90 first sample (where the data chunk's payload begins)
#include "recording/headerbytes.h"
#include "recording/recordingfileclass.h"
#include "recording/recordingsettings.h"

void RecordingFileClass::OpenStudio1File(const Block& block, uint64_t /*chunkLength: offsets are fixed*/)
{
    writeDebugMessage("OpenStudio1File");
    readWaveHeaderFields(block);
    const WaveChunks chunks = waveChunks();
    const uint64_t first = firstSampleAt(chunks, 90);
    data_len = declaredOrHeld(readLE32(block, 86), first);
    if (bits_per_sample == 32)
        bits_per_sample = 24;
    numberSeconds = headerbytes::wholeQuotient(data_len, avg_bytes_per_sec);
    CenterFreq = readLE32(block, 44);
    Bandwidth = headerbytes::truncToU64(static_cast<double>(samples_per_sec) * 0.8);
    setTimesFromStart(readLE32(block, 52), numberSeconds);
    seekDataStart(first, kOffsetStudio1);
    setEncodingFromFormat(chunks.format);
    formatName = "Studio1";
    limitToFile();
}
