#pragma once
// Saving the composed picture as "waterfall.png": encoded straight into a
// temporary file of its own in the save folder, flushed, then renamed over
// "waterfall.png". Until that rename an earlier "waterfall.png" stays as it
// was; on any failure the temporary file is removed and the reason returned.
#include "multiwaterfall/pngencoder.h"

#include <QString>

#include <filesystem>
#include <optional>

class QImage;

namespace multiwaterfall {

inline constexpr char kWaterfallFileName[] = "waterfall.png";
// The fastest encoding that still compresses (see bench/multiwaterfall_bench).
inline constexpr PngEncoding kPngEncoding{1, PngRowFilter::None};

// The demod directory when it is set and is a folder now, else Documents.
QString saveFolder(const std::optional<std::filesystem::path>& demodDirectory);

struct SaveResult {
    QString path;   // the final file
    QString error;  // empty: saved
    bool ok() const { return error.isEmpty(); }
};
SaveResult saveWaterfallPng(const QImage& composed, const QString& folder);

// The message that tells the user a save failed, naming the file and why.
QString saveFailureMessage(const SaveResult& result);

}  // namespace multiwaterfall
