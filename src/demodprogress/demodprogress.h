#pragma once
// The readout of a file output in progress: the percentage written and the
// label "75% .8 of 1.0 Mbytes", from the bytes still to be written and the
// file's total as libsolkat reports them. libsolkat's total is 32 bits and
// saturates for outputs of 4 GiB or more, while the bytes left are 64-bit:
// the total used is the larger of the reported one and the most bytes left
// seen so far, so such outputs show sane numbers and never a negative share.
#include <QString>

#include <cstdint>

class DemodProgress {
public:
    struct Reading {
        int percent = 0;  // 0 .. 100
        QString label;
    };

    // One poll: `remaining` bytes still to be written (<= 0: ended),
    // `reportedTotal` the status block's total.
    Reading update(int64_t remaining, uint32_t reportedTotal);

private:
    int64_t largestRemaining_ = 0;
};
