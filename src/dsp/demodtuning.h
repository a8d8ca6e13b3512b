#pragma once
// The mode and passband a demodulation hands to libsolkat, from the row of
// the mode pop-up, the marked range and the CW tone. Playback, demodulation
// to file and the batch window all go through demodTuningFor, so the three
// agree on what a marked range sounds like.
#include <cstdint>

namespace dsp {

// Rows of the mode pop-up; the row index is also the mode number libsolkat
// takes, except that CWU and CWL go out as USB and LSB.
enum class ModeIndex : int64_t { AM = 0, SAM = 1, NFM = 2, WFM = 3, USB = 4, LSB = 5, CWU = 6, CWL = 7, None = 8 };

struct DemodTuning {
    int64_t mode = 0;     // mode number for SetPlaybackFile / SetPlaybackChainFile
    double lowKHz = 0.0;  // low edge of the passband [kHz, absolute]
    double highKHz = 0.0; // high edge of the passband [kHz, absolute]
    double pbtKHz = 0.0;  // passband tuning [kHz]
};

// The CW tone in use [Hz]: a tone of 0 or less (a first run without a
// preferences file, or NaN) would beat the carrier to silence, so it counts
// as 800 Hz.
double cwToneInUseHz(double prefsCwToneHz);

// modeIndex: row of the mode pop-up (0 AM ... 8 None); lowKHz, highKHz: the
// marked range [kHz]; pbtKHz: the passband tuning field [kHz], used by the
// modes other than CW; cwToneHz: the CW tone preference [Hz].
//
// CWU goes out as USB and CWL as LSB with the range's width BW and the
// carrier reference t (the tone) below (CWU) or above (CWL) the range's
// centre C, so a carrier at C sounds at t. libsolkat demodulates around the
// low (USB) or high (LSB) edge and centres its filter on the edges' middle
// plus the tuning; the tuning of max(t - BW/2, 0) (negated for CWL) centres
// the filter on C when the tone is wider than half the band, and otherwise
// keeps the filter from crossing the carrier reference. Either way the
// carrier sits well inside the passband, not on its edge. The PBT field
// plays no part in the CW modes.
DemodTuning demodTuningFor(int64_t modeIndex, double lowKHz, double highKHz, double pbtKHz, double cwToneHz);

}
