// TCustomParser: the expression evaluator under the report's formulas, without any names.
//
// SetExpression reads a text once into a small postfix program (ExpressionCompiler has the
// grammar); CalcValue runs that program, which is all the report run does per record. Values
// are long double, the 80-bit float of x86. Subclasses give the parser its vocabulary with
// defineVariable and defineFunction; TParser is the one with the report's names.
//
// Nothing is silently wrong: a division by zero, an argument outside a function's domain and a
// result beyond the float's range raise EParserError instead of giving an infinity or a NaN.
#pragma once

#include "component.h"
#include "expressioncompiler.h"
#include "parsererror.h"
#include "parserprogram.h"
#include "quillglobal.h"

#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

class QUILL_REPORTS_EXPORT TCustomParser : public TComponent {
public:
    using OneArgumentFunction = std::function<long double(long double)>;
    using TwoArgumentFunction = std::function<long double(long double, long double)>;

    // Brackets, signs and powers nested in one another.
    static constexpr int MaxNesting = 64;
    // Numbers, names and operations in one expression.
    static constexpr int MaxInstructions = 4096;

    explicit TCustomParser(TComponent *owner = nullptr);
    ~TCustomParser() override;

    // Reads `text` and keeps it for CalcValue. An empty text, or one of blanks only, holds
    // nothing and evaluates to 0. Throws EParserError for a text that does not read; the parser
    // then holds nothing, as if it had been given an empty text.
    void SetExpression(const QString &text);
    // The text last read successfully.
    QString Expression() const { return m_expression; }
    bool isEmpty() const { return !m_program; }

    // The value of the expression last read; 0 when there is none. Every function call in it
    // is made once, in the order the calls stand in the text. Throws EParserError for a value
    // that cannot be computed, and lets exceptions of the functions themselves through.
    long double CalcValue();

    // Names are letters, digits and "_" not starting with a digit, and are matched without
    // regard to case. Defining a name again replaces what it stood for in texts read after that.
    void defineVariable(const QString &name, long double value = 0);
    void defineFunction(const QString &name, OneArgumentFunction function);
    void defineFunction(const QString &name, TwoArgumentFunction function);

    // False (and nothing set) when no variable has that name.
    bool setVariable(const QString &name, long double value);
    std::optional<long double> variable(const QString &name) const;

    static const ClassInfo &staticClassInfo();
    const ClassInfo &classInfo() const override { return staticClassInfo(); }

protected:
    // base^exponent for the "^" operator and the power functions; `name` is what an error names.
    // Zero to a negative power is a division by zero; a negative base needs a whole exponent.
    static long double power(long double base, long double exponent, const QString &name);

private:
    struct Variable {
        QString name;
        long double value = 0;
    };
    struct Function {
        QString name;
        OneArgumentFunction oneArgument;
        TwoArgumentFunction twoArguments;
    };

    bool defineSymbol(const QString &name, ExpressionCompiler::Symbol symbol);
    long double call(const ParserProgram::Instruction &instruction, long double *arguments);
    QString operationName(const ParserProgram::Instruction &instruction) const;

    QString m_expression;
    std::shared_ptr<const ParserProgram> m_program; // null when nothing was read
    ExpressionCompiler::SymbolTable m_symbols;
    // Deques: a function may define further names while it runs without moving the others.
    std::deque<Variable> m_variables;
    std::deque<Function> m_functions;
};
