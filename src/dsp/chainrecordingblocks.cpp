#include "dsp/chainrecordingblocks.h"

#include "chain/filechainclass.h"
#include "platform/io/binarystream.h"
#include "recording/recordingfileclass.h"

#include <algorithm>
#include <cmath>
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
        if (!entry)
            continue;
        std::unique_ptr<RecordingFileClass> member;
        if (entry->file) {
            member = std::make_unique<RecordingFileClass>();
            member->OpenFile(entry->file);
            if (!member->ReadStream)
                member.reset();
        }
        uint64_t zeroBytes = 0;
        if (!member) {
            // Gone since the chain was built: its seconds stay, as silence,
            // so the members after it keep their place in chain time.
            const uint64_t frame = complexSampleBytes(master_->bits_per_sample);
            const double bytes = std::floor(std::max(entry->floatSeconds, 0.0) *
                                            static_cast<double>(master_->samples_per_sec));
            zeroBytes = bytes < 1e15 ? static_cast<uint64_t>(bytes) * frame : 0;
            if (zeroBytes == 0)
                continue;
        }
        member_ = std::move(member);
        advisedUpTo_ = 0;
        zeroLength_ = zeroBytes;
        zeroPosition_ = 0;
        memberStart_ = memberPosition_();
        openMemberIndex.store(static_cast<int64_t>(i));
        memberLength.store(memberLength_());
        publishPosition();
        return true;
    }
    return false;
}

uint64_t ChainRecordingBlocks::memberPosition_() const
{
    return member_ ? member_->ReadStream->position() : zeroPosition_;
}

uint64_t ChainRecordingBlocks::memberLength_() const
{
    return member_ ? member_->ReadStream->length() : zeroLength_;
}

void ChainRecordingBlocks::setMemberPosition(uint64_t at)
{
    if (member_)
        member_->ReadStream->setPosition(at);
    else
        zeroPosition_ = std::min(at, zeroLength_);
}

uint64_t ChainRecordingBlocks::readMember(uint8_t* out, uint64_t n)
{
    if (member_)
        return member_->ReadStream->readInto(out, n);
    const uint64_t got = std::min(n, zeroLength_ - zeroPosition_);
    std::memset(out, 0, got);
    zeroPosition_ += got;
    return got;
}

bool ChainRecordingBlocks::advanceMember()
{
    currentChainFileNumber.fetch_add(1);
    return openFromCurrentMember();
}

void ChainRecordingBlocks::publishPosition()
{
    memberPosition.store(memberPosition_());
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
    const uint64_t got = readMember(block_.data(), blockBytes);
    if (got < blockBytes) {
        // The member ends inside the block: the rest comes from the next one.
        if (!advanceMember()) {
            exhausted_ = true;
            std::fill(block_.begin(), block_.end(), 0);
            return &block_;
        }
        readMember(block_.data() + got, blockBytes - got);
    }
    skipToNextSecond(blockBytes);
    adviseAhead(blockBytes);
    publishPosition();
    return &block_;
}

// Asks for the blocks of the open member's next kAheadSeconds seconds, from
// where its stream stands, that were not asked for yet.
void ChainRecordingBlocks::adviseAhead(uint64_t blockBytes)
{
    constexpr uint64_t kAheadSeconds = 16;
    if (!member_ || exhausted_)
        return;
    const BinaryStream& stream = *member_->ReadStream;
    const uint64_t bytesPerSecond = master_->samples_per_sec * complexSampleBytes(master_->bits_per_sample);
    for (uint64_t k = 0, at = stream.position(); k < kAheadSeconds && at < stream.length(); ++k, at += bytesPerSecond) {
        if (at >= advisedUpTo_) {
            stream.willNeed(at, blockBytes);
            advisedUpTo_ = at + 1;
        }
        if (bytesPerSecond == 0)
            break;
    }
}

// Moves the stream to the start of the next second, b − a bytes on (back,
// when the block is longer than a second), carrying what is left of the skip
// into the next member when this one ends first.
void ChainRecordingBlocks::skipToNextSecond(uint64_t blockBytes)
{
    const int64_t bytesPerSecond =
        static_cast<int64_t>(master_->samples_per_sec * complexSampleBytes(master_->bits_per_sample));
    const int64_t skip = bytesPerSecond - static_cast<int64_t>(blockBytes);
    const int64_t pos = static_cast<int64_t>(memberPosition_());
    const int64_t len = static_cast<int64_t>(memberLength_());
    // Never back before the member's first sample.
    const auto place = [this](int64_t at) {
        setMemberPosition(static_cast<uint64_t>(std::max<int64_t>(at, static_cast<int64_t>(memberStart_))));
    };
    if (pos + skip < len) {
        place(pos + skip);
        return;
    }
    const int64_t carried = skip - (len - pos);
    if (!advanceMember()) {
        exhausted_ = true;
        return;
    }
    place(static_cast<int64_t>(memberPosition_()) + carried);
}

}
