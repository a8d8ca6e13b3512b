#pragma once
// The table of recording formats the generator can write. Each format lives
// in its own file under testgen/formats/ and contributes one row; a new
// format adds its file and one line to the table in formatwriters.cpp.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "testgen/recordingparams.h"

namespace testgen {

struct FormatWriter {
    const char* id;           // "perseus", "sdrconsole", ... (the CLI's --format)
    const char* description;  // one line for --list
    // Empty when these parameters can be written in this format, else why not.
    std::string (*check)(const RecordingParams& params);
    // The name the recording program gives such a file.
    std::string (*fileName)(const RecordingParams& params);
    // Every byte before the samples, for `dataBytes` bytes of samples.
    std::vector<uint8_t> (*header)(const RecordingParams& params, uint64_t dataBytes);
    // Layouts it writes besides "part" and "real", space-separated.
    const char* moreLayouts = "";
    // Samples in runs of data chunks (KiwiRecorder --kiwi-wav): frames per
    // run, 0 for one run; the header holds the first run's chunk header,
    // `runHeader` gives the bytes before every further run of `runBytes`.
    uint64_t (*runFrames)(const RecordingParams& params) = nullptr;
    std::vector<uint8_t> (*runHeader)(const RecordingParams& params, uint64_t runBytes) = nullptr;
};

const std::vector<FormatWriter>& formatWriters();
const FormatWriter* findFormatWriter(const std::string& id);

// Writes a recording into `folder` (created when missing) under the parameters'
// file name or the format's usual one. Throws std::runtime_error on an
// unknown format, parameters the format cannot hold or an I/O failure.
GeneratedRecording writeRecording(const RecordingParams& params, const std::filesystem::path& folder);

// Helpers the format files share.
std::string checkWordSize(const RecordingParams& params, std::initializer_list<int> intBits, bool floatAllowed);
// `pattern` with %Y (4 digits), %m, %d, %H, %M and %S (2 digits) replaced by
// the parts of `unixSeconds` (UTC); every other character kept.
std::string nameStamp(int64_t unixSeconds, const std::string& pattern);
// The 16- or 18-byte "fmt " chunk (header included) for interleaved I/Q.
std::vector<uint8_t> fmtChunk(const RecordingParams& params, bool withExtensionSize);
// "RIFF", the form size for a header of `dataStart` bytes and `dataBytes`
// of samples, "WAVE" and the fmt chunk (16 or 18 bytes).
class ByteWriter;
void riffWaveStart(ByteWriter& w, const RecordingParams& params, uint64_t dataStart, uint64_t dataBytes, bool fmt18);
// The 40-byte WAVE_FORMAT_EXTENSIBLE "fmt " chunk (header included), its
// sub-format PCM or IEEE float.
std::vector<uint8_t> extensibleFmtChunk(const RecordingParams& params);
// A canonical WAV header: fmt chunk (16 bytes, or the extensible one when the
// layout asks for it), then "data": samples at 44 (68 extensible).
std::vector<uint8_t> plainWavHeader(const RecordingParams& params, uint64_t dataBytes);
// RIFF/WAVE with an 18-byte fmt chunk and "data" at 38: samples at 46.
std::vector<uint8_t> wavHeaderFmt18(const RecordingParams& params, uint64_t dataBytes);
// True when the layout is "part" or "real" (which the format writes alike
// or tells apart itself) or one of `writer.moreLayouts`.
bool writesLayout(const FormatWriter& writer, const std::string& layout);
// The start as the name shows it: moved to the local clock the layout names.
int64_t nameClock(const RecordingParams& params);
// Bytes of samples per second of recording.
uint64_t bytesPerSecond(const RecordingParams& params);

}
