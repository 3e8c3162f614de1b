// Date and time text of the run-time library: FormatDateTime and the routines built on it.
//
// Pattern letters are case-insensitive and a run of one letter is one token:
//   d dd            day 1..31 / 01..31          ddd dddd     short / long day name
//   ddddd dddddd    the date in ShortDateFormat / LongDateFormat
//   m mm            month 1..12 / 01..12, but minutes when the previous letter token is an hour
//   mmm mmmm        short / long month name      y yy / yyy yyyy   year 00..99 / 0001..9999
//   h hh            hour (1..12 with a 12-hour marker after it)
//   n nn, s ss      minute, second               z / zz zzz   millisecond 0..999 / 000..999
//   t tt            the time in ShortTimeFormat / LongTimeFormat
//   c               ShortDateFormat, then a blank and LongTimeFormat unless the time is 00:00:00
//   am/pm a/p       12-hour clock, printing the marker in the letter case written
//   ampm            12-hour clock, printing TimeAMString / TimePMString
//   /  :            DateSeparator / TimeSeparator
//   "..." '...'     literal text; every other character is copied as written.
// An empty pattern means "c". The patterns that c, ddddd, dddddd, t and tt insert are formatted
// in turn, one level deep. Separators and names come from the settings passed, by default the
// process-wide ones.
#pragma once

#include "formatsettings.h"
#include "tdatetime.h"

#include <QString>
#include <QStringView>

// Throws EConvertError for a value that is not a date between 0001-01-01 and 9999-12-31
// (NaN and infinities included).
QString FormatDateTime(QStringView pattern, TDateTime dateTime,
                       const FormatSettings &settings = FormatSettings::current());

// FormatDateTime with "c": the short date, and the long time unless it is exactly midnight.
QString DateTimeToStr(TDateTime dateTime,
                      const FormatSettings &settings = FormatSettings::current());
// FormatDateTime with ShortDateFormat.
QString DateToStr(TDateTime dateTime, const FormatSettings &settings = FormatSettings::current());
// FormatDateTime with LongTimeFormat.
QString TimeToStr(TDateTime dateTime, const FormatSettings &settings = FormatSettings::current());
