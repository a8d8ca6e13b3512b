// The PNG encoder of the multi-file waterfall: what it writes reads back
// pixel for pixel through Qt's reader (libpng, which checks every chunk's
// CRC), for each filter and level, across several IDAT chunks; a device that
// refuses the bytes gives an error.
#include "multiwaterfall/pngencoder.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

using namespace multiwaterfall;

namespace {

QImage noisy(int w, int h, QImage::Format format)
{
    QImage img(w, h, format);
    uint32_t s = 99;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            s = s * 1664525u + 1013904223u;
            img.setPixel(x, y, (y % 7 == 3) ? qRgb(0, 0, 0) : (0xff000000u | (s >> 8)));
        }
    return img;
}

QImage encodedAndRead(const QImage& img, const PngEncoding& e, QString& error, qint64& bytes)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    error = writePng(img, buffer, e);
    bytes = buffer.size();
    buffer.close();
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    return reader.read();
}

}  // namespace

TEST(MultiWaterfallPngEncoder, PicturesReadBackPixelForPixel)
{
    struct Case {
        const char* name;
        int width, height;
        QImage::Format format;
        PngEncoding encoding;
    };
    const Case cases[] = {
        {"one pixel", 1, 1, QImage::Format_RGB32, {1, PngRowFilter::None}},
        {"odd size, Up", 7, 3, QImage::Format_RGB32, {1, PngRowFilter::Up}},
        {"stored", 33, 9, QImage::Format_RGB32, {0, PngRowFilter::None}},
        {"best", 33, 9, QImage::Format_RGB32, {9, PngRowFilter::Up}},
        {"several IDAT chunks", 2128, 60, QImage::Format_RGB32, {1, PngRowFilter::None}},
        {"several IDAT chunks, Up", 2128, 60, QImage::Format_RGB32, {1, PngRowFilter::Up}},
        {"alpha dropped", 20, 5, QImage::Format_ARGB32, {1, PngRowFilter::None}},
        {"RGB888 converted", 20, 5, QImage::Format_RGB888, {1, PngRowFilter::Up}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage img = noisy(c.width, c.height, c.format);
        QString error;
        qint64 bytes = 0;
        const QImage back = encodedAndRead(img, c.encoding, error, bytes);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        ASSERT_EQ(back.size(), img.size());
        EXPECT_FALSE(back.hasAlphaChannel());
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                ASSERT_EQ(back.pixel(x, y) & 0xffffffu, img.pixel(x, y) & 0xffffffu) << x << "," << y;
    }
}

TEST(MultiWaterfallPngEncoder, BlackRowsShrink)
{
    QImage black(2048, 400, QImage::Format_RGB32);
    black.fill(Qt::black);
    QString error;
    qint64 bytes = 0;
    encodedAndRead(black, {}, error, bytes);
    EXPECT_TRUE(error.isEmpty());
    EXPECT_LT(bytes, 2048 * 400 * 3 / 50);
}

TEST(MultiWaterfallPngEncoder, ARefusingDeviceOrNoPictureIsAnError)
{
    QBuffer readOnly;
    readOnly.open(QIODevice::ReadOnly);
    EXPECT_FALSE(writePng(noisy(10, 10, QImage::Format_RGB32), readOnly).isEmpty());
    QBuffer fine;
    fine.open(QIODevice::WriteOnly);
    EXPECT_FALSE(writePng(QImage(), fine).isEmpty());
    EXPECT_EQ(fine.size(), 0);
}
