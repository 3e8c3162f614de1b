// The expression parser and the IF statement evaluator over any text: no crash, no hang, no
// state the parser calls impossible, and no value that is silently not a number.
#include "converterror.h"
#include "fuzzsupport.h"
#include "ifparser.h"

#include <cmath>

namespace {

void checkParserError(const EParserError &error, const QString &text)
{
    FUZZ_CHECK(error.kind() != EParserError::InternalError, error.message() + u'\n' + text);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::initialise(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));

    TParser parser;
    parser.setRandomSeed(1);
    parser.setVariable(QStringLiteral("X"), 2.5L);
    try {
        parser.SetExpression(text);
        const long double value = parser.CalcValue();
        FUZZ_CHECK(std::isfinite(value), text);
    } catch (const EParserError &error) {
        checkParserError(error, text);
    }

    TIfParser statement;
    statement.setRandomSeed(1);
    try {
        statement.SetStatement(text);
    } catch (const EParserError &error) {
        checkParserError(error, text);
    } catch (const EConvertError &) {
        // A compared operand that is no number: reported to the caller by design.
    }
    return 0;
}
