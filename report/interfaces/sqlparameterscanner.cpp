/*
 * Scans the SQL once from left to right and copies it into positionalSql. Quoted text passes
 * through unchanged, and each comment shrinks to one blank. Each parameter becomes "?", and its
 * name is appended to occurrences.
 */
#include "sqlparameterscanner.h"

namespace {
// A name must start with a letter or "_", so ":1" is copied as plain text.
bool isNameStart(QChar c)
{
    return c.isLetter() || c == u'_';
}
bool isNamePart(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}
} // namespace

SqlParameterScan SqlParameterScanner::scan(const QString &sql)
{
    SqlParameterScan result;
    const qsizetype length = sql.size();
    qsizetype i = 0;
    while (i < length) {
        const QChar c = sql.at(i);
        if (c == u'\'' || c == u'"') {
            // Quoted text: copy through the closing quote; a doubled quote stays inside.
            qsizetype end = i + 1;
            while (end < length) {
                if (sql.at(end) == c) {
                    // A doubled quote, as in 'it''s', is skipped as a pair and does not close the
                    // text.
                    if (end + 1 < length && sql.at(end + 1) == c) {
                        end += 2;
                        continue;
                    }
                    break;
                }
                ++end;
            }
            // An unclosed quote leaves end at length. The clamp then copies the rest of the SQL
            // unchanged.
            const qsizetype stop = std::min(end + 1, length);
            result.positionalSql += sql.mid(i, stop - i);
            i = stop;
        } else if (c == u'-' && i + 1 < length && sql.at(i + 1) == u'-') {
            // The newline itself is not consumed, so the next pass copies it and line breaks
            // survive.
            qsizetype end = sql.indexOf(u'\n', i);
            if (end < 0)
                end = length;
            result.positionalSql += u' ';
            i = end;
        } else if (c == u'/' && i + 1 < length && sql.at(i + 1) == u'*') {
            qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            end = end < 0 ? length : end + 2;
            result.positionalSql += u' ';
            i = end;
        } else if (c == u':' && i + 1 < length && isNameStart(sql.at(i + 1))
                   && !(i > 0 && (sql.at(i - 1) == u':' || isNamePart(sql.at(i - 1))))) {
            qsizetype end = i + 1;
            while (end < length && isNamePart(sql.at(end)))
                ++end;
            // Every occurrence is appended, repeats included: ":x or :x" gives the names ["x",
            // "x"] and the SQL "? or ?".
            result.occurrences.append(sql.mid(i + 1, end - i - 1));
            result.positionalSql += u'?';
            i = end;
        } else {
            result.positionalSql += c;
            ++i;
        }
    }
    return result;
}
