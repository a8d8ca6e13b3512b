#pragma once
// The rules that turn stored preference values into restored ones, and the
// number conversions between the main window's text fields and the file.
#include <cstdint>
#include <string>

#include "prefs/format/prefsdata.h"

struct DbLimits {
    int64_t min;
    int64_t max;
};

class PrefsRules {
public:
    // Fields 17, 18: each truncated toward zero; both 0 gives -110 and -80.
    static DbLimits restoredDbLimits(double storedMin, double storedMax);
    // Field 34: 0 or less gives 800, above 5000 gives 5000.
    static double restoredCwTone(double stored);
    // Fields 50 to 53: both dB limits 0 give -120 and -40, seconds per line
    // of 2 or less give 15, a width of 1024 or less gives 1024.
    static void restoreMultifileWaterfall(PrefsData& d);
    // Field 54: clamped into 0..100.
    static double restoredBandwidthPercent(double stored);

    // A double truncated toward zero into the 32-bit range (NaN gives 0),
    // as field 42 stores the default seconds and fields 17, 18 are restored.
    static int64_t truncatedToInt32(double v);
    // The number at the start of a text field's text, as the main window
    // reads these fields: leading blanks skipped, then an optional sign,
    // digits, a decimal point and an exponent; no number gives 0.
    static double numberInText(const std::string& text);
    // Decimal text of an integer ("-110") and the shortest text of a double
    // that reads back as the same number ("3", "0.25").
    static std::string integerText(int64_t v);
    static std::string doubleText(double v);
};
