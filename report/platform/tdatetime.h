// TDateTime, the Windows version's date and time value, and its conversions to and from Qt's types.
//
// A TDateTime is a double: the integer part counts days since 1899-12-30 (day 0), the fraction
// is the time of day (0.5 is noon). Before the epoch the value is negative and the fraction
// still counts forward from that day's midnight in absolute value: -1.25 is 1899-12-29 06:00.
// Dates are proleptic Gregorian, from 0001-01-01 (-693593) to 9999-12-31 (2958465), as in
// the Windows version. Values carry no time zone: conversions use the wall-clock fields as they
// are.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <optional>

using TDateTime = double;

// A TDateTime split into calendar fields. Decoding rounds to the nearest millisecond, so a
// value a hair before midnight is 00:00:00.000 of the next day.
struct DecodedDateTime {
    int year = 0;
    int month = 0; // 1..12
    int day = 0; // 1..31
    int dayOfWeek = 0; // 1 = Sunday .. 7 = Saturday, the Windows version's numbering
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

// Empty for NaN, infinities and values outside 0001-01-01 .. 9999-12-31.
std::optional<DecodedDateTime> decodeDateTime(TDateTime value);

// Midnight of the day; 0 (the Windows version's empty date) for an invalid QDate.
TDateTime toTDateTime(QDate date);
// The time of day alone, on day 0; 0 for an invalid QTime.
TDateTime toTDateTime(QTime time);
// An invalid date gives 0; an invalid time counts as midnight.
TDateTime toTDateTime(QDate date, QTime time);
// The date and time as shown in the QDateTime's own time zone or offset.
TDateTime toTDateTime(const QDateTime &dateTime);

// Invalid results for values decodeDateTime() rejects.
QDate toQDate(TDateTime value);
QTime toQTime(TDateTime value);
// In local time, as the Windows version's Now and Date are.
QDateTime toQDateTime(TDateTime value);
