// The waterfall's colouring (palette and dB range, applied by libsolkat to
// the dB values it keeps, without reading the recording again) and the
// scroll bar's range over the waterfall picture.
#include "mainwindow/mainwindow.h"

#include "dsp/solkatcalls.h"
#include "platform/values/numbers.h"

bool MainWindow::_SetupColorWaterfall_Action()
{
    // The mark still shows the palette in force before this choice.
    colorMode = SetupColorWaterfall().isChecked() ? 0 : 1;
    SetColorWaterfallMenuItem();
    return true;
}

void MainWindow::SetColorWaterfallMenuItem()
{
    const bool colour = colorMode >= 1;
    dsp::set_color_mode(colour ? 1 : 0);
    SetupColorWaterfall().setChecked(colour);
    ReplotWaterfallData();
}

// An inverted range or a field without a number (0) goes to libsolkat as it is.
void MainWindow::ReplotWaterfallData()
{
    const double minDb = Val(TextFieldMinDb().text());
    const double maxDb = Val(TextFieldMaxDb().text());
    dsp::ReplotWaterfallFromData(minDb, maxDb);
    CanvasWaterfall().invalidate();
}

void MainWindow::SetScrollBar()
{
    if (!waterfallPicture)
        return;
    const int64_t canvasHeight = CanvasWaterfall().controlHeight();
    XScrollBar& bar = ScrollBarVertical();
    // A picture no taller than the canvas gives a maximum of zero or less.
    bar.setMaximum64(static_cast<int64_t>(waterfallPicture->height()) - canvasHeight);
    bar.setPageStep(static_cast<int>(canvasHeight / 2));
}
