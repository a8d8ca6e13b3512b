#pragma once
// Mode numbers as the program sends them (CWU and CWL arrive as USB and LSB).
#include <cstdint>

namespace solkat {

enum class DemodMode { AM = 0, SAM = 1, NFM = 2, WFM = 3, USB = 4, LSB = 5, None = 8, Unknown = -1 };

DemodMode demodModeFrom(int64_t number);
const char* demodModeName(DemodMode m);

}
