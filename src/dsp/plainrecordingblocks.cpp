#include "dsp/plainrecordingblocks.h"

#include "recording/recordingfileclass.h"

namespace dsp {

PlainRecordingBlocks::PlainRecordingBlocks(std::shared_ptr<RecordingFileClass> recording)
    : recording_(std::move(recording))
{
}

uint64_t PlainRecordingBlocks::numberSeconds() const
{
    return recording_->numberSeconds;
}

uint64_t PlainRecordingBlocks::bitsPerSample() const
{
    return recording_->bits_per_sample;
}

const std::vector<uint8_t>* PlainRecordingBlocks::blockAt(uint64_t second, uint64_t blockBytes)
{
    BinaryStream* stream = recording_->ReadStream.get();
    if (!stream)
        return nullptr;
    const unsigned __int128 start = static_cast<unsigned __int128>(second) * recording_->avg_bytes_per_sec +
                                    recording_->dataStartPositon;
    // GoToSecond leaves the stream where it stands when the second lies
    // outside the file; reading there would paint the wrong row.
    if (start >= stream->length())
        return nullptr;
    stream->setPosition(static_cast<uint64_t>(start));
    block_.resize(blockBytes);
    if (stream->readInto(block_.data(), blockBytes) != blockBytes)
        return nullptr;
    return &block_;
}

}
