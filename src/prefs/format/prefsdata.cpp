#include "prefs/format/prefsdata.h"

PrefsData PrefsData::firstStartDefaults()
{
    PrefsData d;
    d.volume = 500;
    d.volumeSlider = 500;
    d.minDb = -130;
    d.maxDb = 20;
    d.modeIndex = 0;       // AM
    d.pbtKHz = 0;
    d.fftLengthIndex = 3;  // 8192
    d.colorMode = 1;
    d.playNextFile = false;
    d.agcOn = true;
    d.agcHang = false;
    d.agcDecay = 100;
    d.agcManual = 20;
    d.agcSlope = 50;
    d.agcThreshold = -100;
    d.nearestKHzIndex = 0;  // "Free"
    d.defaultBandwidthKHz = 3;
    d.defaultSeconds = 20;
    d.multifileWaterfallFftLengthIndex = 3;
    d.multifileWaterfallMinDb = -120;
    d.multifileWaterfallMaxDb = -40;
    d.multifileWaterfallWidth = 1024;
    d.multifileWaterfallSecsPerLine = 15;
    d.bandwidthPercent = 0;
    return d;
}
