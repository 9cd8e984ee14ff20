// The readable text of an action and the token a click on it falls on.
#include "editing/actiontext.h"

#include <initializer_list>
#include <optional>

#include "editing/tokenlist.h"
#include "platform/basictext.h"
#include "store/coretext.h"

using namespace txt;
using namespace coretext;
using namespace editing;

namespace actiontext {
namespace {

bool oneOf(const QString& s, std::initializer_list<const char*> list) {
    for (const char* item : list)
        if (s == QLatin1String(item)) return true;
    return false;
}

// The digit at position n + 1 of a remapping text; 0 beyond its end.
int remapped(const QString& digits, int n) { return n >= 0 && n < Len(digits) ? digits.at(n).digitValue() : 0; }

// A display message's name without the blanks that fill its 32 cells.
QString withoutFill(const QString& token) { return Mid(token, 5, 3) == QLatin1String("MSG") ? RTrim(token) : token; }

// The tokens of a list as the text shows them: an index shows without its reference ("KTE000.#Cero" reads
// "#Cero"); a short placeholder stays; a display message's name shows without its filling blanks. One empty token
// more than the list has.
QStringList shownTokens(const QString& list) {
    QStringList tokens = Split(list + QLatin1Char(';'), QStringLiteral(";"));
    for (int k = 1; k < tokens.size(); ++k) {
        tokens[k] = withoutFill(tokens.at(k));
        const int open = InStr(tokens.at(k), QStringLiteral("["));
        if (open > 0 && !Mid(tokens.at(k), open, 6).contains(QLatin1Char(']')))
            tokens[k] = Left(tokens.at(k), open) + Mid(tokens.at(k), open + 8);
    }
    return tokens;
}

// The pieces of a library call's text from shown tokens; none for a list of three tokens or fewer or any other
// operator.
std::optional<CallText> callPieces(const QStringList& tokens) {
    const QString op = field(tokens, 2);
    if (tokens.size() - 1 <= 3 || Mid(op, 8, 3) != QLatin1String(".=!")) return std::nullopt;
    const auto T = [&](int k) { return Mid(field(tokens, k), 12); };
    const int count = ValInt(Right(op, 3));
    CallText call;
    call.head = Mid(op, 10);
    call.arguments << T(1);
    for (int k = 3; k <= 6 && count >= k - 1; ++k) call.arguments << T(k);
    return call;
}

}  // namespace

std::optional<CallText> callText(const QString& tokens) { return callPieces(shownTokens(tokens)); }

QString readable(const QString& list) {
    const QStringList tokens = shownTokens(list);
    const int n = static_cast<int>(tokens.size()) - 1;
    const auto token = [&](int k) { return field(tokens, k); };
    const auto T = [&](int k) { return Mid(token(k), 12); };
    // A message shows its name as written, an index's reference included, without its filling blanks.
    const QString target = Mid(withoutFill(field(Split(list, QStringLiteral(";")), 1)), 12);

    QString s;
    const QString op = token(2);
    const QString f = Mid(op, 5);
    const QString o = Mid(op, 9);
    const QString sp = QStringLiteral(" ");
    if (n <= 3) {
        s = QStringLiteral("Borre Esta Maniobra . . .");
    } else if (f == QLatin1String("MSG")) {
        s = target;
    } else if (f == QLatin1String("LET.=(") || f == QLatin1String("ASG.=(")) {
        s = T(1) + QStringLiteral(" = (") + T(3) + sp + T(4) + sp + T(5) + QStringLiteral(")? ") + T(6) +
            QStringLiteral(" : ") + T(7);
    } else if (oneOf(f, {"EVL.>", "EVL.<", "EVL.>=", "EVL.<=", "EVL.!=", "EVL.==", "EVL.an"})) {
        s = QStringLiteral("if(") + T(1) + sp + o + sp + T(3) + QStringLiteral("){");
    } else if (f == QLatin1String("EVL.++")) {
        s = QStringLiteral("for(") + T(1) + QStringLiteral(" = ") + T(3) + QStringLiteral("; < ") + T(5) +
            QStringLiteral("; + ") + T(6) + QStringLiteral("){");
    } else if (f == QLatin1String("EVL.--")) {
        s = QStringLiteral("for(") + T(1) + QStringLiteral(" = ") + T(3) + QStringLiteral("; > ") + T(5) +
            QStringLiteral("; - ") + T(6) + QStringLiteral("){");
    } else if (f == QLatin1String("EVL.}")) {
        s = QStringLiteral("}");
    } else if (f == QLatin1String("EVL.}else{")) {
        s = QStringLiteral("}else{");
    } else if (Mid(op, 8, 3) == QLatin1String(".=.")) {
        QStringList args{T(3)};
        if (n >= 5) args << T(4);
        if (n >= 6) args << T(5);
        if (n >= 7) args << T(6);
        s = T(1) + sp + o + args.join(QLatin1Char(',')) + QLatin1Char(')');
    } else if (const std::optional<CallText> call = callPieces(tokens)) {
        s = call->head + call->arguments.join(QLatin1Char(',')) + QLatin1Char(')');
    } else if (tokenRefKind(token(4)) == QLatin1String("OPC")) {
        s = T(1) + sp + o + sp + T(3) + sp + T(4);
        if (T(4) != QLatin1String("__")) s += sp + T(5);
    } else {
        s = T(1) + sp + o + sp + T(3);
    }

    const QString behaviour = T(0);
    const QString mark = behaviour == QLatin1String("Initializing") ? QStringLiteral("i.")
                         : behaviour == QLatin1String("Finishing")  ? QStringLiteral("f.")
                                                                    : QStringLiteral("a.");
    return mark + s;
}

Click countSeparators(const QString& shown, int position) {
    // The first character is the mark's and never counts as a separator.
    const QString s = QLatin1Char('+') + Mid(shown, 2);
    Click click;
    for (int i = 1; i <= position && i <= Len(s); ++i) {
        const QChar c = s.at(i - 1);
        if (c == QLatin1Char(' ') || c == QLatin1Char(',') || c == QLatin1Char(')')) ++click.separators;
        else if (c == QLatin1Char('[')) click.insideIndex = true;
        else if (c == QLatin1Char(']')) click.insideIndex = false;
    }
    if (position > 2) ++click.separators;
    return click;
}

int callElement(const QString& list, int position) {
    const QStringList tokens = shownTokens(list);
    const QString targetKind = Mid(field(tokens, 1), 5, 3);
    const std::optional<CallText> call = callPieces(tokens);
    if (!call || targetKind == QLatin1String("NOQ") || targetKind == QLatin1String("VIS")) return -1;
    if (position <= 2) return 0;
    // The function's name ends before the head's " (": the blank counts as a separator, so it opens the first
    // argument's zone as a "," opens the zone of the argument after it.
    const int head = Len(call->head);
    if (position <= 2 + head - (call->head.endsWith(QLatin1String(" (")) ? 2 : 0)) return 1;
    int last = 2 + head;  // the last position before the argument's text
    const int count = static_cast<int>(call->arguments.size());
    for (int j = 0; j < count; ++j) {
        last += Len(call->arguments.at(j)) + (j > 0 ? 1 : 0);
        if (position <= last) return j + 2;
    }
    return count + 1;
}

int elementIndex(int separators, const QStringList& tokens) {
    const QString target = field(tokens, 1);
    const QString op = field(tokens, 2);
    const bool evl = Mid(op, 4, 5) == QLatin1String(".EVL.");
    int n = separators;
    if (Mid(op, 5, 3) == QLatin1String("MSG") && n > 1) n = 1;
    if (Mid(target, 5, 3) == QLatin1String("NOQ") && !evl) n = 1;
    // A comparison assignment shows "target = (a op b)? x : y": ")" and the blanks around ":" add no token.
    if (Mid(op, 8, 3) == QLatin1String(".=(")) n = remapped(QStringLiteral("012345566777"), n);
    if (Mid(target, 5, 3) == QLatin1String("VIS") && n > 1) n = 3;
    // A loop shows "for(i = a; < b; + c){": its tokens stand in another order.
    if (evl && QStringLiteral(":.EVL.++:.EVL.--:").contains(QLatin1Char(':') + Mid(op, 4) + QLatin1Char(':')))
        n = remapped(QStringLiteral("01332526666"), n);
    return n;
}

QString calledFunction(const QString& operatorToken) {
    if (Mid(operatorToken, 10, 1) != QLatin1String("!")) return QString();
    return Mid(operatorToken, 11, Len(operatorToken) - 14);
}

}  // namespace actiontext
