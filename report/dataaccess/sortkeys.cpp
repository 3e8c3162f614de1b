/*
 * Parses the text of a closing ORDER BY into keys and maps them to a query's output columns. parse
 * removes the ORDER BY head, splits the rest at top-level commas, and matches each part against a
 * pattern for a position or a possibly qualified column reference. Any part that fails makes the
 * whole result empty. resolve then turns each key into one stored column name, and fails on a name
 * or position that is unknown, out of range or ambiguous.
 */
#include "sortkeys.h"

#include "storednames.h"

#include <QRegularExpression>

namespace {

// Splits at commas outside parentheses and quotes.
QStringList splitTopLevel(const QString &text)
{
    QStringList parts;
    QString current;
    int depth = 0;
    QChar quote;
    for (const QChar c : text) {
        if (!quote.isNull()) {
            // A doubled quote closes and reopens, so 'it''s' stays one quoted run and its
            // comma-free text is kept whole.
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"' || c == u'`') {
            quote = c;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (c == u',' && depth == 0) {
            parts << current;
            current.clear();
            continue;
        }
        // Every character but a top-level comma is kept, so "a, f(b, c)" splits into "a" and "
        // f(b, c)".
        current += c;
    }
    parts << current;
    return parts;
}

// One part of a column reference: a bare name or a quoted one ("..." or `...`, a doubled quote
// standing for itself).
const QString kPart
    = QStringLiteral(R"((?:[A-Za-z_][A-Za-z0-9_$]*|"(?:[^"]|"")+"|`(?:[^`]|``)+`))");

QString unquoted(const QString &part)
{
    if (part.size() >= 2 && (part.front() == u'"' || part.front() == u'`')) {
        const QString quote(part.front());
        // Strips the outer quotes and halves doubled ones: `a``b` gives a`b.
        return part.mid(1, part.size() - 2).replace(quote + quote, quote);
    }
    return part;
}

} // namespace

std::optional<QList<SortKeys::Key>> SortKeys::parse(const QString &orderBy)
{
    static const QRegularExpression head(QStringLiteral(R"(^\s*ORDER\s+BY\s+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    // Group 2 holds the qualifiers and is not used; only group 3, the last part, names the column.
    // So "o.OrderNo DESC" gives column OrderNo and direction DESC.
    static const QRegularExpression keyPattern(
        QStringLiteral(R"(^\s*(?:(\d+)|((?:%1\s*\.\s*)*)(%1))\s*(ASC|DESC)?)"
                       R"(\s*(NULLS\s+(?:FIRST|LAST))?\s*$)")
            .arg(kPart),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch start = head.match(orderBy);
    if (!start.hasMatch())
        return std::nullopt;
    QList<Key> keys;
    for (const QString &text : splitTopLevel(orderBy.mid(start.capturedEnd()))) {
        const QRegularExpressionMatch match = keyPattern.match(text);
        if (!match.hasMatch())
            return std::nullopt;
        Key key;
        if (!match.captured(1).isEmpty())
            key.position = match.captured(1).toInt();
        else
            key.column = unquoted(match.captured(3));
        key.direction = match.captured(4).toUpper();
        // simplified() collapses inner blanks, so "nulls   last" becomes "NULLS LAST".
        key.nulls = match.captured(5).toUpper().simplified();
        keys << key;
    }
    return keys;
}

std::optional<QStringList> SortKeys::resolve(const QList<Key> &keys,
                                             const QList<TFieldDef> &columns)
{
    QStringList names;
    for (const TFieldDef &column : columns)
        names << column.Name();
    QStringList resolved;
    for (const Key &key : keys) {
        if (key.column.isEmpty()) {
            // With columns [Id, Name], "3" fails as out of range. A position also fails when its
            // column's name occurs twice.
            if (key.position < 1 || key.position > names.size()
                || names.count(names.at(key.position - 1)) > 1)
                return std::nullopt;
            resolved << names.at(key.position - 1);
            continue;
        }
        const StoredNameMatch match = StoredNames::find(names, key.column);
        // A name that occurs more than once in the output cannot pick one column, so the key
        // fails.
        if (!match.found() || names.count(match.name) > 1)
            return std::nullopt;
        resolved << match.name;
    }
    return resolved;
}
