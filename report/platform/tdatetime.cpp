#include "tdatetime.h"

#include <cmath>

namespace {

constexpr qint64 MillisecondsPerDay = 86'400'000;
// Julian day number of 1899-12-30, day 0 of a TDateTime.
constexpr qint64 JulianDayOfEpoch = 2'415'019;
// Day 0 of a TDateTime counted from 1970-01-01, the origin of daysToCivil().
constexpr qint64 DaysFrom1970ToEpoch = -25'569;
// A little beyond 0001-01-01 and 9999-12-31; the exact limits are checked on the year.
constexpr double LowestDecodable = -693'595.0;
constexpr double HighestDecodable = 2'958'467.0;

struct CivilDate {
    int year;
    int month;
    int day;
};

// Proleptic Gregorian date of a day count from 1970-01-01 (H. Hinnant's days-to-civil
// algorithm: 400-year eras, years starting in March so that leap days come last).
CivilDate daysToCivil(qint64 days)
{
    days += 719'468;
    const qint64 era = (days >= 0 ? days : days - 146'096) / 146'097;
    const qint64 dayOfEra = days - era * 146'097;
    const qint64 yearOfEra
        = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const qint64 shiftedMonth = (5 * dayOfYear + 2) / 153; // 0 = March
    const int day = int(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    const int month = int(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    const int year = int(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day};
}

} // namespace

std::optional<DecodedDateTime> decodeDateTime(TDateTime value)
{
    if (!std::isfinite(value) || value <= LowestDecodable || value >= HighestDecodable)
        return std::nullopt;
    // The Windows version rounds the whole value in milliseconds and splits the magnitude into days
    // and time, so rounding up past midnight moves away from day 0 on both sides of it. The
    // fraction is scaled on its own here, which keeps sub-millisecond precision that the
    // product of a large day count would lose.
    const double wholeDays = std::trunc(value);
    const qint64 timeMilliseconds
        = qint64(std::nearbyint(std::fabs(value - wholeDays) * double(MillisecondsPerDay)));
    const qint64 magnitude = qint64(std::fabs(wholeDays)) * MillisecondsPerDay + timeMilliseconds;
    const qint64 dayMagnitude = magnitude / MillisecondsPerDay;
    const qint64 dayNumber = value < 0 ? -dayMagnitude : dayMagnitude;
    const qint64 millisecondOfDay = magnitude % MillisecondsPerDay;

    const CivilDate date = daysToCivil(dayNumber + DaysFrom1970ToEpoch);
    if (date.year < 1 || date.year > 9999)
        return std::nullopt;
    DecodedDateTime result;
    result.year = date.year;
    result.month = date.month;
    result.day = date.day;
    // Day 0 was a Saturday.
    result.dayOfWeek = int(((dayNumber % 7) + 7 + 6) % 7) + 1;
    result.hour = int(millisecondOfDay / 3'600'000);
    result.minute = int(millisecondOfDay / 60'000 % 60);
    result.second = int(millisecondOfDay / 1000 % 60);
    result.millisecond = int(millisecondOfDay % 1000);
    return result;
}

TDateTime toTDateTime(QDate date)
{
    if (!date.isValid())
        return 0;
    return double(date.toJulianDay() - JulianDayOfEpoch);
}

TDateTime toTDateTime(QTime time)
{
    if (!time.isValid())
        return 0;
    return double(time.msecsSinceStartOfDay()) / double(MillisecondsPerDay);
}

TDateTime toTDateTime(QDate date, QTime time)
{
    if (!date.isValid())
        return 0;
    const TDateTime day = toTDateTime(date);
    const TDateTime timeOfDay = toTDateTime(time);
    // The fraction counts forward from midnight also before the epoch.
    return day >= 0 ? day + timeOfDay : day - timeOfDay;
}

TDateTime toTDateTime(const QDateTime &dateTime)
{
    return toTDateTime(dateTime.date(), dateTime.time());
}

QDate toQDate(TDateTime value)
{
    const std::optional<DecodedDateTime> parts = decodeDateTime(value);
    return parts ? QDate(parts->year, parts->month, parts->day) : QDate();
}

QTime toQTime(TDateTime value)
{
    const std::optional<DecodedDateTime> parts = decodeDateTime(value);
    return parts ? QTime(parts->hour, parts->minute, parts->second, parts->millisecond) : QTime();
}

QDateTime toQDateTime(TDateTime value)
{
    const std::optional<DecodedDateTime> parts = decodeDateTime(value);
    if (!parts)
        return QDateTime();
    return QDateTime(QDate(parts->year, parts->month, parts->day),
                     QTime(parts->hour, parts->minute, parts->second, parts->millisecond));
}
