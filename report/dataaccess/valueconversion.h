// Conversions between the values a driver returns and the values a field of a given type
// hands out. SQLite keeps dates as text or numbers and booleans as 0/1, PostgreSQL returns
// money as text; every such reading is here, in one place.

#pragma once

#include "fieldtypes.h"

#include <QDateTime>
#include <QVariant>

#include <optional>

namespace ValueConversion {
// The canonical value of a field of `type` for a raw driver value: QString for text types,
// qlonglong for integers, double for floats and currency, bool, QDate / QTime / QDateTime,
// QByteArray for binaries. A value that cannot be read as the type gives a null QVariant.
QVariant toFieldValue(const QVariant &raw, TFieldType type);

// Text: ISO 8601 date, time or date-time (a "T" or a blank between date and time, optional
// fractional seconds and zone); number: Julian day (0 .. 5373484.5) or Unix seconds.
QDateTime readDateTime(const QVariant &raw);

// "True"/"False", "T"/"F", "Yes"/"No", "1"/"0" (case-insensitive), numbers (non-zero = true).
std::optional<bool> readBoolean(const QVariant &raw);
// Plain numbers, and money text such as "$1,234.50" or "-$3.00".
std::optional<double> readNumber(const QVariant &raw);

} // namespace ValueConversion
