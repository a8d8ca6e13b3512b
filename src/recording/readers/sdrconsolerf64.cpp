// SDR Console RF64 recording: "RF64", "ds64" (64-bit sizes), fmt, an "auxi"
// chunk of UTF-16 header text, then "data". The header text is the low byte
// of every 16-bit word from 44 to 5998 (codes 32..122 kept, double quotes
// removed). The samples begin where the data chunk's payload does, and
// ds64's data size is their length; a file whose data chunk the walker cannot
// find starts 34 bytes past the first zero word from 576 to 5076 (1044 when
// there is none) and holds the file's length less 3000 bytes of samples. UTCSeconds is UTC already: the UTC offset is not added.
#include "recording/headerbytes.h"
#include "recording/readers/sdrconsoleheadertext.h"
#include "recording/recordingfileclass.h"
#include "recording/recordingsettings.h"

namespace {

SdrConsoleHeaderText headerText(const RecordingFileClass::Block& block)
{
    SdrConsoleHeaderText text;
    for (size_t i = 44; i < 6000 && i < block.size(); i += 2) {
        const uint8_t b = block[i];
        if (b >= 32 && b <= 122)
            text.append(b);
    }
    text.removeAll('"');
    return text;
}

uint64_t firstZeroWord(const RecordingFileClass::Block& block)
{
    for (size_t j = 576; j <= 5076 && j + 2 <= block.size(); j += 2)
        if (readLE16(block, j) == 0)
            return j;
    return 1044;
}

}

void RecordingFileClass::OpenSdrRadio64File(const Block& block)
{
    writeDebugMessage("OpenSdrRadio64File");
    const SdrConsoleHeaderText text = headerText(block);
    const WaveChunks chunks = waveChunks();
    const uint64_t first = firstSampleAt(chunks, firstZeroWord(block) + 34);
    const uint64_t length = fileLength();
    data_len = chunks.data ? sampleBytes(chunks, first) : (length > 3000 ? length - 3000 : 0);

    bits_per_sample = text.value("BitsPerSample=", 0);
    avg_bytes_per_sec = text.value("BytesPerSecond=", 0);
    CenterFreq = text.value("RadioCenterFreq=", 0);
    samples_per_sec = text.value("SampleRate=", 0);
    Bandwidth = headerbytes::truncToU64(static_cast<double>(samples_per_sec) * 0.8);

    const uint64_t q = headerbytes::wholeQuotient(data_len, samples_per_sec);
    switch (bits_per_sample) {
    case 32: numberSeconds = q / 8; break;
    case 24: numberSeconds = q / 6; break;
    case 16: numberSeconds = q / 4; break;
    default: numberSeconds = q; break;
    }
    setTimesFromStart(headerbytes::truncToU64(text.number("UTCSeconds=", 0)), numberSeconds);
    endTimestamp = endTimestsamp;

    seekDataStart(first, kOffsetSdrConsole);
    setEncodingFromFormat(chunks.format);
    SetTitleInfo("SDR Console RF64");
    formatName = "SDR Console RF64";
    limitToFile();
}
