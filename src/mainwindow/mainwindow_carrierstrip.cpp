// The carrier-spectrum strip at the window's top right: libsolkat's fine
// spectrum around the carrier being played, a ±1000 Hz grid in 10 Hz steps,
// a green trace of one bin per pixel and three lines of readout. Dragging
// pans it; pointing reads the frequency under the pointer.
#include "mainwindow/mainwindow.h"

#include "dsp/solkatcalls.h"
#include "mainwindow/carrierspectrumreadout.h"
#include "platform/values/numbers.h"

#include <QPainter>

#include <cmath>

using namespace CarrierSpectrumReadout;

void MainWindow::CanvasCarrierSpectrum_Open()
{
    CanvasCarrierSpectrumClass& strip = CanvasCarrierSpectrum();
    strip.xOffset = 0;
    strip.spectrumCursorPos = CanvasCarrierSpectrumClass::kNoCursor;
}

void MainWindow::CanvasCarrierSpectrum_MouseMove(int64_t x, int64_t)
{
    CanvasCarrierSpectrum().spectrumCursorPos = x;
}

void MainWindow::CanvasCarrierSpectrum_MouseExit()
{
    CanvasCarrierSpectrum().spectrumCursorPos = CanvasCarrierSpectrumClass::kNoCursor;
}

bool MainWindow::CanvasCarrierSpectrum_MouseDown(int64_t x, int64_t y)
{
    CanvasCarrierSpectrumClass& strip = CanvasCarrierSpectrum();
    strip.mouseDownX = x;
    strip.mouseDownY = y;
    return true;
}

void MainWindow::CanvasCarrierSpectrum_MouseDrag(int64_t x, int64_t)
{
    CanvasCarrierSpectrumClass& strip = CanvasCarrierSpectrum();
    strip.xOffset += x - strip.mouseDownX;
    strip.mouseDownX = x;
}

void MainWindow::UpdateCarrierSpectrum()
{
    CanvasCarrierSpectrum().invalidate();
}

void MainWindow::CanvasCarrierSpectrum_Paint(QPainter& g)
{
    if (carrierSpectrumMB.size() != static_cast<size_t>(kBins))
        carrierSpectrumMB.assign(kBins, 0.0);
    const CanvasCarrierSpectrumClass& strip = CanvasCarrierSpectrum();
    const double w = g.device()->width();
    Terms t;
    dsp::GetPlaybackCarrierSpectrumBuf(kBins, carrierSpectrumMB.data(), &t.term1Hz, &t.term2Hz, &t.spanHz);
    const double h = g.device()->height();
    g.fillRect(QRectF(0, 0, w, h), QColor(0, 0, 0));

    const int64_t c = TruncSaturated(w * 0.5);
    // A span of 0 or less gives the grid no place: it is left out.
    if (t.spanHz > 0) {
        g.setPen(QColor(150, 150, 150));
        const double pixelsPerHz = static_cast<double>(kBins) / t.spanHz;
        for (int i = -1000; i <= 1000; i += 10) {
            const double x = static_cast<double>(strip.xOffset) + (w - (i * pixelsPerHz + static_cast<double>(c)));
            g.drawLine(QPointF(x, h), QPointF(x, 0));
            if (i == 0) {
                g.drawLine(QPointF(x - 1, h), QPointF(x - 1, 0));
                g.drawLine(QPointF(x + 1, h), QPointF(x + 1, 0));
            }
        }
    }

    g.setPen(QColor(255, 255, 255));
    const Peak peak = searchNearCarrier(carrierSpectrumMB.data());
    const double f = readoutHz(t, peak.index, strip.spectrumCursorPos, c, strip.xOffset);
    g.drawText(QPointF(20, 20), frequencyLine(f, peak.index));
    g.drawText(QPointF(20, 40), Str(peak.lowest) + QStringLiteral("  ") + Str(peak.highest));
    g.drawText(QPointF(20, 60),
               Str(t.term1Hz) + QStringLiteral("  ") + Str(t.term2Hz) + QStringLiteral("  ") + Str(t.spanHz));

    // Equal levels leave no scale: no trace.
    if (!(peak.highest > peak.lowest))
        return;
    g.setPen(QColor(105, 255, 105));
    const double scale = h / (peak.highest - peak.lowest) * 0.9;
    const double d = w - static_cast<double>(c);
    for (int64_t L = strip.xOffset - c; L <= strip.xOffset + c; ++L) {
        const double v = carrierSpectrumMB[static_cast<size_t>(traceIndex(L))];
        const double x = static_cast<double>(strip.xOffset) + d - static_cast<double>(L);
        g.drawLine(QPointF(x, h), QPointF(x, h - (v - peak.lowest) * scale));
    }
}
