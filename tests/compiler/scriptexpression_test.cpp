// The evaluator of template expressions: values, precedence, coercions, functions and the errors it reports.
#include <gtest/gtest.h>

#include "compiler/scriptexpression.h"

namespace {

using Modulecompila::evaluateScript;
using Modulecompila::ScriptValue;

// One expression with its expected result, both as text and as kind.
struct Case {
    const char* expression;
    const char* text;  // the value as the expander writes it
    ScriptValue::Kind kind;
};

// The less obvious results come from order and rounding: 7 Mod 3 * 2 is 7 Mod 6 = 1, and CInt(2.5)
// + CInt(3.5) is 2 + 4 = 6. Int rounds -2.5 down to -3 while Fix cuts it to -2. Hex(-1) has four
// digits, but 70000 needs five, 11170. InStr counts from the start of the text even when it begins
// searching at 4, hence 3 + 3 + 6 = 12.
TEST(ScriptExpressions, ValuesAndPrecedence) {
    using K = ScriptValue::Kind;
    const Case cases[] = {
        {"2*8", "16", K::Number},
        {"Right(\"00\" & 7, 3)", "007", K::Text},
        {"1 + 2 * 3 ^ 2", "19", K::Number},
        {"-2 ^ 2", "-4", K::Number},  // unary minus binds looser than ^
        {"(1 + 2) * 3", "9", K::Number},
        {"7 \\ 2", "3", K::Number},
        {"7 Mod 3 * 2", "1", K::Number},  // * before Mod
        {"7 / 2", "3.5", K::Number},
        {"1 + 2 & 3", "33", K::Text},  // + before &
        {"\"a\" + \"b\"", "ab", K::Text},
        {"\"3\" + 4", "7", K::Number},  // a text holding a number adds
        {"&H1F + 1", "32", K::Number},
        {"&HFFFF", "-1", K::Number},  // four hex digits are a signed 16-bit value
        {"1 = 1", "True", K::Boolean},
        {"1 < 2 And 3 > 4", "False", K::Boolean},
        {"Not 1 = 2", "True", K::Boolean},
        {"5 And 3", "1", K::Number},  // bitwise on numbers
        {"Not 0", "-1", K::Number},
        {"True Or False", "True", K::Boolean},
        {"True Xor True", "False", K::Boolean},
        {"\"abc\" < \"abd\"", "True", K::Boolean},
        {"\"10\" = 10", "True", K::Boolean},
        {"\"\"\"quoted\"\"\"", "\"quoted\"", K::Text},
        {"Left(\"abcdef\", 2) & Mid(\"abcdef\", 3, 2) & Mid(\"abcdef\", 6)", "abcdf", K::Text},
        {"Len(\"abc\") + InStr(\"abcabc\", \"c\") + InStr(4, \"abcabc\", \"c\")", "12", K::Number},
        {"UCase(\"ab\") & LCase(\"CD\") & \"[\" & Trim(\"  x \") & \"]\"", "ABcd[x]", K::Text},
        {"Replace(\"0;10;20\", \";\", \", \")", "0, 10, 20", K::Text},
        {"Hex(255) & \"-\" & Hex(-1) & \"-\" & Hex(70000)", "FF-FFFF-11170", K::Text},
        {"CInt(2.5) + CInt(3.5)", "6", K::Number},  // half to even
        {"Int(-2.5) & Fix(-2.5) & Abs(-3) & Sgn(-9)", "-3-23-1", K::Text},
        {"Chr(65) & Asc(\"B\")", "A66", K::Text},
        {"IsNumeric(\"12\") And Not IsNumeric(\"<$2>CMD[1]</2>\")", "True", K::Boolean},
        {"  lcase ( \"X\" )  ", "x", K::Text},
        {"Empty & \"\"", "", K::Text},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        const Modulecompila::ScriptResult r = evaluateScript(QString::fromUtf8(c.expression));
        // A failed expression ends the test here, so the rows after it are not tried.
        ASSERT_TRUE(r.ok()) << r.error.toStdString();
        EXPECT_EQ(r.value.toText(), QString::fromUtf8(c.text));
        // The text alone cannot tell the number 7 from the text "7", nor a Boolean from the word
        // True.
        EXPECT_EQ(r.value.kind, c.kind);
    }
}

// A condition holds for the Boolean True and the number -1. The number 1 and the text "True" do
// not count, and a failed evaluation is not true either, because its value is empty.
TEST(ScriptExpressions, OnlyTrueAndMinusOneHold) {
    EXPECT_TRUE(evaluateScript(QStringLiteral("2 > 1")).value.isTrue());
    EXPECT_TRUE(evaluateScript(QStringLiteral("-1")).value.isTrue());
    EXPECT_FALSE(evaluateScript(QStringLiteral("1")).value.isTrue());
    EXPECT_FALSE(evaluateScript(QStringLiteral("\"True\"")).value.isTrue());
    EXPECT_FALSE(evaluateScript(QStringLiteral("Foo(")).value.isTrue());
}

// Messages give names in capitals, however they were written, and syntax errors quote the whole
// expression. CInt overflows above 32767, the top of a signed 16-bit number, and 10 ^ 400 exceeds
// what a double can hold. Mid counts from 1, so a start of 0 is refused.
TEST(ScriptExpressions, ErrorsAreReportedNotGuessed) {
    const struct {
        const char* expression;
        const char* error;
    } cases[] = {
        {"Sin(1)", "Nombre Desconocido: SIN"},
        {"nombre", "Nombre Desconocido: NOMBRE"},  // an unquoted value is an error, not an empty value
        {"Left(\"a\")", "Número de Argumentos Incorrecto en LEFT"},
        {"\"a\" * 2", "Tipos No Coinciden: \"a\""},
        {"1 / 0", "División por Cero"},
        {"5 Mod 0", "División por Cero"},
        {"CInt(40000)", "Desbordamiento"},
        {"10 ^ 400", "Desbordamiento"},
        {"Mid(\"abc\", 0)", "Argumento No Válido en MID"},
        {"(1 + 2", "Error de Sintaxis en (1 + 2"},
        {"1 +", "Error de Sintaxis en 1 +"},
        {"\"open", "Error de Sintaxis en \"open"},
        {"2 3", "Error de Sintaxis en 2 3"},
        {"", "Error de Sintaxis en "},
        {"1 ; 2", "Error de Sintaxis en 1 ; 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        const Modulecompila::ScriptResult r = evaluateScript(QString::fromUtf8(c.expression));
        EXPECT_EQ(r.error, QString::fromUtf8(c.error));
        // An error leaves no partial value behind, even when part of the expression could be
        // worked out, as in "2 3".
        EXPECT_EQ(r.value.kind, ScriptValue::Kind::Empty);
    }
}

// Both expressions would be well formed if depth did not matter. Parentheses and repeated minus
// signs are tried separately because each can nest without the other, and the 20 levels at the end
// show that the limit leaves room for ordinary templates.
TEST(ScriptExpressions, DeepNestingIsRefusedWithoutExhaustingTheStack) {
    const QString deep = QString(5000, QLatin1Char('(')) + QStringLiteral("1") + QString(5000, QLatin1Char(')'));
    EXPECT_FALSE(evaluateScript(deep).ok());
    EXPECT_FALSE(evaluateScript(QString(5000, QLatin1Char('-')) + QStringLiteral("1")).ok());
    EXPECT_TRUE(
        evaluateScript(QString(20, QLatin1Char('(')) + QStringLiteral("1") + QString(20, QLatin1Char(')'))).ok());
}

}  // namespace
