#pragma once
// Names of the batch window's output files: stamp frequency, mode label and
// the recording's start, e.g. "7070.0 USB 05-Mar-2021 14.07.09.wav.tmp".
// The ".tmp" ending marks a job still running and goes when it is complete.
#include "platform/values/platformdate.h"

#include <QString>

#include <set>
#include <string>

class BatchOutputName {
public:
    // startKHz/endKHz: the demodulation fields as numbers; modeText: the mode
    // pop-up's row text ("AM" ... "CWL", "None"). AM/SAM and NFM/WFM stamp
    // the centre of the range, USB the start field, LSB the end field, the
    // others 0 (written "0.0", never a hidden ".0" name).
    static QString make(double startKHz, double endKHz, const QString& modeText, const PlatformDate& start);

    // The names a run has given out: a name used before in the same run gets
    // " (2)", " (3)" ... before its ".wav", so no job replaces another's file.
    class RunNames {
    public:
        std::string unique(const std::string& name);
        void clear() { used_.clear(); }

    private:
        std::set<std::string> used_;
    };
};
