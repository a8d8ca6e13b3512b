// The main window's control event handlers, as the control table binds them
// by name ("<Control>_<Event>"), and the handler table that maps those names
// to these methods. Handlers whose behaviour comes with the waterfall,
// playback and selection logic are empty here and say so.
#include "mainwindow/mainwindow.h"

#include "app/app.h"
#include "controls/agcpanel.h"
#include "controls/bevelpictures.h"
#include "controls/carrierstripcanvas.h"
#include "controls/imsplitter.h"
#include "controls/mycanvasasbezelbuttonclass.h"
#include "dsp/fftlengthrows.h"
#include "dsp/solkatcalls.h"

#include <QPainter>

// The rule every slider's wheel handler follows: one unit per wheel step,
// reversed by the invert setting; the slider itself holds its range.
bool MainWindow::moveSliderByWheel(XSlider& slider, int64_t deltaY)
{
    return agcpanel::moveSliderByWheel(slider, deltaY);
}

bool MainWindow::isPlaying() const
{
    return BevelButtonPlay().value();
}

// ---- recording list, waterfall, timer, scroll bar, frequency axis ----


// ---- readouts, pop-ups, volume, fields ----

bool MainWindow::OutputVolumeSlider_MouseWheel(int64_t, int64_t, int64_t, int64_t deltaY)
{
    return moveSliderByWheel(OutputVolumeSlider(), deltaY);
}
void MainWindow::TextFieldMaxDb_TextChange()
{
    ReplotWaterfallData();
}
void MainWindow::TextFieldMinDb_TextChange()
{
    ReplotWaterfallData();
}
// The design rows stop at 65536; the window offers up to 524288. No row is
// selected here: the preferences choose one once the window is open.
void MainWindow::PopupMenuFftLength_Open()
{
    PopupMenuFftLength().removeAllRows();
    PopupMenuFftLength().addRows(dsp::fftLengthRowTexts(dsp::kMainWindowFftRows));
}

// ---- splitter ----

void MainWindow::ImSplitter1_Paint(QPainter& g)
{
    g.fillRect(ImSplitter1().rect(), QColor(150, 150, 150));
}

// ---- dB sliders: each writes its value into the field on its row ----

void MainWindow::SliderDbMax_ValueChanged()
{
    TextFieldMaxDb().setText(QString::number(SliderDbMax().value64()));
}
bool MainWindow::SliderDbMax_MouseWheel(int64_t, int64_t, int64_t, int64_t deltaY)
{
    return moveSliderByWheel(SliderDbMax(), deltaY);
}
void MainWindow::SliderDbMin_ValueChanged()
{
    TextFieldMinDb().setText(QString::number(SliderDbMin().value64()));
}
bool MainWindow::SliderDbMin_MouseWheel(int64_t, int64_t, int64_t, int64_t deltaY)
{
    return moveSliderByWheel(SliderDbMin(), deltaY);
}

// ---- AGC panel ----

void MainWindow::DisclosureTriangle1_Action()
{
    SetBasedOnDisclosure();
}

// Opens or closes the AGC panel: every step sets an absolute value from the
// triangle and the window's current height, so repeated toggles never drift.
void MainWindow::SetBasedOnDisclosure()
{
    const bool open = DisclosureTriangle1().value();
    for (XSlider* s : {&SliderAgcDecay(), &SliderAgcManual(), &SliderAgcSlope(), &SliderAgcThreshold()})
        s->setVisibleByDesign(open);
    CheckBoxAgc().setVisibleByDesign(open);
    CheckboxAgcHang().setVisibleByDesign(open);
    XListBox& list = ListboxFileList();
    // A window shorter than the panel leaves the list no room: hold it at zero.
    list.setControlHeight(std::max<int64_t>(0, contentHeight() - (open ? 532 : 372)));
    list.setControlTop(open ? 480 : 320);
    for (XLabel* l : {&LabelAgcDecay(), &LabelAgcManual(), &LabelAgcSlope(), &LabelAgcThreshold(),
                      &LabelAgcDecay1(), &LabelAgcManual1(), &LabelAgcSlope1(), &LabelAgcThreshold1()})
        l->setVisibleByDesign(open);
}

void MainWindow::CheckBoxAgc_Action()
{
    SetAgcFromControls();
}
void MainWindow::CheckboxAgcHang_Action()
{
    SetAgcFromControls();
}
void MainWindow::SliderAgcDecay_ValueChanged()
{
    SetAgcFromControls();
}
bool MainWindow::SliderAgcDecay_MouseWheel(int64_t, int64_t, int64_t, int64_t deltaY)
{
    return moveSliderByWheel(SliderAgcDecay(), deltaY);
}
void MainWindow::SliderAgcThreshold_ValueChanged()
{
    SetAgcFromControls();
}
bool MainWindow::SliderAgcThreshold_MouseWheel(int64_t, int64_t, int64_t, int64_t deltaY)
{
    return moveSliderByWheel(SliderAgcThreshold(), deltaY);
}
void MainWindow::SliderAgcSlope_ValueChanged()
{
    SetAgcFromControls();
}
bool MainWindow::SliderAgcSlope_MouseWheel(int64_t, int64_t, int64_t, int64_t deltaY)
{
    return moveSliderByWheel(SliderAgcSlope(), deltaY);
}
void MainWindow::SliderAgcManual_ValueChanged()
{
    SetAgcFromControls();
}
bool MainWindow::SliderAgcManual_MouseWheel(int64_t, int64_t, int64_t, int64_t deltaY)
{
    return moveSliderByWheel(SliderAgcManual(), deltaY);
}

// Sends the whole AGC set to libsolkat, then shows it: the labels are written
// only once the library has taken the settings. The slope slider counts
// tenths of a dB; the library takes whole dB (fraction dropped).
void MainWindow::SetAgcFromControls()
{
    const agcpanel::Controls c{CheckBoxAgc(),      CheckboxAgcHang(), SliderAgcThreshold(), SliderAgcManual(),
                               SliderAgcSlope(),   SliderAgcDecay(),  LabelAgcThreshold(),  LabelAgcManual(),
                               LabelAgcSlope(),    LabelAgcDecay()};
    agcpanel::apply(c);
}

void MainWindow::SetAgc(bool agcOn, bool hangOn, int64_t thresholdDb, int64_t manualDb, int64_t slopeDb,
                        int64_t decayMs)
{
    dsp::SetAgcParameters(agcOn ? 1 : 0, hangOn ? 1 : 0, thresholdDb, manualDb, slopeDb, decayMs);
}

// ---- second timer ----


// ---- canvas buttons: a grey box, filled while pressed, under the face ----

void MainWindow::paintCanvasButton(MyCanvasAsBezelButtonClass& button, QPainter& g, int picture)
{
    const QColor grey(150, 150, 150);
    const QRect box = button.rect();
    if (button.isDown) {
        g.fillRect(box, grey);
    } else {
        g.setPen(grey);
        g.setBrush(Qt::NoBrush);
        g.drawRect(box.adjusted(0, 0, -1, -1));
    }
    if (auto face = BevelPictures::shared().byIndex(picture))
        g.drawImage(QPoint(0, 0), *face);
}

void MainWindow::CanvasButton1_Paint(QPainter& g)
{
    paintCanvasButton(CanvasButton1(), g, 1);
}
void MainWindow::CanvasButton2_Paint(QPainter& g)
{
    paintCanvasButton(CanvasButton2(), g, 2);
}
void MainWindow::CanvasButton3_Paint(QPainter& g)
{
    paintCanvasButton(CanvasButton3(), g, 3);
}
void MainWindow::CanvasButton4_Paint(QPainter& g)
{
    paintCanvasButton(CanvasButton4(), g, 4);
}

// ---- carrier-spectrum strip ----

