// Studio1 format 2 (SDRuno) WAV recording: RIFF/WAVE, 16-byte fmt chunk,
// then a 164-byte "auxi" chunk at 36 with start and stop date-time records
// at 44 and 60 and the centre frequency U32 at 76 [Hz]; "data" at 208, its
// size at 212, the samples from 216 (where the data chunk's payload begins;
// 224 in a file without a data chunk the walker can find).
#include "recording/headerbytes.h"
#include "recording/recordingfileclass.h"
#include "recording/recordingsettings.h"

void RecordingFileClass::OpenStudio1Format2(const Block& block, uint64_t /*chunkLength: offsets are fixed*/)
{
    writeDebugMessage("OpenStudio1Format2");
    if (!dataChunkIdAt(block, 208))
        return;
    readWaveHeaderFields(block);
    data_len = readLE32(block, 212);
    CenterFreq = readLE32(block, 76);
    Bandwidth = headerbytes::truncToU64(static_cast<double>(samples_per_sec) * 0.8);
    setLengthFromDatePair(block, 44);
    const WaveChunks chunks = waveChunks();
    seekDataStart(firstSampleAt(chunks, 224), kOffsetStudio1Format2);
    setEncodingFromFormat(chunks.format);
    formatName = "SDRuno (Studio1 Type 2)";
    limitToFile();
}
