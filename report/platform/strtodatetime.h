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

// The answer to the run's date question ("Todays Date?") from a user or a script: an ISO 8601
// date (2024-03-05, optionally with a time, 2024-03-05T14:30) or a date StrToDateTime reads.
std::optional<QDateTime> StrToAnswerDate(QStringView text,
                                         const FormatSettings &settings = FormatSettings::current(),
                                         QDate today = QDate::currentDate());
// The forms StrToAnswerDate reads, for the question's text: "YYYY-MM-DD or M/d/yyyy".
QString AnswerDateForms(const FormatSettings &settings = FormatSettings::current());
