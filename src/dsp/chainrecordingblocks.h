#pragma once
// Waterfall blocks of a chain of recordings, read straight through its
// members taken end to end (each from its first sample, as its reader places
// the stream, to the end of its file): second n starts n × b bytes into that
// sample data, b = samples_per_sec × bytes per complex sample of the chain
// master (its first member). Only the first block of each second is read;
// the rest of the second is skipped, into the next member when the current
// one ends inside it. A block that spans two members holds the end of one and
// the start of the next; once the chain is exhausted every second is an
// all-zero block. A member that can no longer be opened is read as silence
// of the length the chain was built with (none when that is unknown).
//
// What the loading title shows is published as atomics for the GUI thread:
// the member number (+1 at every move on, also past the last member), the
// member open for reading, and how far its stream stands in its file.
//
// The next seconds' blocks of the open member are asked of the system ahead
// of their turn, so a cold disk reads them while the current one is queued.
#include "dsp/waterfallfeeder.h"

#include <atomic>
#include <memory>

class RecordingFileClass;

namespace dsp {

class ChainRecordingBlocks : public WaterfallBlockSource {
public:
    // `master` holds the chain; its header fields describe the whole chain.
    explicit ChainRecordingBlocks(std::shared_ptr<RecordingFileClass> master);

    uint64_t numberSeconds() const override;
    uint64_t bitsPerSample() const override;
    const std::vector<uint8_t>* blockAt(uint64_t second, uint64_t blockBytes) override;

    std::atomic<uint64_t> currentChainFileNumber{0};  // the member being read, from 0; may pass the last
    std::atomic<int64_t> openMemberIndex{-1};         // the member whose stream is open; -1 before the first
    std::atomic<uint64_t> memberPosition{0};          // bytes from the start of that member's file
    std::atomic<uint64_t> memberLength{0};            // bytes of that member's file

private:
    uint64_t memberCount() const;
    // Opens members from `currentChainFileNumber` on, skipping those that
    // cannot be opened; false (and the old member kept) when none is left.
    bool openFromCurrentMember();
    // Moves on to the next member that opens.
    bool advanceMember();
    void publishPosition();
    void skipToNextSecond(uint64_t blockBytes);
    void adviseAhead(uint64_t blockBytes);
    // The open member, a file or a silent stand-in for one.
    uint64_t memberPosition_() const;
    uint64_t memberLength_() const;
    void setMemberPosition(uint64_t at);
    uint64_t readMember(uint8_t* out, uint64_t n);

    std::shared_ptr<RecordingFileClass> master_;
    std::unique_ptr<RecordingFileClass> member_;  // null while a silent stand-in is open
    uint64_t zeroLength_ = 0;                     // the stand-in's bytes
    uint64_t zeroPosition_ = 0;
    uint64_t memberStart_ = 0;  // where the member's reader placed its stream: its first sample
    bool started_ = false;
    bool exhausted_ = false;  // past the last member: every further second is all zero
    uint64_t advisedUpTo_ = 0;  // the open member's bytes below this were asked for ahead
    std::vector<uint8_t> block_;
};

}
