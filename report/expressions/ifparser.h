// TIfParser: the statement evaluator of a report run. It is the expression parser (TParser)
// extended with conditional statements written IF[operand1 operator operand2, then, else].
//
// Writing a text to Statement evaluates it; Answer holds the result: the value in the general
// float format (FloatToStr), or the text itself when the parser cannot read or compute it.
// Operand1 is any expression, operand2 a plain number, the operator one of > < = >= <= <>;
// then and else parts are copied as text and evaluated with the rest of the statement once all
// IF statements are resolved, so IF[1<2,5,6]*2 gives 10. A then or else part may itself be an
// IF statement. "IF" is found without regard to case anywhere in the text, so a word such as
// "Gift" is read as holding a statement at its "if".
//
// Statements that cannot be resolved do not loop: an operator other than the six, or an IF
// statement that does not reach its "]" within MaxSteps tokens, ends the evaluation with
// Answer set to the statement text as it was written to Statement. So do IF statements nested
// deeper than MaxIfNesting.
#pragma once

#include "parser.h"
#include "quillglobal.h"

#include <stdexcept>

// Raised by DoIfs for an IF statement it cannot resolve (unknown operator, step limit).
// FExecStatement catches it; only direct callers of DoIfs see it.
class QUILL_REPORTS_EXPORT EUnresolvedStatement : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class QUILL_REPORTS_EXPORT TIfParser : public TParser {
public:
    // Tokens one IF statement may take before it is given up as unresolvable.
    static constexpr int MaxSteps = 1000;
    // IF statements nested in one another; deeper ones are given up like unresolvable ones, so
    // that no text can exhaust the stack.
    static constexpr int MaxIfNesting = 64;

    explicit TIfParser(TComponent *owner = nullptr);

    // Reading Statement always gives an empty text; writing it evaluates (FExecStatement).
    QString Statement() const { return QString(); }
    void SetStatement(const QString &value) { FExecStatement(value); }
    QString Answer() const { return m_answer; }
    void SetAnswer(const QString &answer) { m_answer = answer; }

    // Evaluates Value and sets Answer. Throws EParserError when the first operand of an IF
    // statement does not read or compute, and EConvertError when a compared operand is not a
    // number (IF[2=1+1,3,4]); Answer is then left as it was. Any other failure is reported
    // through Answer, never raised.
    void FExecStatement(const QString &Value);

    // Resolves the one IF statement whose "I" is at index P (0-based) of S: the statement,
    // through its closing "]" (or the end of S), is replaced in S by its then or else part, and
    // Result receives the whole rewritten S. The character after "IF" is taken to be "[" without
    // looking. Throws what FExecStatement lets through, and EUnresolvedStatement for an unknown
    // operator, when MaxSteps tokens pass without reaching the "]", or beyond MaxIfNesting levels.
    void DoIfs(QString &S, qsizetype P, QString &Result);

    static const ClassInfo &staticClassInfo();
    const ClassInfo &classInfo() const override { return staticClassInfo(); }

private:
    // The parser's value of `text` in the general format; an empty text gives "0".
    QString evaluateToText(const QString &text);

    QString m_answer;
    int m_nesting = 0;
};
