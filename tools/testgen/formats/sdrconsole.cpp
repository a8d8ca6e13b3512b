// SDR Console. WAV: RIFF/WAVE, 18-byte fmt, "auxi" at 38 holding the
// recording's XML definition as UTF-16LE text (at least 1414 bytes), "data"
// after it. RF64: "RF64", ds64, 18-byte fmt, the same text in an "auxi"
// chunk ending in a zero word, a 16-byte "JUNK" chunk and "data", so that
// the samples begin 34 bytes after that zero word. SDR Console itself
// ("real") writes no JUNK chunk: "data" follows the auxi chunk at once.
#include <cstdio>

#include "testgen/bytewriter.h"
#include "testgen/formats/formats.h"

namespace testgen::formats {

namespace {

std::string check(const RecordingParams& s)
{
    return checkWordSize(s, {16, 24, 32}, true);
}

std::string name(const RecordingParams& s)
{
    char freq[32];
    std::snprintf(freq, sizeof freq, "%.3fMHz", static_cast<double>(s.centerFreqHz) / 1e6);
    return nameStamp(s.startUnix, "SDRConsole_%Y%m%d_%H%M%S_") + freq + ".wav";
}

std::string rf64Name(const RecordingParams& s)
{
    std::string n = name(s);
    return n.substr(0, n.size() - 4) + ".rf64.wav";
}

std::string definition(const RecordingParams& s, size_t minChars)
{
    const std::string q = "\"";
    std::string t = "<?xml version=" + q + "1.0" + q + " encoding=" + q + "utf-16" + q + "?><Definition CurrentTimeUTC=" + q + "unknown" + q +
                    " SoftwareName=" + q + "SDR Console" + q + " RadioModel=" + q + "Synthetic" + q + " RadioCenterFreq=" + q +
                    std::to_string(s.centerFreqHz) + q + " SampleRate=" + q + std::to_string(s.sampleRate) + q + " BitsPerSample=" + q +
                    std::to_string(s.sample.bits) + q + " BytesPerSecond=" + q + std::to_string(bytesPerSecond(s)) + q + " UTCSeconds=" + q +
                    std::to_string(s.startUnix) + q + " Float=" + q + (s.sample.isFloat ? "1" : "0") + q;
    while (t.size() + 2 < minChars)
        t += ' ';
    return t + "/>";
}

std::vector<uint8_t> header(const RecordingParams& s, uint64_t dataBytes)
{
    // 1416 bytes or more: the readers take values one character past "=".
    const std::string text = definition(s, 710);
    const uint32_t n = static_cast<uint32_t>(2 * text.size());
    ByteWriter w;
    riffWaveStart(w, s, 38 + 8 + n + 8, dataBytes, true);
    w.text("auxi").u32(n).utf16(text);
    w.text("data").u32(static_cast<uint32_t>(dataBytes));
    return w.take();
}

std::vector<uint8_t> rf64Header(const RecordingParams& s, uint64_t dataBytes)
{
    // The text runs past byte 576 so its terminating zero word is the first
    // zero word the reader's scan meets.
    const std::string text = definition(s, 320);
    const uint64_t auxiBytes = 2 * text.size() + 2;
    const bool junk = s.layout.name != "real";
    const uint64_t dataStart = 12 + 36 + 26 + 8 + auxiBytes + (junk ? 24 : 0) + 8;
    ByteWriter w;
    w.text("RF64").u32(0xFFFFFFFFu).text("WAVE");
    w.text("ds64").u32(28).u64(dataStart - 8 + dataBytes).u64(dataBytes).u64(dataBytes / static_cast<uint64_t>(s.sample.bytesPerFrame())).u32(0);
    w.bytes(fmtChunk(s, true));
    w.text("auxi").u32(static_cast<uint32_t>(auxiBytes)).utf16(text).u16(0);
    if (junk)
        w.text("JUNK").u32(16).zeros(16);
    w.text("data").u32(0xFFFFFFFFu);
    return w.take();
}

}

const FormatWriter kSdrConsole{"sdrconsole", "SDR Console WAV with XML auxi chunk", check, name, header};
const FormatWriter kSdrConsoleRf64{"sdrconsolerf64", "SDR Console RF64 with ds64 and XML auxi chunk", check, rf64Name, rf64Header};

}
