/*
 * Converts calculation formulas between the stored form, with |Name@n| references, and the shown
 * form, with KEY:Name. shownForm scans for references. storedForm reads the user's text once,
 * splits it into words at delimiters, tracks the current dataset from KEY: prefixes and wraps each
 * word that is a field of that dataset. isBalanced is a bracket count over the stored result.
 */
#include "formulanotation.h"

#include <QHash>

namespace FormulaNotation {

QString shownForm(const QString &stored, const QStringList &keys)
{
    QString shown;
    qsizetype i = 0;
    while (i < stored.size()) {
        const QChar c = stored.at(i);
        if (c != u'|') {
            shown.append(c);
            ++i;
            continue;
        }
        const qsizetype at = stored.indexOf(u'@', i + 1);
        const qsizetype close = at < 0 ? -1 : stored.indexOf(u'|', at + 1);
        if (close < 0) {
            shown.append(stored.mid(i));
            break;
        }
        const QString fieldName = stored.mid(i + 1, at - i - 1);
        bool isNumber = false;
        const int index = stored.mid(at + 1, close - at - 1).trimmed().toInt(&isNumber);
        if (isNumber && index >= 0 && index < keys.size())
            shown.append(keys.at(index) + u':' + fieldName);
        else
            shown.append(stored.mid(i, close - i + 1));
        i = close + 1;
    }
    return shown;
}

namespace {

bool isDelimiter(QChar c)
{
    // The single quote is not in this set: storedForm handles it before this test, as the start of
    // a literal.
    return QStringLiteral(" ()*+,-/:<=>[]").contains(c);
}

// Each quote flips the state and is itself kept, so blanks between a pair survive, and an unpaired
// quote keeps every blank after it.
QString withoutBlanksOutsideQuotes(const QString &text)
{
    QString result;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == u'\'')
            quoted = !quoted;
        if (c != u' ' || quoted)
            result.append(c);
    }
    return result;
}

} // namespace

QString storedForm(const QString &shown, const QStringList &keys, const FieldNames &fieldsOf)
{
    // Field lists are cached per position, so fieldsOf runs at most once per dataset; an empty
    // fieldsOf counts as a dataset with no fields.
    QHash<int, QStringList> fieldCache;
    const auto isField = [&](const QString &word, int position) {
        if (position < 0 || position >= keys.size())
            return false;
        auto it = fieldCache.find(position);
        if (it == fieldCache.end())
            it = fieldCache.insert(position, fieldsOf ? fieldsOf(position) : QStringList());
        return it->contains(word, Qt::CaseInsensitive);
    };

    QString stored;
    QString word;
    int current = 0;
    const auto flushWord = [&] {
        if (word.isEmpty())
            return;
        if (isField(word, current))
            stored += u'|' + word + u'@' + QString::number(current) + u'|';
        else
            stored += word;
        word.clear();
    };
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QChar c = shown.at(i);
        if (c == u'\'') {
            // Quoted text is a literal: copied up to and including its closing quote.
            flushWord();
            const qsizetype close = shown.indexOf(u'\'', i + 1);
            const qsizetype end = close < 0 ? shown.size() : close + 1;
            stored += shown.mid(i, end - i);
            i = end - 1;
            continue;
        }
        if (!isDelimiter(c)) {
            word.append(c);
            continue;
        }
        // With keys A, B and field Qty in B, "b:qty * 2" makes B current at the ':' and wraps qty.
        // After blank removal it gives "|qty@1|*2", keeping the user's spelling of the word.
        if (c == u':') {
            bool found = false;
            for (int k = 0; k < keys.size(); ++k) {
                if (keys.at(k).compare(word, Qt::CaseInsensitive) == 0) {
                    current = k;
                    found = true;
                    break;
                }
            }
            if (!found)
                stored += word;
            word.clear();
            continue;
        }
        flushWord();
        stored.append(c);
    }
    flushWord();
    return withoutBlanksOutsideQuotes(stored);
}

bool isBalanced(const QString &stored)
{
    // The counts run over the whole string, quoted text included.
    return stored.count(u'(') == stored.count(u')') && stored.count(u'[') == stored.count(u']');
}

} // namespace FormulaNotation
