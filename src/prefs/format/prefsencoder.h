#pragma once
// Writes the whole "Kavlor-Prefs" file image: 1000 zero words, fields 1 to 54
// in order, 10000 zero words.
#include <cstdint>
#include <string>
#include <vector>

#include "prefs/format/folderreference.h"
#include "prefs/format/prefsdata.h"

class PrefsEncoder {
public:
    static std::vector<uint8_t> encode(const PrefsData& data,
                                       FolderReference::FolderCheck check = FolderReference::isExistingFolder);

    // The bytes a PString keeps of a text: at most 255, cut before a UTF-8
    // sequence rather than through it, so the field stays one length byte and
    // exactly that many bytes.
    static std::string pstringBytes(const std::string& text);

private:
    explicit PrefsEncoder(FolderReference::FolderCheck check) : check_(check) {}

    void fieldsBeforeWindow(const PrefsData& d);
    void windowFields(const PrefsData& d);
    void laterFields(const PrefsData& d);

    void zeros(size_t count);
    void boolean(bool v);
    void int32(int64_t v);
    void uint32(int64_t v) { int32(v); }  // same low 32 bits
    void float64(double v);
    void pstring(const std::string& text);
    void folder(const FolderRef& folder);

    FolderReference::FolderCheck check_;
    std::vector<uint8_t> out_;
};
