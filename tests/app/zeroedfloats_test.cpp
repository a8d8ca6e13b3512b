// Zeroed float blocks: made at once or ahead on a thread of their own, they
// are all zero at the size asked for, whatever was made ahead.
#include "platform/values/zeroedfloats.h"
#include "platform/values/zeroedfloatsahead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace {

bool allZero(const ZeroedFloats& block)
{
    return std::all_of(block.begin(), block.end(), [](float v) { return v == 0.0f; });
}

TEST(ZeroedFloats, AMovedFromBlockIsEmpty)
{
    ZeroedFloats a(1000);
    ASSERT_EQ(a.size(), 1000u);
    ZeroedFloats b = std::move(a);
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(a.data(), nullptr);
    ZeroedFloats c;
    c = std::move(b);
    EXPECT_TRUE(b.empty());
    EXPECT_EQ(c.size(), 1000u);
    EXPECT_TRUE(allZero(c));
}

TEST(ZeroedFloatsAhead, TakeGivesAZeroedBlockOfTheSizeAsked)
{
    struct Case {
        const char* name;
        size_t made;  // 0: nothing started
        bool cancelled;
        size_t taken;
    };
    const Case cases[] = {
        {"made at the size taken", 3 << 20, false, 3 << 20},
        {"made at another size", 1 << 20, false, 5000},
        {"nothing made ahead", 0, false, 7000},
        {"made, then cancelled", 1 << 20, true, 1 << 20},
        {"an empty block", 1 << 10, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZeroedFloatsAhead ahead;
        if (c.made > 0)
            ahead.start(c.made);
        if (c.cancelled)
            ahead.cancel();
        const ZeroedFloats block = ahead.take(c.taken);
        EXPECT_EQ(block.size(), c.taken);
        EXPECT_TRUE(allZero(block));
        // Once taken, nothing is left for the next take.
        EXPECT_EQ(ahead.take(c.taken).size(), c.taken);
    }
}

TEST(ZeroedFloatsAhead, ARestartOrTheEndDropsTheBlockBeingMade)
{
    ZeroedFloatsAhead ahead;
    ahead.start(size_t(64) << 20);
    ahead.start(1000);  // the 256 MB one is dropped
    const ZeroedFloats block = ahead.take(1000);
    EXPECT_EQ(block.size(), 1000u);
    EXPECT_TRUE(allZero(block));
    ahead.start(size_t(64) << 20);  // left to the destructor
}

}  // namespace
