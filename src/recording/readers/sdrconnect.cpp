// SDRconnect I/Q recordings, in one of two fixed layouts that differ only in
// the first chunk (EBU Tech 3306: a 28-byte JUNK chunk reserved for a ds64):
//   small:  "RIFF" size "WAVE" "JUNK" 28 bytes        "fmt " 16 bytes "data" u32 size
//   large:  "RF64" -1   "WAVE" "ds64" riff/data/count "fmt " 16 bytes "data" -1
// so "fmt " is at 48, the sample rate at 60, the bits per value at 70,
// "data" at 72 and the samples from byte 80. The data size is the u32 at 76
// (small) or the u64 at 28 (large). The name carries the start (UTC) and the
// centre frequency in five "_"-separated fields:
//   SDRconnect_IQ_20240131_235959_7100000HZ.wav
#include "recording/readers/namefields.h"
#include "recording/readers/recordingtimes.h"
#include "recording/recordingfileclass.h"
#include "recording/recordingsettings.h"

namespace {
constexpr uint64_t kHeaderBytes = 80;
constexpr namefields::FixedField kDate[3] = {{1, 4}, {5, 2}, {7, 2}};
constexpr namefields::FixedField kTime[3] = {{1, 2}, {3, 2}, {5, 2}};

struct Layout {
    const char* riffTag;   // at 0
    const char* formTags;  // at 8: form type and the first chunk's id
    bool dataSizeIs64;     // the u64 at 28 instead of the u32 at 76
};
constexpr Layout kLayouts[] = {
    {"RIFF", "WAVEJUNK", false},
    {"RF64", "WAVEds64", true},
};

bool tagAt(const RecordingFileClass::Block& block, size_t at, std::string_view tag)
{
    return namefields::equalsIgnoringCase(readText(block, at, tag.size()), tag);
}

const Layout* layoutOf(const RecordingFileClass::Block& block)
{
    for (const Layout& l : kLayouts) {
        if (tagAt(block, 0, l.riffTag) && tagAt(block, 8, l.formTags) && tagAt(block, 48, "fmt ") && tagAt(block, 72, "data"))
            return &l;
    }
    return nullptr;
}

// Interleaved I and Q: two values per sample. A word size that no writer uses
// gives no byte rate, so the recording shows as empty rather than misread.
uint64_t bytesPerSample(uint64_t bitsPerValue)
{
    switch (bitsPerValue) {
    case 8: return 2;
    case 16: return 4;
    case 24: return 6;
    case 32: return 8;
    default: return 0;
    }
}

std::optional<PlatformDate> sdrConnectStart(const std::vector<std::string_view>& fields)
{
    if (!namefields::equalsIgnoringCase(fields[0], "SDRconnect") || !namefields::equalsIgnoringCase(fields[1], "IQ"))
        return std::nullopt;
    return namefields::recordingDate(namefields::clockAt(fields[2], kDate, fields[3], kTime));
}
}

void RecordingFileClass::OpenSDRconnectFile(const Block& block, const std::string& name, const FileRef&)
{
    writeDebugMessage("Open SDRconnect_IQ");
    const std::vector<std::string_view> fields = namefields::split(name, '_');
    const std::optional<PlatformDate> start = fields.size() == 5 ? sdrConnectStart(fields) : std::nullopt;
    if (!start) {
        writeDebugMessage("wrong number of fields or no date: " + std::to_string(fields.size()));
        numberSeconds = 0;
        return;
    }
    const Layout* layout = layoutOf(block);
    if (layout)
        data_len = declaredOrHeld(layout->dataSizeIs64 ? readLE64(block, 28) : readLE32(block, 76), kHeaderBytes);
    filelength = recordingtimes::streamLength(*this);
    samples_per_sec = layout ? readLE32(block, 60) : 0;
    // A signed 16-bit field, widened with its sign.
    bits_per_sample = layout ? static_cast<uint64_t>(static_cast<int64_t>(static_cast<int16_t>(readLE16(block, 70)))) : 0;
    CenterFreq = namefields::frequencyHz(fields[4]);
    Bandwidth = samples_per_sec;
    avg_bytes_per_sec = samples_per_sec * bytesPerSample(bits_per_sample);

    const uint64_t first = recordingtimes::dataStart(kHeaderBytes, userDataOffset(kOffsetSdrConnect));
    numberSeconds = recordingtimes::wholeSeconds(data_len, avg_bytes_per_sec, filelength, first);
    recordingtimes::setTimes(*this, *start, 0);
    recordingtimes::moveToDataStart(*this, first);
    setEncodingFromFormat(waveChunks().format);
    formatName = "SDRconnect";
}
