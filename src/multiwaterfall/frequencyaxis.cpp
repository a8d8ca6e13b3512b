#include "multiwaterfall/frequencyaxis.h"

#include "multiwaterfall/imagegeometry.h"
#include "platform/values/numbers.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <cmath>

namespace multiwaterfall {

void drawFrequencyAxis(QImage& composed, int64_t imageWidth, const std::vector<FrequencyTick>& ticks)
{
    QPainter p(&composed);
    const QRect band{0, 0, int(imageWidth), int(kTopHeaderHeight)};
    p.fillRect(band, Qt::black);
    p.setClipRect(band);
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setPixelSize(10);
    p.setFont(font);
    const QFontMetricsF metrics(font);
    for (const FrequencyTick& t : ticks) {
        p.drawLine(QPointF(t.x, 12), QPointF(t.x, 20));
        const QString label = Str(t.kHz);
        const double labelWidth = std::trunc(metrics.horizontalAdvance(label));
        p.drawText(QPointF(t.x - labelWidth * 0.5, 10), label);
    }
}

}  // namespace multiwaterfall
