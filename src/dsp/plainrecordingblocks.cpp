#include "dsp/plainrecordingblocks.h"

#include "recording/recordingfileclass.h"

#include <algorithm>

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

unsigned __int128 PlainRecordingBlocks::startOf(uint64_t second) const
{
    return static_cast<unsigned __int128>(second) * recording_->avg_bytes_per_sec + recording_->dataStartPositon;
}

// Asks for the blocks of the kAheadSeconds seconds after `second` that were
// not asked for yet.
void PlainRecordingBlocks::adviseAhead(const BinaryStream& stream, uint64_t second, uint64_t blockBytes)
{
    const uint64_t seconds = numberSeconds();
    const uint64_t last = second < seconds ? second + std::min(kAheadSeconds, seconds - second) : second;
    for (uint64_t s = std::max(advisedUpTo_, second + 1); s < last; ++s) {
        const unsigned __int128 at = startOf(s);
        if (at >= stream.length())
            break;
        stream.willNeed(static_cast<uint64_t>(at), blockBytes);
    }
    advisedUpTo_ = std::max(advisedUpTo_, last);
}

const std::vector<uint8_t>* PlainRecordingBlocks::blockAt(uint64_t second, uint64_t blockBytes)
{
    BinaryStream* stream = recording_->ReadStream.get();
    if (!stream)
        return nullptr;
    const unsigned __int128 start = startOf(second);
    adviseAhead(*stream, second, blockBytes);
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
