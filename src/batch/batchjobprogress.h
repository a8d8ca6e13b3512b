#pragma once
// The status line and bar of one batch job from libsolkat's status block.
// The block's total is 32 bits and saturates past 4 GiB of output; the
// largest count of bytes left seen for the job is then the better total,
// so the total is the larger of the two and the percentage stays 0 ... 100.
#include <QString>

#include <cstdint>

class BatchJobProgress {
public:
    struct Shown {
        int64_t percent = 0;
        QString text; // "75% 1.5 of 2.0 Mbytes"
    };

    // A new job: forget the counts seen.
    void reset() { largestLeft_ = 0; }
    // One poll: bytes still to write and the reported total.
    Shown update(int64_t left, uint32_t total);

private:
    uint64_t largestLeft_ = 0;
};
