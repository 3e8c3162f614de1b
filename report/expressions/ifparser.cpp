#include "ifparser.h"

#include "classinfo.h"
#include "floatformat.h"

#include <QScopeGuard>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QString IfKeyword = QStringLiteral("IF");

bool endsToken(QChar c)
{
    return c == u',' || c == u'<' || c == u'=' || c == u'>' || c == u'[' || c == u']';
}

bool isComparison(QChar c)
{
    return c == u'<' || c == u'=' || c == u'>';
}

// Whether `op` holds between the two numbers; nullopt for an operator other than the six.
std::optional<bool> compare(const QString &op, double left, double right)
{
    if (op == u">")
        return left > right;
    if (op == u"<")
        return left < right;
    if (op == u"=")
        return left == right;
    if (op == u">=")
        return left >= right;
    if (op == u"<=")
        return left <= right;
    if (op == u"<>")
        return left != right;
    return std::nullopt;
}

bool isKnownOperator(const QString &op)
{
    return compare(op, 0, 0).has_value();
}

} // namespace

TIfParser::TIfParser(TComponent *owner) : TParser(owner) { }

QString TIfParser::evaluateToText(const QString &text)
{
    SetExpression(text);
    return FloatToStr(double(CalcValue()));
}

void TIfParser::FExecStatement(const QString &Value)
{
    QString statement = Value;
    try {
        qsizetype position;
        while ((position = statement.indexOf(IfKeyword, 0, Qt::CaseInsensitive)) >= 0) {
            QString result;
            DoIfs(statement, position, result);
        }
    } catch (const EUnresolvedStatement &) {
        m_answer = Value;
        return;
    }

    // Only a text the parser cannot read or compute becomes the answer itself; other failures
    // of the functions it calls (a SUM beyond the label's slots) belong to the caller.
    try {
        m_answer = evaluateToText(statement);
    } catch (const EParserError &) {
        m_answer = statement;
    }
}

void TIfParser::DoIfs(QString &S, qsizetype P, QString &Result)
{
    qsizetype i = P + 3; // past "IF["
    QString operand1, operand2, op, thenPart, elsePart;
    int steps = 0;

    for (;;) {
        QString token;
        while (i < S.size() && !endsToken(S.at(i))) {
            // A ")" closing the whole text belongs to a bracket around the statement.
            if (!(S.at(i) == u')' && i == S.size() - 1))
                token.append(S.at(i));
            ++i;
        }

        if (token == IfKeyword) {
            // A nested statement: resolve it in place first; i then points at its result, which
            // the next tokens read as an ordinary operand or part.
            if (m_nesting >= MaxIfNesting)
                throw EUnresolvedStatement("IF statements nested too deeply");
            i -= 2;
            QString nested;
            ++m_nesting;
            const auto leaveLevel = qScopeGuard([this] { --m_nesting; });
            DoIfs(S, i, nested);
            token.clear();
        }

        if (!token.isEmpty()) {
            for (QString *slot : {&operand1, &operand2, &thenPart, &elsePart}) {
                if (slot->isEmpty()) {
                    *slot = token;
                    break;
                }
            }
        }
        // Re-evaluated on every pass: after the first it is already a number text. An empty
        // first operand (a nested statement stood there) reads as 0.
        operand1 = evaluateToText(operand1);

        if (thenPart.isEmpty()) {
            while (i < S.size() && isComparison(S.at(i)))
                op.append(S.at(i++));
        }
        if (i < S.size() && S.at(i) == u',')
            ++i;

        if (i >= S.size() || S.at(i) == u']')
            break;
        // A "[" or a comparison after the then part never moves i: give up instead of looping.
        if (++steps >= MaxSteps)
            throw EUnresolvedStatement("IF statement not resolved within the step limit");
    }

    // The operator is checked before the operands are read as numbers: a text that only
    // happens to contain "if" ends as unresolved instead of as a conversion error.
    if (!isKnownOperator(op))
        throw EUnresolvedStatement("IF statement with an unknown operator");
    const bool holds = *compare(op, StrToFloat(operand1), StrToFloat(operand2));
    const QString replacement = holds ? thenPart : elsePart;

    S.replace(P, std::min(i, S.size() - 1) - P + 1, replacement);
    Result = S;
}

const ClassInfo &TIfParser::staticClassInfo()
{
    using P = TIfParser;
    static const ClassInfo info{
        QStringLiteral("TIfParser"),
        &TParser::staticClassInfo(),
        {
            makeProperty(u"Statement"_s, PropertyType::String, &P::Statement, &P::SetStatement),
            makeProperty(u"Answer"_s, PropertyType::String, &P::Answer, &P::SetAnswer),
        },
        [](TComponent *owner) -> TComponent * { return new TIfParser(owner); }};
    return info;
}
