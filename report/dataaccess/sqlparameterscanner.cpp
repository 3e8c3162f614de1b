/*
 * Rewrites SQL in one left-to-right pass. Quoted text is copied whole, and each comment becomes a
 * single blank. Each qualifying ":name" becomes "?" and its name is appended to the occurrence
 * list. Every other character is copied as it is. The rewritten text is then walked again by
 * sortOnlyOrderBy, which therefore never sees a comment, to find where a trailing sort-only ORDER
 * BY starts.
 */
#include "sqlparameterscanner.h"

namespace {
bool isNameStart(QChar c)
{
    return c.isLetter() || c == u'_';
}
bool isNamePart(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// Where the closing ORDER BY of `sql` (comments already blanked) starts when nothing but sort
// keys follows it; -1 otherwise.
qsizetype sortOnlyOrderBy(const QString &sql)
{
    struct Word {
        QString upper;
        qsizetype at;
    };
    // The words outside parentheses and quotes, in order.
    QList<Word> words;
    int depth = 0;
    const qsizetype length = sql.size();
    for (qsizetype i = 0; i < length;) {
        const QChar c = sql.at(i);
        // Quoted strings, quoted identifiers and bracketed names are skipped up to their closing
        // character, so keywords inside them are never collected; an unterminated one skips to the
        // end of the text.
        if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            const QChar close = c == u'[' ? u']' : c;
            qsizetype end = sql.indexOf(close, i + 1);
            i = end < 0 ? length : end + 1;
        } else if (c == u'(') {
            ++depth;
            ++i;
        } else if (c == u')') {
            --depth;
            ++i;
        } else if (isNameStart(c)) {
            qsizetype end = i + 1;
            // A word runs on through letters, digits, "_" and "$", so only whole words can equal a
            // keyword.
            while (end < length && (isNamePart(sql.at(end)) || sql.at(end) == u'$'))
                ++end;
            if (depth == 0)
                words.append({sql.mid(i, end - i).toUpper(), i});
            i = end;
        } else {
            ++i;
        }
    }
    qsizetype order = -1;
    // The search runs backwards so the last top-level ORDER BY wins; it starts at size - 2 because
    // BY must follow. "SELECT * FROM t ORDER BY a, b" gives the words SELECT, FROM, T, ORDER, BY,
    // A, B, with ORDER at index 3.
    for (qsizetype k = words.size() - 2; k >= 0; --k) {
        if (words.at(k).upper == u"ORDER" && words.at(k + 1).upper == u"BY") {
            order = k;
            break;
        }
    }
    if (order < 0)
        return -1;
    static const QStringList clauses{
        QStringLiteral("LIMIT"),  QStringLiteral("OFFSET"),    QStringLiteral("FETCH"),
        QStringLiteral("FOR"),    QStringLiteral("UNION"),     QStringLiteral("INTERSECT"),
        QStringLiteral("EXCEPT"), QStringLiteral("INTO"),      QStringLiteral("WINDOW"),
        QStringLiteral("SELECT"), QStringLiteral("FROM"),      QStringLiteral("WHERE"),
        QStringLiteral("GROUP"),  QStringLiteral("HAVING"),    QStringLiteral("ROWS"),
        QStringLiteral("WITH"),   QStringLiteral("RETURNING"), QStringLiteral("TOP"),
    };
    // Any listed keyword after ORDER BY means the statement does more than sort, so the result is
    // -1; "ORDER BY a LIMIT 10" is one such case.
    for (qsizetype k = order + 2; k < words.size(); ++k) {
        if (clauses.contains(words.at(k).upper))
            return -1;
    }
    return words.at(order).at;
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
                    if (end + 1 < length && sql.at(end + 1) == c) {
                        end += 2;
                        continue;
                    }
                    break;
                }
                ++end;
            }
            // When the text ends inside the quote, end equals length, so min keeps stop within the
            // text.
            const qsizetype stop = std::min(end + 1, length);
            result.positionalSql += sql.mid(i, stop - i);
            i = stop;
        } else if (c == u'-' && i + 1 < length && sql.at(i + 1) == u'-') {
            // The newline is not consumed, so the line break stays in the output after the blank.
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
            // The condition leaves "::", ":=" and a ":" right after a name character as text. In
            // "WHERE id = :id", the name "id" is recorded and the output reads "WHERE id = ?".
            qsizetype end = i + 1;
            while (end < length && isNamePart(sql.at(end)))
                ++end;
            result.occurrences.append(sql.mid(i + 1, end - i - 1));
            result.positionalSql += u'?';
            i = end;
        } else {
            result.positionalSql += c;
            ++i;
        }
    }
    // The search runs on the rewritten text, so the offset it returns is valid in positionalSql,
    // and a comment can neither hide nor fake an ORDER BY.
    result.sortOnlyOrderBy = sortOnlyOrderBy(result.positionalSql);
    return result;
}
