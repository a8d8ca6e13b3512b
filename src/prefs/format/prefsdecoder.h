#pragma once
// Reads a "Kavlor-Prefs" file image into PrefsData and applies the rules
// that turn stored values into restored ones.
//
// The image is outside input. Reads past its end give 0, 0.0, false, an empty
// text, no folder and a count of 0 (a file written with fewer fields). A
// length or count that does not fit in what is left means the rest of the
// file cannot be trusted: from that field on the first-start defaults stand.
// An image too short to hold its header was never written whole (an empty
// file left by a crash, say) and counts as no file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "prefs/format/folderreference.h"
#include "prefs/format/prefsdata.h"

struct PrefsReadResult {
    PrefsData data;
    // Number of the last field taken from the file: 54 for a whole file, 0
    // when the image is no usable file. Fields after it keep their defaults.
    int lastFieldRead = 0;
    bool usable() const { return lastFieldRead > 0; }
};

class PrefsDecoder {
public:
    static PrefsReadResult decode(const uint8_t* bytes, size_t size,
                                  FolderReference::FolderCheck check = FolderReference::isExistingFolder);

private:
    PrefsDecoder(const uint8_t* bytes, size_t size, FolderReference::FolderCheck check)
        : bytes_(bytes), size_(size), check_(check) {}

    struct Step {
        int lastField;
        void (*read)(PrefsDecoder&, PrefsData&);
    };
    static const Step kSteps[];

    static void readFields1To3(PrefsDecoder& r, PrefsData& d);
    static void readField4(PrefsDecoder& r, PrefsData& d);
    static void readFields5To13(PrefsDecoder& r, PrefsData& d);
    static void readField14(PrefsDecoder& r, PrefsData& d);
    static void readField15(PrefsDecoder& r, PrefsData& d);
    static void readFields16To32(PrefsDecoder& r, PrefsData& d);
    static void readField33(PrefsDecoder& r, PrefsData& d);
    static void readField34(PrefsDecoder& r, PrefsData& d);
    static void readField35(PrefsDecoder& r, PrefsData& d);
    static void readFields36To54(PrefsDecoder& r, PrefsData& d);

    size_t left() const { return size_ - pos_; }
    bool take(size_t n, const uint8_t** at);
    bool boolean();
    int64_t int32();
    int64_t uint32();
    double float64();
    std::string pstring();
    FolderRef folder();

    const uint8_t* bytes_;
    size_t size_;
    size_t pos_ = 0;
    bool broken_ = false;  // a length or count ran past the end
    FolderReference::FolderCheck check_;
};
