#include "multiwaterfall/pngencoder.h"

#include <QIODevice>
#include <QImage>

#include <zlib.h>

#include <array>
#include <cstring>
#include <vector>

namespace multiwaterfall {

namespace {

constexpr size_t kIdatBytes = 256 * 1024;
constexpr std::array<uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

void putBigEndian(uint8_t* at, uint32_t v)
{
    at[0] = uint8_t(v >> 24);
    at[1] = uint8_t(v >> 16);
    at[2] = uint8_t(v >> 8);
    at[3] = uint8_t(v);
}

class ChunkWriter {
public:
    explicit ChunkWriter(QIODevice& device) : device_(device) {}

    bool raw(const uint8_t* bytes, size_t size)
    {
        return device_.write(reinterpret_cast<const char*>(bytes), qint64(size)) == qint64(size);
    }
    // Length, type, data and the CRC of type and data.
    bool chunk(const char (&type)[5], const uint8_t* data, size_t size)
    {
        uint8_t head[8];
        putBigEndian(head, uint32_t(size));
        std::memcpy(head + 4, type, 4);
        uLong crc = crc32(0, head + 4, 4);
        if (size > 0)
            crc = crc32(crc, data, uInt(size));
        uint8_t tail[4];
        putBigEndian(tail, uint32_t(crc));
        return raw(head, 8) && (size == 0 || raw(data, size)) && raw(tail, 4);
    }
    QString error() const
    {
        return device_.errorString().isEmpty() ? QStringLiteral("the file could not be written") : device_.errorString();
    }

private:
    QIODevice& device_;
};

// Deflates rows into IDAT chunks as the output buffer fills.
class IdatStream {
public:
    IdatStream(ChunkWriter& out, int level) : out_(out), buffer_(kIdatBytes)
    {
        ok_ = deflateInit2(&z_, level, Z_DEFLATED, 15, 9, Z_DEFAULT_STRATEGY) == Z_OK;
        z_.next_out = buffer_.data();
        z_.avail_out = uInt(buffer_.size());
    }
    ~IdatStream() { deflateEnd(&z_); }
    IdatStream(const IdatStream&) = delete;
    IdatStream& operator=(const IdatStream&) = delete;

    bool ok() const { return ok_; }
    bool add(const uint8_t* bytes, size_t size) { return pump(bytes, size, Z_NO_FLUSH); }
    bool finish() { return pump(nullptr, 0, Z_FINISH); }

private:
    bool pump(const uint8_t* bytes, size_t size, int flush)
    {
        z_.next_in = const_cast<Bytef*>(bytes);
        z_.avail_in = uInt(size);
        for (;;) {
            const int r = deflate(&z_, flush);
            if (r == Z_STREAM_ERROR)
                return false;
            if (z_.avail_out == 0 && !writeOut())
                return false;
            if (flush == Z_FINISH ? r == Z_STREAM_END : z_.avail_in == 0)
                break;
        }
        return flush != Z_FINISH || writeOut();
    }
    bool writeOut()
    {
        const size_t used = buffer_.size() - z_.avail_out;
        if (used > 0 && !out_.chunk("IDAT", buffer_.data(), used))
            return false;
        z_.next_out = buffer_.data();
        z_.avail_out = uInt(buffer_.size());
        return true;
    }

    ChunkWriter& out_;
    std::vector<uint8_t> buffer_;
    z_stream z_{};
    bool ok_ = false;
};

// One RGB32 row as a filtered PNG row: the filter byte, then R, G, B per pixel.
void filteredRow(const QRgb* pixels, int width, PngRowFilter filter, std::vector<uint8_t>& rgb,
                 std::vector<uint8_t>& previous, std::vector<uint8_t>& out)
{
    uint8_t* p = rgb.data();
    for (int x = 0; x < width; ++x, p += 3) {
        const QRgb c = pixels[x];
        p[0] = uint8_t(c >> 16);
        p[1] = uint8_t(c >> 8);
        p[2] = uint8_t(c);
    }
    out[0] = uint8_t(filter);
    const size_t n = rgb.size();
    if (filter == PngRowFilter::Up)
        for (size_t i = 0; i < n; ++i)
            out[1 + i] = uint8_t(rgb[i] - previous[i]);
    else
        std::memcpy(out.data() + 1, rgb.data(), n);
    rgb.swap(previous);
}

}  // namespace

QString writePng(const QImage& source, QIODevice& device, const PngEncoding& encoding)
{
    if (source.isNull())
        return QStringLiteral("there is no picture to save");
    const QImage image = source.format() == QImage::Format_RGB32 ? source : source.convertToFormat(QImage::Format_RGB32);
    if (image.isNull())
        return QStringLiteral("there is not enough memory to convert the picture");
    const int width = image.width(), height = image.height();
    ChunkWriter out(device);
    uint8_t header[13];
    putBigEndian(header, uint32_t(width));
    putBigEndian(header + 4, uint32_t(height));
    header[8] = 8;   // bits per channel
    header[9] = 2;   // RGB
    header[10] = 0;  // deflate
    header[11] = 0;  // adaptive filtering, one filter type per row
    header[12] = 0;  // not interlaced
    if (!out.raw(kSignature.data(), kSignature.size()) || !out.chunk("IHDR", header, sizeof header))
        return out.error();
    IdatStream idat(out, encoding.zlibLevel);
    if (!idat.ok())
        return QStringLiteral("the compressor could not be set up");
    const size_t rowBytes = size_t(width) * 3;
    std::vector<uint8_t> rgb(rowBytes), previous(rowBytes, 0), filtered(rowBytes + 1);
    for (int y = 0; y < height; ++y) {
        filteredRow(reinterpret_cast<const QRgb*>(image.constScanLine(y)), width, encoding.filter, rgb, previous,
                    filtered);
        if (!idat.add(filtered.data(), filtered.size()))
            return out.error();
    }
    if (!idat.finish() || !out.chunk("IEND", nullptr, 0))
        return out.error();
    return {};
}

}  // namespace multiwaterfall
