// Timestamped output names and the progress window's readout, without a window.
#include "demodprogress/demodprogress.h"
#include "mainwindow/timestampedfilename.h"

#include <gtest/gtest.h>

namespace {

struct NameCase {
    double low, high;
    const char* mode;
    PlatformDate start;
    double startSeconds;
    const char* name;
};

PlatformDate at(int y, int mo, int d, int h, int mi, int s)
{
    return *PlatformDate::fromComponents(y, mo, d, h, mi, s);
}

TEST(TimestampedFilename, ModeFamiliesDatesAndRolls)
{
    const NameCase cases[] = {
        {7074.0, 7077.0, "USB", at(2024, 3, 5, 13, 58, 10), 312.9, "7074.0 USB 05-Mar-2024 14.03.22.wav"},
        {1000.0, 1010.0, "AM", at(2024, 3, 5, 13, 58, 10), 312.9, "1005.0 AM 05-Mar-2024 14.03.22.wav"},
        {1000.0, 1010.0, "SAM", at(2024, 3, 5, 13, 58, 10), 0, "1005.0 AM 05-Mar-2024 13.58.10.wav"},
        {1000.0, 1200.0, "WFM", at(2023, 12, 31, 23, 59, 30), 45, "1100.0 FM 01-Jan-2024 00.00.15.wav"},
        {1000.0, 1200.0, "NFM", at(2024, 2, 28, 23, 59, 59), 1, "1100.0 FM 29-Feb-2024 00.00.00.wav"},
        {3600.0, 3603.0, "LSB", at(2023, 12, 31, 23, 59, 30), 0, "3603.0 LSB 31-Dec-2023 23.59.30.wav"},
        {7000.0, 7000.5, "CWU", at(2024, 7, 1, 7, 5, 3), 0, "0.0  01-Jul-2024 07.05.03.wav"},
        {7000.0, 7000.5, "CWL", at(2024, 7, 1, 7, 5, 3), 0, "0.0  01-Jul-2024 07.05.03.wav"},
        {7000.0, 7000.5, "None", at(2024, 7, 1, 7, 5, 3), 0, "0.0  01-Jul-2024 07.05.03.wav"},
        {0, 0, "AM", at(2024, 7, 1, 7, 5, 3), 0, "0.0 AM 01-Jul-2024 07.05.03.wav"},
        {0.1, 0.1, "AM", at(2024, 7, 1, 0, 0, 0), 86399.99, "0.1 AM 01-Jul-2024 23.59.59.wav"},
        {7074.0, 7077.0, "USB", at(2024, 3, 5, 13, 58, 10), 1e300, nullptr},  // far future: still a name
    };
    for (const NameCase& c : cases) {
        const QString got = timestampedFilename(c.low, c.high, c.mode, c.start, c.startSeconds);
        if (c.name)
            EXPECT_EQ(got, c.name) << c.mode << " " << c.startSeconds;
        else
            EXPECT_TRUE(got.endsWith(".wav")) << got.toStdString();
        EXPECT_FALSE(got.startsWith('.')) << got.toStdString();
    }
}

struct ProgressCase {
    const char* name;
    std::vector<std::pair<int64_t, uint32_t>> polls;  // remaining, reported total
    int percent;
    const char* label;
};

TEST(DemodProgress, LabelAndShare)
{
    const ProgressCase cases[] = {
        {"a quarter left", {{250000, 1000000}}, 75, "75% .8 of 1.0 Mbytes"},
        {"done", {{0, 1000000}}, 100, "100% 1.0 of 1.0 Mbytes"},
        {"nothing at all", {{0, 0}}, 100, "100% .0 of .0 Mbytes"},
        {"truncated, never rounded up", {{1, 300}}, 99, "99% .0 of .0 Mbytes"},
        {"total 0 while running", {{0, 0}, {0, 0}}, 100, "100% .0 of .0 Mbytes"},
        // 6 GB: the reported total saturates at 4 GiB, the bytes left do not
        {"past 4 GiB", {{6000000000, 0xFFFFFFFFu}, {3000000000, 0xFFFFFFFFu}}, 50, "50% 3000.0 of 6000.0 Mbytes"},
        {"past 4 GiB, wrapped total", {{6000000000, 1705032704u}, {1500000000, 1705032704u}}, 75,
         "75% 4500.0 of 6000.0 Mbytes"},
        {"negative left: ended", {{-5, 1000}}, 100, "100% .0 of .0 Mbytes"},
    };
    for (const ProgressCase& c : cases) {
        DemodProgress p;
        DemodProgress::Reading r;
        for (const auto& [left, total] : c.polls) {
            r = p.update(left, total);
            EXPECT_GE(r.percent, 0) << c.name;
            EXPECT_LE(r.percent, 100) << c.name;
        }
        EXPECT_EQ(r.percent, c.percent) << c.name;
        EXPECT_EQ(r.label, c.label) << c.name;
    }
}

}  // namespace
