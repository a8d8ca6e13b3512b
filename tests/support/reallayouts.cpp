#include "support/reallayouts.h"

#include <fstream>
#include <iterator>

#include "recording/recordingsettings.h"

namespace reallayouts {

namespace {

using Encoding = RecordingFileClass::SampleEncoding;
using Tweak = void (*)(testgen::Layout&);

struct Row {
    const char* label;
    const char* format;
    const char* layout;
    int bits;
    bool isFloat;
    uint32_t rate;
    uint64_t centreHz;
    Tweak tweak;
    const char* formatName;
    Encoding encoding;
    uint64_t dataStart;
    int offsetIndex;
    int64_t utcOffsetHours;
    uint64_t wholeSeconds = 2;
};

constexpr Encoding S = Encoding::SignedInteger;
constexpr Encoding U = Encoding::UnsignedByte;
constexpr Encoding F = Encoding::IeeeFloat;

const char* const kSdrSharp = "SDR#";
const char* const kBaseband = "SDR# Baseband Recorder";
const char* const kKiwiBrowser = "KiwiSDR File Browser";
const char* const kKiwiRecorder = "KiwiSDR KiwiRecorder";
const char* const kSdruno = "SDRuno (Studio1 Type 2)";
const char* const kSdrConsole = "SDR Console";
const char* const kSdrConsoleRf64 = "SDR Console RF64";

const Row kRows[] = {
    // SDR#: 16-byte fmt, samples at 44; Hz names (later builds), kHz (open-source builds), MHz.
    {"sdrsharp_hz_16", "sdrsharp", "real", 16, false, 48000, 7100000, nullptr, kSdrSharp, S, 44, kOffsetSdrSharp, 0},
    {"sdrsharp_khz_8u", "sdrsharp", "real", 8, false, 48000, 227360000, [](testgen::Layout& l) { l.frequencyUnit = "kHz"; }, kSdrSharp, U, 44, kOffsetSdrSharp, 0},
    {"sdrsharp_mhz_32f", "sdrsharp", "real", 32, true, 48000, 145000000, [](testgen::Layout& l) { l.frequencyUnit = "MHz"; }, kSdrSharp, F, 44, kOffsetSdrSharp, 0},
    // Early names: no Z, no _IQ, the local clock (2 h ahead; the setting -2 reads it back).
    {"sdrsharp_early_local", "sdrsharp", "real", 16, false, 48000, 7100000,
     [](testgen::Layout& l) { l.localClockName = true; l.localClockHours = 2; }, kSdrSharp, S, 44, kOffsetSdrSharp, -2},
    {"sdrsharp_fmt18", "sdrsharp", "part", 16, false, 48000, 7100000, nullptr, kSdrSharp, S, 46, kOffsetSdrSharp, 0},
    {"sdrsharp_extensible_16", "sdrsharp", "real", 16, false, 48000, 7100000, [](testgen::Layout& l) { l.extensibleFmt = true; }, kSdrSharp, S, 68, kOffsetSdrSharp, 0},
    {"sdrsharp_unfinalised_zero", "sdrsharp", "real", 16, false, 48000, 7100000, [](testgen::Layout& l) { l.sizes = testgen::SizeFields::Zero; }, kSdrSharp, S, 44, kOffsetSdrSharp, 0},
    {"sdrsharp_cut_short", "sdrsharp", "real", 16, false, 48000, 7100000, [](testgen::Layout& l) { l.sizes = testgen::SizeFields::Short; }, kSdrSharp, S, 44, kOffsetSdrSharp, 0},
    // Baseband recorder: clock-only name (2 h ahead of UTC), the date from the file's time.
    {"baseband_16_local", "sdrsharpbaseband", "real", 16, false, 48000, 3625000, [](testgen::Layout& l) { l.localClockHours = 2; }, kBaseband, S, 44, kOffsetSdrSharpBaseband, -2},
    // KiwiSDR web interface: plain 44-byte header; host names with "_", 2 or 3 decimals of kHz.
    {"kiwi_browser", "kiwifilebrowser", "real", 16, false, 12000, 7074000, nullptr, kKiwiBrowser, S, 44, kOffsetKiwiFileBrowser, 0},
    {"kiwi_browser_host_3dec", "kiwifilebrowser", "real", 16, false, 12000, 7074125,
     [](testgen::Layout& l) { l.host = "my_kiwi_sdr"; l.khzDecimals = 3; }, kKiwiBrowser, S, 44, kOffsetKiwiFileBrowser, 0},
    {"kiwi_browser_unfinalised_zero", "kiwifilebrowser", "real", 16, false, 12000, 7074000, [](testgen::Layout& l) { l.sizes = testgen::SizeFields::Zero; }, kKiwiBrowser, S, 44, kOffsetKiwiFileBrowser, 0},
    // KiwiRecorder: plain 44-byte header, with and without a station field; --kiwi-wav.
    {"kiwirecorder", "kiwirecorder", "real", 16, false, 12000, 10000000, nullptr, kKiwiRecorder, S, 44, kOffsetKiwiRecorder, 0},
    {"kiwirecorder_station", "kiwirecorder", "real", 16, false, 12000, 10000000, [](testgen::Layout& l) { l.station = "mystation"; }, kKiwiRecorder, S, 44, kOffsetKiwiRecorder, 0},
    {"kiwirecorder_kiwiwav", "kiwirecorder", "kiwi-wav", 16, false, 12000, 10000000, [](testgen::Layout& l) { l.station = "my_station"; }, kKiwiRecorder, S, 62, kOffsetKiwiRecorder, 0},
    {"kiwirecorder_unfinalised_ones", "kiwirecorder", "real", 16, false, 12000, 10000000, [](testgen::Layout& l) { l.sizes = testgen::SizeFields::Ones; }, kKiwiRecorder, S, 44, kOffsetKiwiRecorder, 0},
    // SDRuno: 164-byte auxi, data at 208, samples at 216.
    {"sdruno_16", "studio1format2", "real", 16, false, 48000, 3630000, nullptr, kSdruno, S, 216, kOffsetStudio1Format2, 0},
    {"sdruno_cut_short", "studio1format2", "real", 16, false, 48000, 3630000, [](testgen::Layout& l) { l.sizes = testgen::SizeFields::Short; }, kSdruno, S, 216, kOffsetStudio1Format2, 0, 3},
    // Cut short, the date-stamped readers count the second that begins in the file.
    // RFSpace / SpectraVue: samples at 122 after a 68-byte auxi, 126 after a 72-byte one.
    {"rfspace_auxi68", "rfspace", "real", 16, false, 48000, 5000000, nullptr, "RFSpace", S, 122, kOffsetRfSpace, 0},
    {"rfspace_auxi72", "rfspace", "auxi72", 16, false, 48000, 5000000, nullptr, "RFSpace", S, 126, kOffsetRfSpace, 0},
    {"rfspace_cut_short", "rfspace", "real", 16, false, 48000, 5000000, [](testgen::Layout& l) { l.sizes = testgen::SizeFields::Short; }, "RFSpace", S, 122, kOffsetRfSpace, 0, 3},
    // SDR Console: samples right after the data chunk behind the XML auxi chunk; UTCSeconds is UTC
    // (opened with a UTC offset of +3 that must not move it).
    {"sdrconsole_16", "sdrconsole", "real", 16, false, 48000, 145500000, nullptr, kSdrConsole, S, kAfterAuxi, kOffsetSdrConsole, 3},
    {"sdrconsole_32f", "sdrconsole", "real", 32, true, 48000, 145500000, nullptr, kSdrConsole, F, kAfterAuxi, kOffsetSdrConsole, 3},
    {"sdrconsole_rf64_16", "sdrconsolerf64", "real", 16, false, 48000, 10000000, nullptr, kSdrConsoleRf64, S, kAfterAuxi, kOffsetSdrConsole, 3},
    {"sdrconsole_rf64_32f", "sdrconsolerf64", "real", 32, true, 48000, 10000000, nullptr, kSdrConsoleRf64, F, kAfterAuxi, kOffsetSdrConsole, 3},
    {"sdrconsole_rf64_unfinalised_ones", "sdrconsolerf64", "real", 16, false, 48000, 10000000,
     [](testgen::Layout& l) { l.sizes = testgen::SizeFields::Ones; }, kSdrConsoleRf64, S, kAfterAuxi, kOffsetSdrConsole, 0},
    // SDR++: canonical 44-byte WAV in every word it writes; local clock names.
    {"sdrpp_8u", "sdrpp", "real", 8, false, 48000, 14074000, nullptr, "SDR++", U, 44, kOffsetSdrpp, 0},
    {"sdrpp_16_local", "sdrpp", "real", 16, false, 48000, 14074000, [](testgen::Layout& l) { l.localClockHours = 1; }, "SDR++", S, 44, kOffsetSdrpp, -1},
    {"sdrpp_32", "sdrpp", "real", 32, false, 48000, 14074000, nullptr, "SDR++", S, 44, kOffsetSdrpp, 0},
    {"sdrpp_32f", "sdrpp", "real", 32, true, 48000, 14074000, nullptr, "SDR++", F, 44, kOffsetSdrpp, 0},
    {"sdrpp_32f_extensible", "sdrpp", "real", 32, true, 48000, 14074000, [](testgen::Layout& l) { l.extensibleFmt = true; }, "SDR++", F, 68, kOffsetSdrpp, 0},
    {"sdrpp_unfinalised_zero", "sdrpp", "real", 16, false, 48000, 14074000, [](testgen::Layout& l) { l.sizes = testgen::SizeFields::Zero; }, "SDR++", S, 44, kOffsetSdrpp, 0},
    // Gqrx: raw 32-bit float, no header.
    {"gqrx_32f", "gqrx", "real", 32, true, 48000, 145000000, nullptr, "Gqrx", F, 0, -1, 0},
};

RealLayout fromRow(const Row& r)
{
    testgen::RecordingParams p;
    p.format = r.format;
    p.layout.name = r.layout;
    if (r.tweak)
        r.tweak(p.layout);
    p.sampleRate = r.rate;
    p.sample.bits = r.bits;
    p.sample.isFloat = r.isFloat;
    p.centerFreqHz = r.centreHz;
    p.startUnix = kStart;
    p.seconds = kSeconds;
    p.signal.modulation = testgen::Modulation::USB;
    p.signal.audioHz = kUsbAudioHz;
    p.signal.offsetHz = r.rate / 8.0 - kUsbAudioHz;
    p.signal.amplitude = 0.5;
    return {r.label, p, r.formatName, r.encoding, r.dataStart, r.offsetIndex, r.utcOffsetHours, r.wholeSeconds};
}

}  // namespace

const std::vector<RealLayout>& realLayouts()
{
    static const std::vector<RealLayout> all = [] {
        std::vector<RealLayout> out;
        for (const Row& r : kRows)
            out.push_back(fromRow(r));
        return out;
    }();
    return all;
}

uint64_t expectedDataStart(const RealLayout& layout, const std::filesystem::path& file)
{
    if (layout.dataStart != kAfterAuxi)
        return layout.dataStart;
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> head(4096);
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
    for (size_t at = 12; at + 8 <= head.size(); ++at) {
        if (head[at] != 'a' || head[at + 1] != 'u' || head[at + 2] != 'x' || head[at + 3] != 'i')
            continue;
        const uint64_t n = head[at + 4] | head[at + 5] << 8 | head[at + 6] << 16 | static_cast<uint64_t>(head[at + 7]) << 24;
        return at + 8 + n + 8;  // the auxi chunk, then the data chunk's header
    }
    return 0;
}

}  // namespace reallayouts
