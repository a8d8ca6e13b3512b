#include "recording/recordingfileclass.h"

#include <algorithm>
#include <array>
#include <limits>
#include <system_error>

#include "platform/sys/systemlog.h"
#include "recording/headerbytes.h"
#include "recording/recordingsettings.h"

using headerbytes::beginsWith;
using headerbytes::endsWith;
using headerbytes::idAt;

namespace {

constexpr uint64_t kRf64HeaderBlockBytes = 6000;
constexpr uint64_t kChunkLengthCap = 1500;
constexpr uint64_t kLinradHeaderBytes = 41;
constexpr const char* kNotRecognised = "its format is not recognised";

// Forced-format values of the settings' file type.
enum ForcedFormat : int64_t {
    kAuto = 0,
    kGqrx = 1,
    kPerseus = 2,
    kRfSpace = 3,
    kSdrConsole = 4,
    kSdrConsoleRf64 = 5,
    kSdrSharp = 6,
    kSdrSharpBaseband = 7,
    kStudio1 = 8,
    kStudio1Format2 = 9,
    kWinRadio = 10,
    kElad = 11,
    kLinrad = 12,
};

// What the dispatcher knows about the file when it walks its steps.
struct Probe {
    const RecordingFileClass::Block& header;
    const std::string& name;
    const RecordingFileClass::FileRef& file;
    int64_t forced = 0;
    uint64_t length = 0;
    // The chunk after an 18-byte fmt chunk: id at 38, length at 42.
    uint64_t len42 = 0;
    // The chunk after a 16-byte fmt chunk (id at 36), its length capped,
    // and the chunk that follows it.
    uint64_t c = 0;
    uint64_t e = 0;

    bool isAuto() const { return forced == kAuto; }
    bool is(int64_t f) const { return forced == f; }
};

enum class After { Adjust, NoAdjust, Continue };

struct Step {
    bool (*test)(const Probe&);
    After (*action)(RecordingFileClass&, const Probe&);
    const char* logLine;  // system-log trace before the action, or nullptr
};

bool linradSignature(const RecordingFileClass::Block& h)
{
    const uint32_t channels = readLE32(h, 28);
    const uint32_t word = readLE32(h, 32);
    return readLE32s(h, 0) == -1 && (channels == 1 || channels == 2) && (word == 2 || word == 4);
}

After openLinrad(RecordingFileClass& r, const Probe& p)
{
    r.OpenLinradFile(p.header, static_cast<int64_t>(p.length - kLinradHeaderBytes));
    return After::Adjust;
}

void message(RecordingFileClass& r, const std::string& text)
{
    if (r.silent)
        return;
    r.openMessageShown = true;
    showRecordingMessage(text);
}

std::string printable(const std::string& raw)
{
    std::string out;
    for (const char ch : raw) {
        const auto u = static_cast<unsigned char>(ch);
        out += (u < 32 || u == 127) ? '.' : ch;
    }
    return out;
}

// Name steps first (a forced format never overrides them), then the steps
// that a forced format or the header bytes decide, then the RIFF/WAVE steps.
const Step kCascade[] = {
    {[](const Probe& p) { return beginsWith(p.name, "SDRconnect_IQ_"); },
     [](RecordingFileClass& r, const Probe& p) {
         r.OpenSDRconnectFile(p.header, p.name, p.file);
         return After::NoAdjust;  // its bandwidth stands as read
     },
     nullptr},
    {[](const Probe& p) { return beginsWith(p.name, "SDRSharp_"); },
     [](RecordingFileClass& r, const Probe& p) {
         r.OpenSdrSharpFile(p.header, p.name);
         return After::Adjust;
     },
     nullptr},
    {[](const Probe& p) { return beginsWith(p.name, "baseband_"); },
     [](RecordingFileClass& r, const Probe& p) {
         r.OpenSdrppFile(p.header, p.name);
         return After::Adjust;
     },
     nullptr},
    {[](const Probe& p) { return endsWith(p.name, "_iq.wav"); },
     [](RecordingFileClass& r, const Probe& p) {
         if (r.OpenKiwiSdrFileBrowser(p.header, p.name)) {
             writeDebugMessage("Did use OpenKiwiSdrFileBrowser");
             return After::Adjust;
         }
         if (r.OpenKiwiSdrFileKiwiRecorder(p.header, p.name)) {
             writeDebugMessage("Did use OpenKiwiSdrFileKiwiRecorder");
             return After::Adjust;
         }
         return After::Continue;
     },
     nullptr},
    {[](const Probe& p) { return (endsWith(p.name, ".ddc") && p.isAuto()) || p.is(kWinRadio); },
     [](RecordingFileClass& r, const Probe& p) {
         r.OpenWinRadio(p.header, p.name);
         return After::Adjust;
     },
     nullptr},
    {[](const Probe& p) { return (beginsWith(p.name, "gqrx_") && p.isAuto()) || p.is(kGqrx); },
     [](RecordingFileClass& r, const Probe& p) {
         r.OpenGqrxFile(p.header, p.name);
         return After::Adjust;
     },
     nullptr},
    {[](const Probe& p) { return p.is(kSdrSharp); },
     [](RecordingFileClass& r, const Probe& p) {
         r.OpenSdrSharpFile(p.header, p.name);
         return After::Adjust;
     },
     nullptr},
    {[](const Probe& p) { return (idAt(p.header, 0, "RF64") && p.isAuto()) || p.is(kSdrConsoleRf64); },
     [](RecordingFileClass& r, const Probe&) {
         r.ReadStream->setPosition(0);
         r.OpenSdrRadio64File(r.ReadStream->read(kRf64HeaderBlockBytes));
         return After::Adjust;
     },
     nullptr},
    {[](const Probe& p) { return p.is(kLinrad); }, openLinrad, "Open file of type linrad"},
    {[](const Probe& p) { return !idAt(p.header, 0, "RIFF"); },
     [](RecordingFileClass& r, const Probe& p) {
         if (linradSignature(p.header))
             return openLinrad(r, p);
         message(r, "No RIFF Field");
         r.unreadableReason = kNotRecognised;
         return After::NoAdjust;
     },
     nullptr},
    {[](const Probe& p) { return !headerbytes::sameText(readText(p.header, 8, 8), "WAVEfmt "); },
     [](RecordingFileClass& r, const Probe& p) {
         message(r, "No WAVEfmt Field: _" + readText(p.header, 8, 8) + "_");
         r.unreadableReason = kNotRecognised;
         return After::NoAdjust;
     },
     nullptr},
    {[](const Probe& p) { return (p.len42 >= 1414 && idAt(p.header, 38, "auxi") && p.isAuto()) || p.is(kSdrConsole); },
     [](RecordingFileClass& r, const Probe& p) {
         r.OpenSdrRadioFile(p.header, p.len42);
         return After::Adjust;
     },
     "Open file of type sdr radio"},
    {[](const Probe& p) {
         return (endsWith(p.name, "Hz.wav") && !beginsWith(p.name, "SDRuno") && !beginsWith(p.name, "Studio1") && p.isAuto()) ||
                p.is(kSdrSharpBaseband);
     },
     [](RecordingFileClass& r, const Probe& p) {
         r.OpenSdrSharpBasebandRecorderFile(p.header, p.name, p.file);
         return After::Adjust;
     },
     nullptr},
    {[](const Probe& p) { return (p.len42 == 68 && idAt(p.header, 38, "auxi") && p.isAuto()) || p.is(kRfSpace); },
     [](RecordingFileClass& r, const Probe& p) {
         r.OpenRfSpaceFile(p.header, 2);
         return After::Adjust;
     },
     "Open file of type rf space 2"},
    {[](const Probe& p) { return p.len42 == 72 && idAt(p.header, 38, "auxi") && p.isAuto(); },
     [](RecordingFileClass& r, const Probe& p) {
         r.OpenRfSpaceFile(p.header, 2);
         return After::Adjust;
     },
     "Open file of type rf space 2"},
    {[](const Probe& p) { return idAt(p.header, 36, "data") && p.isAuto(); },
     [](RecordingFileClass& r, const Probe& p) {
         r.OpenRfSpaceFile(p.header, 1);
         return After::Adjust;
     },
     "Open file of type rf space 1"},
    {[](const Probe& p) { return (idAt(p.header, 36, "auxi") && idAt(p.header, p.c + 44, "elad") && p.isAuto()) || p.is(kElad); },
     [](RecordingFileClass& r, const Probe& p) {
         r.OpenEladFile(p.header, p.c, p.e);
         return After::Adjust;
     },
     "Open file of type elad"},
    {[](const Probe& p) { return (p.c == 34 && idAt(p.header, 36, "rcvr") && p.isAuto()) || p.is(kPerseus); },
     [](RecordingFileClass& r, const Probe& p) {
         r.OpenPerseusFile(p.header);
         return After::Adjust;
     },
     "Open file of type perseus"},
    {[](const Probe& p) {
         return idAt(p.header, 36, "rcvr") || (p.c == 38 && idAt(p.header, 36, "auxi") && p.isAuto()) || p.is(kStudio1);
     },
     [](RecordingFileClass& r, const Probe& p) {
         r.OpenStudio1File(p.header, p.c);
         return After::Adjust;
     },
     "Open file of type studio 1"},
    {[](const Probe& p) { return (p.c == 164 && idAt(p.header, 36, "auxi") && p.isAuto()) || p.is(kStudio1Format2); },
     [](RecordingFileClass& r, const Probe& p) {
         r.OpenStudio1Format2(p.header, p.c);
         return After::Adjust;
     },
     "Open file of type studio 1 format 2"},
};

}

// The RF64 step is the first that looks at the header's bytes.
constexpr size_t kFirstHeaderStep = 7;

void RecordingFileClass::OpenFile(const FileRef& f)
{
    data_len = 0;
    filelength = 0;
    sampleEncoding = SampleEncoding::SignedInteger;
    theFile = f;
    file = f;
    unreadableReason.clear();
    openMessageShown = false;
    headerSettings = {readHeaderWith ? readHeaderWith->forcedFormat : recordingSettings().prefsFileType.load(), 0};

    if (!f) {
        unreadableReason = "there is no file";
        message(*this, " is nil");
        return;
    }
    std::error_code ec;
    if (!std::filesystem::exists(*f, ec)) {
        unreadableReason = "it does not exist";
        message(*this, f->string() + " does not exist");
        return;
    }
    std::string why;
    bool notAFile = false;
    std::unique_ptr<BinaryStream> stream = BinaryStream::openReadOnly(*f, &why, &notAFile);
    if (!stream) {
        unreadableReason = notAFile ? "it is " + why : "it cannot be opened (" + why + ")";
        // A pipe, device or socket is refused before anything waits on it,
        // and says what it is; anything else that does not open (a folder, a
        // file this user may not read) gets the usual box, the cause going to
        // unreadableReason.
        if (notAFile && !std::filesystem::is_directory(*f, ec))
            message(*this, f->string() + " is not a recording: it is " + why);
        else
            message(*this, "Can't Open File " + f->string() + ", is it open by another application ");
        return;
    }
    ReadStream = std::move(stream);

    const Block header = ReadStream->read(kHeaderBlockBytes);
    if (header.size() < kHeaderBlockBytes) {
        unreadableReason = "it is " + std::to_string(ReadStream->length()) +
                           " bytes long, too short to be a recording";
        return;
    }
    // A recognised format whose header gives no fields (a WinRadio .ddc, or
    // a file read as one) still shows its name and format, with no length.
    runCascade(header, f->filename().string());
}

void RecordingFileClass::runCascade(const Block& header, const std::string& name)
{
    Probe probe{header, name, file};
    probe.forced = headerSettings.forcedFormat;
    probe.length = ReadStream->length();
    probe.len42 = readLE32(header, 42);
    probe.c = std::min<uint64_t>(readLE32(header, 40), kChunkLengthCap);
    probe.e = std::min<uint64_t>(readLE32(header, probe.c + 48), kChunkLengthCap);

    for (size_t i = 0; i < std::size(kCascade); ++i) {
        const Step& step = kCascade[i];
        if (i == kFirstHeaderStep) {
            writeDebugMessage(readText(header, 0, 44));
            writeDebugMessage(readText(header, 0, 4));
        }
        if (!step.test(probe))
            continue;
        if (step.logLine && !silentLog)
            systemlog::write(step.logLine);
        const After after = step.action(*this, probe);
        if (after == After::Continue)
            continue;
        if (after == After::Adjust)
            AdjustBandwidthIfNeeded();
        return;
    }
    unreadableReason = kNotRecognised;
    if (!silentLog)
        dumpUnknownHeader(header);
}

namespace {

constexpr size_t kDumpedHeaderBytes = 2101;

// " <value> <character>" for every byte value, made once: a dump writes
// thousands of lines.
const std::array<std::string, 256>& byteTexts()
{
    static const std::array<std::string, 256> texts = [] {
        std::array<std::string, 256> t;
        for (int b = 0; b < 256; ++b) {
            std::string ch;
            if (b < 32 || b == 127)
                ch = ".";
            else if (b < 128)
                ch = std::string(1, static_cast<char>(b));
            else  // the character of that code point, in UTF-8
                ch = {static_cast<char>(0xC0 | (b >> 6)), static_cast<char>(0x80 | (b & 0x3F))};
            t[static_cast<size_t>(b)] = " " + std::to_string(b) + " " + ch;
        }
        return t;
    }();
    return texts;
}

const std::vector<std::string>& indexTexts()
{
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> t;
        for (size_t i = 0; i < kDumpedHeaderBytes; ++i)
            t.push_back(std::to_string(i));
        return t;
    }();
    return texts;
}

}

void RecordingFileClass::dumpUnknownHeader(const Block& header) const
{
    const auto& bytes = byteTexts();
    const auto& indexes = indexTexts();
    for (size_t i = 0; i < kDumpedHeaderBytes && i < header.size(); ++i)
        systemlog::write(indexes[i] + bytes[header[i]]);
    systemlog::write("formatID:'" + printable(readText(header, 0, 4)) + "'");
    systemlog::write("waveformatID:'" + printable(readText(header, 8, 8)) + "'");
    systemlog::write("Unknown file format:'" + printable(readText(header, 36, 4)) + "'");
}

uint64_t RecordingFileClass::fileLength() const
{
    return ReadStream ? ReadStream->length() : 0;
}

RecordingFileClass::Block RecordingFileClass::bytesAt(const Block& block, uint64_t at, uint64_t n) const
{
    if (at <= block.size() && block.size() - at >= n)
        return Block(block.begin() + static_cast<std::ptrdiff_t>(at), block.begin() + static_cast<std::ptrdiff_t>(at + n));
    if (!ReadStream)
        return Block();
    const uint64_t keep = ReadStream->position();
    ReadStream->setPosition(at);
    Block out = ReadStream->read(n);
    ReadStream->setPosition(keep);
    return out;
}

int64_t RecordingFileClass::userDataOffset(int offsetIndex)
{
    headerSettings.dataOffset = readHeaderWith ? readHeaderWith->dataOffset : recordingSettings().dataOffset(offsetIndex);
    return headerSettings.dataOffset;
}

void RecordingFileClass::seekDataStart(uint64_t base, int offsetIndex)
{
    const int64_t offset = userDataOffset(offsetIndex);
    uint64_t pos = base;
    if (offset >= 0)
        pos = headerbytes::saturatingAdd(base, static_cast<uint64_t>(offset));
    else {
        const uint64_t back = offset == std::numeric_limits<int64_t>::min() ? uint64_t{1} << 63 : static_cast<uint64_t>(-offset);
        pos = back > base ? 0 : base - back;
    }
    if (ReadStream) {
        ReadStream->setPosition(pos);
        dataStartPositon = ReadStream->position();
    }
}

void RecordingFileClass::limitToFile()
{
    const uint64_t length = fileLength();
    if (data_len > length)
        data_len = length;
    // The feeders drop a short last block themselves.
    const uint64_t inFile = headerbytes::secondsInFile(numberSeconds, avg_bytes_per_sec, length, dataStartPositon,
                                                           headerbytes::PartSecond::Counted);
    if (inFile == numberSeconds)
        return;
    numberSeconds = inFile;
    endTimestsamp = headerbytes::saturatingAdd(startTimestamp, numberSeconds);
    if (endTimestamp != 0)
        endTimestamp = endTimestsamp;
    dt2 = PlatformDate::fromUnixTimestamp(endTimestsamp);
}

bool RecordingFileClass::dataChunkIdAt(const Block& bytes, uint64_t at)
{
    if (headerbytes::idAt(bytes, at, "data"))
        return true;
    message(*this, "Bad data chunk ID");
    return false;
}

RecordingFileClass::SampleEncoding RecordingFileClass::encodingFor(uint16_t formatTag, uint16_t subFormatTag, uint64_t bitsPerValue)
{
    constexpr uint16_t kIeeeFloat = 3;
    constexpr uint16_t kExtensible = 0xFFFE;
    if (formatTag == kIeeeFloat || (formatTag == kExtensible && subFormatTag == kIeeeFloat))
        return SampleEncoding::IeeeFloat;
    if (bitsPerValue == 8)
        return SampleEncoding::UnsignedByte;
    return SampleEncoding::SignedInteger;
}

RecordingFileClass::WaveChunks RecordingFileClass::waveChunks() const
{
    if (!ReadStream)
        return {};
    const RiffChunkWalker walker(*ReadStream);
    if (!walker.valid())
        return {};
    WaveChunks out{walker.waveFormat(), walker.find("data"), false};
    if (out.data) {
        const auto& all = walker.chunks();
        out.moreData = std::any_of(all.begin(), all.end(),
                                   [&](const RiffChunk& c) { return c.id == "data" && c.headerOffset > out.data->headerOffset; });
    }
    return out;
}

uint64_t RecordingFileClass::firstSampleAt(const WaveChunks& chunks, uint64_t fixedStart)
{
    return chunks.data ? chunks.data->dataOffset : fixedStart;
}

uint64_t RecordingFileClass::sampleBytes(const WaveChunks& chunks, uint64_t dataStart) const
{
    if (!chunks.data || chunks.moreData)
        return bytesHeldFrom(dataStart);
    return declaredOrHeld(chunks.data->size, dataStart);
}

uint64_t RecordingFileClass::bytesHeldFrom(uint64_t dataStart) const
{
    const uint64_t length = fileLength();
    return length > dataStart ? length - dataStart : 0;
}

uint64_t RecordingFileClass::declaredOrHeld(uint64_t declared, uint64_t dataStart) const
{
    return headerbytes::unfinalisedSize(declared) ? bytesHeldFrom(dataStart) : declared;
}

void RecordingFileClass::setEncodingFromFormat(const std::optional<WaveFormat>& format)
{
    sampleEncoding = format ? encodingFor(format->formatTag, format->subFormatTag, bits_per_sample)
                            : encodingFor(1, 0, bits_per_sample);
}

void RecordingFileClass::readWaveHeaderFields(const Block& block)
{
    filelength = readLE32(block, 4);
    samples_per_sec = readLE32(block, 24);
    avg_bytes_per_sec = readLE32(block, 28);
    bits_per_sample = readLE16(block, 34);
}

void RecordingFileClass::setLengthFromDatePair(const Block& block, size_t at)
{
    const bool datesUsable = setTimesFromDatePair(block, at);
    avg_bytes_per_sec = headerbytes::bytesPerSecond(samples_per_sec, bits_per_sample);
    if (datesUsable) {
        numberSeconds = endTimestsamp - startTimestamp;
        return;
    }
    // Stop before start, or no calendar date: the data gives the length.
    numberSeconds = headerbytes::wholeQuotient(data_len, avg_bytes_per_sec);
    endTimestsamp = headerbytes::saturatingAdd(startTimestamp, numberSeconds);
}

void RecordingFileClass::setTimesFromStart(uint64_t startUnix, uint64_t seconds)
{
    startTimestamp = startUnix;
    endTimestsamp = headerbytes::saturatingAdd(startUnix, seconds);
    dt1 = PlatformDate::fromUnixTimestamp(startTimestamp);
    dt2 = PlatformDate::fromUnixTimestamp(endTimestsamp);
}

bool RecordingFileClass::setTimesFromDatePair(const Block& block, size_t at)
{
    const std::optional<PlatformDate> start = headerbytes::dateRecordAt(block, at);
    const std::optional<PlatformDate> stop = headerbytes::dateRecordAt(block, at + 16);
    dt1 = start.value_or(PlatformDate::fromUnix(0));
    dt2 = stop.value_or(PlatformDate::fromUnix(0));
    // Dates before 1970 have no Unix time in the unsigned fields.
    startTimestamp = static_cast<uint64_t>(std::max<int64_t>(dt1.unixSeconds(), 0));
    endTimestsamp = static_cast<uint64_t>(std::max<int64_t>(dt2.unixSeconds(), 0));
    return start && stop && endTimestsamp >= startTimestamp;
}
