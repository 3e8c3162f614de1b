/*
 * Compiles a filter text into an SQL condition and a list of bound values, in two passes.
 * Tokenizer turns the text into tokens that carry their 1-based positions, ending with an End
 * token. Parser then descends through expression (OR), term (AND), factor (NOT and parentheses)
 * and condition. It resolves names against the dataset's columns and appends a value to m_values
 * each time it writes a "?" placeholder. A literal compared with a column is first converted to
 * that column's type, so a bad value fails here, with its position, rather than in the database.
 */
#include "filterparser.h"

#include "databaseconnection.h"
#include "filtererror.h"
#include "valueconversion.h"

#include <QCoreApplication>

#include <optional>

namespace {

// This is the greatest nesting depth checkDepth allows. Each ( and each NOT adds one level, so a
// depth above 64 throws instead of recursing further.
constexpr int kMaximumNesting = 64;

enum class TokenKind { End, Field, Name, Number, Text, Operator, Open, Close, And, Or, Not };

// Holds one lexical unit. Its text is the field name without brackets, the text value with doubled
// quotes collapsed, the operator with != already rewritten to <>, or a word as typed.
struct Token {
    TokenKind kind = TokenKind::End;
    QString text;
    int position = 0; // 1-based
};

class Tokenizer {
public:
    explicit Tokenizer(const QString &text) : m_text(text) { }

    // Scans left to right and picks the token kind from the first character; whitespace only
    // separates tokens. A character that no branch accepts throws at its position.
    QList<Token> tokens()
    {
        QList<Token> result;
        qsizetype i = 0;
        const qsizetype length = m_text.size();
        while (i < length) {
            const QChar c = m_text.at(i);
            const int position = int(i) + 1;
            if (c.isSpace()) {
                ++i;
            } else if (c == u'[') {
                // A field name runs to the first ], so the name cannot itself contain ]. Inner
                // spaces are kept, as in [FIELD NAME], and the edges are trimmed.
                const qsizetype end = m_text.indexOf(u']', i + 1);
                if (end < 0)
                    throw EFilterError(QCoreApplication::translate(
                                           "FilterParser", "missing ] after the field name"),
                                       position);
                const QString name = m_text.mid(i + 1, end - i - 1).trimmed();
                if (name.isEmpty())
                    throw EFilterError(
                        QCoreApplication::translate("FilterParser", "empty field name"), position);
                result.append({TokenKind::Field, name, position});
                i = end + 1;
            } else if (c == u'\'') {
                // Two quotes in a row stand for one quote and do not close the text, so 'O''Brien'
                // gives O'Brien.
                QString value;
                qsizetype j = i + 1;
                bool closed = false;
                while (j < length) {
                    if (m_text.at(j) == u'\'') {
                        if (j + 1 < length && m_text.at(j + 1) == u'\'') {
                            value += u'\'';
                            j += 2;
                            continue;
                        }
                        closed = true;
                        break;
                    }
                    value += m_text.at(j++);
                }
                if (!closed)
                    throw EFilterError(QCoreApplication::translate("FilterParser",
                                                                   "text is not closed by a quote"),
                                       position);
                result.append({TokenKind::Text, value, position});
                i = j + 1;
            } else if (c.isDigit() || (c == u'-' && i + 1 < length && m_text.at(i + 1).isDigit())
                       || (c == u'.' && i + 1 < length && m_text.at(i + 1).isDigit())) {
                qsizetype j = i + 1;
                while (j < length && (m_text.at(j).isDigit() || m_text.at(j) == u'.'))
                    ++j;
                result.append({TokenKind::Number, m_text.mid(i, j - i), position});
                i = j;
            } else if (c.isLetter() || c == u'_') {
                qsizetype j = i + 1;
                while (j < length && (m_text.at(j).isLetterOrNumber() || m_text.at(j) == u'_'))
                    ++j;
                const QString word = m_text.mid(i, j - i);
                const QString upper = word.toUpper();
                TokenKind kind = TokenKind::Name;
                if (upper == QLatin1String("AND"))
                    kind = TokenKind::And;
                else if (upper == QLatin1String("OR"))
                    kind = TokenKind::Or;
                else if (upper == QLatin1String("NOT"))
                    kind = TokenKind::Not;
                result.append({kind, word, position});
                i = j;
            } else if (c == u'(' || c == u')') {
                result.append(
                    {c == u'(' ? TokenKind::Open : TokenKind::Close, QString(c), position});
                ++i;
            } else if (c == u'=' || c == u'<' || c == u'>' || c == u'!') {
                QString op(c);
                if (i + 1 < length) {
                    const QChar d = m_text.at(i + 1);
                    if ((c == u'<' && (d == u'>' || d == u'=')) || (c == u'>' && d == u'=')
                        || (c == u'!' && d == u'='))
                        op += d;
                }
                if (op == QLatin1String("!"))
                    throw EFilterError(
                        QCoreApplication::translate("FilterParser", "unexpected character '!'"),
                        position);
                // The count is taken before != is rewritten, so the index advances by the
                // characters actually read.
                const qsizetype consumed = op.size();
                if (op == QLatin1String("!="))
                    op = QStringLiteral("<>");
                result.append({TokenKind::Operator, op, position});
                i += consumed;
            } else {
                throw EFilterError(
                    QCoreApplication::translate("FilterParser", "unexpected character '%1'").arg(c),
                    position);
            }
        }
        // The End token sits one past the last character, so an error at the end of the text
        // points just after it.
        result.append({TokenKind::End, QString(), int(length) + 1});
        return result;
    }

private:
    // This is a reference to the caller's text, used only while tokens() runs inside toSql.
    const QString &m_text;
};

// Describes one side of a comparison. A field gets its resolved name, type and quoted SQL. A
// literal keeps only its token and is converted later, once the other side is known.
struct Operand {
    bool isColumn = false;
    QString sql; // quoted column
    TFieldType type = ftUnknown;
    QString columnName;
    Token token; // the literal, or the field reference
};

class Parser {
public:
    // The parser keeps references to the token list, the columns and the connection, so all three
    // must outlive parse(). toSql meets this by using the parser within a single statement.
    Parser(const QList<Token> &tokens, const QList<TFieldDef> &columns,
           const DatabaseConnection &connection)
        : m_tokens(tokens), m_columns(columns), m_connection(connection)
    {
    }

    // Parses one expression from the start. Any token left over other than End throws at that
    // token; for example, two conditions without AND between them.
    SqlStatement parse()
    {
        QString sql = expression(0);
        if (peek().kind != TokenKind::End)
            throw EFilterError(QStringLiteral("unexpected \"%1\"").arg(peek().text),
                               peek().position);
        return {sql, m_values};
    }

private:
    // Never indexes past the list, because End is always last and the only take() that can consume
    // it, in operand, throws at once.
    const Token &peek() const { return m_tokens.at(m_index); }
    Token take() { return m_tokens.at(m_index++); }

    void checkDepth(int depth) const
    {
        if (depth > kMaximumNesting)
            throw EFilterError(
                QCoreApplication::translate("FilterParser", "the filter is nested too deeply"),
                peek().position);
    }

    // Lowest precedence: term results joined by OR, so in A OR B AND C, term groups B AND C first.
    // Depth is checked here as well as in factor, because parentheses re-enter through this
    // method.
    QString expression(int depth)
    {
        checkDepth(depth);
        QString sql = term(depth);
        while (peek().kind == TokenKind::Or) {
            take();
            sql += QStringLiteral(" OR ") + term(depth);
        }
        return sql;
    }

    // Joins factors with AND at the same depth, so a long flat chain of ANDs adds no nesting.
    QString term(int depth)
    {
        QString sql = factor(depth);
        while (peek().kind == TokenKind::And) {
            take();
            sql += QStringLiteral(" AND ") + factor(depth);
        }
        return sql;
    }

    // NOT recurses into factor one level deeper, so NOT NOT [A] is accepted. A parenthesis parses
    // a full expression and must end with ); the error names where the matching ( was.
    QString factor(int depth)
    {
        checkDepth(depth);
        if (peek().kind == TokenKind::Not) {
            take();
            return QStringLiteral("NOT ") + factor(depth + 1);
        }
        if (peek().kind == TokenKind::Open) {
            const Token open = take();
            QString inner = expression(depth + 1);
            if (peek().kind != TokenKind::Close)
                throw EFilterError(QCoreApplication::translate("FilterParser",
                                                               "missing ) for the ( at position %1")
                                       .arg(open.position),
                                   peek().position);
            take();
            return u'(' + inner + u')';
        }
        return condition();
    }

    Operand operand()
    {
        const Token token = take();
        Operand result;
        result.token = token;
        switch (token.kind) {
        case TokenKind::Field:
        case TokenKind::Name: {
            // Bracketed and bare names resolve alike. The SQL uses the column's own spelling,
            // quoted by the connection, so a name in the statement always comes from the column
            // list and never from the typed text.
            const TFieldDef *column = findColumn(token.text);
            if (!column)
                throw EFilterError(
                    QStringLiteral("\"%1\" is not a field of the dataset").arg(token.text),
                    token.position);
            result.isColumn = true;
            result.columnName = column->Name();
            result.type = column->DataType();
            result.sql = m_connection.quoteIdentifier(column->Name());
            return result;
        }
        // Literals get no SQL yet, because whether they become text, a number, a date or a truth
        // value depends on the other side of the comparison.
        case TokenKind::Number:
        case TokenKind::Text:
            return result;
        case TokenKind::End:
            throw EFilterError(
                QCoreApplication::translate("FilterParser",
                                            "the filter ends where a field or value is expected"),
                token.position);
        default:
            throw EFilterError(
                QStringLiteral("a field or value is expected, not \"%1\"").arg(token.text),
                token.position);
        }
    }

    // Returns the first column whose name matches, ignoring case. The pointer refers into the
    // caller's column list.
    const TFieldDef *findColumn(const QString &name) const
    {
        for (const TFieldDef &column : m_columns) {
            if (column.Name().compare(name, Qt::CaseInsensitive) == 0)
                return &column;
        }
        return nullptr;
    }

    // Records a value for a placeholder. The statement's values are kept in the order bind is
    // called.
    QString bind(const QVariant &value)
    {
        m_values.append(value);
        return QStringLiteral("?");
    }

    // The literal as a value of the column's type.
    QVariant convert(const Token &literal, const Operand &column) const
    {
        const QString text = literal.text;
        const auto fail = [&](const QString &what) -> EFilterError {
            return EFilterError(
                QCoreApplication::translate("FilterParser", "'%1' is not %2 (field %3)")
                    .arg(text, what, column.columnName),
                literal.position);
        };
        const TFieldType type = column.type;
        // Text columns take the literal unchanged, so the number 42 compared with a text field
        // binds the string "42".
        if (FieldTypes::isText(type))
            return text;
        // Integers are tried before doubles, so 12 binds as a qlonglong and 12.5 as a double.
        // Blanks around the text are ignored.
        if (FieldTypes::isNumeric(type)) {
            bool ok = false;
            const qlonglong integer = text.trimmed().toLongLong(&ok);
            if (ok)
                return integer;
            const double number = text.trimmed().toDouble(&ok);
            if (ok)
                return number;
            throw fail(QCoreApplication::translate("FilterParser", "a number"));
        }
        if (type == ftBoolean) {
            // Which words count as true or false is left to ValueConversion::readBoolean; anything
            // it cannot read throws.
            if (const auto truth = ValueConversion::readBoolean(text))
                return *truth;
            throw fail(QCoreApplication::translate("FilterParser", "a truth value"));
        }
        if (FieldTypes::isDateOrTime(type)) {
            const QDateTime value = ValueConversion::readDateTime(text);
            bool isNumber = false;
            // Text that reads as a number is refused even when readDateTime gives a valid value,
            // so only written dates and times are accepted.
            text.toDouble(&isNumber);
            if (!value.isValid() || isNumber)
                throw fail(
                    type == ftTime
                        ? QCoreApplication::translate("FilterParser", "a time (hh:mm:ss)")
                        : QCoreApplication::translate("FilterParser", "a date (yyyy-mm-dd)"));
            // The parsed value is cut to the column's kind: the date part for a date field, the
            // time part for a time field, and the whole date-time otherwise.
            if (type == ftDate)
                return value.date();
            if (type == ftTime)
                return value.time();
            return value;
        }
        // Reached for ftUnknown, ftCursor and the binary kinds, which have no comparable form
        // here.
        throw EFilterError(
            QCoreApplication::translate("FilterParser", "field %1 cannot be compared")
                .arg(column.columnName),
            literal.position);
    }

    // Used only when neither side is a field. Text stays text; a number becomes an integer if it
    // reads as one and a double otherwise, with no column type to guide it.
    QVariant literalValue(const Token &literal) const
    {
        if (literal.kind == TokenKind::Text)
            return literal.text;
        bool ok = false;
        const qlonglong integer = literal.text.toLongLong(&ok);
        if (ok)
            return integer;
        const double number = literal.text.toDouble(&ok);
        if (!ok)
            throw EFilterError(QCoreApplication::translate("FilterParser", "'%1' is not a number")
                                   .arg(literal.text),
                               literal.position);
        return number;
    }

    QString condition()
    {
        const Operand left = operand();
        if (peek().kind != TokenKind::Operator) {
            // A field with no operator after it is accepted only when it is boolean. For example,
            // [PAID] becomes the quoted column = ? with true bound.
            if (left.isColumn && left.type == ftBoolean)
                return left.sql + QStringLiteral(" = ") + bind(true);
            const Token &next = peek();
            throw EFilterError(
                next.kind == TokenKind::End
                    ? QCoreApplication::translate("FilterParser",
                                                  "a comparison operator is expected at the end")
                    : QCoreApplication::translate("FilterParser",
                                                  "a comparison operator is expected, not \"%1\"")
                          .arg(next.text),
                next.position);
        }
        const Token op = take();
        const Operand right = operand();

        // Two fields are compared directly, with no bound value; their types are not checked
        // against each other.
        if (left.isColumn && right.isColumn)
            return left.sql + u' ' + op.text + u' ' + right.sql;
        if (!left.isColumn && !right.isColumn)
            return bind(literalValue(left.token)) + u' ' + op.text + u' '
                + bind(literalValue(right.token));

        // Exactly one side is a field here. The literal is converted against that field whichever
        // side it stands on.
        const Operand &column = left.isColumn ? left : right;
        const Token &literal = left.isColumn ? right.token : left.token;
        // A trailing * marks a prefix only for quoted text and only with = or <>. With any other
        // operator, the * is an ordinary character of the value.
        const bool prefix = literal.kind == TokenKind::Text && literal.text.endsWith(u'*')
            && (op.text == QLatin1String("=") || op.text == QLatin1String("<>"));
        if (prefix) {
            // Compared as text whatever the column type; substr needs no escaping of % or _ as
            // LIKE would, and compares as "=" does: case-sensitive on SQLite and PostgreSQL,
            // by the column's collation on MariaDB (case-insensitive by default).
            const QString start = literal.text.left(literal.text.size() - 1);
            // For [NAME] = 'Sm*', this binds 2 and then Sm, in the same order as their
            // placeholders in substr(…, 1, ?) = ?.
            QString sql
                = QStringLiteral("substr(%1, 1, %2)")
                      .arg(m_connection.castAsText(column.sql), bind(qlonglong(start.size())));
            return sql + u' ' + op.text + u' ' + bind(start);
        }
        const QString value = bind(convert(literal, column));
        // The field keeps its side of the operator so the comparison's meaning holds: 5 < [QTY]
        // becomes ? < the quoted column, not the reverse.
        return left.isColumn ? column.sql + u' ' + op.text + u' ' + value
                             : value + u' ' + op.text + u' ' + column.sql;
    }

    const QList<Token> &m_tokens;
    const QList<TFieldDef> &m_columns;
    const DatabaseConnection &m_connection;
    qsizetype m_index = 0;
    QVariantList m_values;
};

} // namespace

// Blank text returns a default SqlStatement without tokenizing. Otherwise tokenizing and parsing
// both throw EFilterError at the first error, so a partly valid filter yields no statement.
SqlStatement FilterParser::toSql(const QString &filter, const QList<TFieldDef> &columns,
                                 const DatabaseConnection &connection)
{
    if (filter.trimmed().isEmpty())
        return {};
    const QList<Token> tokens = Tokenizer(filter).tokens();
    return Parser(tokens, columns, connection).parse();
}
