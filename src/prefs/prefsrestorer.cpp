#include "prefs/prefsrestorer.h"

#include "dsp/fftlengthrows.h"
#include "prefs/format/prefsrules.h"

namespace {
QString qText(const std::string& s)
{
    return QString::fromStdString(s);
}

double numberIn(const PrefsWindow& w, const char* control)
{
    return PrefsRules::numberInText(w.text(control).toStdString());
}

// Fields 17 and 18: the text fields get the integer as text, the sliders the integer.
void restoreDbLimits(const PrefsData& d, PrefsWindow& w)
{
    const int64_t min = PrefsRules::truncatedToInt32(d.minDb);
    const int64_t max = PrefsRules::truncatedToInt32(d.maxDb);
    w.setText("TextFieldMinDb", qText(PrefsRules::integerText(min)));
    w.setSliderValue("SliderDbMin", min);
    w.setText("TextFieldMaxDb", qText(PrefsRules::integerText(max)));
    w.setSliderValue("SliderDbMax", max);
}
}

void PrefsRestorer::restoreWindow(const PrefsData& d, PrefsWindow& w)
{
    if (d.baseDirectory)
        w.setBaseDirectory(d.baseDirectory);
    for (const FolderRef& f : d.openDirectories)
        w.appendDirectoryToOpen(f);
    w.setSliderValue("OutputVolumeSlider", d.volumeSlider);
    restoreDbLimits(d, w);
    w.setListIndex("PopupMenuMode", d.modeIndex);
    w.setText("TextFieldPBT", qText(PrefsRules::doubleText(d.pbtKHz)));
    // A row the pop-up lacks (an older or damaged file) gives a first start's length.
    w.setListIndex("PopupMenuFftLength", dsp::fftRowOrDefault(d.fftLengthIndex, dsp::kMainWindowFftRows));
    w.setColorMode(d.colorMode);
    w.setCheckBoxValue("CheckBoxPlayNextFile", d.playNextFile);
    w.setCheckBoxValue("CheckBoxAgc", d.agcOn);
    w.setCheckBoxValue("CheckboxAgcHang", d.agcHang);
    w.setSliderValue("SliderAgcDecay", d.agcDecay);
    w.setSliderValue("SliderAgcManual", d.agcManual);
    w.setSliderValue("SliderAgcSlope", d.agcSlope);
    w.setSliderValue("SliderAgcThreshold", d.agcThreshold);
    if (d.demodDirectory)
        w.setDemodDirectory(d.demodDirectory);
    w.setListIndex("PopupMenuNearestkHz", d.nearestKHzIndex);
    w.setText("TextFieldDefaultBandwidth", qText(PrefsRules::doubleText(d.defaultBandwidthKHz)));
    w.setText("TextFieldDefaultSeconds", qText(PrefsRules::integerText(d.defaultSeconds)));
}

void PrefsRestorer::collectWindow(const PrefsWindow& w, PrefsData& d)
{
    d.baseDirectory = w.baseDirectory();
    d.openDirectories = w.openDirectories();
    d.volumeSlider = w.sliderValue("OutputVolumeSlider");
    d.minDb = numberIn(w, "TextFieldMinDb");
    d.maxDb = numberIn(w, "TextFieldMaxDb");
    d.modeIndex = w.listIndex("PopupMenuMode");
    d.pbtKHz = numberIn(w, "TextFieldPBT");
    d.fftLengthIndex = w.listIndex("PopupMenuFftLength");
    d.colorMode = w.colorMode();
    d.playNextFile = w.checkBoxValue("CheckBoxPlayNextFile");
    d.agcOn = w.checkBoxValue("CheckBoxAgc");
    d.agcHang = w.checkBoxValue("CheckboxAgcHang");
    d.agcDecay = w.sliderValue("SliderAgcDecay");
    d.agcManual = w.sliderValue("SliderAgcManual");
    d.agcSlope = w.sliderValue("SliderAgcSlope");
    d.agcThreshold = w.sliderValue("SliderAgcThreshold");
    d.demodDirectory = w.demodDirectory();
    d.nearestKHzIndex = w.listIndex("PopupMenuNearestkHz");
    d.defaultBandwidthKHz = numberIn(w, "TextFieldDefaultBandwidth");
    d.defaultSeconds = PrefsRules::truncatedToInt32(numberIn(w, "TextFieldDefaultSeconds"));
}
