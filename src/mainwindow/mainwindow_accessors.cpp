// The main window's accessors: one per control and one per item of its menu
// bar, each named exactly as the control or item and looked up by that name
// at every call. A name with nothing under it raises NilObjectException; a
// control or item of another kind raises IllegalCastException.
#include "mainwindow/mainwindow.h"

#include "controls/carrierstripcanvas.h"
#include "controls/imsplitter.h"
#include "controls/mycanvasasbezelbuttonclass.h"

#include "menus/menuitemaccessors.h"

#define CONTROL_ACCESSOR(Kind, Name) \
    Kind& MainWindow::Name() const { return requiredControl<Kind>(#Name); }

CONTROL_ACCESSOR(XListBox, ListboxFileList)
CONTROL_ACCESSOR(XCanvas, CanvasWaterfall)
CONTROL_ACCESSOR(XTimer, Timer1)
CONTROL_ACCESSOR(XScrollBar, ScrollBarVertical)
CONTROL_ACCESSOR(XCanvas, CanvasFrequencyAxis)
CONTROL_ACCESSOR(XLabel, Label2)
CONTROL_ACCESSOR(XLabel, Label3)
CONTROL_ACCESSOR(XLabel, Label4)
CONTROL_ACCESSOR(XLabel, Label5)
CONTROL_ACCESSOR(XLabel, Label6)
CONTROL_ACCESSOR(XLabel, Label7)
CONTROL_ACCESSOR(XLabel, Label8)
CONTROL_ACCESSOR(XLabel, Label9)
CONTROL_ACCESSOR(XLabel, LabelPlaybackTime)
CONTROL_ACCESSOR(XLabel, LabelSignalLevel)
CONTROL_ACCESSOR(XPopupMenu, PopupMenuMode)
CONTROL_ACCESSOR(XPopupMenu, SoundOutputPopupMenu)
CONTROL_ACCESSOR(XProgressBar, ProgressBarSignalMeter)
CONTROL_ACCESSOR(XSlider, OutputVolumeSlider)
CONTROL_ACCESSOR(XTextField, TextFieldDemodEnd)
CONTROL_ACCESSOR(XTextField, TextFieldDemodStart)
CONTROL_ACCESSOR(XTextField, TextFieldMaxDb)
CONTROL_ACCESSOR(XTextField, TextFieldMinDb)
CONTROL_ACCESSOR(XTextField, TextFieldPBT)
CONTROL_ACCESSOR(XTextField, TextFieldSecEnd)
CONTROL_ACCESSOR(XTextField, TextFieldSecStart)
CONTROL_ACCESSOR(XLabel, Label10)
CONTROL_ACCESSOR(XPopupMenu, PopupMenuFftLength)
CONTROL_ACCESSOR(imSplitter, ImSplitter1)
CONTROL_ACCESSOR(XBevelButton, BevelButtonMinus10s)
CONTROL_ACCESSOR(XBevelButton, BevelButtonMinus30s)
CONTROL_ACCESSOR(XBevelButton, BevelButtonMinus5m)
CONTROL_ACCESSOR(XBevelButton, BevelButtonMinus60s)
CONTROL_ACCESSOR(XBevelButton, BevelButtonPause)
CONTROL_ACCESSOR(XBevelButton, BevelButtonPlay)
CONTROL_ACCESSOR(XBevelButton, BevelButtonPlus10s)
CONTROL_ACCESSOR(XBevelButton, BevelButtonPlus30s)
CONTROL_ACCESSOR(XBevelButton, BevelButtonPlus5m)
CONTROL_ACCESSOR(XBevelButton, BevelButtonPlus60s)
CONTROL_ACCESSOR(XBevelButton, BevelButtonDemod)
CONTROL_ACCESSOR(XBevelButton, BevelButtonLoop)
CONTROL_ACCESSOR(XBevelButton, BevelButtonTimestampedDemod)
CONTROL_ACCESSOR(XSlider, SliderDbMax)
CONTROL_ACCESSOR(XSlider, SliderDbMin)
CONTROL_ACCESSOR(XCheckBox, CheckBoxPlayNextFile)
CONTROL_ACCESSOR(XLabel, Label12)
CONTROL_ACCESSOR(XLabel, Label13)
CONTROL_ACCESSOR(XDisclosureTriangle, DisclosureTriangle1)
CONTROL_ACCESSOR(XCheckBox, CheckBoxAgc)
CONTROL_ACCESSOR(XCheckBox, CheckboxAgcHang)
CONTROL_ACCESSOR(XSlider, SliderAgcDecay)
CONTROL_ACCESSOR(XSlider, SliderAgcThreshold)
CONTROL_ACCESSOR(XSlider, SliderAgcSlope)
CONTROL_ACCESSOR(XSlider, SliderAgcManual)
CONTROL_ACCESSOR(XLabel, LabelAgcDecay)
CONTROL_ACCESSOR(XLabel, LabelAgcThreshold)
CONTROL_ACCESSOR(XLabel, LabelAgcSlope)
CONTROL_ACCESSOR(XLabel, LabelAgcManual)
CONTROL_ACCESSOR(XLabel, LabelAgcDecay1)
CONTROL_ACCESSOR(XLabel, LabelAgcThreshold1)
CONTROL_ACCESSOR(XLabel, LabelAgcSlope1)
CONTROL_ACCESSOR(XLabel, LabelAgcManual1)
CONTROL_ACCESSOR(XLabel, Label1z)
CONTROL_ACCESSOR(XTimer, Timer2)
CONTROL_ACCESSOR(XLabel, Label1)
CONTROL_ACCESSOR(XLabel, Label14)
CONTROL_ACCESSOR(XLabel, Label15)
CONTROL_ACCESSOR(XPopupMenu, PopupMenuNearestkHz)
CONTROL_ACCESSOR(XLabel, Label16)
CONTROL_ACCESSOR(XTextField, TextFieldDefaultBandwidth)
CONTROL_ACCESSOR(XLabel, Label17)
CONTROL_ACCESSOR(XTextField, TextFieldDefaultSeconds)
CONTROL_ACCESSOR(XBevelButton, BevelButtonDown1kHz)
CONTROL_ACCESSOR(XBevelButton, BevelButtonDownPoint5kHz)
CONTROL_ACCESSOR(XBevelButton, BevelButtonDownPoint1kHz)
CONTROL_ACCESSOR(XBevelButton, BevelButtonUpPoint1kHz)
CONTROL_ACCESSOR(XBevelButton, BevelButtonUpPoint5kHz)
CONTROL_ACCESSOR(XBevelButton, BevelButtonUp1kHz)
CONTROL_ACCESSOR(MyCanvasAsBezelButtonClass, CanvasButton1)
CONTROL_ACCESSOR(MyCanvasAsBezelButtonClass, CanvasButton2)
CONTROL_ACCESSOR(MyCanvasAsBezelButtonClass, CanvasButton3)
CONTROL_ACCESSOR(MyCanvasAsBezelButtonClass, CanvasButton4)
CONTROL_ACCESSOR(CanvasCarrierSpectrumClass, CanvasCarrierSpectrum)

#undef CONTROL_ACCESSOR

#define MENU_ITEM_ACCESSOR(Name, Role) \
    QAction& MainWindow::Name() const { return namedMenuItem(#Name, QAction::Role); }
KAVLOR_MENU_ITEMS(MENU_ITEM_ACCESSOR)
#undef MENU_ITEM_ACCESSOR
