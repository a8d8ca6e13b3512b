// KiwiSDR I/Q WAV, 16-bit. File-browser scheme: 18-byte fmt chunk, samples at
// 46, frequency in kHz. KiwiRecorder scheme: a 20-byte fmt chunk, samples at
// 48, frequency in Hz. Both stamp the start in UTC.
#include <cstdio>

#include "testgen/bytewriter.h"
#include "testgen/formats/formats.h"

namespace testgen::formats {

namespace {

std::string check(const RecordingParams& s)
{
    return checkWordSize(s, {16}, false);
}

std::string checkBrowser(const RecordingParams& s)
{
    if (s.centerFreqHz % 10 != 0)
        return "the file browser names the frequency in kHz with two decimals";
    return check(s);
}

std::string browserName(const RecordingParams& s)
{
    char khz[32];
    std::snprintf(khz, sizeof khz, "%.2f", static_cast<double>(s.centerFreqHz) / 1000.0);
    return nameStamp(s.startUnix, "KiwiSDR_%Y-%m-%dT%H_%M_%SZ_") + khz + "_iq.wav";
}

std::string recorderName(const RecordingParams& s)
{
    return nameStamp(s.startUnix, "%Y%m%dT%H%M%SZ_") + std::to_string(s.centerFreqHz) + "_iq.wav";
}

std::vector<uint8_t> recorderHeader(const RecordingParams& s, uint64_t dataBytes)
{
    ByteWriter w;
    riffWaveStart(w, s, 48, dataBytes, true);
    w.zeros(2);
    w.patch32(16, 20);  // fmt chunk of 20 bytes: cbSize 2 and two extra bytes
    w.patch32(36, 2);
    w.text("data").u32(static_cast<uint32_t>(dataBytes));
    return w.take();
}

}

const FormatWriter kKiwiFileBrowser{"kiwifilebrowser", "KiwiSDR file-browser I/Q WAV", checkBrowser, browserName, wavHeaderFmt18};
const FormatWriter kKiwiRecorder{"kiwirecorder", "KiwiRecorder I/Q WAV", check, recorderName, recorderHeader};

}
