// StrToDateTime: reads a date typed by the user, with an optional time, in the order of the
// day, month and year of ShortDateFormat ("M/d/yyyy" reads "3/5/2024" as March 5th).
//
// Accepted: the date's numbers separated by DateSeparator (also "/", "-" or "."), the year
// optional (the current year) and two-digit years placed by TwoDigitYearCenturyWindow; then,
// after blanks, a time "h", "h:mm" or "h:mm:ss" with TimeSeparator (or ":") and an optional
// AM/PM marker (TimeAMString, TimePMString, or "AM"/"PM"). Surrounding blanks are ignored.
// Anything else, or a date or time that does not exist, gives nothing.
#pragma once

#include "formatsettings.h"

#include <QDateTime>

#include <optional>

std::optional<QDateTime> StrToDateTime(QStringView text,
                                       const FormatSettings &settings = FormatSettings::current(),
                                       QDate today = QDate::currentDate());
