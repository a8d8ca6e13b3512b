#include "prefs/format/prefsencoder.h"

#include <bit>
#include <cstring>

std::vector<uint8_t> PrefsEncoder::encode(const PrefsData& data, FolderReference::FolderCheck check)
{
    PrefsEncoder e(check);
    e.out_.reserve(prefs::kHeaderBytes + 1024 + prefs::kTrailerBytes);
    e.zeros(prefs::kHeaderBytes);
    e.fieldsBeforeWindow(data);
    e.windowFields(data);
    e.laterFields(data);
    e.zeros(prefs::kTrailerBytes);
    return std::move(e.out_);
}

std::string PrefsEncoder::pstringBytes(const std::string& text)
{
    if (text.size() <= 255)
        return text;
    size_t n = 255;
    // Step back over continuation bytes (10xxxxxx) to the start of the cut sequence.
    while (n > 0 && (static_cast<uint8_t>(text[n]) & 0xC0) == 0x80)
        --n;
    return text.substr(0, n);
}

// Fields 1 to 13: what the main window's construction needs.
void PrefsEncoder::fieldsBeforeWindow(const PrefsData& d)
{
    pstring({});  // 1 reserved
    pstring({});  // 2 reserved
    boolean(d.invertScrollWheelPolarity);
    pstring(d.outputDevice);
    float64(d.volume);
    int32(0);  // 6 reserved
    boolean(d.hideTooltips);
    boolean(d.noUpdateCheck);
    int32(d.lastUpdateCheckVersion);
    int32(d.savedWidth);
    int32(d.savedHeight);
    int32(d.savedXPos);
    int32(d.savedYPos);
}

// Fields 14 to 35: folders, control values and settings.
void PrefsEncoder::windowFields(const PrefsData& d)
{
    folder(d.baseDirectory);
    int32(static_cast<int64_t>(d.openDirectories.size()));
    for (const FolderRef& f : d.openDirectories)
        folder(f);
    uint32(d.volumeSlider);
    float64(d.minDb);
    float64(d.maxDb);
    uint32(d.modeIndex);
    float64(d.pbtKHz);
    uint32(d.fftLengthIndex);
    uint32(d.colorMode);
    boolean(d.playNextFile);
    boolean(d.agcOn);
    boolean(d.agcHang);
    int32(d.agcDecay);
    int32(d.agcManual);
    int32(d.agcSlope);
    int32(d.agcThreshold);
    uint32(d.dataOffsetX);
    for (int64_t v : d.dataOffsets)
        int32(v);
    boolean(!d.updateWhileLoading);
    folder(d.demodDirectory);
    float64(d.cwToneHz);
    uint32(static_cast<int64_t>(d.saveDemodDirectories.size()));
    for (const std::string& s : d.saveDemodDirectories)
        pstring(s);
}

// Fields 36 to 54.
void PrefsEncoder::laterFields(const PrefsData& d)
{
    for (int64_t v : {d.debugSavedWidth, d.debugSavedHeight, d.debugSavedXPos, d.debugSavedYPos, d.nearestKHzIndex})
        int32(v);
    float64(d.defaultBandwidthKHz);
    int32(d.defaultSeconds);
    uint32(d.fileType);
    boolean(d.fileStartTimeInList);
    for (int64_t v : {d.multifileWaterfallSavedWidth, d.multifileWaterfallSavedHeight, d.multifileWaterfallSavedXPos,
                      d.multifileWaterfallSavedYPos, d.multifileWaterfallFftLengthIndex, d.multifileWaterfallMinDb,
                      d.multifileWaterfallMaxDb, d.multifileWaterfallWidth, d.multifileWaterfallSecsPerLine})
        int32(v);
    float64(d.bandwidthPercent);
}

void PrefsEncoder::zeros(size_t count)
{
    out_.insert(out_.end(), count, 0);
}

void PrefsEncoder::boolean(bool v)
{
    out_.push_back(v ? 1 : 0);
}

void PrefsEncoder::int32(int64_t v)
{
    const uint32_t u = static_cast<uint32_t>(static_cast<uint64_t>(v));
    for (int i = 0; i < 4; ++i)
        out_.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

void PrefsEncoder::float64(double v)
{
    const uint64_t u = std::bit_cast<uint64_t>(v);
    for (int i = 0; i < 8; ++i)
        out_.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

void PrefsEncoder::pstring(const std::string& text)
{
    const std::string kept = pstringBytes(text);
    out_.push_back(static_cast<uint8_t>(kept.size()));
    out_.insert(out_.end(), kept.begin(), kept.end());
}

void PrefsEncoder::folder(const FolderRef& f)
{
    const std::vector<uint8_t> body = FolderReference::record(f, check_);
    int32(static_cast<int64_t>(body.size()));
    out_.insert(out_.end(), body.begin(), body.end());
}
