#pragma once
// The file name of a timestamped demodulation: the tuned frequency in kHz,
// the mode family and the date and time of the span's first second, e.g.
// "7074.0 USB 05-Mar-2024 14.03.22.wav". A plain name without a folder.
#include "platform/values/platformdate.h"

#include <QString>

// lowKHz, highKHz: the marked range; modeText: the mode pop-up's row text;
// start: the recording's start date; startSeconds: the span's start from it
// (its fraction dropped). AM and SAM name the range's centre "AM", NFM and
// WFM the centre "FM", USB the low edge, LSB the high edge; other modes (CW,
// None) have no mode part and the frequency 0, written "0.0" so the name
// never begins with a dot (a hidden file). Months are English abbreviations
// whatever the locale; no time zone is applied.
QString timestampedFilename(double lowKHz, double highKHz, const QString& modeText, const PlatformDate& start,
                            double startSeconds);
