// FormatNumberText: a label's text passed through its number format.
#pragma once

#include <QString>
#include <QStringView>

// When the whole of `text` reads as a number (TextToFloat: blanks around, a sign, digits with
// an optional "." fraction and exponent), that number formatted with `pattern` by FormatFloat
// (an empty pattern gives the general format); any other text unchanged. So "1234.5" with
// "#,##0.00" gives "1,234.50", "007" with "" gives "7" and "abc" stays "abc".
QString FormatNumberText(const QString &text, QStringView pattern);
