// Drawing the waterfall picture with the marked selection over it, its
// cursor and scroll bar, and the frequency axis below it.
#include "mainwindow/mainwindow.h"

#include "mainwindow/frequencyaxisticks.h"
#include "mainwindow/pictureoffset.h"
#include "mainwindow/wheelpolarity.h"
#include "platform/values/numbers.h"
#include "recording/recordingfileclass.h"

#include <QBitmap>
#include <QCursor>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace {

// Canvas coordinates far outside any screen are held where Qt's ints still
// draw them off the canvas.
int onCanvas(int64_t v)
{
    return static_cast<int>(std::clamp<int64_t>(v, -1000000000, 1000000000));
}

// Rows [first, first + count) of the picture, as a view on its pixels (no copy).
QImage rowsOf(const QImage& picture, int first, int count)
{
    return QImage(picture.constBits() + static_cast<qsizetype>(first) * picture.bytesPerLine(), picture.width(), count,
                  picture.bytesPerLine(), picture.format());
}

// The crosshair: four arms 4 pixels thick from the transparent 4 x 4 centre
// to the edge, white in their middle two pixels, black at their sides and
// across their last pixel.
QCursor crosshairCursor()
{
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const bool across = y >= 14 && y <= 17;
            const bool down = x >= 14 && x <= 17;
            if (across == down)
                continue;  // the centre, or outside the arms
            const bool edge = across ? (x == 0 || x == 31) : (y == 0 || y == 31);
            const int side = across ? y : x;
            const bool middle = side == 15 || side == 16;
            image.setPixelColor(x, y, !edge && middle ? Qt::white : Qt::black);
        }
    return QCursor(QPixmap::fromImage(image), 16, 16);
}

}

void MainWindow::CanvasWaterfall_Paint(QPainter& g)
{
    if (!waterfallPicture)
        return;
    const QImage& picture = *waterfallPicture;
    const int64_t scroll = ScrollBarVertical().value64();
    const int64_t pictureHeight = picture.height();
    const int areaWidth = g.device()->width();
    const int64_t areaHeight = g.device()->height();
    const int64_t offset = pictureOffset(areaHeight, pictureHeight, scroll);
    // The visible rows, clipped to the picture; one picture row per canvas row.
    const int64_t first = std::clamp<int64_t>(-offset, 0, pictureHeight);
    const int64_t last = std::clamp<int64_t>(areaHeight - offset, 0, pictureHeight);
    if (last > first && areaWidth > 0) {
        // Area averaging: every one of the 2048 columns counts in the pixel it
        // falls in, so a one-column carrier never drops out of the picture.
        const QImage band = rowsOf(picture, static_cast<int>(first), static_cast<int>(last - first))
                                .scaled(areaWidth, static_cast<int>(last - first), Qt::IgnoreAspectRatio,
                                        Qt::SmoothTransformation);
        g.drawImage(0, onCanvas(offset + first), band);
    }

    mouseStartTime = TruncSaturated(Val(TextFieldSecStart().text()));
    mouseEndTime = TruncSaturated(Val(TextFieldSecEnd().text()));
    mouseStartFreq = Val(TextFieldDemodStart().text());
    mouseEndFreq = Val(TextFieldDemodEnd().text());
    const RecordingFileClass& r = *currentRecordingFile;
    const double kHzPerPixel = (static_cast<double>(r.Bandwidth) / 1000.0) / CanvasWaterfall().width();
    if (!(kHzPerPixel > 0) || !std::isfinite(kHzPerPixel))
        return;  // no bandwidth: no column for any frequency
    const double left = static_cast<double>(r.CenterFreq) / 1000.0 + (static_cast<double>(r.Bandwidth) / -1000.0) * 0.5;
    const int64_t x1 = TruncSaturated((mouseStartFreq - left) / kHzPerPixel);
    const int64_t x2 = TruncSaturated((mouseEndFreq - left) / kHzPerPixel);
    // The fields may hold anything typed: the sums saturate.
    const int64_t top = AddSaturated(offset, mouseStartTime);

    // A 2-pixel outline inside the rectangle's edges.
    g.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    g.setBrush(Qt::NoBrush);
    g.drawRect(QRectF(onCanvas(x1) + 1.0, onCanvas(top) + 1.0, static_cast<double>(onCanvas(SubSaturated(x2, x1))) - 2.0,
                      static_cast<double>(onCanvas(SubSaturated(mouseEndTime, mouseStartTime))) - 2.0));
    g.setPen(QPen(Qt::white, 1));
    if (mouseStartTime < currentPlaybackSeconds && BevelButtonPlay().value())
        g.fillRect(QRect(onCanvas(x1), onCanvas(top), onCanvas(SubSaturated(x2, x1)),
                         onCanvas(SubSaturated(currentPlaybackSeconds, mouseStartTime))),
                   Qt::white);
}

void MainWindow::CanvasWaterfall_Open()
{
    CanvasWaterfall().setCursor(crosshairCursor());
}

void MainWindow::ScrollBarVertical_ValueChanged()
{
    CanvasWaterfall().invalidate();
}

bool MainWindow::ScrollBarVertical_MouseWheel(int64_t, int64_t, int64_t, int64_t deltaY)
{
    ScrollBarVertical().setValue64(ScrollBarVertical().value64() + signedWheelStep(deltaY));
    return false;
}

// Ticks under the waterfall: axis x 20 lies under its left edge, x (width − 30)
// under its right edge; marks 10 pixels high, labels centred below them.
void MainWindow::CanvasFrequencyAxis_Paint(QPainter& g)
{
    if (!currentRecordingFile)
        return;
    const RecordingFileClass& r = *currentRecordingFile;
    const double width = g.device()->width();
    const std::vector<int64_t> ticks = FrequencyAxisTicks::ticksForAxis(width, r.CenterFreq, r.Bandwidth);
    const double spanKHz = static_cast<double>(r.Bandwidth) / 1000.0;
    const double left = (static_cast<double>(r.CenterFreq) + static_cast<double>(r.Bandwidth) * -0.5) / 1000.0;
    const QFontMetricsF metrics(g.font());
    for (int64_t tick : ticks) {
        const double x = (static_cast<double>(tick) - left) * (width - 50) / spanKHz + 20;
        if (x < 2 || x > width - 8)
            continue;
        g.drawLine(QPointF(x, 0), QPointF(x, 10));
        const QString label = QString::number(tick);
        g.drawText(QPointF(x + std::trunc(metrics.horizontalAdvance(label)) * -0.5, 23), label);
    }
}
