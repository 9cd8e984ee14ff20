/*
 * Evaluates one expression in a Basic-like syntax and returns either a value or an error text. The
 * tokenizer keeps one token of lookahead in m_tok, and the parse methods, one for each precedence
 * level, compute the result while they read, without building a tree. A parse method starts with
 * its first token loaded and leaves the first token it does not use. A failure travels up as an
 * empty optional while m_error keeps the first message. Values carry their kind and are converted
 * only where an operator or function needs a number, a whole number or a text.
 */
#include "compiler/scriptexpression.h"

#include <QList>

#include <cmath>
#include <limits>
#include <optional>

#include "platform/basictext.h"

using namespace txt;

namespace Modulecompila {

// True is -1, which has all bits set in 32 bits, so the bitwise operators in Evaluator::logical
// also give correct truth values.
ScriptValue ScriptValue::ofBoolean(bool b) {
    ScriptValue v;
    v.kind = Kind::Boolean;
    v.number = b ? -1 : 0;
    return v;
}

// Takes the number as it is. The binary arithmetic on doubles passes through Evaluator::number
// first, which refuses infinite and undefined results.
ScriptValue ScriptValue::ofNumber(double n) {
    ScriptValue v;
    v.kind = Kind::Number;
    v.number = n;
    return v;
}

ScriptValue ScriptValue::ofText(const QString& t) {
    ScriptValue v;
    v.kind = Kind::Text;
    v.text = t;
    return v;
}

// The text an operator or function sees when it needs one: Empty vanishes in a join, and a Boolean
// becomes a fixed English word, so LEN(TRUE) is 4.
QString ScriptValue::toText() const {
    switch (kind) {
    case Kind::Empty: return QString();
    case Kind::Boolean: return number != 0 ? QStringLiteral("True") : QStringLiteral("False");
    case Kind::Number: return NumText(number);
    case Kind::Text: return text;
    }
    return QString();
}

// Only -1 counts as true, not any non-zero number: "2 > 1" is true, but "1" and "5 AND 4", which
// gives 4, are not. A text is not true whatever it holds.
bool ScriptValue::isTrue() const { return (kind == Kind::Boolean || kind == Kind::Number) && number == -1; }

namespace {

// Descriptions of the evaluation errors (shown after "Expresión No Permitida: ").
const QString kSyntax = QStringLiteral("Error de Sintaxis en ");
const QString kUnknown = QStringLiteral("Nombre Desconocido: ");
const QString kArguments = QStringLiteral("Número de Argumentos Incorrecto en ");
const QString kMismatch = QStringLiteral("Tipos No Coinciden: ");
const QString kDivision = QStringLiteral("División por Cero");
const QString kOverflow = QStringLiteral("Desbordamiento");
const QString kArgument = QStringLiteral("Argumento No Válido en ");

// Deep nesting is refused instead of exhausting the stack.
constexpr int kMaxDepth = 64;

enum class Tok { End, Number, Text, Name, Op, Open, Close, Comma };

// A fresh Token is an End token, which next() relies on when it meets the end of the text or an
// error. The number is meaningful for Tok::Number only.
struct Token {
    Tok kind = Tok::End;
    QString text;  // operator or name (names upper-cased), text literal
    double number = 0;
};

// Serves a single run: position, token, error and depth are not reset. After a failure the depth
// may stay raised, which does not matter because the evaluation ends there.
class Evaluator {
public:
    explicit Evaluator(const QString& source) : m_src(source) {}

    ScriptResult run() {
        ScriptResult r;
        // Loads the first token, which the parse methods expect to find in m_tok.
        next();
        std::optional<ScriptValue> v = parseXor();
        // A token left over after a complete expression, as in "1 2" or "1)", is a syntax error.
        if (v && m_error.isEmpty() && m_tok.kind != Tok::End) fail(kSyntax + m_src);
        // Both are tested because a value can exist beside an error: in "1 $" the 1 is parsed
        // before next() fails on the "$".
        if (!m_error.isEmpty() || !v) {
            r.error = m_error.isEmpty() ? kSyntax + m_src : m_error;
            return r;
        }
        r.value = *v;
        return r;
    }

private:
    // ---- Tokens ----------------------------------------------------------------------------------------------
    void next() {
        const qsizetype n = m_src.size();
        while (m_pos < n && (m_src.at(m_pos) == QLatin1Char(' ') || m_src.at(m_pos) == QLatin1Char('\t'))) ++m_pos;
        // Reset before anything is read, so the end of the text and a failure both leave an End
        // token, which matches no operator and stops the loops of the parse methods.
        m_tok = Token();
        if (m_pos >= n) return;
        const QChar c = m_src.at(m_pos);
        // A point starts a number only when a digit follows, so ".5" is a number and a lone "." is
        // an error.
        if (c.isDigit() || (c == QLatin1Char('.') && m_pos + 1 < n && m_src.at(m_pos + 1).isDigit())) {
            readNumber();
            return;
        }
        // Tested before the operators, since "&" directly followed by H starts a hexadecimal
        // number and not a join. With a space after it, the "&" is a join.
        if (c == QLatin1Char('&') && m_pos + 1 < n &&
            (m_src.at(m_pos + 1) == QLatin1Char('H') || m_src.at(m_pos + 1) == QLatin1Char('h'))) {
            qsizetype e = m_pos + 2;
            while (e < n && isHexDigit(m_src.at(e))) ++e;
            // "&H" without a digit is refused rather than read as zero.
            if (e == m_pos + 2) {
                fail(kSyntax + m_src);
                return;
            }
            m_tok.kind = Tok::Number;
            m_tok.number = Val(QStringLiteral("&H") + m_src.mid(m_pos + 2, e - m_pos - 2));
            m_pos = e;
            return;
        }
        if (c == QLatin1Char('"')) {
            QString t;
            qsizetype p = m_pos + 1;
            // p is the next character to look at. A doubled quote stands for one quote, so "a""b"
            // in the source gives a"b, and a single one ends the text. A text without its closing
            // quote fails.
            for (;;) {
                if (p >= n) {
                    fail(kSyntax + m_src);
                    return;
                }
                if (m_src.at(p) == QLatin1Char('"')) {
                    if (p + 1 < n && m_src.at(p + 1) == QLatin1Char('"')) {
                        t += QLatin1Char('"');
                        p += 2;
                        continue;
                    }
                    break;
                }
                t += m_src.at(p++);
            }
            m_tok.kind = Tok::Text;
            m_tok.text = t;
            m_pos = p + 1;
            return;
        }
        if (c.isLetter() || c == QLatin1Char('_')) {
            qsizetype e = m_pos;
            while (e < n && (m_src.at(e).isLetterOrNumber() || m_src.at(e) == QLatin1Char('_'))) ++e;
            m_tok.kind = Tok::Name;
            // Names are stored in upper case, so keywords and functions are recognized in any
            // case; text literals keep theirs.
            m_tok.text = m_src.mid(m_pos, e - m_pos).toUpper();
            m_pos = e;
            return;
        }
        if (c == QLatin1Char('(')) {
            m_tok.kind = Tok::Open;
            ++m_pos;
            return;
        }
        if (c == QLatin1Char(')')) {
            m_tok.kind = Tok::Close;
            ++m_pos;
            return;
        }
        if (c == QLatin1Char(',')) {
            m_tok.kind = Tok::Comma;
            ++m_pos;
            return;
        }
        // Tried before the single characters: otherwise "<=" would be read as "<" and then "=",
        // where an operand is expected.
        static const char* const twoChar[] = {"<>", "<=", ">="};
        for (const char* op : twoChar) {
            if (m_src.mid(m_pos, 2) == QLatin1String(op)) {
                m_tok.kind = Tok::Op;
                m_tok.text = QLatin1String(op);
                m_pos += 2;
                return;
            }
        }
        if (QStringLiteral("^*/\\+-&=<>").contains(c)) {
            m_tok.kind = Tok::Op;
            m_tok.text = c;
            ++m_pos;
            return;
        }
        fail(kSyntax + m_src);
    }

    static bool isHexDigit(QChar c) {
        return c.isDigit() || (c >= QLatin1Char('A') && c <= QLatin1Char('F')) ||
               (c >= QLatin1Char('a') && c <= QLatin1Char('f'));
    }

    // Reads digits, an optional fraction and an optional exponent, starting at m_pos, where next()
    // has already seen a digit or a point before a digit.
    void readNumber() {
        const qsizetype n = m_src.size();
        qsizetype e = m_pos;
        while (e < n && m_src.at(e).isDigit()) ++e;
        if (e < n && m_src.at(e) == QLatin1Char('.')) {
            ++e;
            while (e < n && m_src.at(e).isDigit()) ++e;
        }
        if (e < n && (m_src.at(e) == QLatin1Char('E') || m_src.at(e) == QLatin1Char('e'))) {
            // The exponent is scanned ahead with x and taken only when a digit follows: "1.5E-3"
            // is one number, while "2E" gives 2 and leaves the E as a name.
            qsizetype x = e + 1;
            if (x < n && (m_src.at(x) == QLatin1Char('+') || m_src.at(x) == QLatin1Char('-'))) ++x;
            if (x < n && m_src.at(x).isDigit()) {
                while (x < n && m_src.at(x).isDigit()) ++x;
                e = x;
            }
        }
        m_tok.kind = Tok::Number;
        m_tok.number = Val(m_src.mid(m_pos, e - m_pos));
        m_pos = e;
    }

    bool isOp(const char* op) const { return m_tok.kind == Tok::Op && m_tok.text == QLatin1String(op); }
    // The word must be given in upper case, the form in which names are stored.
    bool isWord(const char* word) const { return m_tok.kind == Tok::Name && m_tok.text == QLatin1String(word); }

    // Keeps the first message, so later failures on the way out do not hide the cause.
    void fail(const QString& message) {
        if (m_error.isEmpty()) m_error = message;
    }

    // ---- Conversions -------------------------------------------------------------------------------------------
    std::optional<double> toNumber(const ScriptValue& v) {
        switch (v.kind) {
        case ScriptValue::Kind::Empty: return 0.0;
        case ScriptValue::Kind::Boolean:
        case ScriptValue::Kind::Number: return v.number;
        case ScriptValue::Kind::Text:
            if (IsNumeric(v.text)) return Val(v.text);
            fail(kMismatch + QLatin1Char('"') + v.text + QLatin1Char('"'));
            return std::nullopt;
        }
        return std::nullopt;
    }

    // A whole number of 32 bits (half to even).
    std::optional<qint64> toWhole(const ScriptValue& v) {
        const std::optional<double> d = toNumber(v);
        if (!d) return std::nullopt;
        // The range is tested before rounding, so the casts to 32 bits made by the callers lose
        // nothing. A value such as 2147483647.4 already counts as overflow.
        if (!std::isfinite(*d) || *d > 2147483647.0 || *d < -2147483648.0) {
            fail(kOverflow);
            return std::nullopt;
        }
        // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
        return RoundEven(*d);
    }

    // Turns infinity and undefined results into the overflow error: 10 ^ 400 ends here, and so
    // does (-8) ^ 0.5.
    std::optional<ScriptValue> number(double d) {
        if (!std::isfinite(d)) {
            fail(kOverflow);
            return std::nullopt;
        }
        return ScriptValue::ofNumber(d);
    }

    // Steps past the token that opens a nesting level and parses what it holds; nesting deeper than allowed is a
    // syntax error.
    std::optional<ScriptValue> nested(std::optional<ScriptValue> (Evaluator::*parse)()) {
        if (++m_depth > kMaxDepth) {
            fail(kSyntax + m_src);
            return std::nullopt;
        }
        next();
        std::optional<ScriptValue> v = (this->*parse)();
        --m_depth;
        return v;
    }

    // ---- Grammar, lowest precedence first ------------------------------------------------------------------------
    template <class Next, class Combine>
    std::optional<ScriptValue> logical(const char* word, Next parseNext, Combine combine) {
        std::optional<ScriptValue> left = (this->*parseNext)();
        while (left && m_error.isEmpty() && isWord(word)) {
            next();
            std::optional<ScriptValue> right = (this->*parseNext)();
            if (!right) return std::nullopt;
            const std::optional<qint64> a = toWhole(*left);
            const std::optional<qint64> b = toWhole(*right);
            if (!a || !b) return std::nullopt;
            const qint32 r = combine(static_cast<qint32>(*a), static_cast<qint32>(*b));
            // Two Booleans give a Boolean and any other pair a number: TRUE AND 6 is -1 AND 6,
            // hence the number 6.
            if (left->kind == ScriptValue::Kind::Boolean && right->kind == ScriptValue::Kind::Boolean)
                left = ScriptValue::ofBoolean(r != 0);
            else left = ScriptValue::ofNumber(r);
        }
        return left;
    }

    // XOR binds loosest, so 1 OR 1 XOR 1 is read as (1 OR 1) XOR 1 and gives 0. Brackets and
    // arguments start again from this level.
    std::optional<ScriptValue> parseXor() {
        return logical("XOR", &Evaluator::parseOr, [](qint32 a, qint32 b) { return a ^ b; });
    }
    std::optional<ScriptValue> parseOr() {
        return logical("OR", &Evaluator::parseAnd, [](qint32 a, qint32 b) { return a | b; });
    }
    std::optional<ScriptValue> parseAnd() {
        return logical("AND", &Evaluator::parseNot, [](qint32 a, qint32 b) { return a & b; });
    }

    // NOT binds looser than a comparison: NOT 1 = 2 is read as NOT (1 = 2) and gives True. It
    // calls itself for its operand, so NOT NOT works.
    std::optional<ScriptValue> parseNot() {
        if (!isWord("NOT")) return parseComparison();
        std::optional<ScriptValue> v = nested(&Evaluator::parseNot);
        if (!v) return std::nullopt;
        const std::optional<qint64> a = toWhole(*v);
        if (!a) return std::nullopt;
        // A Boolean is negated as a truth value; a number has its bits flipped, so NOT 5 is -6.
        if (v->kind == ScriptValue::Kind::Boolean) return ScriptValue::ofBoolean(*a == 0);
        return ScriptValue::ofNumber(~static_cast<qint32>(*a));
    }

    // Comparisons chain from the left on the Boolean result: 3 > 2 > 1 compares True, which is -1,
    // with 1 and gives False.
    std::optional<ScriptValue> parseComparison() {
        std::optional<ScriptValue> left = parseConcat();
        while (left && m_error.isEmpty() && m_tok.kind == Tok::Op &&
               (isOp("=") || isOp("<>") || isOp("<") || isOp(">") || isOp("<=") || isOp(">="))) {
            // Copied because next() replaces the token.
            const QString op = m_tok.text;
            next();
            std::optional<ScriptValue> right = parseConcat();
            if (!right) return std::nullopt;
            const std::optional<int> order = compare(*left, *right);
            if (!order) return std::nullopt;
            bool r = false;
            if (op == QLatin1String("=")) r = *order == 0;
            else if (op == QLatin1String("<>")) r = *order != 0;
            else if (op == QLatin1String("<")) r = *order < 0;
            else if (op == QLatin1String(">")) r = *order > 0;
            else if (op == QLatin1String("<=")) r = *order <= 0;
            else r = *order >= 0;
            left = ScriptValue::ofBoolean(r);
        }
        return left;
    }

    // Two texts compare as texts; otherwise both must read as numbers.
    std::optional<int> compare(const ScriptValue& a, const ScriptValue& b) {
        // Empty beside a text counts as "", and beside a number or another Empty as 0, so EMPTY =
        // "" and EMPTY = 0 are both true.
        const bool texts = (a.kind == ScriptValue::Kind::Text || a.kind == ScriptValue::Kind::Empty) &&
                           (b.kind == ScriptValue::Kind::Text || b.kind == ScriptValue::Kind::Empty) &&
                           !(a.kind == ScriptValue::Kind::Empty && b.kind == ScriptValue::Kind::Empty);
        // "10" < "9" is true as a comparison of texts, while "10" < 9 compares numbers and is
        // false. Case matters between texts.
        if (texts) {
            const int c = QString::compare(a.toText(), b.toText(), Qt::CaseSensitive);
            return c < 0 ? -1 : (c > 0 ? 1 : 0);
        }
        const std::optional<double> x = toNumber(a);
        const std::optional<double> y = toNumber(b);
        if (!x || !y) return std::nullopt;
        return *x < *y ? -1 : (*x > *y ? 1 : 0);
    }

    // A join binds looser than "+" and "-": "a" & 1 + 2 gives "a3". Both sides are turned into
    // text whatever their kind.
    std::optional<ScriptValue> parseConcat() {
        std::optional<ScriptValue> left = parseAdditive();
        while (left && m_error.isEmpty() && isOp("&")) {
            next();
            std::optional<ScriptValue> right = parseAdditive();
            if (!right) return std::nullopt;
            left = ScriptValue::ofText(left->toText() + right->toText());
        }
        return left;
    }

    std::optional<ScriptValue> parseAdditive() {
        std::optional<ScriptValue> left = parseMod();
        while (left && m_error.isEmpty() && (isOp("+") || isOp("-"))) {
            const bool plus = isOp("+");
            next();
            std::optional<ScriptValue> right = parseMod();
            if (!right) return std::nullopt;
            // Two texts joined with "+" are joined as texts.
            if (plus && left->kind == ScriptValue::Kind::Text && right->kind == ScriptValue::Kind::Text) {
                left = ScriptValue::ofText(left->text + right->text);
                continue;
            }
            // With at most one text the operands are added as numbers: "1" + 2 is 3, and "a" + 1
            // is a type mismatch.
            const std::optional<double> a = toNumber(*left);
            const std::optional<double> b = toNumber(*right);
            if (!a || !b) return std::nullopt;
            // An overflow leaves left empty, which ends the loop and returns the failure.
            left = number(plus ? *a + *b : *a - *b);
        }
        return left;
    }

    // Whole-number remainder ("MOD") and quotient ("\\") of rounded operands; a zero divisor fails.
    template <class Next>
    std::optional<ScriptValue> wholeDivision(bool remainder, Next parseNext) {
        std::optional<ScriptValue> left = (this->*parseNext)();
        while (left && m_error.isEmpty() && (remainder ? isWord("MOD") : isOp("\\"))) {
            next();
            std::optional<ScriptValue> right = (this->*parseNext)();
            if (!right) return std::nullopt;
            const std::optional<qint64> a = toWhole(*left);
            const std::optional<qint64> b = toWhole(*right);
            if (!a || !b) return std::nullopt;
            // Tested after rounding, so 7 MOD 0.4 is a division by zero as well.
            if (*b == 0) {
                fail(kDivision);
                return std::nullopt;
            }
            left = ScriptValue::ofNumber(static_cast<double>(remainder ? *a % *b : *a / *b));
        }
        return left;
    }

    std::optional<ScriptValue> parseMod() { return wholeDivision(true, &Evaluator::parseIntegerDivision); }
    std::optional<ScriptValue> parseIntegerDivision() { return wholeDivision(false, &Evaluator::parseMultiplicative); }

    std::optional<ScriptValue> parseMultiplicative() {
        std::optional<ScriptValue> left = parseUnary();
        while (left && m_error.isEmpty() && (isOp("*") || isOp("/"))) {
            const bool times = isOp("*");
            next();
            std::optional<ScriptValue> right = parseUnary();
            if (!right) return std::nullopt;
            const std::optional<double> a = toNumber(*left);
            const std::optional<double> b = toNumber(*right);
            if (!a || !b) return std::nullopt;
            // Caught before dividing; otherwise the infinite result would be reported as an
            // overflow by number().
            if (!times && *b == 0) {
                fail(kDivision);
                return std::nullopt;
            }
            left = number(times ? *a * *b : *a / *b);
        }
        return left;
    }

    // A sign binds looser than a power, so -2 ^ 2 is -4. Each sign opens a nesting level, which
    // bounds a long row of them.
    std::optional<ScriptValue> parseUnary() {
        if (isOp("-") || isOp("+")) {
            const bool minus = isOp("-");
            std::optional<ScriptValue> v = nested(&Evaluator::parseUnary);
            if (!v) return std::nullopt;
            const std::optional<double> a = toNumber(*v);
            if (!a) return std::nullopt;
            // Even a plus sign converts its operand, so +"5" is the number 5 and no longer a text.
            return ScriptValue::ofNumber(minus ? -*a : *a);
        }
        return parsePower();
    }

    // Powers group from the left: 2 ^ 3 ^ 2 is (2 ^ 3) ^ 2, which gives 64.
    std::optional<ScriptValue> parsePower() {
        std::optional<ScriptValue> left = parsePrimary();
        while (left && m_error.isEmpty() && isOp("^")) {
            next();
            std::optional<ScriptValue> right = parsePrimary();
            if (!right) return std::nullopt;
            const std::optional<double> a = toNumber(*left);
            const std::optional<double> b = toNumber(*right);
            if (!a || !b) return std::nullopt;
            left = number(std::pow(*a, *b));
        }
        return left;
    }

    std::optional<ScriptValue> parsePrimary() {
        // A next() that failed has left an End token; stopping here keeps it from being treated as
        // a missing operand.
        if (!m_error.isEmpty()) return std::nullopt;
        switch (m_tok.kind) {
        case Tok::Number: {
            // The value is taken out before next() replaces the token.
            const double d = m_tok.number;
            next();
            return ScriptValue::ofNumber(d);
        }
        case Tok::Text: {
            const QString t = m_tok.text;
            next();
            return ScriptValue::ofText(t);
        }
        case Tok::Open: {
            std::optional<ScriptValue> v = nested(&Evaluator::parseXor);
            if (!v) return std::nullopt;
            if (m_tok.kind != Tok::Close) {
                fail(kSyntax + m_src);
                return std::nullopt;
            }
            next();
            return v;
        }
        case Tok::Name: return parseName();
        // An operator, comma, closing bracket or the end of the text stands where a value is
        // needed.
        default: fail(kSyntax + m_src); return std::nullopt;
        }
    }

    // Reads a constant or a function call. A name without brackets is called with no arguments, so
    // LEN alone reports a wrong number of arguments, and a word operator in the place of a value
    // ends as an unknown name.
    std::optional<ScriptValue> parseName() {
        const QString name = m_tok.text;
        next();
        if (name == QLatin1String("TRUE")) return ScriptValue::ofBoolean(true);
        if (name == QLatin1String("FALSE")) return ScriptValue::ofBoolean(false);
        if (name == QLatin1String("EMPTY")) return ScriptValue();
        QList<ScriptValue> args;
        if (m_tok.kind == Tok::Open) {
            // The argument list counts its level here instead of through nested(), because it may
            // hold no expression or several.
            if (++m_depth > kMaxDepth) {
                fail(kSyntax + m_src);
                return std::nullopt;
            }
            next();
            // "()" gives an empty list. After a comma an argument must follow, so "(1,)" is a
            // syntax error raised by parsePrimary.
            if (m_tok.kind != Tok::Close) {
                for (;;) {
                    std::optional<ScriptValue> a = parseXor();
                    if (!a) return std::nullopt;
                    args << *a;
                    if (m_tok.kind == Tok::Comma) {
                        next();
                        continue;
                    }
                    break;
                }
            }
            --m_depth;
            if (m_tok.kind != Tok::Close) {
                fail(kSyntax + m_src);
                return std::nullopt;
            }
            next();
        }
        return call(name, args);
    }

    // Has to pass before call() takes an argument by its index.
    bool arity(const QString& name, const QList<ScriptValue>& args, int least, int most) {
        if (args.size() < least || args.size() > most) {
            fail(kArguments + name);
            return false;
        }
        return true;
    }

    // A count or position argument: a whole number from 0 (or from 1) up to 32 bits.
    std::optional<int> count(const QString& name, const ScriptValue& v, int least) {
        const std::optional<qint64> n = toWhole(v);
        if (!n) return std::nullopt;
        // The test works on the rounded value: LEFT("abc", 1.5) takes two characters. The lower
        // bound is 0 for lengths and 1 for positions.
        if (*n < least) {
            fail(kArgument + name);
            return std::nullopt;
        }
        return static_cast<int>(*n);
    }

    // Runs a function by its upper-case name on arguments that are already evaluated. Arguments
    // used as text accept any kind, so LEN(12) is 2.
    std::optional<ScriptValue> call(const QString& name, const QList<ScriptValue>& a) {
        const auto text = [&](int i) { return a.at(i).toText(); };
        if (name == QLatin1String("LEFT") || name == QLatin1String("RIGHT")) {
            if (!arity(name, a, 2, 2)) return std::nullopt;
            const std::optional<int> n = count(name, a.at(1), 0);
            if (!n) return std::nullopt;
            return ScriptValue::ofText(name == QLatin1String("LEFT") ? Left(text(0), *n) : Right(text(0), *n));
        }
        if (name == QLatin1String("MID")) {
            if (!arity(name, a, 2, 3)) return std::nullopt;
            const std::optional<int> start = count(name, a.at(1), 1);
            if (!start) return std::nullopt;
            // -1 is passed on to Mid when the call gives no length.
            int length = -1;
            if (a.size() == 3) {
                const std::optional<int> n = count(name, a.at(2), 0);
                if (!n) return std::nullopt;
                length = *n;
            }
            return ScriptValue::ofText(Mid(text(0), *start, length));
        }
        if (name == QLatin1String("LEN")) {
            if (!arity(name, a, 1, 1)) return std::nullopt;
            return ScriptValue::ofNumber(Len(text(0)));
        }
        if (name == QLatin1String("INSTR")) {
            if (!arity(name, a, 2, 3)) return std::nullopt;
            int start = 1;
            // The optional start comes first and shifts the two texts by one: INSTR(3, "abcabc",
            // "a") searches from the third character and gives 4.
            int first = 0;
            if (a.size() == 3) {
                const std::optional<int> s = count(name, a.at(0), 1);
                if (!s) return std::nullopt;
                start = *s;
                first = 1;
            }
            return ScriptValue::ofNumber(InStr(text(first), text(first + 1), start));
        }
        if (name == QLatin1String("UCASE") || name == QLatin1String("LCASE") || name == QLatin1String("TRIM") ||
            name == QLatin1String("LTRIM") || name == QLatin1String("RTRIM") || name == QLatin1String("CSTR")) {
            if (!arity(name, a, 1, 1)) return std::nullopt;
            const QString t = text(0);
            if (name == QLatin1String("UCASE")) return ScriptValue::ofText(UCase(t));
            if (name == QLatin1String("LCASE")) return ScriptValue::ofText(LCase(t));
            if (name == QLatin1String("TRIM")) return ScriptValue::ofText(Trim(t));
            if (name == QLatin1String("LTRIM")) return ScriptValue::ofText(LTrim(t));
            if (name == QLatin1String("RTRIM")) return ScriptValue::ofText(RTrim(t));
            return ScriptValue::ofText(t);
        }
        if (name == QLatin1String("REPLACE")) {
            if (!arity(name, a, 3, 3)) return std::nullopt;
            return ScriptValue::ofText(Replace(text(0), text(1), text(2)));
        }
        if (name == QLatin1String("SPACE")) {
            if (!arity(name, a, 1, 1)) return std::nullopt;
            const std::optional<int> n = count(name, a.at(0), 0);
            if (!n) return std::nullopt;
            // count() alone would let through lengths up to the 32-bit limit, so the size of the
            // text is bounded here.
            if (*n > 65535) {
                fail(kArgument + name);
                return std::nullopt;
            }
            return ScriptValue::ofText(Space(*n));
        }
        if (name == QLatin1String("HEX")) {
            if (!arity(name, a, 1, 1)) return std::nullopt;
            const std::optional<qint64> n = toWhole(a.at(0));
            if (!n) return std::nullopt;
            // Values that fit a signed 16-bit number use Hex16, and those outside it, such as
            // 32768, use Hex.
            return ScriptValue::ofText(*n >= -32768 && *n <= 32767 ? Hex16(*n) : Hex(*n));
        }
        if (name == QLatin1String("CHR")) {
            if (!arity(name, a, 1, 1)) return std::nullopt;
            const std::optional<qint64> n = toWhole(a.at(0));
            if (!n) return std::nullopt;
            // Tested after rounding, so 255.4 is accepted as 255 and 255.5 becomes 256 and is
            // refused.
            if (*n < 0 || *n > 255) {
                fail(kArgument + name);
                return std::nullopt;
            }
            return ScriptValue::ofText(Chr(static_cast<int>(*n)));
        }
        if (name == QLatin1String("ASC")) {
            if (!arity(name, a, 1, 1)) return std::nullopt;
            // An empty text has no first character to take the code of.
            if (text(0).isEmpty()) {
                fail(kArgument + name);
                return std::nullopt;
            }
            return ScriptValue::ofNumber(Asc(text(0)));
        }
        if (name == QLatin1String("CINT") || name == QLatin1String("CLNG")) {
            if (!arity(name, a, 1, 1)) return std::nullopt;
            const std::optional<qint64> n = toWhole(a.at(0));
            if (!n) return std::nullopt;
            // CLNG is bounded by toWhole alone; CINT must also fit 16 bits after rounding, so
            // CINT(32767.5) overflows.
            if (name == QLatin1String("CINT") && (*n < -32768 || *n > 32767)) {
                fail(kOverflow);
                return std::nullopt;
            }
            return ScriptValue::ofNumber(static_cast<double>(*n));
        }
        if (name == QLatin1String("CDBL") || name == QLatin1String("INT") || name == QLatin1String("FIX") ||
            name == QLatin1String("ABS") || name == QLatin1String("SGN")) {
            if (!arity(name, a, 1, 1)) return std::nullopt;
            const std::optional<double> d = toNumber(a.at(0));
            if (!d) return std::nullopt;
            // INT goes down and FIX towards zero: INT(-2.5) is -3 and FIX(-2.5) is -2.
            if (name == QLatin1String("INT")) return ScriptValue::ofNumber(std::floor(*d));
            if (name == QLatin1String("FIX")) return ScriptValue::ofNumber(std::trunc(*d));
            if (name == QLatin1String("ABS")) return ScriptValue::ofNumber(std::fabs(*d));
            if (name == QLatin1String("SGN")) return ScriptValue::ofNumber(*d > 0 ? 1 : (*d < 0 ? -1 : 0));
            return ScriptValue::ofNumber(*d);
        }
        if (name == QLatin1String("ISNUMERIC")) {
            if (!arity(name, a, 1, 1)) return std::nullopt;
            const ScriptValue& v = a.at(0);
            // Looks at the kind instead of calling toNumber, which would end the evaluation with
            // an error where the answer is just False.
            return ScriptValue::ofBoolean(v.kind == ScriptValue::Kind::Number || v.kind == ScriptValue::Kind::Boolean ||
                                          v.kind == ScriptValue::Kind::Empty || IsNumeric(v.text));
        }
        // Reached after the arguments were evaluated, so an error inside them is reported before
        // the unknown name.
        fail(kUnknown + name);
        return std::nullopt;
    }

    QString m_src;
    // First character that next() has not read yet.
    qsizetype m_pos = 0;
    Token m_tok;
    // Empty as long as nothing has failed; the loops of the binary operators test it before going
    // on.
    QString m_error;
    int m_depth = 0;
};

}  // namespace

ScriptResult evaluateScript(const QString& expression) { return Evaluator(expression).run(); }

}  // namespace Modulecompila
