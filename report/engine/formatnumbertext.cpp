/*
 * Leaves any text that is not wholly a number unchanged.
 */
#include "formatnumbertext.h"

#include "floatformat.h"

QString FormatNumberText(const QString &text, QStringView pattern)
{
    double value = 0;
    if (!TextToFloat(text, value))
        return text;
    return FormatFloat(pattern, value);
}
