// How many seconds a recording keeps when its header claims more than the
// file holds after the first sample, for both ways of counting a last second.
#include <gtest/gtest.h>

#include <cstdint>

#include "recording/headerbytes.h"

namespace {

using headerbytes::PartSecond;

constexpr uint64_t kMax = UINT64_MAX;

struct Case {
    const char* what;
    uint64_t seconds, rate, fileLength, dataStart;
    uint64_t dropped, counted;
};

const Case kCases[] = {
    {"file holds the claim exactly", 3, 100, 44 + 300, 44, 3, 3},
    {"file holds more than the claim", 3, 100, 44 + 1000, 44, 3, 3},
    {"cut in the third second", 5, 100, 44 + 250, 44, 2, 3},
    {"cut one byte into a second", 5, 100, 44 + 201, 44, 2, 3},
    {"cut on a second boundary", 5, 100, 44 + 200, 44, 2, 2},
    {"no claim", 0, 100, 44 + 1000, 44, 0, 0},
    {"rate 0 leaves the claim", 7, 0, 10, 44, 7, 7},
    {"data start at the end", 5, 100, 44, 44, 0, 0},
    {"data start beyond the end", 5, 100, 44, 1000, 0, 0},
    {"data start at the largest position", 5, 100, 44, kMax, 0, 0},
    {"empty file", 5, 100, 0, 0, 0, 0},
    {"largest claim, largest file", kMax, 1, kMax, 0, kMax, kMax},
    {"largest claim, largest rate", kMax, kMax, kMax, 1, 0, 1},
    {"largest claim, file from 0", kMax, 3, 10, 0, 3, 4},
};

TEST(SecondsInFile, HoldsTheClaimToTheFile)
{
    for (const Case& c : kCases) {
        EXPECT_EQ(headerbytes::secondsInFile(c.seconds, c.rate, c.fileLength, c.dataStart, PartSecond::Dropped), c.dropped)
            << c.what;
        EXPECT_EQ(headerbytes::secondsInFile(c.seconds, c.rate, c.fileLength, c.dataStart, PartSecond::Counted), c.counted)
            << c.what;
    }
}

}  // namespace
