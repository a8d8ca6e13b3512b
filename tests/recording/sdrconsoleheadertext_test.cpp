// The key-value rule of the SDR Console header text.
#include <gtest/gtest.h>

#include "recording/readers/sdrconsoleheadertext.h"

namespace {

SdrConsoleHeaderText textOf(const std::u16string& s)
{
    SdrConsoleHeaderText t;
    for (const char16_t c : s)
        t.append(c);
    return t;
}

struct Case {
    const char* why;
    std::u16string text;
    const char* key;
    int step;
    double number;
};

TEST(SdrConsoleHeaderText, KeyValueRule)
{
    const Case cases[] = {
        {"value right after the key", u"a SampleRate=2000000 b", "SampleRate=", 0, 2000000},
        {"step 1 skips the quote", u"SampleRate=\"48000\"", "SampleRate=", 1, 48000},
        {"step 1 without quote loses a digit", u"SampleRate=48000", "SampleRate=", 1, 8000},
        {"key inside a longer word counts", u"xSampleRate=5", "SampleRate=", 0, 5},
        {"case matters: absent key", u"samplerate=5 123456789012345678", "SampleRate=", 0, 0},
        {"absent key reads from position key+step", u"123456789012345678901234", "Key=", 0, 456789012345678},
        {"at most 15 characters", u"X=12345678901234567890", "X=", 0, 123456789012345},
        {"fraction kept by number()", u"UTCSeconds=1700000000.9", "UTCSeconds=", 0, 1700000000.9},
        {"no number", u"SampleRate=abc", "SampleRate=", 0, 0},
        {"beyond the end", u"SampleRate=", "SampleRate=", 1, 0},
        // p counts UTF-8 bytes, s characters: each 2-byte character before
        // the key moves the value one character right.
        {"non-ASCII before the key", u"\u00e9SampleRate=123", "SampleRate=", 0, 23},
        {"3-byte character before the key", u"\u20acSampleRate=9876", "SampleRate=", 0, 76},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const SdrConsoleHeaderText t = textOf(c.text);
        EXPECT_DOUBLE_EQ(t.number(c.key, c.step), c.number);
        EXPECT_EQ(t.value(c.key, c.step), static_cast<uint64_t>(c.number));
    }
}

TEST(SdrConsoleHeaderText, NegativeValuesAndQuotesRemoved)
{
    SdrConsoleHeaderText t = textOf(u"UTCSeconds=\"-5\" SampleRate=\"96000\"");
    EXPECT_EQ(t.value("UTCSeconds=", 1), 0u);  // no unsigned value below 0
    t.removeAll('"');
    EXPECT_EQ(t.value("SampleRate=", 0), 96000u);
}

}
