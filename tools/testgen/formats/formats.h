#pragma once
// One row per format file; the table in formatwriters.cpp lists them.
#include "testgen/formatwriter.h"

namespace testgen::formats {
extern const FormatWriter kPerseus;
extern const FormatWriter kStudio1;
extern const FormatWriter kStudio1Format2;
extern const FormatWriter kElad;
extern const FormatWriter kRfSpace;
extern const FormatWriter kRfSpacePlain;
extern const FormatWriter kSdrConsole;
extern const FormatWriter kSdrConsoleRf64;
extern const FormatWriter kLinrad;
extern const FormatWriter kWinRadio;
extern const FormatWriter kSdrSharp;
extern const FormatWriter kSdrSharpBaseband;
extern const FormatWriter kGqrx;
extern const FormatWriter kSdrpp;
extern const FormatWriter kKiwiFileBrowser;
extern const FormatWriter kKiwiRecorder;
extern const FormatWriter kSdrConnect;
extern const FormatWriter kSdrConnectRf64;
}
