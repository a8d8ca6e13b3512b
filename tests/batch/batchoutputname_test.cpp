// Output names of batch jobs: stamp and label per mode, date fields, the
// "0.0" stamp of modes without one, and names made unique within a run.
#include <gtest/gtest.h>

#include "batch/batchoutputname.h"

namespace {

PlatformDate at(int y, int mo, int d, int h, int mi, int s)
{
    return *PlatformDate::fromComponents(y, mo, d, h, mi, s);
}

TEST(BatchOutputName, StampAndLabelFollowTheMode)
{
    const PlatformDate start = at(2021, 3, 5, 14, 7, 9);
    struct Case {
        double start, end;
        const char* mode;
        const char* name;
    };
    const Case cases[] = {
        {7070, 7080, "USB", "7070.0 USB 05-Mar-2021 14.07.09.wav.tmp"},
        {7070, 7080, "LSB", "7080.0 LSB 05-Mar-2021 14.07.09.wav.tmp"},
        {7074, 7075, "AM", "7074.5 AM 05-Mar-2021 14.07.09.wav.tmp"},
        {7074, 7075, "SAM", "7074.5 AM 05-Mar-2021 14.07.09.wav.tmp"},
        {7074, 7075, "NFM", "7074.5 FM 05-Mar-2021 14.07.09.wav.tmp"},
        {7074, 7075, "WFM", "7074.5 FM 05-Mar-2021 14.07.09.wav.tmp"},
        {7080, 7070, "USB", "7080.0 USB 05-Mar-2021 14.07.09.wav.tmp"}, // reversed edges as typed
        {7080, 7070, "LSB", "7070.0 LSB 05-Mar-2021 14.07.09.wav.tmp"},
        {7070, 7080, "CWU", "0.0  05-Mar-2021 14.07.09.wav.tmp"},        // no stamp: never a hidden ".0"
        {7070, 7080, "CWL", "0.0  05-Mar-2021 14.07.09.wav.tmp"},
        {7070, 7080, "None", "0.0  05-Mar-2021 14.07.09.wav.tmp"},
        {0.2, 0.4, "AM", "0.3 AM 05-Mar-2021 14.07.09.wav.tmp"},          // stamp below 1 kHz
        {145000.04, 145000.04, "USB", "145000.0 USB 05-Mar-2021 14.07.09.wav.tmp"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BatchOutputName::make(c.start, c.end, c.mode, start).toStdString(), c.name) << c.mode;
}

TEST(BatchOutputName, DateFieldsHaveTwoDigitsAndTheYearFour)
{
    EXPECT_EQ(BatchOutputName::make(7074, 7075, "AM", at(2022, 1, 1, 0, 0, 0)).toStdString(),
              "7074.5 AM 01-Jan-2022 00.00.00.wav.tmp");
    EXPECT_EQ(BatchOutputName::make(10, 10, "USB", at(905, 12, 31, 23, 59, 58)).toStdString(),
              "10.0 USB 31-Dec-0905 23.59.58.wav.tmp");
}

TEST(BatchOutputName, ANameUsedBeforeInTheRunGetsANumber)
{
    BatchOutputName::RunNames names;
    EXPECT_EQ(names.unique("0.0  01-Jan-2022 00.00.00.wav.tmp"), "0.0  01-Jan-2022 00.00.00.wav.tmp");
    EXPECT_EQ(names.unique("0.0  01-Jan-2022 00.00.00.wav.tmp"), "0.0  01-Jan-2022 00.00.00 (2).wav.tmp");
    EXPECT_EQ(names.unique("0.0  01-Jan-2022 00.00.00.wav.tmp"), "0.0  01-Jan-2022 00.00.00 (3).wav.tmp");
    EXPECT_EQ(names.unique("7.0 AM 01-Jan-2022 00.00.00.wav.tmp"), "7.0 AM 01-Jan-2022 00.00.00.wav.tmp");
    // a name that happens to be a numbered one is itself taken
    EXPECT_EQ(names.unique("x (2).wav.tmp"), "x (2).wav.tmp");
    EXPECT_EQ(names.unique("x.wav.tmp"), "x.wav.tmp");
    EXPECT_EQ(names.unique("x.wav.tmp"), "x (3).wav.tmp");
    names.clear();
    EXPECT_EQ(names.unique("x.wav.tmp"), "x.wav.tmp") << "a new run starts afresh";
}

}
