// The PNG checker's facts (kavlor-pngcheck) on small drawn pictures: lit
// rows, the standing-out column under a colour map and a grey one, counts.
#include "pngcheck/imagefacts.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace pngcheck;

namespace {

// Noise of the colour map's low end, as a waterfall's floor shows it.
QImage floorPicture(int width, int height, QRgb low, QRgb high)
{
    QImage img(width, height, QImage::Format_RGB32);
    uint32_t s = 7;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            s = s * 1664525u + 1013904223u;
            img.setPixel(x, y, (s >> 30) ? low : high);  // a quarter of the pixels one step up
        }
    return img;
}

}  // namespace

TEST(PngCheckFacts, LitRowsAreRunsOfRowsWithAnythingButBlack)
{
    QImage img(10, 12, QImage::Format_RGB32);
    img.fill(Qt::black);
    for (int y : {2, 3, 4, 8})
        img.setPixel(5, y, qRgb(1, 0, 0));
    img.setPixel(9, 10, qRgb(255, 255, 255));
    struct Case {
        const char* name;
        int firstX, lastX;
        std::vector<RowRun> runs;
    };
    const Case cases[] = {
        {"all columns", 0, 9, {{2, 4}, {8, 8}, {10, 10}}},
        {"left of the lit column", 0, 4, {}},
        {"the right edge only", 9, 9, {{10, 10}}},
        {"clipped to the picture", 6, 40, {{10, 10}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(litRows(img, areaOf(c.firstX, c.lastX, 0, 0)), c.runs) << c.name;
}

TEST(PngCheckFacts, TheCarrierColumnStandsOutUnderAnyColourMap)
{
    struct Case {
        const char* name;
        QRgb low, high, carrier;
    };
    // The colour map's top is dark red, darker in grey than its middle.
    const Case cases[] = {
        {"colour map", qRgb(35, 23, 27), qRgb(45, 40, 90), qRgb(145, 13, 0)},
        {"grey", qRgb(20, 20, 20), qRgb(40, 40, 40), qRgb(250, 250, 250)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage img = floorPicture(200, 40, c.low, c.high);
        for (int y = 0; y < 40; ++y)
            img.setPixel(y == 7 ? 121 : 120, y, c.carrier);  // one row a column off
        const Standout s = standoutColumn(img, areaOf(0, 199, 0, 39), 2);
        EXPECT_EQ(s.column, 120);
        EXPECT_EQ(s.rows, 40);
        EXPECT_EQ(s.total, 40);
    }
    EXPECT_EQ(standoutColumn(QImage(5, 5, QImage::Format_RGB32), areaOf(10, 20, 0, 4), 2).column, -1);
}

TEST(PngCheckFacts, CountsOfWhiteAndLitPixels)
{
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::black);
    img.setPixel(1, 1, qRgb(255, 255, 255));
    img.setPixel(2, 1, qRgb(255, 255, 255));
    img.setPixel(3, 3, qRgb(254, 255, 255));
    EXPECT_EQ(countColour(img, areaOf(0, 7, 0, 7), qRgb(255, 255, 255)), 2);
    EXPECT_EQ(countColour(img, areaOf(2, 7, 0, 7), qRgb(255, 255, 255)), 1);
    EXPECT_EQ(countLit(img, areaOf(0, 7, 0, 7)), 3);
    EXPECT_EQ(countLit(img, areaOf(0, 7, 4, 20)), 0);
    EXPECT_EQ(countLit(img, areaOf(20, 30, 0, 7)), 0);
}
