#include "dsp/fileoutputstatus.h"

#include "dsp/solkatcalls.h"
#include "dsp/solkattext.h"

namespace dsp {

namespace {
uint32_t u32At(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16)
        | (static_cast<uint32_t>(p[3]) << 24);
}
}

FileOutputStatus decodeFileOutputStatus(int64_t left, const uint8_t* status8)
{
    FileOutputStatus s;
    s.left = left;
    s.total = u32At(status8);
    s.outcome = left <= 0 ? static_cast<FileOutcome>(u32At(status8 + 4)) : FileOutcome::Complete;
    return s;
}

FileOutputStatus readFileOutputStatus()
{
    uint8_t block[8] = {};
    const int64_t left = GetOstrelFileOutputStatus(block);
    return decodeFileOutputStatus(left, block);
}

std::string readFileOutputFailureReason()
{
    return readWholeText(&GetFileOutputFailureText);
}

const char* fileOutcomeText(FileOutcome o)
{
    switch (o) {
    case FileOutcome::Complete: return "";
    case FileOutcome::Stopped: return "stopped";
    case FileOutcome::Replaced: return "replaced by another output";
    case FileOutcome::RecordingUnreadable: return "the recording could not be read";
    case FileOutcome::OutputNotCreated: return "the output file could not be created";
    case FileOutcome::WriteFailed: return "writing the output file failed";
    case FileOutcome::NoSpace: return "the disk is full";
    case FileOutcome::NotAppendable: return "the existing file is not a mono 16-bit 48 kHz WAV file";
    case FileOutcome::BadSettings: return "the recording's settings cannot be used";
    }
    return "the output ended for an unknown reason";
}

bool isOutputFailure(FileOutcome o)
{
    return o == FileOutcome::OutputNotCreated || o == FileOutcome::WriteFailed || o == FileOutcome::NoSpace;
}

}
