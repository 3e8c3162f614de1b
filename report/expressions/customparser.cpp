/*
 * Evaluates compiled expressions on a stack of long doubles. SetExpression compiles text against
 * m_symbols into a ParserProgram. CalcValue runs that program, reading variables and calling
 * functions through indices into m_variables and m_functions. The define methods register names
 * upper-cased, each with an index and an argument count of 0, 1 or 2. Every intermediate result is
 * checked for NaN and infinity, and a program whose stack use does not add up raises an internal
 * error.
 */
#include "customparser.h"

#include "classinfo.h"

#include <QVarLengthArray>
#include <QtGlobal>

#include <cmath>

namespace {

// A state that a correct compiler never produces; logged where it was noticed, then reported
// as the parser's internal error instead of touching memory out of bounds.
EParserError internalError(const char *file, int line)
{
    qWarning("TParser internal error at %s:%d", file, line);
    return EParserError(EParserError::InternalError,
                        EParserError::text(EParserError::InternalError));
}

} // namespace

TCustomParser::TCustomParser(TComponent *owner) : TComponent(owner) { }

TCustomParser::~TCustomParser() = default;

void TCustomParser::SetExpression(const QString &text)
{
    // Cleared before compiling, so if compile() throws, the parser holds neither the old program
    // nor its text.
    m_program.reset();
    m_expression.clear();
    ParserProgram program
        = ExpressionCompiler(text, m_symbols, MaxNesting, MaxInstructions).compile();
    m_expression = text;
    // An empty program stays unset, and CalcValue() then returns 0.
    if (!program.code.isEmpty())
        m_program = std::make_shared<const ParserProgram>(std::move(program));
}

long double TCustomParser::CalcValue()
{
    // A function may read a new expression into this parser while this one runs; the copy
    // keeps the program being run alive until it is done.
    const std::shared_ptr<const ParserProgram> program = m_program;
    if (!program)
        return 0;

    using Operation = ParserProgram::Operation;
    QVarLengthArray<long double, 32> stack(program->stackSize);
    qsizetype top = 0; // values on the stack
    for (const ParserProgram::Instruction &instruction : program->code) {
        long double result = 0;
        switch (instruction.operation) {
        case Operation::PushNumber:
        case Operation::PushVariable:
            if (top == stack.size())
                throw internalError(__FILE__, __LINE__);
            // A push writes its value at the new top (stack[top - 1]) further below, and the size
            // check above keeps that write inside the stack.
            result = instruction.operation == Operation::PushNumber
                ? instruction.number
                : m_variables[std::size_t(instruction.index)].value;
            ++top;
            break;
        case Operation::Negate:
        case Operation::CallOneArgument:
            if (top < 1)
                throw internalError(__FILE__, __LINE__);
            // A one-operand operation replaces its operand in place and leaves top unchanged.
            result = instruction.operation == Operation::Negate
                ? -stack[top - 1]
                : call(instruction, &stack[top - 1]);
            break;
        case Operation::Add:
        case Operation::Subtract:
        case Operation::Multiply:
        case Operation::Divide:
        case Operation::Power:
        case Operation::CallTwoArguments: {
            if (top < 2)
                throw internalError(__FILE__, __LINE__);
            const long double left = stack[top - 2];
            const long double right = stack[top - 1];
            // Two operands become one: top drops by one and the result replaces the left operand.
            // For 2 - 3, pushing 2 and then 3 gives top 2, and Subtract leaves -1 in stack[0] with
            // top 1.
            --top;
            switch (instruction.operation) {
            case Operation::Add:
                result = left + right;
                break;
            case Operation::Subtract:
                result = left - right;
                break;
            case Operation::Multiply:
                result = left * right;
                break;
            case Operation::Divide:
                // Checked before dividing, so both 1 / 0 and 0 / 0 report division by zero rather
                // than overflow or an invalid argument.
                if (right == 0)
                    throw EParserError::divisionByZero();
                result = left / right;
                break;
            case Operation::Power:
                result = power(left, right, QStringLiteral("^"));
                break;
            default:
                // After the decrement, &stack[top - 1] points at the left operand, so the function
                // receives (left, right) in that order.
                result = call(instruction, &stack[top - 1]);
                break;
            }
            break;
        }
        }
        // Every value is checked where it arises, so an infinity or a NaN never travels on
        // into a result that looks valid.
        if (std::isnan(result))
            throw EParserError::invalidArgument(operationName(instruction));
        if (std::isinf(result))
            throw EParserError::overflow();
        stack[top - 1] = result;
    }
    // A well-formed program leaves exactly one value, which is the result.
    if (top != 1)
        throw internalError(__FILE__, __LINE__);
    return stack[0];
}

long double TCustomParser::call(const ParserProgram::Instruction &instruction,
                                long double *arguments)
{
    const Function &function = m_functions[std::size_t(instruction.index)];
    if (instruction.operation == ParserProgram::Operation::CallOneArgument) {
        // The entry must have been defined with the arity this instruction calls it with;
        // otherwise its callable is empty.
        if (!function.oneArgument)
            throw internalError(__FILE__, __LINE__);
        return function.oneArgument(arguments[0]);
    }
    if (!function.twoArguments)
        throw internalError(__FILE__, __LINE__);
    return function.twoArguments(arguments[0], arguments[1]);
}

QString TCustomParser::operationName(const ParserProgram::Instruction &instruction) const
{
    using Operation = ParserProgram::Operation;
    switch (instruction.operation) {
    case Operation::PushNumber:
        break;
    case Operation::PushVariable:
        return m_variables[std::size_t(instruction.index)].name;
    case Operation::Negate:
    case Operation::Subtract:
        return QStringLiteral("-");
    case Operation::Add:
        return QStringLiteral("+");
    case Operation::Multiply:
        return QStringLiteral("*");
    case Operation::Divide:
        return QStringLiteral("/");
    case Operation::Power:
        return QStringLiteral("^");
    case Operation::CallOneArgument:
    case Operation::CallTwoArguments:
        return m_functions[std::size_t(instruction.index)].name;
    }
    return {};
}

long double TCustomParser::power(long double base, long double exponent, const QString &name)
{
    // 0 ^ -1 is reported as division by zero and (-8) ^ 0.5 as an invalid argument named by name,
    // while (-2) ^ 3 goes on to pow and gives -8.
    if (base == 0 && exponent < 0)
        throw EParserError::divisionByZero();
    if (base < 0 && exponent != std::trunc(exponent))
        throw EParserError::invalidArgument(name);
    return std::pow(base, exponent);
}

bool TCustomParser::defineSymbol(const QString &name, ExpressionCompiler::Symbol symbol)
{
    if (!TComponent::isValidIdentifier(name)) {
        qWarning("TCustomParser: \"%s\" is not a valid name", qUtf8Printable(name));
        return false;
    }
    // Names are keyed upper-cased, so lookups ignore case, and an insert replaces any symbol
    // already stored under that name.
    m_symbols.insert(name.toUpper(), symbol);
    return true;
}

void TCustomParser::defineVariable(const QString &name, long double value)
{
    const auto existing = m_symbols.constFind(name.toUpper());
    // Redefining an existing variable only changes its value, keeping its index so compiled
    // programs still read it.
    if (existing != m_symbols.constEnd() && existing->argumentCount == 0) {
        m_variables[std::size_t(existing->index)].value = value;
        return;
    }
    // The new symbol's index is the current size, which is where push_back puts the entry.
    if (defineSymbol(name, {int(m_variables.size()), 0}))
        m_variables.push_back({name.toUpper(), value});
}

void TCustomParser::defineFunction(const QString &name, OneArgumentFunction function)
{
    if (defineSymbol(name, {int(m_functions.size()), 1}))
        m_functions.push_back({name.toUpper(), std::move(function), {}});
}

void TCustomParser::defineFunction(const QString &name, TwoArgumentFunction function)
{
    if (defineSymbol(name, {int(m_functions.size()), 2}))
        m_functions.push_back({name.toUpper(), {}, std::move(function)});
}

bool TCustomParser::setVariable(const QString &name, long double value)
{
    const auto symbol = m_symbols.constFind(name.toUpper());
    // Unlike defineVariable, this refuses an unknown name or a function's name instead of defining
    // it.
    if (symbol == m_symbols.constEnd() || symbol->argumentCount != 0)
        return false;
    m_variables[std::size_t(symbol->index)].value = value;
    return true;
}

std::optional<long double> TCustomParser::variable(const QString &name) const
{
    const auto symbol = m_symbols.constFind(name.toUpper());
    if (symbol == m_symbols.constEnd() || symbol->argumentCount != 0)
        return std::nullopt;
    return m_variables[std::size_t(symbol->index)].value;
}

const ClassInfo &TCustomParser::staticClassInfo()
{
    static const ClassInfo info{QStringLiteral("TCustomParser"), &componentClassInfo(), {}, {}};
    return info;
}
