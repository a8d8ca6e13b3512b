#include "dsp/plainrecordingblocks.h"

#include "recording/recordingfileclass.h"

#include <algorithm>
#include <utility>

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

// Asks for the next kAheadBlocks blocks that were not asked for yet. The
// run's step (one second per row in the main window, more in a multi-file
// waterfall) is taken from the last two seconds asked for: at the first,
// nothing is asked ahead.
void PlainRecordingBlocks::adviseAhead(const BinaryStream& stream, uint64_t second, uint64_t blockBytes)
{
    const std::optional<uint64_t> previous = std::exchange(lastSecond_, second);
    if (!previous || second <= *previous)
        return;
    const uint64_t step = second - *previous;
    const uint64_t seconds = numberSeconds();
    for (uint64_t k = 1; k <= kAheadBlocks; ++k) {
        const unsigned __int128 next = static_cast<unsigned __int128>(second) + static_cast<unsigned __int128>(k) * step;
        if (next >= seconds)
            break;
        if (next < advisedUpTo_)
            continue;
        const unsigned __int128 at = startOf(static_cast<uint64_t>(next));
        if (at >= stream.length())
            break;
        stream.willNeed(static_cast<uint64_t>(at), blockBytes);
        advisedUpTo_ = static_cast<uint64_t>(next) + 1;
    }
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
