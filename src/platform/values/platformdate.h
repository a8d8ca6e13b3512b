#pragma once
// Calendar date and time as the program stores it: a count of seconds from
// 1904-01-01 00:00:00, broken into UTC components (no time zone applied).
#include <QString>
#include <cstdint>
#include <optional>
#include <string>

class PlatformDate {
public:
    static constexpr int64_t kUnixTo1904 = 2082844800;  // seconds from 1904-01-01 to 1970-01-01

    PlatformDate() = default;
    static PlatformDate fromTotalSeconds(int64_t totalSeconds);
    // Unix seconds from anywhere (a damaged header, a typed field) are held
    // within 2^40 s either side of 1970, beyond any recording and short of
    // where the calendar arithmetic could overflow.
    static constexpr int64_t kUnixLimit = int64_t{1} << 40;
    static PlatformDate fromUnix(int64_t unixSeconds);
    // A header's unsigned start or end time, held the same way.
    static PlatformDate fromUnixTimestamp(uint64_t unixSeconds);
    // Only real calendar dates: month 1..12, day within the month, 0..23 h,
    // 0..59 min, 0..59 s. Anything else gives no date (never wraps).
    static std::optional<PlatformDate> fromComponents(int year, int month, int day, int hour, int minute, int second);

    int64_t totalSeconds() const { return total_; }
    int64_t unixSeconds() const { return total_ - kUnixTo1904; }
    void setTotalSeconds(int64_t s);

    int year() const { return year_; }
    int month() const { return month_; }
    int day() const { return day_; }
    int hour() const { return hour_; }
    int minute() const { return minute_; }
    int second() const { return second_; }
    int dayOfWeek() const;  // 1 Sunday .. 7 Saturday

    // "YYYY-MM-DD" and "HH:MM:SS".
    std::string sqlDate() const;
    std::string sqlTime() const;

    // Texts as the user's locale writes them (QLocale's default, which tests
    // pin to "C"): the short date, the long date and the long time of the
    // date's own fields, with no time zone applied.
    QString shortDate() const;
    QString longDate() const;
    QString longTime() const;

    // The current moment as the local wall clock shows it, its fields taken
    // as they are (no daylight-saving arithmetic on the result).
    static PlatformDate now();

    bool operator==(const PlatformDate& o) const { return total_ == o.total_; }

private:
    int64_t total_ = 0;
    int year_ = 1904, month_ = 1, day_ = 1, hour_ = 0, minute_ = 0, second_ = 0;
};

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d);
void civilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d);
bool isValidCivilDate(int64_t y, int m, int d);
