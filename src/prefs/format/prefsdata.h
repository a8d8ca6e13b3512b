#pragma once
// Everything "Kavlor-Prefs" stores, one member per field of the file, in file
// order (the field number is in the comment). The file is little-endian, with
// no magic and no version: fields are found by position only, between a
// header of 1000 zero words and a trailer of 10000 zero words.
//
// Values are held as the reader restores them: a field stored as UInt32 reads
// back widened without sign (a ListIndex of -1 is written FF FF FF FF and comes
// back as 4294967295), an Int32 field with its sign. Numbers written as 32 bits
// keep their low 32 bits.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// A saved folder; none when nothing is saved or the folder is gone.
using FolderRef = std::optional<std::filesystem::path>;

struct PrefsData {
    static constexpr int kStoredDataOffsets = 100;  // entry 100 of App's 101 is never stored

    // 1, 2: reserved texts, written empty and skipped when read.
    bool invertScrollWheelPolarity = false;  // 3  Boolean
    std::string outputDevice;                // 4  PString (bytes as stored)
    double volume = 0;                       // 5  Double, 0..1000
    // 6: reserved Int32, written 0 and skipped when read.
    bool hideTooltips = false;               // 7  Boolean
    bool noUpdateCheck = false;              // 8  Boolean
    int64_t lastUpdateCheckVersion = 0;      // 9  written Int32, read UInt32
    int64_t savedWidth = 0;                  // 10 Int32, main window geometry
    int64_t savedHeight = 0;                 // 11 Int32
    int64_t savedXPos = 0;                   // 12 Int32
    int64_t savedYPos = 0;                   // 13 Int32
    FolderRef baseDirectory;                 // 14 folder reference: the recording folder
    std::vector<FolderRef> openDirectories;  // 15 Int32 count + folder references (expanded folders)
    int64_t volumeSlider = 0;                // 16 UInt32, OutputVolumeSlider
    double minDb = 0;                        // 17 Double, TextFieldMinDb
    double maxDb = 0;                        // 18 Double, TextFieldMaxDb
    int64_t modeIndex = 0;                   // 19 UInt32, PopupMenuMode
    double pbtKHz = 0;                       // 20 Double, TextFieldPBT
    int64_t fftLengthIndex = 0;              // 21 UInt32, PopupMenuFftLength
    int64_t colorMode = 0;                   // 22 UInt32
    bool playNextFile = false;               // 23 Boolean, CheckBoxPlayNextFile
    bool agcOn = false;                      // 24 Boolean, CheckBoxAgc
    bool agcHang = false;                    // 25 Boolean, CheckboxAgcHang
    int64_t agcDecay = 0;                    // 26 Int32, SliderAgcDecay
    int64_t agcManual = 0;                   // 27 Int32, SliderAgcManual
    int64_t agcSlope = 0;                    // 28 Int32, SliderAgcSlope
    int64_t agcThreshold = 0;                // 29 Int32, SliderAgcThreshold
    int64_t dataOffsetX = 0;                 // 30 UInt32
    std::array<int64_t, kStoredDataOffsets> dataOffsets{};  // 31 100 x Int32 (bytes, may be negative)
    bool updateWhileLoading = false;         // 32 Boolean, stored inverted (01 = off)
    FolderRef demodDirectory;                // 33 folder reference
    double cwToneHz = 0;                     // 34 Double
    std::vector<std::string> saveDemodDirectories;  // 35 UInt32 count + PStrings
    int64_t debugSavedWidth = 0;             // 36 Int32
    int64_t debugSavedHeight = 0;            // 37 Int32
    int64_t debugSavedXPos = 0;              // 38 Int32
    int64_t debugSavedYPos = 0;              // 39 Int32
    int64_t nearestKHzIndex = 0;             // 40 Int32, PopupMenuNearestkHz
    double defaultBandwidthKHz = 0;          // 41 Double, TextFieldDefaultBandwidth
    int64_t defaultSeconds = 0;              // 42 Int32, TextFieldDefaultSeconds
    int64_t fileType = 0;                    // 43 UInt32, forced format
    bool fileStartTimeInList = false;        // 44 Boolean
    int64_t multifileWaterfallSavedWidth = 0;      // 45 Int32
    int64_t multifileWaterfallSavedHeight = 0;     // 46 Int32
    int64_t multifileWaterfallSavedXPos = 0;       // 47 Int32
    int64_t multifileWaterfallSavedYPos = 0;       // 48 Int32
    int64_t multifileWaterfallFftLengthIndex = 0;  // 49 Int32
    int64_t multifileWaterfallMinDb = 0;           // 50 Int32
    int64_t multifileWaterfallMaxDb = 0;           // 51 Int32
    int64_t multifileWaterfallWidth = 0;           // 52 Int32
    int64_t multifileWaterfallSecsPerLine = 0;     // 53 Int32
    double bandwidthPercent = 0;             // 54 Double, 0..100

    bool operator==(const PrefsData&) const = default;

    // The values of a first start without a file: the restored defaults for
    // what the file would have set, the initial values for the rest.
    static PrefsData firstStartDefaults();
};

namespace prefs {
constexpr const char* kFileName = "Kavlor-Prefs";
constexpr size_t kHeaderBytes = 1000 * 4;
constexpr size_t kTrailerBytes = 10000 * 4;
}
