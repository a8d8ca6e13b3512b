#pragma once
// The feeder of the main window's waterfall load: the waterfall feeder loop
// over the window's recording, one row per second, or over the members of a
// chain when the recording is a chain master. The thread keeps its own
// reference to the recording, so the run goes on even when the window's
// current recording is replaced meanwhile.
#include "dsp/waterfallfeeder.h"

#include <memory>

class RecordingFileClass;
namespace dsp {
class ChainRecordingBlocks;
}

class ProcessRecordingFileWaterfallThread : public dsp::WaterfallFeeder {
public:
    ProcessRecordingFileWaterfallThread(std::shared_ptr<RecordingFileClass> recording, uint64_t fftSize);

    const std::shared_ptr<RecordingFileClass> recordingFile;

    // What a chain load publishes for its title; null for a single file.
    const dsp::ChainRecordingBlocks* chainProgress() const { return chain_; }

private:
    const dsp::ChainRecordingBlocks* chain_ = nullptr;
};
