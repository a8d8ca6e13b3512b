#pragma once
// libsolkat's file-output status block read in one call: bytes still to be
// written, the file's total and, once ended, how it ended.
#include <cstdint>
#include <string>

namespace dsp {

// The codes in bytes 4-7 of the status block (solkat.h).
enum class FileOutcome : uint32_t {
    Complete = 0,
    Stopped = 1,
    Replaced = 2,
    RecordingUnreadable = 3,
    OutputNotCreated = 4,
    WriteFailed = 5,
    NoSpace = 6,
    NotAppendable = 7,
    BadSettings = 8,
};

struct FileOutputStatus {
    int64_t left = 0;    // bytes still to be written; <= 0: ended
    uint32_t total = 0;  // bytes of the whole file (saturates at 4 GiB)
    FileOutcome outcome = FileOutcome::Complete;
    bool ended() const { return left <= 0; }
    bool complete() const { return ended() && outcome == FileOutcome::Complete; }
};

// One GetOstrelFileOutputStatus call, decoded.
FileOutputStatus readFileOutputStatus();

// The status block's fields from its 8 bytes (little-endian).
FileOutputStatus decodeFileOutputStatus(int64_t left, const uint8_t* status8);

// Why the last output that ended failed, whole: the system's text ("File
// name too long") or libsolkat's; "" when it did not fail.
std::string readFileOutputFailureReason();

// What went wrong, for a person ("the disk is full"); "" for Complete.
const char* fileOutcomeText(FileOutcome o);

// Whether the output side failed (folder, disk): the next output would fail
// the same way. Recording, settings and append failures are the job's own.
bool isOutputFailure(FileOutcome o);

}
