#include "compiledformula.h"

#include "converterror.h"
#include "floatformat.h"
#include "formulatext.h"

#include <QVarLengthArray>

#include <charconv>

namespace {

// Prefix of the variables that stand for the references; a formula that mentions it is left
// to the text route, where the name means nothing.
const QString VariablePrefix = QStringLiteral("QUILLREF");

// A number written at `start` would be one operand of its own: nothing before it that could
// continue a name or a number ("A|x|", "1|x|", ".|x|", "1E+|x|", another reference).
bool standsAloneAfter(QStringView text, qsizetype start)
{
    if (start == 0)
        return true;
    switch (text.at(start - 1).unicode()) {
    case u'(':
    case u',':
    case u'*':
    case u'/':
    case u'^':
    case u' ':
        return true;
    case u'+':
    case u'-':
        return !(start >= 2 && (text.at(start - 2) == u'e' || text.at(start - 2) == u'E'));
    default:
        return false;
    }
}

// Nothing after the number that could continue it ("|x|5", "|x|.5", "|x|E3", "|x|A").
bool standsAloneBefore(QStringView text, qsizetype end)
{
    if (end == text.size())
        return true;
    switch (text.at(end).unicode()) {
    case u')':
    case u',':
    case u'*':
    case u'/':
    case u'^':
    case u'+':
    case u'-':
    case u' ':
        return true;
    default:
        return false;
    }
}

} // namespace

CompiledFormula::CompiledFormula(const QString &expr, TParser::UpdateHandler onSum,
                                 TParser::UpdateHandler onCount)
    : m_text(expr)
{
    QList<qsizetype> starts;
    QList<qsizetype> ends;
    bool tablesAreNumbers = true;
    qsizetype from = 0;
    for (qsizetype bar; (bar = expr.indexOf(u'|', from)) >= 0;) {
        const FormulaText::Reference reference = FormulaText::referenceAt(expr, bar);
        m_literals.append(expr.mid(from, bar - from));
        starts.append(bar);
        ends.append(reference.end);
        int table = -1;
        try {
            table = FormulaText::toTableIndex(reference.tableText);
        } catch (const EConvertError &) {
            tablesAreNumbers = false; // the text route reports it when it gets there
        }
        m_references.append({reference.fieldName, table});
        from = reference.end;
    }
    m_literals.append(expr.mid(from));
    if (!tablesAreNumbers)
        return;

    const QString withZeros = m_literals.join(u'0');
    m_hasSum = withZeros.contains(QStringLiteral("SUM"), Qt::CaseInsensitive);
    if (expr.contains(u'\'') || expr.contains(QChar(u'\0'))
        || withZeros.contains(QStringLiteral("IF"), Qt::CaseInsensitive)
        || expr.contains(VariablePrefix, Qt::CaseInsensitive))
        return;
    for (qsizetype k = 0; k < starts.size(); ++k) {
        if (!standsAloneAfter(expr, starts.at(k)) || !standsAloneBefore(expr, ends.at(k)))
            return;
    }

    auto parser = std::make_unique<TParser>();
    parser->OnSum = std::move(onSum);
    parser->OnCount = std::move(onCount);
    QString compiledText = m_literals.first();
    for (qsizetype k = 0; k < m_references.size(); ++k) {
        const QString name = VariablePrefix + QString::number(k);
        parser->defineVariable(name);
        m_variableNames.append(name);
        compiledText += name + m_literals.at(k + 1);
    }
    try {
        parser->SetExpression(compiledText);
    } catch (const EParserError &) {
        return; // the text route gives the statement text as the answer
    }
    m_parser = std::move(parser);
}

CompiledFormula::~CompiledFormula() = default;

long double CompiledFormula::evaluate(const long double *values)
{
    for (qsizetype k = 0; k < m_variableNames.size(); ++k)
        m_parser->setVariable(m_variableNames.at(k), values[k]);
    return m_parser->CalcValue();
}

QString CompiledFormula::substituted(const QStringList &valueTexts) const
{
    QString text = m_literals.first();
    for (qsizetype k = 0; k < m_references.size(); ++k)
        text += valueTexts.at(k) + m_literals.at(k + 1);
    return text;
}

long double CompiledFormula::parserNumber(double value)
{
    const QString text = FloatToStr(value);
    QVarLengthArray<char, 32> latin1(text.size());
    for (qsizetype i = 0; i < text.size(); ++i)
        latin1[i] = char(text.at(i).unicode());
    long double number = 0;
    std::from_chars(latin1.data(), latin1.data() + latin1.size(), number);
    return number;
}
