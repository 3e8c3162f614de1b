// The compiled form of an expression: a postfix program over a stack of 80-bit floats.
//
// Operands come before their operation and appear in the order they stand in the text, so
// running the code from first to last reaches every function call, and so every handler
// behind one, exactly once and from left to right. Variables and functions are referred to by
// their slot in the parser that compiled the program; a program is only run by that parser.
#pragma once

#include <QList>

struct ParserProgram {
    enum class Operation : quint8 {
        PushNumber, // push `number`
        PushVariable, // push the value of variable slot `index`
        Negate,
        Add,
        Subtract,
        Multiply,
        Divide,
        Power,
        CallOneArgument, // replace the top value by function slot `index` applied to it
        CallTwoArguments, // replace the two top values (first argument below) by the call's value
    };

    struct Instruction {
        Operation operation = Operation::PushNumber;
        int index = 0;
        long double number = 0;
    };

    QList<Instruction> code; // empty when the text held nothing
    int stackSize = 0; // the most values the stack holds at once while the code runs
};
