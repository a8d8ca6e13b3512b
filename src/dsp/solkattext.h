#pragma once
// Texts libsolkat hands out as snprintf does: copied into the caller's block,
// cut to fit, with the whole length returned. Read here whole, however long.
#include <cstdint>
#include <string>

namespace dsp {

// The whole text of an entry of that kind (a result >= the block's size
// means it was cut: asked again with room for all of it); "" for 0.
std::string readWholeText(int64_t (*entry)(char* text, int64_t bytes));

// The recording that could no longer be read and so ended the sound
// playback (GetPlaybackReadFailure); "" when none did.
std::string readPlaybackReadFailure();

}
