/*
 * Turns a formula's stored form into its shown form by scanning for each '|', then the next '@'
 * and the '|' after it, and replacing |Name@n| with KEY:Name when n is a valid position in `keys`.
 * With keys A, B, "|Qty@1|*2" becomes "B:Qty*2".
 */
#include "formulaforms.h"

namespace FormulaForms {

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

} // namespace FormulaForms
