#pragma once
// The window's note on a list of recordings: why a run of it would make a
// wrong picture, or none it could hold in memory. Any of these refuses the
// run (Process is disabled).
#include "multiwaterfall/imagegeometry.h"
#include "multiwaterfall/listedrecording.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace multiwaterfall {

// What a run may hold at once: the composed image, one recording's bitmap
// and libsolkat's level for every cell of that bitmap.
inline constexpr uint64_t kMemoryBudgetBytes = uint64_t(4) << 30;
// The widest bitmap libsolkat paints.
inline constexpr int64_t kWidestImage = int64_t(1) << 20;

// Bytes a run of this geometry holds at once; nothing when the count
// overflows 64 bits.
std::optional<uint64_t> runBytes(const ImageGeometry& g);

struct ListNote {
    QString text;      // empty: no note
    bool red = false;  // false: the note keeps the colour it has
    bool refusesRun = false;
};

// The notes that apply, one per line: the height limit, an empty picture,
// the memory budget, recordings whose sample rate, centre frequency or
// bandwidth differ from the first one's, and a mix of one- and two-channel
// recordings.
ListNote noteFor(const std::vector<ListedRecording>& list, const ImageGeometry& g);

// The geometry of a list while Image Width or Seconds/Line is being typed:
// each field's number as the next list update takes it, a value below 1 (0,
// negative, a fraction below 1 or not a number) by its fallback (1024 or
// 60), so a field the update will correct never refuses the run, and the
// height shown is the one the run will make.
ImageGeometry geometryOfTyped(const std::vector<ListedRecording>& list, const QString& imageWidthText,
                              const QString& secsPerLineText);

}  // namespace multiwaterfall
