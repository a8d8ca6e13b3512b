#include "dsp/chainrecordingblocks.h"

#include "chain/filechainclass.h"
#include "recording/recordingfileclass.h"

#include <algorithm>
#include <cstring>

namespace dsp {

ChainRecordingBlocks::ChainRecordingBlocks(std::shared_ptr<RecordingFileClass> master) : master_(std::move(master)) {}

uint64_t ChainRecordingBlocks::numberSeconds() const
{
    return master_->numberSeconds;
}

uint64_t ChainRecordingBlocks::bitsPerSample() const
{
    return master_->bits_per_sample;
}

uint64_t ChainRecordingBlocks::memberCount() const
{
    return master_->chain ? master_->chain->files.size() : 0;
}

bool ChainRecordingBlocks::openFromCurrentMember()
{
    for (uint64_t i = currentChainFileNumber.load(); i < memberCount(); i = currentChainFileNumber.fetch_add(1) + 1) {
        const auto& entry = master_->chain->files[i];
        if (!entry || !entry->file)
            continue;
        auto member = std::make_unique<RecordingFileClass>();
        member->OpenFile(entry->file);
        if (!member->ReadStream)
            continue;
        member_ = std::move(member);
        memberStart_ = member_->ReadStream->position();
        openMemberIndex.store(static_cast<int64_t>(i));
        memberLength.store(member_->ReadStream->length());
        publishPosition();
        return true;
    }
    return false;
}

bool ChainRecordingBlocks::advanceMember()
{
    currentChainFileNumber.fetch_add(1);
    return openFromCurrentMember();
}

void ChainRecordingBlocks::publishPosition()
{
    memberPosition.store(member_ ? member_->ReadStream->position() : 0);
}

const std::vector<uint8_t>* ChainRecordingBlocks::blockAt(uint64_t, uint64_t blockBytes)
{
    if (!started_) {
        started_ = true;
        exhausted_ = !openFromCurrentMember();
    }
    block_.assign(blockBytes, 0);
    if (exhausted_) {
        currentChainFileNumber.fetch_add(1);
        return &block_;
    }
    const uint64_t got = member_ ? member_->ReadStream->readInto(block_.data(), blockBytes) : 0;
    if (got < blockBytes) {
        // The member ends inside the block: the rest comes from the next one.
        if (!advanceMember()) {
            exhausted_ = true;
            std::fill(block_.begin(), block_.end(), 0);
            return &block_;
        }
        member_->ReadStream->readInto(block_.data() + got, blockBytes - got);
    }
    skipToNextSecond(blockBytes);
    publishPosition();
    return &block_;
}

// Moves the stream to the start of the next second, b − a bytes on (back,
// when the block is longer than a second), carrying what is left of the skip
// into the next member when this one ends first.
void ChainRecordingBlocks::skipToNextSecond(uint64_t blockBytes)
{
    const int64_t bytesPerSecond =
        static_cast<int64_t>(master_->samples_per_sec * complexSampleBytes(master_->bits_per_sample));
    const int64_t skip = bytesPerSecond - static_cast<int64_t>(blockBytes);
    BinaryStream& stream = *member_->ReadStream;
    const int64_t pos = static_cast<int64_t>(stream.position());
    const int64_t len = static_cast<int64_t>(stream.length());
    // Never back before the member's first sample.
    const auto place = [this](BinaryStream& s, int64_t at) {
        s.setPosition(static_cast<uint64_t>(std::max<int64_t>(at, static_cast<int64_t>(memberStart_))));
    };
    if (pos + skip < len) {
        place(stream, pos + skip);
        return;
    }
    const int64_t carried = skip - (len - pos);
    if (!advanceMember()) {
        exhausted_ = true;
        return;
    }
    place(*member_->ReadStream, static_cast<int64_t>(member_->ReadStream->position()) + carried);
}

}
