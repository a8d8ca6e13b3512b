#include "platform/values/numbers.h"
#include "platform/values/platformdate.h"

#include <QDate>
#include <QLocale>
#include <cmath>
#include <limits>
#include <gtest/gtest.h>

TEST(Numbers, StrWritesTheShortestTextThatReadsBack)
{
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0.0, "0"}, {-0.0, "0"}, {5.0, "5"}, {-110.0, "-110"}, {0.1, "0.1"},
        {500 - 0.1, "499.9"}, {500 - 0.1 + 10, "509.9"}, {531.25 + 1, "532.25"}, {710 - 1.5, "708.5"},
        {7100000.0, "7100000"}, {1.0 / 3.0, "0.3333333333333333"}, {2.5e-7, "2.5e-07"}, {1e20, "1e+20"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Str(c.value), c.text) << c.text;
        EXPECT_EQ(Val(Str(c.value)), c.value) << c.text;
    }
    EXPECT_EQ(Str(int64_t{-9007199254740993}), "-9007199254740993");
    EXPECT_EQ(Str(uint64_t{18446744073709551615u}), "18446744073709551615");
}

// Field texts: Str of the value cut to 15 significant digits, so sums of
// tenths show as a person wrote them and still read back within 15 digits.
TEST(Numbers, StrFieldWritesAtMostFifteenSignificantDigits)
{
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {810.2 + 0.1, "810.3"},
        {810.0 + 0.1 + 0.1 + 0.1, "810.3"},
        {0.1 * 5315, "531.5"},
        {7100.0 - 1.5, "7098.5"},
        {-5.0, "-5"},
        {0.0, "0"},
        {1.0 / 3.0, "0.333333333333333"},
        {123456789.123456789, "123456789.123457"},
        {1e20, "1e+20"},
        {-2.5e-7, "-2.5e-07"},
        {HUGE_VAL, "INF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StrField(c.value), c.text) << c.text;
        if (std::isfinite(c.value)) {
            EXPECT_NEAR(Val(StrField(c.value)), c.value, std::fabs(c.value) * 1e-14) << c.text;
        }
    }
}

TEST(Numbers, StrReadsBackForManyValues)
{
    double v = 0.001;
    for (int i = 0; i < 2000; ++i, v = v * 1.37 + 0.013)
        ASSERT_EQ(Val(Str(v)), v) << Str(v).toStdString();
}

TEST(Numbers, ValReadsTheLeadingNumber)
{
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"12.9x", 12.9}, {"", 0}, {"-", 0}, {"abc", 0}, {"  42", 42}, {"+7", 7}, {"-3.5", -3.5},
        {".5", 0.5}, {"5.", 5}, {"1e3", 1000}, {"1e", 1}, {"1e+", 1}, {"2E-2kHz", 0.02}, {"7,5", 7},
        {"1e999", HUGE_VAL}, {"-1e999", -HUGE_VAL}, {"1e-999", 0}, {"-0.0000e-400", 0},
        {"1e99999999999999999999", HUGE_VAL}, {"1e-99999999999999999999", 0}, {"0.001e-330", 0}, {"100000e304", HUGE_VAL},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Val(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(Numbers, RoundGoesHalfAwayFromZero)
{
    struct Case {
        double value, rounded;
    };
    const Case cases[] = {{0.5, 1}, {-0.5, -1}, {1.5, 2}, {2.5, 3}, {-2.5, -3}, {7100.6, 7101}, {7100.4, 7100}, {-0.4, -0.0}};
    for (const Case& c : cases)
        EXPECT_EQ(Round(c.value), c.rounded) << c.value;
}

TEST(Numbers, FormatThroughAMask)
{
    struct Case {
        double value;
        const char* mask;
        const char* text;
    };
    const Case cases[] = {
        {7074, "#######.0", "7074.0"}, {7074.5, "#######.0", "7074.5"}, {0, "#######.0", ".0"},
        {0, "#####.000", ".000"}, {145000.5, "#####.000", "145000.500"}, {7, "00", "07"}, {123, "00", "123"},
        {2024, "0000", "2024"}, {-87.25, "-###.0", "-87.3"}, {87.25, "-###.0", "87.3"}, {-0.04, "-###.0", ".0"},
        {7100.1234, "######.0000", "7100.1234"}, {0.125, "##.00", ".13"}, {9.96, "#.0", "10.0"},
        {1234567, "#,###,###,###", "1,234,567"}, {12500, "######", "12500"}, {0.4, "######", ""},
        {2.5, "####.0", "2.5"}, {-3, "###.0", "-3.0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Format(c.value, QString::fromLatin1(c.mask)), c.text) << c.value << " " << c.mask;
}

TEST(Numbers, TruncSaturatedHoldsEveryDoubleInRange)
{
    struct Case {
        double value;
        int64_t expected;
    };
    const Case cases[] = {
        {12.9, 12},
        {-3.7, -3},
        {0.0, 0},
        {std::nan(""), 0},
        {1e999, std::numeric_limits<int64_t>::max()},
        {-1e999, std::numeric_limits<int64_t>::min()},
        {9223372036854775808.0, std::numeric_limits<int64_t>::max()},
        {-9223372036854775808.0, std::numeric_limits<int64_t>::min()},
        {9223372036854774784.0, 9223372036854774784LL},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TruncSaturated(c.value), c.expected) << c.value;
}

TEST(Numbers, SaturatedSumsAndDifferencesStayInRange)
{
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    struct Case {
        int64_t a, b, sum, difference;
    };
    const Case cases[] = {
        {5, 3, 8, 2},
        {-5, 3, -2, -8},
        {kMax, 1, kMax, kMax - 1},
        {kMax, -1, kMax - 1, kMax},
        {kMin, -1, kMin, kMin + 1},
        {kMin, 1, kMin + 1, kMin},
        {kMax, kMax, kMax, 0},
        {kMin, kMin, kMin, 0},
        {kMax, kMin, -1, kMax},
        {kMin, kMax, -1, kMin},
        {-5, kMax, kMax - 5, kMin},
        {0, kMin, kMin, kMax},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AddSaturated(c.a, c.b), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ(SubSaturated(c.a, c.b), c.difference) << c.a << " - " << c.b;
    }
}

// Unix times from damaged headers are held 2^40 s from 1970 (the sanitizer
// build aborts where adding the 1904 offset would overflow).
TEST(PlatformDateRange, UnixTimesFarOutAreHeldAtTheLimit)
{
    constexpr int64_t kLimit = PlatformDate::kUnixLimit;
    const PlatformDate latest = PlatformDate::fromUnix(kLimit);
    const PlatformDate earliest = PlatformDate::fromUnix(-kLimit);
    EXPECT_EQ(latest.unixSeconds(), kLimit);
    EXPECT_EQ(earliest.unixSeconds(), -kLimit);
    struct Case {
        int64_t unixSeconds;
        int64_t held;
    };
    const Case cases[] = {
        {0, 0},
        {1700000000, 1700000000},
        {-2082844800, -2082844800},
        {kLimit + 1, kLimit},
        {std::numeric_limits<int64_t>::max(), kLimit},
        {std::numeric_limits<int64_t>::max() - PlatformDate::kUnixTo1904 + 1, kLimit},
        {-kLimit - 1, -kLimit},
        {std::numeric_limits<int64_t>::min(), -kLimit},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlatformDate::fromUnix(c.unixSeconds).unixSeconds(), c.held) << c.unixSeconds;
    struct Unsigned {
        uint64_t unixSeconds;
        int64_t held;
    };
    const Unsigned unsignedCases[] = {
        {0, 0},
        {1700000000, 1700000000},
        {uint64_t{1} << 40, kLimit},
        {uint64_t{1} << 63, kLimit},
        {std::numeric_limits<uint64_t>::max(), kLimit},
    };
    for (const Unsigned& c : unsignedCases)
        EXPECT_EQ(PlatformDate::fromUnixTimestamp(c.unixSeconds).unixSeconds(), c.held) << c.unixSeconds;
    EXPECT_EQ(latest.year(), 36812);
}

TEST(PlatformDateTexts, ShortAndLongTextsFollowTheLocale)
{
    QLocale::setDefault(QLocale::c());
    const PlatformDate d = *PlatformDate::fromComponents(2023, 11, 5, 9, 5, 3);
    EXPECT_EQ(d.shortDate(), QLocale::c().toString(QDate(2023, 11, 5), QLocale::ShortFormat));
    EXPECT_EQ(d.longTime().left(8), "09:05:03");
    EXPECT_FALSE(d.longDate().isEmpty());
    const PlatformDate now = PlatformDate::now();
    EXPECT_GE(now.year(), 2024);
}
