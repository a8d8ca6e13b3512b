#include "testgen/formatwriter.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "platform/values/platformdate.h"
#include "testgen/bytewriter.h"

namespace testgen {

const FormatWriter* findFormatWriter(const std::string& id)
{
    for (const FormatWriter& w : formatWriters())
        if (id == w.id)
            return &w;
    return nullptr;
}

std::string checkWordSize(const RecordingParams& params, std::initializer_list<int> intBits, bool floatAllowed)
{
    if (params.sample.isFloat)
        return floatAllowed && params.sample.bits == 32 ? "" : "float samples are not written in this format";
    for (const int b : intBits)
        if (b == params.sample.bits)
            return "";
    return std::to_string(params.sample.bits) + "-bit samples are not written in this format";
}

std::string nameStamp(int64_t unixSeconds, const std::string& pattern)
{
    const PlatformDate d = PlatformDate::fromUnix(unixSeconds);
    std::string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%' || i + 1 == pattern.size()) {
            out += pattern[i];
            continue;
        }
        char buf[16];
        switch (pattern[++i]) {
        case 'Y': std::snprintf(buf, sizeof buf, "%04d", d.year()); break;
        case 'm': std::snprintf(buf, sizeof buf, "%02d", d.month()); break;
        case 'd': std::snprintf(buf, sizeof buf, "%02d", d.day()); break;
        case 'H': std::snprintf(buf, sizeof buf, "%02d", d.hour()); break;
        case 'M': std::snprintf(buf, sizeof buf, "%02d", d.minute()); break;
        case 'S': std::snprintf(buf, sizeof buf, "%02d", d.second()); break;
        default: std::snprintf(buf, sizeof buf, "%%%c", pattern[i]); break;
        }
        out += buf;
    }
    return out;
}

void riffWaveStart(ByteWriter& w, const RecordingParams& params, uint64_t dataStart, uint64_t dataBytes, bool fmt18)
{
    w.text("RIFF").u32(static_cast<uint32_t>(dataStart - 8 + dataBytes)).text("WAVE");
    w.bytes(fmtChunk(params, fmt18));
}

std::vector<uint8_t> plainWavHeader(const RecordingParams& params, uint64_t dataBytes)
{
    ByteWriter w;
    riffWaveStart(w, params, 44, dataBytes, false);
    w.text("data").u32(static_cast<uint32_t>(dataBytes));
    return w.take();
}

std::vector<uint8_t> wavHeaderFmt18(const RecordingParams& params, uint64_t dataBytes)
{
    ByteWriter w;
    riffWaveStart(w, params, 46, dataBytes, true);
    w.text("data").u32(static_cast<uint32_t>(dataBytes));
    return w.take();
}

uint64_t bytesPerSecond(const RecordingParams& params)
{
    return static_cast<uint64_t>(params.sampleRate) * static_cast<uint64_t>(params.sample.bytesPerFrame(params.channels));
}

std::vector<uint8_t> fmtChunk(const RecordingParams& params, bool withExtensionSize)
{
    ByteWriter w;
    const uint16_t align = static_cast<uint16_t>(params.sample.bytesPerFrame(params.channels));
    w.text("fmt ").u32(withExtensionSize ? 18 : 16);
    w.u16(params.sample.isFloat ? 3 : 1).u16(static_cast<uint16_t>(2 * params.channels));
    w.u32(params.sampleRate).u32(static_cast<uint32_t>(bytesPerSecond(params))).u16(align).u16(static_cast<uint16_t>(params.sample.bits));
    if (withExtensionSize)
        w.u16(0);
    return w.take();
}

GeneratedRecording writeRecording(const RecordingParams& params, const std::filesystem::path& folder)
{
    const FormatWriter* writer = findFormatWriter(params.format);
    if (!writer)
        throw std::runtime_error("unknown format: " + params.format);
    if (const std::string why = writer->check(params); !why.empty())
        throw std::runtime_error(params.format + ": " + why);
    if (params.channels < 1 || params.sampleRate == 0 || !(params.seconds >= 0))
        throw std::runtime_error("rate, length and channels must be positive");

    GeneratedRecording out;
    const uint64_t frameBytes = static_cast<uint64_t>(params.sample.bytesPerFrame(params.channels));
    out.frames = static_cast<uint64_t>(std::llround(params.seconds * params.sampleRate));
    out.writtenBytes = out.frames * frameBytes;
    out.dataBytes = std::max(out.writtenBytes, params.sparseDataBytes);
    out.bytesPerSecond = bytesPerSecond(params);

    const std::vector<uint8_t> header = writer->header(params, out.dataBytes);
    out.dataStart = header.size();

    std::filesystem::create_directories(folder);
    out.path = folder / (params.fileName.empty() ? writer->fileName(params) : params.fileName);
    std::ofstream f(out.path, std::ios::binary | std::ios::trunc);
    if (!f)
        throw std::runtime_error("cannot write " + out.path.string());
    f.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));

    // Block by block, so long recordings need little memory.
    const uint64_t blockFrames = 65536;
    std::vector<uint8_t> bytes;
    for (uint64_t first = 0; first < out.frames; first += blockFrames) {
        const uint64_t n = std::min(blockFrames, out.frames - first);
        bytes.clear();
        const auto samples = synthesize(params.signal, params.sampleRate, params.firstFrame + first, n);
        if (params.channels == 1) {
            encodeSamples(samples, params.sample, bytes);
        } else {
            // Further channels carry the same signal, interleaved per frame.
            std::vector<uint8_t> one;
            encodeSamples(samples, params.sample, one);
            const size_t pair = static_cast<size_t>(params.sample.bytesPerFrame());
            for (size_t k = 0; k < n; ++k)
                for (int c = 0; c < params.channels; ++c)
                    bytes.insert(bytes.end(), one.begin() + static_cast<std::ptrdiff_t>(k * pair), one.begin() + static_cast<std::ptrdiff_t>((k + 1) * pair));
        }
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    f.close();
    if (!f)
        throw std::runtime_error("cannot write " + out.path.string());
    out.fileLength = out.dataStart + out.dataBytes;
    if (out.dataBytes > out.writtenBytes)
        std::filesystem::resize_file(out.path, out.fileLength);
    return out;
}

}
