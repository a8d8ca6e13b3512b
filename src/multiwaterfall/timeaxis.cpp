#include "multiwaterfall/timeaxis.h"

#include "multiwaterfall/imagegeometry.h"
#include "platform/values/numbers.h"
#include "platform/values/platformdate.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

namespace multiwaterfall {

namespace {
constexpr int kTextPixels = 10;
constexpr int kTextX = 13;

QString dateText(const PlatformDate& d)
{
    return Format(d.year(), QStringLiteral("0000")) + QStringLiteral("-") + Format(d.month(), QStringLiteral("00")) +
           QStringLiteral("-") + Format(d.day(), QStringLiteral("00"));
}

QString clockText(const PlatformDate& d)
{
    return Format(d.hour(), QStringLiteral("00")) + QStringLiteral(":") + Format(d.minute(), QStringLiteral("00")) +
           QStringLiteral(":") + Format(d.second(), QStringLiteral("00"));
}
}  // namespace

std::vector<TimeMark> timeAxisMarks(double firstTimestamp, int64_t secsPerLine, int64_t imageHeight)
{
    std::vector<TimeMark> marks;
    int64_t expectedQuarter = 15, previousMinute = 0;
    double t = firstTimestamp;
    for (int64_t i = 0; i <= imageHeight; ++i, t += static_cast<double>(secsPerLine)) {
        const PlatformDate d = PlatformDate::fromUnix(TruncSaturated(t));
        const int64_t minute = d.minute();
        TimeMark m;
        m.line = i;
        if (minute == expectedQuarter) {
            expectedQuarter = (expectedQuarter + 15) % 60;
            m.quarter = true;
        }
        if (minute < previousMinute) {
            m.hour = true;
            m.date = dateText(d);
            m.time = clockText(d);
        }
        previousMinute = minute;
        if (m.quarter || m.hour)
            marks.push_back(std::move(m));
    }
    return marks;
}

void drawTimeAxis(QImage& composed, const std::vector<TimeMark>& marks, int64_t imageWidth, int64_t imageHeight)
{
    if (imageHeight <= 0)
        return;
    QPainter p(&composed);
    const QRect band{int(imageWidth), int(kTopHeaderHeight), int(kRightHeaderWidth), int(imageHeight)};
    p.fillRect(band, Qt::black);
    p.setClipRect(band);
    p.translate(band.topLeft());
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setPixelSize(kTextPixels);
    p.setFont(font);
    const QFontMetrics metrics(font);
    for (const TimeMark& m : marks) {
        const int y = int(m.line);
        if (m.quarter)
            p.drawLine(0, y, 5, y);
        if (!m.hour)
            continue;
        p.drawLine(0, y, 10, y);
        const double middle = double(m.line) + 4.0;
        const double dateHeight = metrics.boundingRect(QRect(0, 0, 1000, 1000), 0, m.date).height();
        const double timeHeight = metrics.boundingRect(QRect(0, 0, 1000, 1000), 0, m.time).height();
        p.drawText(QPointF(kTextX, middle - dateHeight / 2), m.date);
        p.drawText(QPointF(kTextX, middle + timeHeight / 2), m.time);
    }
}

}  // namespace multiwaterfall
