#include "platform/values/platformdate.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>
#include <algorithm>
#include <cstdio>

// Howard Hinnant's days_from_civil / civil_from_days.
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void civilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d)
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

bool isValidCivilDate(int64_t y, int m, int d)
{
    if (m < 1 || m > 12 || d < 1)
        return false;
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int limit = kDays[m - 1];
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0))
        limit = 29;
    return d <= limit;
}

PlatformDate PlatformDate::fromTotalSeconds(int64_t totalSeconds)
{
    PlatformDate d;
    d.setTotalSeconds(totalSeconds);
    return d;
}

PlatformDate PlatformDate::fromUnix(int64_t unixSeconds)
{
    return fromTotalSeconds(std::clamp(unixSeconds, -kUnixLimit, kUnixLimit) + kUnixTo1904);
}

PlatformDate PlatformDate::fromUnixTimestamp(uint64_t unixSeconds)
{
    return fromUnix(static_cast<int64_t>(std::min(unixSeconds, static_cast<uint64_t>(kUnixLimit))));
}

void PlatformDate::setTotalSeconds(int64_t s)
{
    total_ = s;
    const int64_t unixSecs = s - kUnixTo1904;
    int64_t days = unixSecs / 86400;
    int64_t rem = unixSecs % 86400;
    if (rem < 0) {
        rem += 86400;
        days -= 1;
    }
    int64_t y;
    unsigned m, dd;
    civilFromDays(days, y, m, dd);
    year_ = static_cast<int>(y);
    month_ = static_cast<int>(m);
    day_ = static_cast<int>(dd);
    hour_ = static_cast<int>(rem / 3600);
    minute_ = static_cast<int>(rem % 3600 / 60);
    second_ = static_cast<int>(rem % 60);
}

std::optional<PlatformDate> PlatformDate::fromComponents(int year, int month, int day, int hour, int minute, int second)
{
    if (!isValidCivilDate(year, month, day) || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    const int64_t unixSecs = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 + hour * 3600 + minute * 60 + second;
    return fromUnix(unixSecs);
}

int PlatformDate::dayOfWeek() const
{
    const int64_t days = daysFromCivil(year_, static_cast<unsigned>(month_), static_cast<unsigned>(day_));
    // 1970-01-01 was a Thursday (5 in 1 = Sunday numbering).
    int64_t w = (days + 4) % 7;
    if (w < 0)
        w += 7;
    return static_cast<int>(w) + 1;
}

std::string PlatformDate::sqlDate() const
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year_, month_, day_);
    return buf;
}

std::string PlatformDate::sqlTime() const
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", hour_, minute_, second_);
    return buf;
}

QString PlatformDate::shortDate() const
{
    return QLocale().toString(QDate(year_, month_, day_), QLocale::ShortFormat);
}

QString PlatformDate::longDate() const
{
    return QLocale().toString(QDate(year_, month_, day_), QLocale::LongFormat);
}

QString PlatformDate::longTime() const
{
    return QLocale().toString(QTime(hour_, minute_, second_), QLocale::LongFormat);
}

PlatformDate PlatformDate::now()
{
    const QDateTime local = QDateTime::currentDateTime();
    const QDate d = local.date();
    const QTime t = local.time();
    return *fromComponents(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second());
}
