#include <gtest/gtest.h>

#include "recording/readers/namefields.h"

using namespace namefields;

TEST(NameFields, SplitKeepsEmptyPieces)
{
    struct Case { const char* text; char sep; std::vector<std::string_view> pieces; };
    const Case cases[] = {
        {"a_b_c", '_', {"a", "b", "c"}},
        {"a__b", '_', {"a", "", "b"}},         // two separators in a row: an empty piece
        {"_a_", '_', {"", "a", ""}},           // leading and trailing separators count
        {"", '_', {""}},                       // no separator: one piece
        {"2023-06-01T14", 'T', {"2023-06-01", "14"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(split(c.text, c.sep), c.pieces) << c.text;
}

TEST(NameFields, SubstringIsCutShortNeverOutOfRange)
{
    struct Case { const char* text; int64_t first, count; const char* expected; };
    const Case cases[] = {
        {"abcdef", 1, 3, "abc"},
        {"abcdef", 5, 4, "ef"},     // runs past the end: only what is there
        {"abcdef", 7, 1, ""},       // starts past the end
        {"abcdef", 3, -4, ""},      // negative count (a name shorter than its scheme)
        {"abcdef", 0, 2, ""},       // positions count from 1
        {"abcdef", -5, 2, ""},
        {"abcdef", 2, INT64_MAX, "bcdef"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(substring(c.text, c.first, c.count), c.expected) << c.text << " " << c.first << " " << c.count;
}

TEST(NameFields, LeadingNumberReadsDigitsAndOneFraction)
{
    struct Case { const char* text; std::optional<double> value; };
    const Case cases[] = {
        {"33Z", 33.0},
        {"710Hz", 710.0},
        {"7074.00_iq", 7074.0},
        {"1.2.3", 1.2},
        {"7.", 7.0},             // a point without digits is not part of the number
        {"", std::nullopt},
        {"Hz", std::nullopt},
        {"-5", std::nullopt},     // no signs in names
        {" 5", std::nullopt},     // nor leading blanks
        {".5", std::nullopt},
        {"0008", 8.0},            // zero-padded pieces are decimal
    };
    for (const Case& c : cases)
        EXPECT_EQ(leadingNumber(c.text), c.value) << c.text;
}

TEST(NameFields, FrequencyIsTruncatedNotRounded)
{
    struct Case { const char* text; double scale; uint64_t hz; };
    const Case cases[] = {
        {"7100000Hz", 1.0, 7100000},
        {"710.9Hz", 1.0, 710},
        {"0.15", 1000.0, 150},
        {"1.001", 1000.0, 1000},
        {"7074.00", 1000.0, 7074000},
        {"Hz", 1.0, 0},
        {"18446744073709551616", 1.0, 0},          // 2^64: no 64-bit value
        {"99999999999999999999999999", 1.0, 0},
        {"18446744073709549568", 1.0, 18446744073709549568ull},  // largest double below 2^64
    };
    for (const Case& c : cases)
        EXPECT_EQ(frequencyHz(c.text, c.scale), c.hz) << c.text;
}

TEST(NameFields, CalendarNumberOfAPiece)
{
    EXPECT_EQ(calendarNumber("33Z"), 33);
    EXPECT_EQ(calendarNumber("33.9Z"), 33);
    EXPECT_EQ(calendarNumber("xx"), 0);
    EXPECT_EQ(calendarNumber("99999999999999999999"), -1);  // too large for any date
}

TEST(NameFields, FixedFieldsMustBeCompleteDigits)
{
    constexpr FixedField kDate[3] = {{1, 4}, {5, 2}, {7, 2}};
    constexpr FixedField kTime[3] = {{1, 2}, {3, 2}, {5, 2}};
    struct Case { const char* date; const char* time; bool ok; };
    const Case cases[] = {
        {"20230101", "123456", true},
        {"20230101", "123456Z", true},   // characters after the fields are not read
        {"2023011", "123456", false},    // one digit short: which one is missing is unknowable
        {"2023-1-1", "123456", false},
        {"20230101", "12345", false},
        {"20230101", "12 456", false},
        {"", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(clockAt(c.date, kDate, c.time, kTime).has_value(), c.ok) << c.date << " " << c.time;
}

TEST(NameFields, RecordingDateRejectsDaysThatDoNotExist)
{
    struct Case { Clock clock; bool ok; };
    const Case cases[] = {
        {{2024, 2, 29, 12, 0, 0}, true},
        {{2023, 2, 29, 12, 0, 0}, false},   // not a leap year
        {{2023, 2, 31, 0, 0, 0}, false},    // 31 February is not 3 March
        {{2023, 13, 1, 0, 0, 0}, false},    // month 13 is not January of the next year
        {{2023, 0, 1, 0, 0, 0}, false},
        {{2023, 4, 31, 0, 0, 0}, false},
        {{2023, 1, 0, 0, 0, 0}, false},
        {{2023, 1, 1, 24, 0, 0}, false},
        {{2023, 1, 1, 23, 60, 0}, false},
        {{2023, 1, 1, 23, 59, 60}, false},
        {{1969, 12, 31, 23, 59, 59}, false},  // before the unsigned stamps can count
        {{1970, 1, 1, 0, 0, 0}, true},
        {{10000, 1, 1, 0, 0, 0}, false},
        {{2023, -1, 1, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(recordingDate(c.clock).has_value(), c.ok)
            << c.clock.year << "-" << c.clock.month << "-" << c.clock.day << " " << c.clock.hour << ":" << c.clock.minute << ":" << c.clock.second;
    }
    EXPECT_FALSE(recordingDate(std::nullopt).has_value());
    EXPECT_EQ(recordingDate(Clock{2023, 1, 1, 12, 34, 56})->unixSeconds(), 1672576496);
}

TEST(NameFields, CaseIsIgnoredOnlyForLetters)
{
    EXPECT_TRUE(equalsIgnoringCase("SDRconnect", "sdrCONNECT"));
    EXPECT_FALSE(equalsIgnoringCase("SDRconnect", "SDRconnect2"));
    EXPECT_FALSE(equalsIgnoringCase("IQ", "I"));
}
