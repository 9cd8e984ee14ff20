// Conditions of transitions and origins: the condition builder, the transition editing operation and the
// readable text of a condition token list.
//
// A list is one or more comparisons "(", operand, operator, argument, ")" joined by link tokens and ended by
// " __", so that a token's role follows from its position modulo 6.
#include "store/classcore.h"

#include "editing/tokenlist.h"
#include "platform/basictext.h"
#include "platform/dialogvalues.h"
#include "ports/dialogport.h"
#include "store/coretext.h"

using namespace txt;
using namespace coretext;
using namespace editing;

namespace {

const QString kEndToken = QStringLiteral(" __");
const QString kEmptyComparison = QStringLiteral(";(;OPR.NCN001.Condición;CND.LOG.?;ARG.ONN000.ON;); __");
const QString kZeroIndex = QStringLiteral("KTE000.#Cero");

// The index rule: with a "~" format the new text becomes the index inside the element's brackets; a text that
// is itself an array element leaves the element as it was.
QString withIndex(const QString& element, const QString& text) {
    const int open = InStr(element, QStringLiteral("["));
    const int close = open > 0 ? InStr(element, QStringLiteral("]"), open + 1) : 0;
    if (open == 0 || close <= open) return text;
    if (text.contains(QLatin1Char('['))) return Mid(element, 5);
    return Mid(element, 5, open - 4) + text + Mid(element, close);
}

// Whether the element of a condition (its token list) that the format addresses already holds the time a time dialog
// answered: the dialog shows and answers the element's time in its own writing (0.20 as 0.2, 90 as 1:30), so the
// element keeps its own.
bool holdsTime(const QString& list, const QString& format, const QString& answer) {
    const QString token = Split(list, QStringLiteral(";")).value(ValInt(Mid(format, 8, 2)));
    if (Mid(token, 5, 3) != QLatin1String("CTI")) return false;
    return dlgval::joinTime(dlgval::splitTime(Mid(token, 12))) == dlgval::joinTime(dlgval::splitTime(answer));
}

// The number a logic value stands for, by its reference kind and its text: what the program reads from an element
// switched to it, in the firmware and in the task simulator alike: ON and SET 1, OFF and RESET 0. An edge, a toggle
// and a sign stand for no number.
std::optional<double> logicNumber(const QString& kind, const QString& text) {
    if (kind == QLatin1String("ONN")) return 1.0;
    if (kind == QLatin1String("OFF")) return 0.0;
    if (kind != QLatin1String("SON")) return std::nullopt;
    const QString action = Replace(text, QStringLiteral("$"), QString());
    if (action == QLatin1String("ON") || action == QLatin1String("SET")) return 1.0;
    if (action == QLatin1String("RESET")) return 0.0;
    return std::nullopt;
}

}  // namespace

std::optional<double> Classcore::heldNumber(const QString& token, bool index) {
    QString held = Mid(token, 5);
    if (index) {
        const int open = InStr(held, QStringLiteral("["));
        const int close = open > 0 ? InStr(held, QStringLiteral("]"), open + 1) : 0;
        if (open == 0 || close <= open) return std::nullopt;
        held = Mid(held, open + 1, close - open - 1);
        // A number written between the brackets without a reference (a display item's mode).
        if (IsNumeric(held)) return Val(held);
    }
    const QString kind = Left(held, 3);
    const QString text = Mid(held, 8);
    // Read as the build reads a number, a decimal comma as a point.
    const auto number = [](const QString& t) { return Val(Replace(t, QStringLiteral(","), QStringLiteral("."))); };
    if (kind == QLatin1String("CTE")) return number(text);
    if (const std::optional<double> logic = logicNumber(kind, text)) return logic;
    if (kind != QLatin1String("KTE") || !text.startsWith(QLatin1Char('#'))) return std::nullopt;
    int position = 0;
    int start = 0;
    const QString key = GetRefName(Mid(text, 2), position, start, 0, QString(), QStringLiteral("KTE"));
    return key.isEmpty() ? 0.0 : number(Regpropval(key, QStringLiteral("1")));
}

bool Classcore::holdsNumber(const QString& list, const QString& format, const QString& answer) {
    const QString token = Split(list, QStringLiteral(";")).value(ValInt(Mid(format, 8, 2)));
    const std::optional<double> held = heldNumber(token, Mid(format, 7, 1) == QLatin1String("~"));
    return held && dlgval::plainText(*held) == dlgval::plainText(dlgval::readNumber(answer));
}

QString Classcore::Presentacondiciones(const QString& pstrExpresion, const QString& pstrFormato) {
    if (pstrExpresion.isEmpty()) return QString();
    QString s;
    const QStringList tokens = Split(pstrExpresion, QStringLiteral(";"));
    for (const QString& t : tokens) {
        if (t == QLatin1String(")")) {
            s = RTrim(s) + QStringLiteral(") ") + kCrLf;
        } else if (t == QLatin1String("(")) {
            s += QLatin1Char('(');
        } else if (t == kEndToken) {
            s += QStringLiteral("__");
            break;
        } else if (Mid(t, 8, 1) == QLatin1String(".")) {
            s += tokenOperator(t) + QLatin1Char(' ');
        } else {
            const int p = InStr(t, QStringLiteral("["));
            if (p < 12) s += (Mid(t, 12, 1) == QLatin1String(" ") ? Mid(t, 13) : Mid(t, 12)) + QLatin1Char(' ');
            else s += Mid(t, 12, p - 11) + Mid(t, p + 8) + QLatin1Char(' ');
        }
    }
    return s;
}

QString Classcore::Armacondicion(const QString& list, const QString& format, const QString& text,
                                 const QString& recordKey) {
    // An empty or short placeholder, or an array's length, between the brackets becomes the zero index.
    QString n = replacePlaceholderIndex(text, kZeroIndex);
    TokenList t(list);
    const int e = ValInt(Mid(format, 8, 2));
    if (e > t.last() || e < 0) return list;

    const QString kind = Left(format, 3);
    const bool index = Mid(format, 7, 1) == QLatin1String("~");
    QString appended;
    if (kind == QLatin1String("OPR")) {
        const QString newType = Regpropval(QLatin1Char(':') + Left(n, 6), QStringLiteral("5"));
        const QString oldType = Regpropval(QLatin1Char(':') + tokenReference(t.at(e)), QStringLiteral("5"));
        if (oldType != QLatin1String("KYB") && newType == QLatin1String("KYB")) {
            t.set(e + 1, QStringLiteral("CND.CMP.=="));
            t.set(e + 2, QStringLiteral("ARG.CTE002.0"));
        } else if (tokenRefKind(t.at(e + 2)) == QLatin1String("CTI")) {
            t.set(e + 2, QStringLiteral("ARG.CTE002") + Mid(t.at(e + 2), 11));
        }
        if (index) n = withIndex(t.at(e), n);
        // Compare-and-clear operators only stand for operands linked to a command.
        const QString link = Regpropval(QLatin1Char(':') + Left(n, 6) + Right(recordKey, 6), QStringLiteral("3"));
        const QString op = t.at(e + 1);
        if (Mid(link, 2, 3) != QLatin1String("CMD") && Mid(op, 5, 4) + Mid(op, 10, 1) == QLatin1String("CMP.x")) {
            QString cut = Left(op, 9);
            if (cut.endsWith(QLatin1Char('='))) cut += QLatin1Char('=');
            t.set(e + 1, cut);
        }
        t.set(e, QStringLiteral("OPR.") + n);
    } else if (kind == QLatin1String("CND")) {
        const QString family = tokenFamily(t.at(e));
        if (n == QLatin1String("CMP.?")) {
            t.set(e, QStringLiteral("CND.LOG.?"));
            const QString argument = tokenReference(t.at(e + 1));
            if (argument != QLatin1String("OFF001") && argument != QLatin1String("ASC002"))
                t.set(e + 1, QStringLiteral("ARG.ONN000.ON"));
        } else if (Left(n, 3) == family) {
            t.set(e, QStringLiteral("CND.") + n);
        } else if (family == QLatin1String("LOG") && Left(n, 3) != QLatin1String("LOG")) {
            t.set(e, QStringLiteral("CND.") + n);
            t.set(e + 1, QStringLiteral("ARG.") + kZeroIndex);
        }
    } else if (kind == QLatin1String("ARG")) {
        const QString family = tokenFamily(t.at(e - 1));
        if (Left(n, 3) == QLatin1String("CTI")) {
            t.set(e - 2, QStringLiteral("OPR.TST000.Tiempo"));
            if (tokenRefKind(t.at(e)) != QLatin1String("CTI")) t.set(e - 1, QStringLiteral("CND.CMP.>="));
        } else if (Left(n, 3) == QLatin1String("CTE") && family != QLatin1String("CMP")) {
            t.set(e - 1, QStringLiteral("CND.CMP.=="));
        } else if (family == QLatin1String("LOG") && !isOnOffEdge(n)) {
            t.set(e - 1, QStringLiteral("CND.CMP.=="));
        } else if (family != QLatin1String("LOG") && isOnOffEdge(n)) {
            t.set(e - 1, QStringLiteral("CND.LOG.?"));
        }
        if (index) n = withIndex(t.at(e), n);
        t.set(e, QStringLiteral("ARG.") + n);
    } else if (kind == QLatin1String("LNK")) {
        const bool cut = n == QLatin1String("CLSDER") || n == QLatin1String("CLSIZQ");
        if (cut) {
            if (t.at(e) != kEndToken && t.size() > 11) {
                if (n == QLatin1String("CLSDER")) {
                    // The link and the comparison on its right go.
                    if (t.size() > 17) {
                        for (int k = e; k <= t.last() - 6; ++k) t.set(k, t.at(k + 6));
                    } else {
                        t.set(e, kEndToken);
                    }
                } else {
                    // The comparison on the left of the link and the link go.
                    for (int k = e + 1; k <= t.last(); ++k) t.set(k - 6, t.at(k));
                }
                t.resize(t.size() - 6);
            }
        } else {
            if (e == t.last()) appended = kEmptyComparison;
            t.set(e, QStringLiteral("LNK.LVL000.") + Mid(n, 5));
        }
    }
    return t.join() + appended;
}

QString Classcore::Editatransicion(const QString& pstrReftitulo, const QString& pstrFormato, const QString& pstrNombre,
                                   const QString& pstrMensaje, const QString& pstrVarmode, double pnumDlgXpos,
                                   double pnumDlgYpos, double pnumCorrX, int pbolConserva) {
    const bool time = pstrFormato.startsWith(QLatin1String("TIM:"));
    const QString format = time ? Mid(pstrFormato, 5) : pstrFormato;
    QString answer;
    if (!pstrMensaje.isEmpty()) {
        QString deflt = pstrNombre;
        if (time && !IsNumeric(Left(pstrNombre, 1))) deflt = QStringLiteral("1");
        const QString shown = Replace(deflt, QStringLiteral(","), QStringLiteral(".")) + QLatin1Char('|') + pstrVarmode;
        // Accepted as it showed, the dialog answers nothing: the element stays as it is.
        if (time)
            answer = dialogs().Editatiempo(QStringLiteral("OK_NO_ESC_KEEP_WAIT_TIME=20000"), pstrMensaje,
                                           QStringLiteral("Aceptar|Cancelar|Reponer"), shown, pnumDlgXpos, pnumDlgYpos,
                                           pnumCorrX);
        else
            answer = dialogs().Editavalor(QStringLiteral("OK_NO_KEEP_WAIT_TIME=20000"), pstrMensaje,
                                          QStringLiteral("Aceptar|Cancelar|"), shown, pnumDlgXpos, pnumDlgYpos,
                                          pnumCorrX);
        if (answer.isEmpty() && pbolConserva == 0) answer = Replace(deflt, QStringLiteral(","), QStringLiteral("."));
        if (!answer.isEmpty()) {
            // An answer the element holds already (the dialog accepted as it started) leaves it as it is.
            const QString held = Leeregistrobloque(pstrReftitulo, Bloquedeclave(pstrReftitulo), QStringLiteral("4"));
            if (time ? holdsTime(held, format, answer) : holdsNumber(held, format, answer)) return QString();
        }
        const QString reference = Mid(format, 11, 6);
        if (!answer.isEmpty() && !reference.isEmpty() && reference != QLatin1String("******"))
            answer = reference + QLatin1Char('.') + answer;
        answer = Replace(answer, QStringLiteral(","), QStringLiteral("."));
    } else {
        answer = pstrNombre;
    }
    if (Left(answer, 3) == QLatin1String("KTE")) answer = Left(answer, 7) + QLatin1Char('#') + Mid(answer, 8);
    if (answer.isEmpty()) return QString();

    const QString list = Leeregistrobloque(pstrReftitulo, Bloquedeclave(pstrReftitulo), QStringLiteral("4"));
    if (list.isEmpty()) return QString();
    Escriberegistro(QStringLiteral("||||") + Armacondicion(list, format, answer, pstrReftitulo), pstrReftitulo,
                    QString(), 0, 0);
    return QString();
}
