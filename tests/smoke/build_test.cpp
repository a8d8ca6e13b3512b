#include <gtest/gtest.h>

#include "platform/values/platformdate.h"

TEST(PlatformDate, UnixEpochIs1904Offset)
{
    PlatformDate d = PlatformDate::fromUnix(0);
    EXPECT_EQ(d.totalSeconds(), 2082844800);
    EXPECT_EQ(d.year(), 1970);
    EXPECT_EQ(d.month(), 1);
    EXPECT_EQ(d.day(), 1);
}

TEST(PlatformDate, RejectsImpossibleDates)
{
    struct Case { int y, m, d, h, mi, s; bool ok; };
    const Case cases[] = {
        {2024, 2, 29, 12, 0, 0, true},
        {2023, 2, 29, 12, 0, 0, false},
        {2024, 13, 1, 0, 0, 0, false},
        {2024, 4, 31, 0, 0, 0, false},
        {2024, 1, 1, 24, 0, 0, false},
        {2024, 1, 1, 23, 59, 59, true},
    };
    for (const Case& c : cases) {
        auto r = PlatformDate::fromComponents(c.y, c.m, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(r.has_value(), c.ok) << c.y << "-" << c.m << "-" << c.d;
    }
}

TEST(PlatformDate, RoundTripsComponents)
{
    auto d = PlatformDate::fromComponents(2023, 11, 5, 17, 42, 9);
    ASSERT_TRUE(d.has_value());
    PlatformDate back = PlatformDate::fromUnix(d->unixSeconds());
    EXPECT_EQ(back.year(), 2023);
    EXPECT_EQ(back.month(), 11);
    EXPECT_EQ(back.day(), 5);
    EXPECT_EQ(back.hour(), 17);
    EXPECT_EQ(back.minute(), 42);
    EXPECT_EQ(back.second(), 9);
}
