#pragma once
// The four settings held in two places: the forced format, the per-format
// data offsets, the bandwidth percentage and the UTC offset. The recording
// readers (also on the waterfall feeder thread) and the preferences writer
// take them from recordingSettings(); App's fields of the same names are
// copies for the GUI. storeRecordingPrefs() is the one way to change them,
// so the two places never disagree.
#include <array>
#include <cstdint>

#include "recording/recordingsettings.h"

class App;

struct RecordingPrefs {
    int64_t fileType = 0;  // forced format, 0 Auto .. 12 Linrad
    std::array<int64_t, RecordingSettings::kDataOffsetCount> dataOffsets{};  // bytes, by format index
    double bandwidthPercent = 0;  // of the sample rate, 0..100; 0 keeps the reader's
    int64_t utcOffset = 0;        // whole hours, for the run only

    // What the recording layer holds now.
    static RecordingPrefs current();
};

// Stores `p` into recordingSettings() and into App's copies (GUI thread).
void storeRecordingPrefs(App& app, const RecordingPrefs& p);
