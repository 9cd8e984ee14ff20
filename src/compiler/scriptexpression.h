#pragma once
// Our own evaluator of the expression language the library's code templates write (a small, side-effect-free
// subset of the BASIC script language): literals, operators and text functions, nothing that reads or writes
// anything. An expression is evaluated on its own text: no definitions are kept between evaluations.
//
// Values: empty, Boolean (True is -1), number (kept as a double; whole numbers read and print as integers) and
// text. Operators by precedence, highest first: ^; unary - and +; * /; \; Mod; + -; &; = <> < > <= >=; Not; And;
// Or; Xor. Arithmetic reads texts that hold numbers; And, Or, Xor and Not are bitwise on 32-bit integers (two
// Booleans give a Boolean). Functions (any case): Left, Right, Mid, Len, InStr, UCase, LCase, Trim, LTrim, RTrim,
// Replace, Space, Hex, Chr, Asc, CInt, CLng, CDbl, CStr, Int, Fix, Abs, Sgn, IsNumeric. An unknown name, a wrong
// argument count, a text that is not a number where one is needed, a division by zero or an overflow is an error
// with a description in Spanish.
#include <QString>

namespace Modulecompila {

struct ScriptValue {
    enum class Kind { Empty, Boolean, Number, Text };
    Kind kind = Kind::Empty;
    double number = 0;  // the number, or -1 / 0 for a Boolean
    QString text;

    static ScriptValue ofBoolean(bool b);
    static ScriptValue ofNumber(double n);
    static ScriptValue ofText(const QString& t);

    // The text the expander puts in place of an expression: a text as it stands, a number in decimal digits,
    // True or False, nothing for the empty value.
    QString toText() const;
    // True for the Boolean True and for a number equal to -1.
    bool isTrue() const;
};

struct ScriptResult {
    ScriptValue value;
    QString error;  // "" when the expression was evaluated
    bool ok() const { return error.isEmpty(); }
};

// Evaluates one expression; an error leaves the empty value.
ScriptResult evaluateScript(const QString& expression);

}  // namespace Modulecompila
