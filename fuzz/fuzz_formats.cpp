// The number and date formats of the run-time library over any pattern, value and text:
// formatting never crashes, the general float text of a finite double reads back as a finite
// double, and the readers take or refuse any text without crashing.
//
// Input: one byte choosing the separators, eight bytes of a double, eight bytes of a 64-bit
// integer (a currency in ten-thousandths), then a UTF-8 text used as pattern and as input.
#include "converterror.h"
#include "datetimeformat.h"
#include "floatformat.h"
#include "fuzzsupport.h"
#include "strtodatetime.h"

#include <cmath>
#include <cstring>

namespace {

// Separators as a user's settings may have them, clashing ones included.
FormatSettings settingsFor(uint8_t choice)
{
    FormatSettings settings;
    static const QChar separators[] = {u'.', u',', u' ', u'\'', QChar(), u'-', u'/', u':'};
    settings.DecimalSeparator = (choice & 1) ? u',' : u'.';
    settings.ThousandSeparator = separators[(choice >> 1) & 7];
    settings.DateSeparator = separators[(choice >> 4) & 7];
    settings.TimeSeparator = (choice & 0x80) ? u'.' : u':';
    return settings;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::initialise(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 17)
        return 0;
    const FormatSettings settings = settingsFor(data[0]);
    double value;
    std::memcpy(&value, data + 1, sizeof value);
    qint64 currency;
    std::memcpy(&currency, data + 9, sizeof currency);
    const QString text
        = QString::fromUtf8(reinterpret_cast<const char *>(data + 17), qsizetype(size - 17));

    FormatFloat(text, value, settings);
    FormatCurr(text, currency, settings);

    const QString general = FloatToStr(value, settings);
    if (std::isfinite(value)) {
        double back = 0;
        FUZZ_CHECK(TextToFloat(general, back, settings) && std::isfinite(back),
                   QStringLiteral("%1 -> %2").arg(value, 0, 'g', 17).arg(general));
    }

    try {
        FormatDateTime(text, value, settings);
    } catch (const EConvertError &) {
        // Not a date between the years 1 and 9999.
    }

    double number = 0;
    TextToFloat(text, number, settings);
    try {
        StrToInt(text);
    } catch (const EConvertError &) {
    }
    const QDate today(2024, 3, 5);
    StrToDateTime(text, settings, today);
    StrToAnswerDate(text, settings, today);
    return 0;
}
