#include "testgen/formatwriter.h"

#include <algorithm>
#include <chrono>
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
    const std::vector<uint8_t> fmt = params.layout.extensibleFmt ? extensibleFmtChunk(params) : fmtChunk(params, false);
    const uint64_t dataStart = 12 + fmt.size() + 8;
    ByteWriter w;
    w.text("RIFF").u32(static_cast<uint32_t>(dataStart - 8 + dataBytes)).text("WAVE");
    w.bytes(fmt);
    w.text("data").u32(static_cast<uint32_t>(dataBytes));
    return w.take();
}

std::vector<uint8_t> extensibleFmtChunk(const RecordingParams& params)
{
    const uint16_t align = static_cast<uint16_t>(params.sample.bytesPerFrame(params.channels));
    const uint16_t bits = static_cast<uint16_t>(params.sample.bits);
    ByteWriter w;
    w.text("fmt ").u32(40);
    w.u16(0xFFFE).u16(static_cast<uint16_t>(2 * params.channels));
    w.u32(params.sampleRate).u32(static_cast<uint32_t>(bytesPerSecond(params))).u16(align).u16(bits);
    w.u16(22).u16(bits).u32(0);  // extension size, valid bits, no speaker positions
    // Sub-format GUID: the format tag, then the fixed tail of the WAVE GUIDs.
    w.u16(params.sample.isFloat ? 3 : 1);
    const uint8_t tail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    for (const uint8_t b : tail)
        w.u8(b);
    return w.take();
}

bool writesLayout(const FormatWriter& writer, const std::string& layout)
{
    if (layout == "part" || layout == "real")
        return true;
    const std::string more = std::string(" ") + writer.moreLayouts + " ";
    return !layout.empty() && more.find(" " + layout + " ") != std::string::npos;
}

int64_t nameClock(const RecordingParams& params)
{
    return params.startUnix + int64_t{params.layout.localClockHours} * 3600;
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

namespace {

bool idAt(const std::vector<uint8_t>& h, size_t at, const char* id)
{
    return h.size() >= at + 4 && std::equal(id, id + 4, h.begin() + static_cast<std::ptrdiff_t>(at));
}

void put(std::vector<uint8_t>& h, size_t at, uint64_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        h[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

// Rewrites the size fields of a finished header as an unfinalised
// recording leaves them: the RIFF size (or ds64's riff and data sizes) and
// the size of the data chunk whose header ends the header block.
void unfinalise(std::vector<uint8_t>& h, SizeFields sizes)
{
    const uint64_t value = sizes == SizeFields::Zero ? 0 : UINT64_MAX;
    if (idAt(h, 0, "RF64") && idAt(h, 12, "ds64")) {
        put(h, 20, value, 8);
        put(h, 28, value, 8);
    } else if (idAt(h, 0, "RIFF")) {
        put(h, 4, value, 4);
        if (h.size() >= 8 && idAt(h, h.size() - 8, "data"))
            put(h, h.size() - 4, value, 4);
    } else {
        throw std::runtime_error("this format has no size fields to leave unfinalised");
    }
}

void checkLayout(const FormatWriter& writer, const RecordingParams& params, const std::vector<uint8_t>& header)
{
    if (params.layout.extensibleFmt && !(idAt(header, 12, "fmt ") && header.size() >= 22 && header[20] == 0xFE && header[21] == 0xFF))
        throw std::runtime_error(std::string(writer.id) + ": this layout has no extensible fmt chunk");
}

// Sets the file's modification time to the recording's end: recorders
// write last when they stop, and readers of name-only clocks date by it.
void stampModificationTime(const std::filesystem::path& path, int64_t endUnix)
{
    // The file clock counts nanoseconds in 64 bits: a time outside about
    // 1902..2242 cannot be stamped, and a start made that far out on purpose
    // keeps the file's own stamp.
    if (endUnix < -(int64_t{1} << 31) || endUnix > (int64_t{1} << 33))
        return;
    using namespace std::chrono;
    const sys_seconds end{seconds{endUnix}};
    std::error_code ec;
    std::filesystem::last_write_time(path, file_clock::from_sys(end), ec);
}

}

GeneratedRecording writeRecording(const RecordingParams& params, const std::filesystem::path& folder)
{
    const FormatWriter* writer = findFormatWriter(params.format);
    if (!writer)
        throw std::runtime_error("unknown format: " + params.format);
    if (!writesLayout(*writer, params.layout.name))
        throw std::runtime_error(params.format + ": no layout named " + params.layout.name);
    if (const std::string why = writer->check(params); !why.empty())
        throw std::runtime_error(params.format + ": " + why);
    if (params.channels < 1 || params.sampleRate == 0 || !(params.seconds >= 0))
        throw std::runtime_error("rate, length and channels must be positive");

    GeneratedRecording out;
    const uint64_t frameBytes = static_cast<uint64_t>(params.sample.bytesPerFrame(params.channels));
    out.frames = static_cast<uint64_t>(std::llround(params.seconds * params.sampleRate));
    out.writtenBytes = out.frames * frameBytes;
    out.dataBytes = std::max(out.writtenBytes, params.sparseDataBytes);
    if (params.layout.sizes == SizeFields::Short)
        out.dataBytes = 2 * out.writtenBytes;
    out.bytesPerSecond = bytesPerSecond(params);

    std::vector<uint8_t> header = writer->header(params, out.dataBytes);
    checkLayout(*writer, params, header);
    if (params.layout.sizes == SizeFields::Zero || params.layout.sizes == SizeFields::Ones)
        unfinalise(header, params.layout.sizes);
    out.dataStart = header.size();

    std::filesystem::create_directories(folder);
    out.path = folder / (params.fileName.empty() ? writer->fileName(params) : params.fileName);
    std::ofstream f(out.path, std::ios::binary | std::ios::trunc);
    if (!f)
        throw std::runtime_error("cannot write " + out.path.string());
    f.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
    uint64_t between = 0;  // bytes of chunk headers written between runs of samples

    // Block by block, so long recordings need little memory; a format that
    // writes its samples in runs of chunks gets blocks of one run.
    const uint64_t runFrames = writer->runFrames ? writer->runFrames(params) : 0;
    const uint64_t blockFrames = runFrames > 0 ? runFrames : 65536;
    std::vector<uint8_t> bytes;
    for (uint64_t first = 0; first < out.frames; first += blockFrames) {
        const uint64_t n = std::min(blockFrames, out.frames - first);
        if (runFrames > 0 && first > 0) {
            const std::vector<uint8_t> run = writer->runHeader(params, n * frameBytes);
            f.write(reinterpret_cast<const char*>(run.data()), static_cast<std::streamsize>(run.size()));
            between += run.size();
        }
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
    const bool sparse = params.layout.sizes != SizeFields::Short && out.dataBytes > out.writtenBytes;
    out.fileLength = out.dataStart + (sparse ? out.dataBytes : out.writtenBytes) + between;
    if (sparse)
        std::filesystem::resize_file(out.path, out.fileLength);
    const double endUnix = static_cast<double>(params.startUnix) + std::floor(params.seconds);
    if (std::fabs(endUnix) < 9e18)
        stampModificationTime(out.path, static_cast<int64_t>(endUnix));
    return out;
}

}
