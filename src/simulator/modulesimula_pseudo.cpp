/*
 * Turns pseudo-code source into text with fixed addresses and interprets its blocks against the
 * emulated memory and PC. Fijapseudocodigo only stores source; it takes effect when
 * Ensamblapseudocodigo rewrites it into the assembled text, which Parchasaltos and
 * Buscapseudocodigo then search by braces. Both texts sit in one shared state. Symbols and memory
 * image have to be loaded before assembling, because that is when addresses are resolved and jumps
 * written into memory.
 */
#include "simulator/modulesimula_pseudo.h"

#include <QStringList>

#include "platform/basictext.h"
#include "ports/cpuwindowport.h"
#include "simulator/modulesimula_cpu.h"
#include "simulator/modulesimula_debug.h"
#include "store/modulegral.h"

using namespace txt;

namespace Modulesimula {
namespace {

constexpr int kMaxPlaces = 10000;

struct PseudoState {
    // Source with the symbol names still in it, so assembling again after a build picks up the new
    // addresses.
    QString text;
    QString assembled;
};

PseudoState g_pseudo;

QString crLf(const QString& text) {
    QString t = text;
    // CR LF is reduced to LF first; otherwise the second replacement would turn it into CR CR LF.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return t;
}

// Replaces every "<@" name ">" by the symbol's address and every "<@" hh ":" name ">" by that address moved by
// the signed byte hh.
QString replaceReferences(QString text) {
    int from = 1;
    for (int place = 0; place < kMaxPlaces; ++place) {
        const int open = InStr(text, QStringLiteral("<@"), from);
        if (open == 0) break;
        const int close = InStr(text, QStringLiteral(">"), open);
        if (close == 0) break;  // no later "<@" has a ">" either
        from = open + 1;
        if (close - open < 3) continue;
        QString replacement;
        // A colon after two digits marks the offset form: with _X_ at 8100, "<@FE:_X_>" gives 8100
        // - 2 = 80FE.
        if (Mid(text, open + 4, 1) == QLatin1String(":") && close > open + 5) {
            const QString name = Mid(text, open + 5, close - open - 5);
            const int offset = Extiendesigno(Hexabyte(Mid(text, open + 2, 2)));
            replacement = Palabrahexa(Hexapalabra(Buscasimbolo(name)) + offset);
        } else {
            replacement = Buscasimbolo(Mid(text, open + 2, close - open - 2));
        }
        text = Left(text, open - 1) + replacement + Mid(text, close + 1);
    }
    return text;
}

// The tokens of a block text followed by `padding` blanks, split at single blanks.
QStringList tokensOf(const QString& block, int padding) { return (block + Space(padding)).split(QLatin1Char(' ')); }

// An operand address: the token's last four characters as hex.
int addressOf(const QString& token) { return Hexapalabra(token); }

// The value of an AD/SB operand: n bytes at the address of "$" aaaa, or a literal's last four digits.
int operandValue(const QString& token, int bytes) {
    if (token.startsWith(QLatin1Char('$'))) return Hexapalabra(Leememoria(addressOf(Mid(token, 2)), bytes));
    return Hexapalabra(Mid(token, 2));
}

QString lowBytes(int value, int bytes) { return bytes == 1 ? Bytehexa(value) : Palabrahexa(value); }

}  // namespace

void Fijapseudocodigo(const QString& text) {
    QString kept = text;
    const int open = InStr(kept, QStringLiteral("{"));
    if (open > 0) kept = Mid(kept, open);
    const int close = InStrRev(kept, QStringLiteral("}"));
    if (close > 1) kept = Left(kept, close);
    g_pseudo.text = kept;
}

QString pseudoCode() { return g_pseudo.text; }

QString assembledPseudocode() { return g_pseudo.assembled; }

void Ensamblapseudocodigo() {
    const QString typed = cpuWindow().pseudoInput();
    if (!Trim(typed).isEmpty()) g_pseudo.text = typed;
    // Two lines A and B become "|A |B |". References are resolved after the upper-casing and
    // Buscasimbolo compares exact case, so only symbols with upper-case names match.
    QString assembled = crLf(UCase(Trim(g_pseudo.text)) + QStringLiteral("\r\n"));
    assembled = QLatin1Char('|') + Replace(assembled, QStringLiteral("\r\n"), QStringLiteral(" |"));
    g_pseudo.assembled = replaceReferences(assembled);
    cpuWindow().setAssembled(Replace(Mid(g_pseudo.assembled, 2), QStringLiteral("|"), QStringLiteral("\r\n")));
    Parchasaltos();
    buildDebugKey();
}

void Parchasaltos() {
    const QString& text = g_pseudo.assembled;
    int from = 1;
    for (int place = 0; place < kMaxPlaces; ++place) {
        const int open = InStr(text, QStringLiteral("{"), from);
        if (open == 0) break;
        from = open + 1;
        const int close = InStr(text, QStringLiteral("}"), open);
        if (close == 0) break;
        if (close - open < 3) continue;
        // In "8100 JPA $$$$ #03" the third token stands for the block's own address, so the target
        // is 8100 + 3 = 8103 and CC 81 03 is written at 8100. The padding guarantees that tokens 2
        // and 3 exist in a shorter block.
        QStringList tokens = tokensOf(Mid(text, open + 1, close - open - 1), 4);
        if (tokens.at(2) == QLatin1String("$$$$")) tokens[2] = tokens.at(0);
        const int target = addressOf(tokens.at(2)) + Hexapalabra(Mid(tokens.at(3), 2));
        Escribememoria(QStringLiteral("CC") + Palabrahexa(target), addressOf(tokens.at(0)));
    }
}

void Buscapseudocodigo() {
    const QString& text = g_pseudo.assembled;
    const int open = InStr(text, QLatin1Char('{') + Palabrahexa(cpuCore().registers().pc) + QLatin1Char(' '));
    if (open == 0) return;
    const int close = InStr(text, QStringLiteral("}"), open);
    if (close == 0) return;
    Ejecutapseudocodigo(Mid(text, open + 1, close - open - 1));
}

// An instruction takes four tokens: name, destination, source and one that is skipped, empty when
// two blanks separate instructions; AD and SB take five. An empty token or unknown name ends the
// block, with the earlier instructions already carried out. The padding lets a last instruction
// without trailing blanks pass the size test.
void Ejecutapseudocodigo(const QString& block) {
    const QStringList t = tokensOf(block, 6);
    Hc08Registers& r = cpuCore().registers();
    qsizetype i = 1;
    while (i + 3 < t.size() && !Trim(t.at(i)).isEmpty()) {
        const QString& op = t.at(i);
        const QString& a = t.at(i + 1);
        const QString& b = t.at(i + 2);
        const int bytes = ValInt(Mid(op, 3, 1));
        if (op == QLatin1String("MV1") || op == QLatin1String("MV2")) {
            // A literal is padded or cut on the left to the operand size: #5 becomes 05 for MV1
            // and 0005 for MV2.
            const QString data = b.startsWith(QLatin1Char('$'))
                                     ? Leememoria(addressOf(Mid(b, 2)), bytes)
                                     : Right(String(2 * bytes, QLatin1Char('0')) + Mid(b, 2), 2 * bytes);
            Escribememoria(data, addressOf(a));
        } else if (op == QLatin1String("MVS")) {
            // The memory form holds the address in characters 2 to 5 and the byte count in 7 and
            // 8.
            if (b.startsWith(QLatin1Char('$')) && b.size() >= 8)
                Escribememoria(Leememoria(addressOf(Mid(b, 2, 4)), ValInt(Mid(b, 7, 2))), addressOf(a));
            else Escribememoria(Mid(b, 2), addressOf(a));
        } else if (op == QLatin1String("FIL")) {
            // The destination carries its count as two hex digits from the sixth character:
            // 0100,10 asks for 16 repetitions.
            Escribememoria(Modulegral::Repitetexto(Hexabyte(Mid(a, 6, 2)), Mid(b, 2)), addressOf(Left(a, 4)));
        } else if (op == QLatin1String("AD1") || op == QLatin1String("AD2") || op == QLatin1String("SB1") ||
                   op == QLatin1String("SB2")) {
            if (i + 4 >= t.size()) break;
            const int x = operandValue(b, bytes);
            const int y = operandValue(t.at(i + 3), bytes);
            const int value = op.startsWith(QLatin1Char('A')) ? x + y : x - y;
            Escribememoria(lowBytes(value, bytes), addressOf(a));
            ++i;
        } else if (op == QLatin1String("JPA")) {
            // Only the low byte counts, as a signed offset: #FD from PC 8100 leaves PC at 80FD. A
            // later $$$$ in the same block starts from the changed PC.
            const int offset = Extiendesigno(Hexapalabra(Mid(b, 2)) & 0xFF);
            const int base = a == QLatin1String("$$$$") ? r.pc : addressOf(a);
            r.pc = static_cast<uint16_t>(base + offset);
        } else {
            break;
        }
        i += 4;
    }
}

void resetPseudoState() { g_pseudo = PseudoState(); }

}  // namespace Modulesimula
