/*
 * Scans and rewrites stored formula text in place. findCount skips text between paired bars, so
 * rewriteCounts touches only COUNT calls outside field references. rewriteCounts checks every
 * table number through toTableIndex before splicing it in. referenceAt cuts one |Name@n| reference
 * into its parts, and removeQuotes flattens quoted texts joined by "+".
 */
#include "formulatext.h"

#include "converterror.h"
#include "floatformat.h"

namespace FormulaText {

namespace {

// Compared case-insensitively, so "count" and "Count" match too.
const QString CountKeyword = QStringLiteral("COUNT");

// The first COUNT that stands outside the |...| field references.
qsizetype findCount(const QString &expr)
{
    // Toggled on each bar, so an unclosed bar hides the rest of the text from the search.
    bool insideReference = false;
    // The last index where a whole keyword still fits: for a 5-character text it is 0. A shorter
    // text gives a negative value, and the loop does not run.
    const qsizetype last = expr.size() - CountKeyword.size();
    for (qsizetype i = 0; i <= last; ++i) {
        const QChar c = expr.at(i);
        if (c == u'|') {
            insideReference = !insideReference;
            continue;
        }
        // Testing the first character first avoids a comparison at most positions.
        if (!insideReference && (c == u'C' || c == u'c')
            && QStringView(expr)
                    .sliced(i, CountKeyword.size())
                    .compare(CountKeyword, Qt::CaseInsensitive)
                == 0)
            return i;
    }
    return -1;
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
    // Searches again from the start after each splice. "CounA" does not match COUNT, so each
    // rewritten call is never found again and the loop ends.
    for (qsizetype p = findCount(expr); p >= 0; p = findCount(expr)) {
        const qsizetype close = expr.indexOf(u')', p);
        QString tableNumber;
        if (evalTable == -1) {
            tableNumber = QStringLiteral("-1");
        } else {
            const qsizetype at = expr.indexOf(u'@', p);
            // The "@" counts only when it lies before the call's ")": in COUNT(x)+|A@2| the number
            // stays empty.
            if (at >= 0 && (close < 0 || close > at)) {
                const qsizetype bar = expr.indexOf(u'|', at + 1);
                tableNumber = expr.mid(at + 1, (bar < 0 ? expr.size() : bar) - at - 1);
            }
        }
        // Called only so that a bad or empty number throws; the text itself is spliced in.
        toTableIndex(tableNumber); // a whole number, or the formula is in error
        const qsizetype callEnd = close < 0 ? expr.size() : close + 1;
        // COUNT(|Qty@2|) becomes CounA(2); with evalTable -1 it becomes CounA(-1).
        expr.replace(p, callEnd - p, QStringLiteral("CounA(") + tableNumber + u')');
    }
}

Reference referenceAt(const QString &expr, qsizetype bar)
{
    Reference reference;
    reference.start = bar;
    const qsizetype at = expr.indexOf(u'@', bar + 1);
    // Without an "@" the rest of the text is the field name, and the table text stays empty.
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
    return StrToInt(text);
}

void removeQuotes(QString &expr)
{
    if (!expr.contains(u'\''))
        return;
    QString rebuilt;
    rebuilt.reserve(expr.size());
    bool insideQuotes = false;
    // A "+" inside quotes is kept as text; only those outside, which join texts, are dropped.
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
