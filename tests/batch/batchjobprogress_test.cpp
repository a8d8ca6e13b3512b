// The status line of a batch job: percentage truncated, total 0, a total
// saturated at 4 GiB and counts that must not push the bar past its ends.
#include <gtest/gtest.h>

#include "batch/batchjobprogress.h"

namespace {

TEST(BatchJobProgress, PercentAndTextFromEachPoll)
{
    struct Case {
        const char* name;
        int64_t left;
        uint32_t total;
        int64_t percent;
        const char* text;
    };
    const Case cases[] = {
        {"75%", 500000, 2000000, 75, "75% 1.5 of 2.0 Mbytes"},
        {"66% truncated", 1000000, 3000000, 66, "66% 2.0 of 3.0 Mbytes"},
        {"total 0", 1000, 0, 0, "0% .0 of .0 Mbytes"},
        {"done", 0, 2000000, 100, "100% 2.0 of 2.0 Mbytes"},
        {"below 0 left", -5, 2000000, 100, "100% 2.0 of 2.0 Mbytes"},
        {"nothing at all", 0, 0, 100, "100% .0 of .0 Mbytes"},
    };
    for (const Case& c : cases) {
        BatchJobProgress p;
        const BatchJobProgress::Shown s = p.update(c.left, c.total);
        EXPECT_EQ(s.percent, c.percent) << c.name;
        EXPECT_EQ(s.text.toStdString(), c.text) << c.name;
    }
}

TEST(BatchJobProgress, ASaturatedTotalGivesWayToTheLargestCountLeftSeen)
{
    BatchJobProgress p;
    const int64_t sixGb = 6000000000;
    EXPECT_EQ(p.update(sixGb, 0xFFFFFFFFu).percent, 0);
    const BatchJobProgress::Shown half = p.update(sixGb / 2, 0xFFFFFFFFu);
    EXPECT_EQ(half.percent, 50);
    EXPECT_EQ(half.text.toStdString(), "50% 3000.0 of 6000.0 Mbytes");
    EXPECT_EQ(p.update(1, 0xFFFFFFFFu).percent, 99);
    p.reset();
    EXPECT_EQ(p.update(500000, 2000000).percent, 75) << "a new job forgets the old counts";
}

}
