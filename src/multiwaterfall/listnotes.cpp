#include "multiwaterfall/listnotes.h"

#include <QStringList>

namespace multiwaterfall {

namespace {

std::optional<uint64_t> cells(int64_t width, int64_t height)
{
    uint64_t n = 0;
    if (width < 0 || height < 0 || __builtin_mul_overflow(uint64_t(width), uint64_t(height), &n))
        return std::nullopt;
    return n;
}

// Whether any listed recording differs from the first in `field`.
template <class F>
bool mixed(const std::vector<ListedRecording>& list, F field)
{
    for (const ListedRecording& r : list)
        if (field(r) != field(list.front()))
            return true;
    return false;
}

QString settingsMixNote(const std::vector<ListedRecording>& list)
{
    QStringList what;
    if (mixed(list, [](const ListedRecording& r) { return r.sampleRate; }))
        what << QStringLiteral("sample rates");
    if (mixed(list, [](const ListedRecording& r) { return r.centreHz; }))
        what << QStringLiteral("centre frequencies");
    if (mixed(list, [](const ListedRecording& r) { return r.bandwidthHz; }))
        what << QStringLiteral("bandwidths");
    if (what.isEmpty())
        return {};
    return QStringLiteral("Mix of ") + what.join(QStringLiteral(", ")) + QStringLiteral(" - they will not correctly process");
}

bool channelMix(const std::vector<ListedRecording>& list)
{
    return mixed(list, [](const ListedRecording& r) { return r.iqChannels >= 2; });
}

}  // namespace

std::optional<uint64_t> runBytes(const ImageGeometry& g)
{
    const auto composed = cells(g.composedWidth(), g.composedHeight());
    const auto bitmap = cells(g.imageWidth, g.recordingRows());
    if (!composed || !bitmap)
        return std::nullopt;
    // 4 bytes a pixel in both pictures, 4 bytes a level in libsolkat.
    uint64_t total = 0, pictures = 0, levels = 0;
    if (__builtin_add_overflow(*composed, *bitmap, &pictures) || __builtin_mul_overflow(pictures, 4u, &pictures) ||
        __builtin_mul_overflow(*bitmap, 4u, &levels) || __builtin_add_overflow(pictures, levels, &total))
        return std::nullopt;
    return total;
}

ListNote noteFor(const std::vector<ListedRecording>& list, const ImageGeometry& g)
{
    ListNote note;
    QStringList lines;
    if (g.imageHeight > kMostImageRows) {
        lines << QStringLiteral("Image height will exceed 32767- files will not correctly process");
        note.refusesRun = true;
    }
    if (g.imageHeight < 1) {
        lines << QStringLiteral("Image height will be 0 - lower the seconds per line");
        note.red = note.refusesRun = true;
    }
    const auto bytes = runBytes(g);
    if (g.imageWidth > kWidestImage || !bytes || *bytes > kMemoryBudgetBytes) {
        lines << QStringLiteral("Image too large for memory - reduce the width or raise the seconds per line");
        note.red = note.refusesRun = true;
    }
    if (const QString mix = settingsMixNote(list); !mix.isEmpty()) {
        lines << mix;
        note.red = note.refusesRun = true;
    }
    if (channelMix(list)) {
        lines << QStringLiteral("Mix of 1 and 2 channel I/Q files - they will not correctly process");
        note.red = note.refusesRun = true;
    }
    note.text = lines.join(QLatin1Char('\n'));
    return note;
}

ImageGeometry geometryOfTyped(const std::vector<ListedRecording>& list, const QString& imageWidthText,
                              const QString& secsPerLineText)
{
    const int64_t width = typedWhole(imageWidthText, kFallbackImageWidth).value;
    const int64_t secsPerLine = typedWhole(secsPerLineText, kFallbackSecsPerLine).value;
    return geometryOf(list, width, secsPerLine);
}

}  // namespace multiwaterfall
