#pragma once
// How a file output ended, as GetOstrelFileOutputStatus reports it in bytes
// 4-7 of its status block (solkat.h lists the codes for callers).
#include <cstdint>

namespace solkat {

enum class FileOutcome : uint32_t {
    Complete = 0,            // written whole; the file bears its final name
    Stopped = 1,             // StopFileOutput or quit
    Replaced = 2,            // a new file output started
    RecordingUnreadable = 3, // recording missing, unreadable or cut short
    OutputNotCreated = 4,    // temporary file or final name could not be made
    WriteFailed = 5,         // an I/O error while writing
    NoSpace = 6,             // disk full, quota or file-size limit reached
    NotAppendable = 7,       // append asked, the file is not mono 16-bit at the output rate
    BadSettings = 8,         // sample rate, word size, band or mode unusable
};

// A short text for log lines and messages ("disk full").
const char* fileOutcomeText(FileOutcome o);

}
