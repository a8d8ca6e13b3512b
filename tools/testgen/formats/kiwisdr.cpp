// KiwiSDR I/Q WAV, 16-bit, start in UTC in the name.
// Web interface ("real"): a fixed 44-byte header (16-byte fmt chunk, "data"
// at 36), named <host>_<yyyy-mm-dd>T<hh_mm_ss>Z_<kHz, 2 or 3 decimals>_iq.wav
// (the host name may hold "_"); the "part" layout has an 18-byte fmt chunk
// and the samples at 46.
// KiwiRecorder ("real"): a plain 44-byte header, named
// <yyyymmdd>T<hhmmss>Z_<Hz>[_<station>]_iq.wav; "kiwi-wav" (its --kiwi-wav
// option): fmt, a 10-byte "kiwi" chunk (GPS time) and "data" for the first
// 512 frames, samples at 62, then a "kiwi" + "data" pair before every
// further 512 frames. The "part" layout has a 20-byte fmt chunk, samples at 48.
#include <algorithm>
#include <cstdio>

#include "testgen/bytewriter.h"
#include "testgen/formats/formats.h"

namespace testgen::formats {

namespace {

constexpr uint64_t kKiwiWavFrames = 512;
constexpr uint32_t kKiwiChunkBytes = 10;

std::string check(const RecordingParams& s)
{
    return checkWordSize(s, {16}, false);
}

std::string checkBrowser(const RecordingParams& s)
{
    if (s.layout.khzDecimals != 2 && s.layout.khzDecimals != 3)
        return "the file browser names the frequency in kHz with 2 or 3 decimals";
    if (s.layout.khzDecimals == 2 && s.centerFreqHz % 10 != 0)
        return "two decimals of kHz cannot name this frequency";
    if (s.layout.host.empty())
        return "the host name is empty";
    return check(s);
}

std::string browserName(const RecordingParams& s)
{
    char khz[32];
    std::snprintf(khz, sizeof khz, "%.*f", s.layout.khzDecimals, static_cast<double>(s.centerFreqHz) / 1000.0);
    return s.layout.host + nameStamp(s.startUnix, "_%Y-%m-%dT%H_%M_%SZ_") + khz + "_iq.wav";
}

std::vector<uint8_t> browserHeader(const RecordingParams& s, uint64_t dataBytes)
{
    return s.layout.name == "real" ? plainWavHeader(s, dataBytes) : wavHeaderFmt18(s, dataBytes);
}

std::string recorderName(const RecordingParams& s)
{
    const std::string station = s.layout.station.empty() ? "" : "_" + s.layout.station;
    return nameStamp(s.startUnix, "%Y%m%dT%H%M%SZ_") + std::to_string(s.centerFreqHz) + station + "_iq.wav";
}

// Last GPS solution, a spare byte, GPS seconds and nanoseconds (the
// start's in every chunk: nothing reads them).
void kiwiChunk(ByteWriter& w, const RecordingParams& s)
{
    w.text("kiwi").u32(kKiwiChunkBytes).u8(1).u8(0).u32(static_cast<uint32_t>(s.startUnix)).u32(0);
}

std::vector<uint8_t> kiwiWavHeader(const RecordingParams& s, uint64_t dataBytes)
{
    const uint64_t frameBytes = static_cast<uint64_t>(s.sample.bytesPerFrame());
    const uint64_t frames = dataBytes / frameBytes;
    const uint64_t runs = frames == 0 ? 1 : (frames + kKiwiWavFrames - 1) / kKiwiWavFrames;
    const uint64_t dataStart = 12 + 24 + 8 + kKiwiChunkBytes + 8;
    const uint64_t firstRun = std::min(dataBytes, kKiwiWavFrames * frameBytes);
    ByteWriter w;
    w.text("RIFF").u32(static_cast<uint32_t>(dataStart - 8 + dataBytes + (runs - 1) * (16 + kKiwiChunkBytes))).text("WAVE");
    w.bytes(fmtChunk(s, false));
    kiwiChunk(w, s);
    w.text("data").u32(static_cast<uint32_t>(firstRun));
    return w.take();
}

std::vector<uint8_t> recorderHeader(const RecordingParams& s, uint64_t dataBytes)
{
    if (s.layout.name == "real")
        return plainWavHeader(s, dataBytes);
    if (s.layout.name == "kiwi-wav")
        return kiwiWavHeader(s, dataBytes);
    ByteWriter w;
    riffWaveStart(w, s, 48, dataBytes, true);
    w.zeros(2);
    w.patch32(16, 20);  // fmt chunk of 20 bytes: cbSize 2 and two extra bytes
    w.patch32(36, 2);
    w.text("data").u32(static_cast<uint32_t>(dataBytes));
    return w.take();
}

uint64_t recorderRunFrames(const RecordingParams& s)
{
    return s.layout.name == "kiwi-wav" ? kKiwiWavFrames : 0;
}

std::vector<uint8_t> recorderRunHeader(const RecordingParams& s, uint64_t runBytes)
{
    ByteWriter w;
    kiwiChunk(w, s);
    w.text("data").u32(static_cast<uint32_t>(runBytes));
    return w.take();
}

}

const FormatWriter kKiwiFileBrowser{"kiwifilebrowser", "KiwiSDR web-interface I/Q WAV", checkBrowser, browserName, browserHeader};
const FormatWriter kKiwiRecorder{"kiwirecorder",    "KiwiRecorder I/Q WAV",           check,     recorderName,
                                 recorderHeader,    "kiwi-wav",                      recorderRunFrames, recorderRunHeader};

}
