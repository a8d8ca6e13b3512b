#pragma once
// Shared fixtures of the preferences tests: a folder check that decides by
// prefix instead of asking the disk, and little-endian byte helpers.
#include <bit>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "prefs/format/prefsdata.h"

namespace prefstest {

// Folders under "/ok" exist, nothing else does.
inline bool okFolders(const std::filesystem::path& p)
{
    return p.native().rfind("/ok", 0) == 0;
}

inline uint32_t le32(const std::vector<uint8_t>& b, size_t at)
{
    return uint32_t(b.at(at)) | uint32_t(b.at(at + 1)) << 8 | uint32_t(b.at(at + 2)) << 16 | uint32_t(b.at(at + 3)) << 24;
}

inline double leDouble(const std::vector<uint8_t>& b, size_t at)
{
    uint64_t u = 0;
    for (int i = 7; i >= 0; --i)
        u = (u << 8) | b.at(at + static_cast<size_t>(i));
    return std::bit_cast<double>(u);
}

inline void put32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.at(at + static_cast<size_t>(i)) = static_cast<uint8_t>(v >> (8 * i));
}

inline void putDouble(std::vector<uint8_t>& b, size_t at, double v)
{
    const uint64_t u = std::bit_cast<uint64_t>(v);
    for (int i = 0; i < 8; ++i)
        b.at(at + static_cast<size_t>(i)) = static_cast<uint8_t>(u >> (8 * i));
}

// Offsets of the fields in the file of an empty state (no texts, no
// folders, empty lists): field N starts at kEmptyOffset[N].
constexpr size_t kEmptyOffset[55] = {
    0,    4000, 4001, 4002, 4003, 4004, 4012, 4016, 4017, 4018, 4022, 4026, 4030, 4034,
    4038, 4042, 4046, 4050, 4058, 4066, 4070, 4078, 4082, 4086, 4087, 4088, 4089, 4093,
    4097, 4101, 4105, 4109, 4509, 4510, 4514, 4522, 4526, 4530, 4534, 4538, 4542, 4546,
    4554, 4558, 4562, 4563, 4567, 4571, 4575, 4579, 4583, 4587, 4591, 4595, 4599,
};
constexpr size_t kEmptyFileSize = 4000 + 607 + 40000;

// A state with every field set to a value of its own. The folders are under
// "/ok" (see okFolders) except the third expanded folder, which is gone.
inline PrefsData knownState()
{
    PrefsData d;
    d.invertScrollWheelPolarity = true;
    d.outputDevice = "Out";
    d.volume = 750;
    d.hideTooltips = true;
    d.noUpdateCheck = true;
    d.lastUpdateCheckVersion = 0x01020304;
    d.savedWidth = 1200;
    d.savedHeight = 902;
    d.savedXPos = -5;
    d.savedYPos = 40;
    d.baseDirectory = std::filesystem::path("/ok/rec");
    d.openDirectories = {std::filesystem::path("/ok/a"), std::nullopt, std::filesystem::path("/gone")};
    d.volumeSlider = 750;
    d.minDb = -95;
    d.maxDb = -20;
    d.modeIndex = 0xFFFFFFFFLL;  // no row selected, as it reads back
    d.pbtKHz = 0.25;
    d.fftLengthIndex = 5;
    d.colorMode = 1;
    d.playNextFile = true;
    d.agcOn = false;
    d.agcHang = true;
    d.agcDecay = 250;
    d.agcManual = 30;
    d.agcSlope = 60;
    d.agcThreshold = -90;
    d.dataOffsetX = 7;
    for (size_t i = 0; i < d.dataOffsets.size(); ++i)
        d.dataOffsets[i] = static_cast<int64_t>(i * 10);
    d.updateWhileLoading = true;
    d.demodDirectory = std::filesystem::path("/ok/out");
    d.cwToneHz = 700;
    d.saveDemodDirectories = {"/x/y", ""};
    d.debugSavedWidth = 11;
    d.debugSavedHeight = 12;
    d.debugSavedXPos = 13;
    d.debugSavedYPos = 14;
    d.nearestKHzIndex = -1;
    d.defaultBandwidthKHz = 2.5;
    d.defaultSeconds = 30;
    d.fileType = 6;
    d.fileStartTimeInList = true;
    d.multifileWaterfallSavedWidth = 938;
    d.multifileWaterfallSavedHeight = 428;
    d.multifileWaterfallSavedXPos = 100;
    d.multifileWaterfallSavedYPos = 200;
    d.multifileWaterfallFftLengthIndex = 4;
    d.multifileWaterfallMinDb = -110;
    d.multifileWaterfallMaxDb = -30;
    d.multifileWaterfallWidth = 2048;
    d.multifileWaterfallSecsPerLine = 30;
    d.bandwidthPercent = 80;
    return d;
}

}  // namespace prefstest
