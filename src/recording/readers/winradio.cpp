// WinRadio ".ddc" recordings are recognised by name only; no header field
// is read from them.
#include "recording/recordingfileclass.h"
#include "recording/recordingsettings.h"

void RecordingFileClass::OpenWinRadio(const Block& block, const std::string& /*name*/)
{
    for (size_t i = 0; i <= 200 && i < block.size(); ++i)
        writeDebugMessage(std::to_string(i) + " " + std::to_string(block[i]) + " " + std::string(1, static_cast<char>(block[i])));
}
