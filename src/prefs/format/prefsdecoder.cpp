#include "prefs/format/prefsdecoder.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "prefs/format/prefsrules.h"

const PrefsDecoder::Step PrefsDecoder::kSteps[] = {
    {3, readFields1To3},    {4, readField4},  {13, readFields5To13}, {14, readField14},
    {15, readField15},      {32, readFields16To32}, {33, readField33}, {34, readField34},
    {35, readField35},      {54, readFields36To54},
};

PrefsReadResult PrefsDecoder::decode(const uint8_t* bytes, size_t size, FolderReference::FolderCheck check)
{
    PrefsReadResult result{PrefsData::firstStartDefaults(), 0};
    if (bytes == nullptr || size < prefs::kHeaderBytes)
        return result;
    PrefsDecoder r(bytes, size, check);
    r.pos_ = prefs::kHeaderBytes;  // the header's content is not checked
    for (const Step& step : kSteps) {
        PrefsData next = result.data;
        step.read(r, next);
        if (r.broken_)
            break;
        result.data = std::move(next);
        result.lastFieldRead = step.lastField;
    }
    return result;
}

void PrefsDecoder::readFields1To3(PrefsDecoder& r, PrefsData& d)
{
    r.pstring();  // 1 reserved
    r.pstring();  // 2 reserved
    d.invertScrollWheelPolarity = r.boolean();
}

void PrefsDecoder::readField4(PrefsDecoder& r, PrefsData& d)
{
    d.outputDevice = r.pstring();
}

void PrefsDecoder::readFields5To13(PrefsDecoder& r, PrefsData& d)
{
    d.volume = r.float64();
    r.int32();  // 6 reserved
    d.hideTooltips = r.boolean();
    d.noUpdateCheck = r.boolean();
    d.lastUpdateCheckVersion = r.uint32();
    d.savedWidth = r.int32();
    d.savedHeight = r.int32();
    d.savedXPos = r.int32();
    d.savedYPos = r.int32();
}

void PrefsDecoder::readField14(PrefsDecoder& r, PrefsData& d)
{
    d.baseDirectory = r.folder();
}

void PrefsDecoder::readField15(PrefsDecoder& r, PrefsData& d)
{
    const int64_t n = r.int32();
    d.openDirectories.clear();
    if (n <= 0)
        return;
    if (static_cast<uint64_t>(n) > r.left() / 4) {  // each reference takes at least its length word
        r.broken_ = true;
        return;
    }
    for (int64_t i = 0; i < n && !r.broken_; ++i)
        d.openDirectories.push_back(r.folder());
}

void PrefsDecoder::readFields16To32(PrefsDecoder& r, PrefsData& d)
{
    d.volumeSlider = r.uint32();
    const double minDb = r.float64();
    const double maxDb = r.float64();
    const DbLimits limits = PrefsRules::restoredDbLimits(minDb, maxDb);
    d.minDb = static_cast<double>(limits.min);
    d.maxDb = static_cast<double>(limits.max);
    d.modeIndex = r.uint32();
    d.pbtKHz = r.float64();
    d.fftLengthIndex = r.uint32();
    d.colorMode = r.uint32();
    d.playNextFile = r.boolean();
    d.agcOn = r.boolean();
    d.agcHang = r.boolean();
    d.agcDecay = r.int32();
    d.agcManual = r.int32();
    d.agcSlope = r.int32();
    d.agcThreshold = r.int32();
    d.dataOffsetX = r.uint32();
    // Written as the low 32 bits; read with sign, so a negative offset comes
    // back as itself and not 4 GiB past the data.
    for (int64_t& v : d.dataOffsets)
        v = r.int32();
    d.updateWhileLoading = !r.boolean();
}

void PrefsDecoder::readField33(PrefsDecoder& r, PrefsData& d)
{
    d.demodDirectory = r.folder();
}

void PrefsDecoder::readField34(PrefsDecoder& r, PrefsData& d)
{
    d.cwToneHz = PrefsRules::restoredCwTone(r.float64());
}

void PrefsDecoder::readField35(PrefsDecoder& r, PrefsData& d)
{
    const int64_t n = r.uint32();
    d.saveDemodDirectories.clear();
    if (static_cast<uint64_t>(n) > r.left()) {  // each text takes at least its length byte
        r.broken_ = true;
        return;
    }
    for (int64_t i = 0; i < n && !r.broken_; ++i)
        d.saveDemodDirectories.push_back(r.pstring());
}

void PrefsDecoder::readFields36To54(PrefsDecoder& r, PrefsData& d)
{
    d.debugSavedWidth = r.int32();
    d.debugSavedHeight = r.int32();
    d.debugSavedXPos = r.int32();
    d.debugSavedYPos = r.int32();
    d.nearestKHzIndex = r.int32();
    d.defaultBandwidthKHz = r.float64();
    d.defaultSeconds = r.int32();
    d.fileType = r.uint32();
    d.fileStartTimeInList = r.boolean();
    d.multifileWaterfallSavedWidth = r.int32();
    d.multifileWaterfallSavedHeight = r.int32();
    d.multifileWaterfallSavedXPos = r.int32();
    d.multifileWaterfallSavedYPos = r.int32();
    d.multifileWaterfallFftLengthIndex = r.int32();
    d.multifileWaterfallMinDb = r.int32();
    d.multifileWaterfallMaxDb = r.int32();
    d.multifileWaterfallWidth = r.int32();
    d.multifileWaterfallSecsPerLine = r.int32();
    PrefsRules::restoreMultifileWaterfall(d);
    d.bandwidthPercent = PrefsRules::restoredBandwidthPercent(r.float64());
}

// Takes n bytes; past the end it takes what is left and reports false, so the
// value reads as zero and every later read finds the end.
bool PrefsDecoder::take(size_t n, const uint8_t** at)
{
    if (n > left()) {
        pos_ = size_;
        return false;
    }
    *at = bytes_ + pos_;
    pos_ += n;
    return true;
}

bool PrefsDecoder::boolean()
{
    const uint8_t* p = nullptr;
    return take(1, &p) && *p != 0;
}

int64_t PrefsDecoder::uint32()
{
    const uint8_t* p = nullptr;
    if (!take(4, &p))
        return 0;
    return static_cast<int64_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

int64_t PrefsDecoder::int32()
{
    return static_cast<int32_t>(static_cast<uint32_t>(uint32()));
}

// A stored NaN or infinity (a damaged file) reads as 0: every user of these
// values truncates or compares them.
double PrefsDecoder::float64()
{
    const uint8_t* p = nullptr;
    if (!take(8, &p))
        return 0;
    uint64_t u = 0;
    for (int i = 7; i >= 0; --i)
        u = (u << 8) | p[i];
    const double v = std::bit_cast<double>(u);
    return std::isfinite(v) ? v : 0.0;
}

std::string PrefsDecoder::pstring()
{
    const uint8_t* p = nullptr;
    if (!take(1, &p))
        return {};
    const size_t n = *p;
    if (n > left()) {
        broken_ = true;
        pos_ = size_;
        return {};
    }
    take(n, &p);
    return std::string(reinterpret_cast<const char*>(p), n);
}

// A folder reference: Int32 length L, then L bytes. L = 0 is no folder.
FolderRef PrefsDecoder::folder()
{
    const int64_t length = int32();
    if (length == 0)
        return std::nullopt;
    if (length < 0 || static_cast<uint64_t>(length) > left()) {
        broken_ = true;
        pos_ = size_;
        return std::nullopt;
    }
    const uint8_t* p = nullptr;
    take(static_cast<size_t>(length), &p);
    return FolderReference::resolve(p, static_cast<size_t>(length), check_);
}
