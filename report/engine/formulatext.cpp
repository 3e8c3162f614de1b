#include "formulatext.h"

#include "converterror.h"

#include <limits>

namespace FormulaText {

namespace {

const QString CountKeyword = QStringLiteral("COUNT");

// The first COUNT that stands outside the |...| field references.
qsizetype findCount(const QString &expr)
{
    bool insideReference = false;
    const qsizetype last = expr.size() - CountKeyword.size();
    for (qsizetype i = 0; i <= last; ++i) {
        const QChar c = expr.at(i);
        if (c == u'|') {
            insideReference = !insideReference;
            continue;
        }
        if (!insideReference && (c == u'C' || c == u'c')
            && QStringView(expr)
                    .sliced(i, CountKeyword.size())
                    .compare(CountKeyword, Qt::CaseInsensitive)
                == 0)
            return i;
    }
    return -1;
}

[[noreturn]] void notAnInteger(const QString &text)
{
    throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

} // namespace

bool removeNuls(QString &text)
{
    if (!text.contains(QChar(u'\0')))
        return false;
    text.remove(QChar(u'\0'));
    return true;
}

void rewriteCounts(QString &expr, int evalTable)
{
    for (qsizetype p = findCount(expr); p >= 0; p = findCount(expr)) {
        const qsizetype close = expr.indexOf(u')', p);
        QString tableNumber;
        if (evalTable == -1) {
            tableNumber = QStringLiteral("-1");
        } else {
            const qsizetype at = expr.indexOf(u'@', p);
            if (at >= 0 && (close < 0 || close > at)) {
                const qsizetype bar = expr.indexOf(u'|', at + 1);
                tableNumber = expr.mid(at + 1, (bar < 0 ? expr.size() : bar) - at - 1);
            }
        }
        toTableIndex(tableNumber); // a whole number, or the formula is in error
        const qsizetype callEnd = close < 0 ? expr.size() : close + 1;
        expr.replace(p, callEnd - p, QStringLiteral("CounA(") + tableNumber + u')');
    }
}

Reference referenceAt(const QString &expr, qsizetype bar)
{
    Reference reference;
    reference.start = bar;
    const qsizetype at = expr.indexOf(u'@', bar + 1);
    if (at < 0) {
        reference.fieldName = expr.mid(bar + 1);
        reference.end = expr.size();
        return reference;
    }
    reference.fieldName = expr.mid(bar + 1, at - bar - 1);
    const qsizetype close = expr.indexOf(u'|', at + 1);
    reference.tableText = expr.mid(at + 1, (close < 0 ? expr.size() : close) - at - 1);
    reference.end = close < 0 ? expr.size() : close + 1;
    return reference;
}

int toTableIndex(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    int base = 10;
    if (i < text.size() && text.at(i) == u'$') {
        base = 16;
        ++i;
    }
    if (i >= text.size())
        notAnInteger(text);
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        if (digit < 0)
            notAnInteger(text);
        value = value * base + digit;
        if (value > qint64(std::numeric_limits<int>::max()) + 1)
            notAnInteger(text);
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
        notAnInteger(text);
    return int(value);
}

void removeQuotes(QString &expr)
{
    if (!expr.contains(u'\''))
        return;
    QString rebuilt;
    rebuilt.reserve(expr.size());
    bool insideQuotes = false;
    for (const QChar c : std::as_const(expr)) {
        if (c == u'\'') {
            insideQuotes = !insideQuotes;
            continue;
        }
        if (c == u'+' && !insideQuotes)
            continue;
        rebuilt.append(c);
    }
    expr = rebuilt;
}

} // namespace FormulaText
