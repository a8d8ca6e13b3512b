#include "wav/fileoutcome.h"

namespace solkat {

const char* fileOutcomeText(FileOutcome o)
{
    switch (o) {
    case FileOutcome::Complete: return "complete";
    case FileOutcome::Stopped: return "stopped";
    case FileOutcome::Replaced: return "replaced by a new output";
    case FileOutcome::RecordingUnreadable: return "the recording could not be read";
    case FileOutcome::OutputNotCreated: return "the output file could not be created";
    case FileOutcome::WriteFailed: return "writing the output failed";
    case FileOutcome::NoSpace: return "the disk is full";
    case FileOutcome::NotAppendable: return "the existing file is not a mono 16-bit WAV at the output rate";
    case FileOutcome::BadSettings: return "the settings cannot be used";
    }
    return "unknown";
}

}
