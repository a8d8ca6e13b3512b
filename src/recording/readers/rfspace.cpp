// RFSpace WAV recording (SpectraVue and the like).
//   kind 2: 18-byte fmt chunk, "auxi" at 38 (length 68 or 72), its body at
//           46: start and stop date-time records (46, 62), centre frequency
//           U32 at 78 [Hz], bandwidth U32 at 90 [Hz]; then the data chunk,
//           whose samples begin at 122 (126 after a 72-byte auxi chunk).
//   kind 1: plain 16-byte fmt chunk with "data" at 36 and its size at 40.
//   4 U32 RIFF size   24 U32 sample rate   28 U32 byte rate   34 U16 bits
// The samples begin where the data chunk's payload does, and the data
// chunk's size is the data length; a file without a data chunk the walker
// can find is read from 158 to its end.
#include "recording/headerbytes.h"
#include "recording/recordingfileclass.h"
#include "recording/recordingsettings.h"

namespace {
constexpr uint64_t kRfSpaceDataStart = 158;
}

void RecordingFileClass::OpenRfSpaceFile(const Block& block, int type)
{
    writeDebugMessage("OpenRfSpaceFile " + std::to_string(type));
    readWaveHeaderFields(block);
    const WaveChunks chunks = waveChunks();
    const uint64_t first = firstSampleAt(chunks, kRfSpaceDataStart);
    data_len = sampleBytes(chunks, first);

    if (type == 2) {
        setTimesFromDatePair(block, 46);
        CenterFreq = readLE32(block, 78);
        Bandwidth = readLE32(block, 90);
    } else {
        // A plain WAV file: bytes 46..93 are samples, not a date pair or a
        // frequency, so the recording gets no start time and no frequency.
        CenterFreq = 0;
        Bandwidth = samples_per_sec;
    }
    numberSeconds = headerbytes::wholeQuotient(data_len, avg_bytes_per_sec);
    if (type == 2)  // the end follows the data; the stop record only shows in dt2
        endTimestsamp = headerbytes::saturatingAdd(startTimestamp, numberSeconds);
    else
        setTimesFromStart(0, numberSeconds);

    seekDataStart(first, kOffsetRfSpace);
    setEncodingFromFormat(chunks.format);
    formatName = "RFSpace";
    limitToFile();
}
