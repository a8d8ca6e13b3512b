#include "mainwindow/processrecordingfilewaterfallthread.h"

#include "dsp/chainrecordingblocks.h"
#include "dsp/plainrecordingblocks.h"
#include "recording/recordingfileclass.h"

namespace {
std::unique_ptr<dsp::WaterfallBlockSource> blocksOf(const std::shared_ptr<RecordingFileClass>& recording)
{
    if (recording->chain)
        return std::make_unique<dsp::ChainRecordingBlocks>(recording);
    return std::make_unique<dsp::PlainRecordingBlocks>(recording);
}
}

ProcessRecordingFileWaterfallThread::ProcessRecordingFileWaterfallThread(std::shared_ptr<RecordingFileClass> recording,
                                                                         uint64_t fftSize)
    : WaterfallFeeder(blocksOf(recording), fftSize), recordingFile(std::move(recording)),
      chain_(dynamic_cast<const dsp::ChainRecordingBlocks*>(&source()))
{
}
