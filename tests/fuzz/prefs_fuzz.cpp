// Fuzzes the "Kavlor-Prefs" reader: any bytes must decode without a crash,
// a hang or an out-of-bounds read, and what it restores must write and read
// back to the same values. Seeds in corpus/prefs: a leading byte with bit 0
// set, then the fields of a file from field 1 on (the header is added here).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "prefs/format/prefsdecoder.h"
#include "prefs/format/prefsencoder.h"
#include "prefs/format/prefsrules.h"

namespace {
// Folders are decided without touching the disk: absolute paths under "/ok" exist.
bool okFolders(const std::filesystem::path& p)
{
    return p.native().rfind("/ok", 0) == 0;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Most inputs are shorter than the 4000-byte header; put them behind one so
    // that the fields are reached.
    std::vector<uint8_t> image(prefs::kHeaderBytes, 0);
    const bool withHeader = size > 0 && (data[0] & 1);
    if (withHeader)
        image.insert(image.end(), data + 1, data + size);
    else
        image.assign(data, data + size);

    const PrefsReadResult first = PrefsDecoder::decode(image.data(), image.size(), okFolders);
    if (!first.usable())
        return 0;
    // What was restored is stable: written and read again it stays the same.
    const std::vector<uint8_t> again = PrefsEncoder::encode(first.data, okFolders);
    const PrefsReadResult second = PrefsDecoder::decode(again.data(), again.size(), okFolders);
    // A CW tone of 0 left by the defaults reads back as 800, as on a first start.
    PrefsData expected = first.data;
    expected.cwToneHz = PrefsRules::restoredCwTone(expected.cwToneHz);
    if (second.lastFieldRead != 54 || !(second.data == expected))
        std::abort();
    return 0;
}
