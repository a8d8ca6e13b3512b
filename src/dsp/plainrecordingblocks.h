#pragma once
// Waterfall blocks of one recording file: the block of second s starts at
// s × avg_bytes_per_sec bytes after the first sample. A second the file does
// not hold in full (a short last second, a file that shrank while loading)
// gives no block, so its row is left as it is. The next blocks the run will
// read are asked of the system ahead of their turn, so a cold disk reads
// them while the current one is copied and queued.
#include "dsp/waterfallfeeder.h"

#include <memory>
#include <optional>

class BinaryStream;
class RecordingFileClass;

namespace dsp {

class PlainRecordingBlocks : public WaterfallBlockSource {
public:
    // The recording is read only by the feeder's thread while the feeder runs.
    explicit PlainRecordingBlocks(std::shared_ptr<RecordingFileClass> recording);

    uint64_t numberSeconds() const override;
    uint64_t bitsPerSample() const override;
    const std::vector<uint8_t>* blockAt(uint64_t second, uint64_t blockBytes) override;

private:
    static constexpr uint64_t kAheadBlocks = 16;

    unsigned __int128 startOf(uint64_t second) const;
    void adviseAhead(const BinaryStream& stream, uint64_t second, uint64_t blockBytes);

    std::shared_ptr<RecordingFileClass> recording_;
    std::vector<uint8_t> block_;
    uint64_t advisedUpTo_ = 0;  // seconds below this were asked for ahead
    std::optional<uint64_t> lastSecond_;  // the second asked for last
};

}
