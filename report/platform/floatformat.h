// Number text of the run-time library: pattern formatting (FormatFloat), the general format
// (FloatToStr) and the strict text-to-number conversion (StrToFloat, TextToFloat).
//
// Results follow the Windows platform exactly, including its precision: a double is
// formatted from its decimal expansion rounded to 18 significant digits (what the x87 unit gave
// the Windows version), then rounded half away from zero on that digit string. So 1.005 with "0.00"
// prints 1.00 (the double lies below 1.005) while 99.995 prints 100.00 (it lies above).
// Separators come from the settings passed, by default the process-wide ones; the machine's
// locale is never consulted.
#pragma once

#include "formatsettings.h"

#include <QString>
#include <QStringView>

// Formats with a pattern of up to three sections "positive;negative;zero" built from
//   0  a digit, or 0 where the value has none       #  a digit only where the value has one
//   .  decimal separator (the first one counts)      ,  thousands grouping anywhere in a section
//   E+ E- e+ e- scientific notation, followed by up to four 0 for the exponent's minimum digits
//   "..." '...' literal text; every other character is copied.
// A negative value in the first section gets a leading "-"; an empty second or third section
// falls back to the first one. An empty pattern or first section, NaN, infinities and integer
// parts of more than 18 digits give the general format of FloatToStr.
QString FormatFloat(QStringView pattern, double value,
                    const FormatSettings &settings = FormatSettings::current());

// FormatFloat for the framework's Currency, a fixed-point value held as an integer count of
// ten-thousandths (1.005 is 10050). The decimal is rounded exactly, so 1.005 with "0.00" prints
// 1.01; the general format prints every digit.
QString FormatCurr(QStringView pattern, qint64 currencyTenThousandths,
                   const FormatSettings &settings = FormatSettings::current());

// The general format: 15 significant digits, trailing zeros dropped, fixed notation from 0.0001
// up to (excluding) 10^15, otherwise "d.dddE-x" / "dEx" with no "+" and no leading exponent
// zeros. NaN and infinities print "NAN", "INF" and "-INF".
QString FloatToStr(double value, const FormatSettings &settings = FormatSettings::current());

// Accepts exactly: [blanks] [+|-] digits [DecimalSeparator digits] [(E|e) [+|-] digits] [blanks],
// where one side of the separator may lack digits (".5", "5.") and blanks are spaces. Thousands
// separators, hexadecimal, INF and NAN are rejected, as are values too large for a double
// (values too small become 0). Returns false and leaves `value` unchanged on rejection.
bool TextToFloat(QStringView text, double &value,
                 const FormatSettings &settings = FormatSettings::current());

// TextToFloat that throws EConvertError ("'<text>' is not a valid floating point value").
double StrToFloat(QStringView text, const FormatSettings &settings = FormatSettings::current());
// The run-time library's whole number: leading blanks, an optional sign, decimal digits or "$"
// and hexadecimal digits, nothing after them, within the range of int. Throws EConvertError
// ("'<text>' is not a valid integer value") otherwise.
int StrToInt(QStringView text);

// TextToFloat that returns `defaultValue` for rejected text.
double StrToFloatDef(QStringView text, double defaultValue,
                     const FormatSettings &settings = FormatSettings::current());
