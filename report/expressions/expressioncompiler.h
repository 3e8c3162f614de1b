// ExpressionCompiler: reads the text of an expression into a ParserProgram, or says why not.
//
// Grammar, from the loosest binding to the tightest:
//   sum     := product { ("+" | "-") product }          left associative
//   product := signed { ("*" | "/") signed }             left associative
//   signed  := ("+" | "-") signed | power                so 2*-3 is -6
//   power   := operand [ "^" signed ]                    right associative; -2^2 is -(2^2)
//   operand := number | variable | function "(" sum [ "," sum ] ")" | "(" sum ")"
// Numbers are decimal with "." as the decimal point whatever the locale, with an optional
// exponent (12, 0.5, .5, 5., 1E20, 1.5e-5), as the run-time float-to-text conversion writes
// them. Names are ASCII letters, digits and "_", matched without regard to case.
//
// Blanks between tokens are allowed; blanks that are all there is between two operands ("1 2")
// are the "Expression has blanks" error, since there is no implicit multiplication. A text of
// blanks only, like an empty one, compiles to an empty program.
//
// Brackets, signs and powers nest by recursion, so their depth is bounded (maxNesting); the
// program's length is bounded too (maxInstructions), which also bounds the time spent on a
// very long text.
#pragma once

#include "parsererror.h"
#include "parserprogram.h"

#include <QHash>
#include <QString>
#include <QStringView>

class ExpressionCompiler {
public:
    struct Symbol {
        int index = 0; // the variable or function slot
        int argumentCount = 0; // 0 for a variable, 1 or 2 for a function
    };
    // Keyed by the upper-case name.
    using SymbolTable = QHash<QString, Symbol>;

    ExpressionCompiler(QStringView text, const SymbolTable &symbols, int maxNesting,
                       int maxInstructions);

    // Throws EParserError for a text that does not read.
    ParserProgram compile();

private:
    enum class TokenType {
        Number,
        Name,
        Plus,
        Minus,
        Star,
        Slash,
        Caret,
        LeftBracket,
        RightBracket,
        Comma,
        End
    };
    struct Token {
        TokenType type = TokenType::End;
        qsizetype start = 0; // index of its first character in the text
        qsizetype length = 0;
        bool blankBefore = false;
        long double number = 0;
    };

    void advance();
    void readNumber(qsizetype start);
    QStringView tokenText(const Token &token) const;

    void parseSum();
    void parseProduct();
    void parseSigned();
    void parsePower();
    void parseOperand();
    void parseCall(const Token &nameToken, const Symbol &symbol);
    void expectClosingBracket(const Token &openingBracket);

    void enterNesting(const Token &token);
    void leaveNesting() { --m_nesting; }
    void addInstruction(ParserProgram::Operation operation, int index = 0, long double number = 0);

    [[noreturn]] void fail(EParserError::Kind kind, qsizetype index,
                           const QString &detail = {}) const;
    // Raised where an operator, a closing bracket, a comma or the end was due.
    [[noreturn]] void failUnexpected() const;

    QStringView m_text;
    const SymbolTable &m_symbols;
    const int m_maxNesting;
    const int m_maxInstructions;

    Token m_token;
    qsizetype m_next = 0; // where the token after m_token starts (blanks included)
    int m_nesting = 0;
    int m_stackDepth = 0;
    ParserProgram m_program;
};
