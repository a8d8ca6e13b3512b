// SDR Console WAV recording: RIFF/WAVE with an 18-byte fmt chunk, then
//   38 "auxi", 42 U32 n (payload length), 44.. header text: one UTF-16LE
//   code per two bytes (key=value pairs, e.g. SampleRate="2000000"),
//   n+46 "data", n+50 U32 data size, n+54 the first sample.
// The recording parameters come from the text, not from the fmt chunk. The
// samples begin where the data chunk's payload does (3000 + n + 2 in a file
// without a data chunk the walker can find).
#include <algorithm>

#include "recording/headerbytes.h"
#include "recording/readers/sdrconsoleheadertext.h"
#include "recording/recordingfileclass.h"
#include "recording/recordingsettings.h"

namespace {
// SDR Console writes a few kB of text; a forced open of another file may
// claim gigabytes. Keys beyond this read as absent.
constexpr uint64_t kMaxHeaderTextBytes = uint64_t{1} << 16;

// Bytes of one I/Q pair at the text's word size; 6 for a size SDR Console
// does not write.
uint64_t frameBytes(uint64_t bitsPerSample)
{
    switch (bitsPerSample) {
    case 8:
    case 16:
    case 24:
    case 32: return bitsPerSample / 4;
    default: return 6;
    }
}
}

void RecordingFileClass::OpenSdrRadioFile(const Block& block, uint64_t auxiChunkLength)
{
    const uint64_t n = auxiChunkLength;
    // A long auxi chunk puts the data chunk header past the header block:
    // it is then read from the file.
    const Block dataHeader = bytesAt(block, n + 46, 8);
    if (!dataChunkIdAt(dataHeader, 0))
        return;
    const uint64_t afterText = std::min(headerbytes::saturatingAdd(3000, n + 2), fileLength());
    const WaveChunks chunks = waveChunks();
    const uint64_t first = firstSampleAt(chunks, afterText);
    data_len = declaredOrHeld(readLE32(dataHeader, 4), first);

    const Block textBytes = bytesAt(block, 44, std::min(n + 2, kMaxHeaderTextBytes));
    SdrConsoleHeaderText text;
    for (size_t i = 0; i + 1 < textBytes.size(); i += 2)
        text.append(readLE16(textBytes, i));

    const int step = n > 1414 ? 1 : 0;
    bits_per_sample = text.value("BitsPerSample=", step);
    avg_bytes_per_sec = text.value("BytesPerSecond=", step);
    CenterFreq = text.value("RadioCenterFreq=", step);
    samples_per_sec = text.value("SampleRate=", step);
    Bandwidth = headerbytes::truncToU64(static_cast<double>(samples_per_sec) * 0.8);
    const uint64_t q = headerbytes::wholeQuotient(data_len, samples_per_sec);
    numberSeconds = q / frameBytes(bits_per_sample);
    // The text has no end time; start plus length serves the chain builder.
    setTimesFromStart(text.value("UTCSeconds=", step), numberSeconds);

    seekDataStart(first, kOffsetSdrConsole);
    setEncodingFromFormat(chunks.format);
    formatName = "SDR Console";
    limitToFile();
}
