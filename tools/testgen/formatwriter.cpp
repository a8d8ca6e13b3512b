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

std::string checkWordSize(const RecordingSpec& spec, std::initializer_list<int> intBits, bool floatAllowed)
{
    if (spec.sample.isFloat)
        return floatAllowed && spec.sample.bits == 32 ? "" : "float samples are not written in this format";
    for (const int b : intBits)
        if (b == spec.sample.bits)
            return "";
    return std::to_string(spec.sample.bits) + "-bit samples are not written in this format";
}

std::string dateStamp(int64_t unixSeconds)
{
    const PlatformDate d = PlatformDate::fromUnix(unixSeconds);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", d.year(), d.month(), d.day());
    return buf;
}

std::string timeStamp(int64_t unixSeconds)
{
    const PlatformDate d = PlatformDate::fromUnix(unixSeconds);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d%02d%02d", d.hour(), d.minute(), d.second());
    return buf;
}

void riffWaveStart(ByteWriter& w, const RecordingSpec& spec, uint64_t dataStart, uint64_t dataBytes, bool fmt18)
{
    w.text("RIFF").u32(static_cast<uint32_t>(dataStart - 8 + dataBytes)).text("WAVE");
    w.bytes(fmtChunk(spec, fmt18));
}

std::vector<uint8_t> plainWavHeader(const RecordingSpec& spec, uint64_t dataBytes)
{
    ByteWriter w;
    riffWaveStart(w, spec, 44, dataBytes, false);
    w.text("data").u32(static_cast<uint32_t>(dataBytes));
    return w.take();
}

uint64_t bytesPerSecond(const RecordingSpec& spec)
{
    return static_cast<uint64_t>(spec.sampleRate) * static_cast<uint64_t>(spec.sample.bytesPerFrame(spec.channels));
}

std::vector<uint8_t> fmtChunk(const RecordingSpec& spec, bool withExtensionSize)
{
    ByteWriter w;
    const uint16_t align = static_cast<uint16_t>(spec.sample.bytesPerFrame(spec.channels));
    w.text("fmt ").u32(withExtensionSize ? 18 : 16);
    w.u16(spec.sample.isFloat ? 3 : 1).u16(static_cast<uint16_t>(2 * spec.channels));
    w.u32(spec.sampleRate).u32(static_cast<uint32_t>(bytesPerSecond(spec))).u16(align).u16(static_cast<uint16_t>(spec.sample.bits));
    if (withExtensionSize)
        w.u16(0);
    return w.take();
}

GeneratedRecording writeRecording(const RecordingSpec& spec, const std::filesystem::path& folder)
{
    const FormatWriter* writer = findFormatWriter(spec.format);
    if (!writer)
        throw std::runtime_error("unknown format: " + spec.format);
    if (const std::string why = writer->check(spec); !why.empty())
        throw std::runtime_error(spec.format + ": " + why);
    if (spec.channels < 1 || spec.sampleRate == 0 || !(spec.seconds >= 0))
        throw std::runtime_error("rate, length and channels must be positive");

    GeneratedRecording out;
    const uint64_t frameBytes = static_cast<uint64_t>(spec.sample.bytesPerFrame(spec.channels));
    out.frames = static_cast<uint64_t>(std::llround(spec.seconds * spec.sampleRate));
    out.writtenBytes = out.frames * frameBytes;
    out.dataBytes = std::max(out.writtenBytes, spec.sparseDataBytes);
    out.bytesPerSecond = bytesPerSecond(spec);

    const std::vector<uint8_t> header = writer->header(spec, out.dataBytes);
    out.dataStart = header.size();

    std::filesystem::create_directories(folder);
    out.path = folder / (spec.fileName.empty() ? writer->fileName(spec) : spec.fileName);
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
        const auto samples = synthesize(spec.signal, spec.sampleRate, first, n);
        if (spec.channels == 1) {
            encodeSamples(samples, spec.sample, bytes);
        } else {
            // Further channels carry the same signal, interleaved per frame.
            std::vector<uint8_t> one;
            encodeSamples(samples, spec.sample, one);
            const size_t pair = static_cast<size_t>(spec.sample.bytesPerFrame());
            for (size_t k = 0; k < n; ++k)
                for (int c = 0; c < spec.channels; ++c)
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
