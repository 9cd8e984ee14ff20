// The menus of the elements of a transition's condition: operand, comparison, argument, link and head.
#include <stdexcept>

#include "editcontrol/moduleedita.h"
#include "platform/basictext.h"
#include "store/classcore.h"
#include "store/modulegral.h"

using namespace txt;

namespace Moduleedita {
namespace {

const QString kPlaceholder = QStringLiteral("OPR.NCN001.Condición");

// Token i of the list; a click beyond the list ends the menu as a fault.
QString tokenAt(const QStringList& tokens, int i) {
    // The token checks of a click run before its first Escribemenu, so this fault leaves no
    // half-written menu.
    if (i < 0 || i >= tokens.size()) throw std::out_of_range("condition token");
    return tokens.at(i);
}

// A time operand, told by its suffix, gets only the six ordering comparisons, and a time value
// entry in place of the condition value.
bool isTime(const QString& operand) {
    return operand.endsWith(QLatin1String(".Segundos")) || operand.endsWith(QLatin1String(".Tiempo"));
}

QString list(const char* format, const char* mode, int any = 0, const QString& filter = QString()) {
    return core().Listavariables(QLatin1String(format), QLatin1String(mode), any, 0, QString(), filter);
}

// Menu fragments built once per click. The clipboard and lock pieces end with their separator and
// can be joined directly; special and pins are bare entries that each menu wraps in its own list
// brackets.
struct Pieces {
    QString clipboard;  // the clear and paste items
    QString lock;       // the lock item
    QString special;    // the special variables
    QString pins;       // the task's input and output pins
};

void operandMenu(const QString& nn, bool inIndex, const Pieces& p) {
    // The tilde or underscore becomes character 7 of the zone code, from which a branch can tell,
    // through Command::variant(), an index inside brackets from a plain operand.
    if (inIndex) {
        Escribemenu(QStringLiteral("00:OPRTRN~") + nn +
                    QStringLiteral("|10=Quitar Transición|11=Cambiar Destino|20=Valor Indicador|"));
        Escribemenu(QStringLiteral("+21=Valores Constantes|21[!{07}******.Editar Constante ...|") + list(":KTE", "K") +
                    QStringLiteral("!]"));
    } else {
        Escribemenu(QStringLiteral("00:OPRTRN_") + nn +
                    QStringLiteral("|10=Quitar Transición|11=Cambiar Destino|24=Tiempo Estado ...|"));
    }
    Escribemenu(QStringLiteral("+14=Copiar Condición|") + p.clipboard + p.lock);
    Escribemenu(QStringLiteral("+63=Especiales|63[!{07}") + p.special + QStringLiteral("!]|"));
    if (!inIndex)
        Escribemenu(QStringLiteral("+23=Redirecciones|23[!{07}******.Editar Redirección ...|") + list(":RDR", "") +
                    QStringLiteral("!]"));
    Escribemenu(QStringLiteral("+60[!{07}") + p.pins + QStringLiteral("!]"));
}

void comparisonMenu(const QString& nn, const QString& operand, const QString& task, const Pieces& p) {
    Escribemenu(QStringLiteral("00:CNDTRN_") + nn +
                QStringLiteral("|10=Quitar Transición|11=Cambiar Destino|24=Tiempo Estado ...|"));
    Escribemenu(QStringLiteral("+14=Copiar Condición|") + p.clipboard + p.lock);
    const QString ordered = QStringLiteral(
        "CMP.>=        Mayor o igual|CMP.==        Igual a|CMP.<=        Menor o igual|CMP.!=         "
        "Diferente|CMP.>           Mayor que|CMP.<           Menor que");
    if (isTime(operand)) {
        Escribemenu(QStringLiteral("+60[!{04}") + ordered + QStringLiteral("!]"));
        return;
    }
    // Characters 5 to 10 of the operand are its name, NCN001 in OPR.NCN001.Condición; the key is a
    // colon, that name and the six characters of the task.
    const QString linked = core().Regpropval(QLatin1Char(':') + Mid(operand, 5, 6) + task, QStringLiteral("3"));
    const QString head = QStringLiteral("+60[!{04}CMP.?           Estado Lógico|") + ordered +
                         QStringLiteral("|CMP.an         Máscara And");
    // The three comparisons that also clear are offered only when property 3 has CMD in characters
    // 2 to 4.
    if (Mid(linked, 2, 3) == QLatin1String("CMD"))
        Escribemenu(head + QStringLiteral("|CMP.=x         Igual y Borrar|CMP.>x         Mayor y Borrar|CMP.<x         "
                                          "Menor y Borrar!]"));
    else Escribemenu(head + QStringLiteral("!]"));
}

void argumentMenu(const QString& nn, bool inIndex, const QString& operand, const Pieces& p) {
    // For a SON operand CLS is written in place of any entries, and Menutransicion still calls
    // Muestramenutarea afterwards.
    if (Mid(operand, 5, 3) == QLatin1String("SON")) {
        Escribemenu(QStringLiteral("CLS"));
        return;
    }
    const QString constants = QStringLiteral("+21=Valores Constantes|21[!{07}******.Editar Constante ...|") +
                              list(":KTE", "K") + QStringLiteral("!]");
    if (inIndex) {
        Escribemenu(QStringLiteral("00:ARGTRN~") + nn +
                    QStringLiteral("|10=Quitar Transición|11=Cambiar Destino|20=Valor Indicador|"));
        Escribemenu(constants);
        Escribemenu(QStringLiteral("+14=Copiar Condición|") + p.clipboard + p.lock);
        Escribemenu(QStringLiteral("+63=Especiales|63[!{07}") + p.special + QStringLiteral("!]|"));
        Escribemenu(QStringLiteral("+60[!{07}") + p.pins + QStringLiteral("!]"));
        return;
    }
    Escribemenu(QStringLiteral("00:ARGTRN_") + nn +
                (isTime(operand)
                     ? QStringLiteral("|10=Quitar Transición|11=Cambiar Destino|20=Valor Tiempo ...|")
                     : QStringLiteral("|10=Quitar Transición|11=Cambiar Destino|20=Valor Condición|24=Tiempo Estado "
                                      "...|")));
    Escribemenu(constants);
    Escribemenu(QStringLiteral("+22=Tablas Constantes|22[!{07}******.Editar Tablas ...|") + list(":ROM", "") +
                QStringLiteral("!]"));
    Escribemenu(QStringLiteral("+14=Copiar Condición|") + p.clipboard + p.lock);
    const QString kind = core().Regpropval(QLatin1Char(':') + Mid(operand, 5, 6), QStringLiteral("5"));
    if (kind != QLatin1String("KYB") && kind != QLatin1String("TIM"))
        Escribemenu(QStringLiteral("+61=Estados Lógicos|61[!{07}") + list(":BOL", "", -1) + QStringLiteral("!]"));
    Escribemenu(QStringLiteral("+62=Especiales|62[!{07}") + p.special + QStringLiteral("!]|"));
    Escribemenu(QStringLiteral("+23=Redirecciones|23[!{07}******.Editar Redirección ...|") + list(":RDR", "") +
                QStringLiteral("!]"));
    Escribemenu(QStringLiteral("+27=Macroregistros|27[!{07}******.Editar Macroregistro ...|") + list(":MCR", "") +
                QStringLiteral("!]"));
    Escribemenu(QStringLiteral("+60[!{07}") + p.pins + QStringLiteral("!]"));
}

void linkMenu(const QString& nn, bool head, const Pieces& p) {
    // The head menu leaves out the removals to the left and right and the an/or choice, which
    // belong to a link between conditions, and offers the task entries instead.
    if (head)
        Escribemenu(QStringLiteral("00:LNKTRN_") + nn +
                    QStringLiteral("|10=Quitar Transición|11=Cambiar Destino|14=Copiar Condición|") + p.clipboard +
                    p.lock + QStringLiteral("42=Ocultar Tareas|44=Seleccionar Tarea|X60="));
    else
        Escribemenu(QStringLiteral("00:LNKTRN_") + nn +
                    QStringLiteral("|10=Quitar Transición|11=Cambiar Destino|20=Quitar a la Izquierda|14=Copiar "
                                   "Condición|") +
                    p.clipboard + p.lock + QStringLiteral("30=Quitar a la Derecha|60[!{04}LNK. an|LNK. or!]|"));
}

}  // namespace

// The click is changed in place: selStart may come back as 3, so the caller sees the moved
// position. The menu is chosen in three steps: selStart is settled, the token index is counted up
// to it, and the index modulo 6 picks the menu.
void Menutransicion(ConditionClick& click, int showCode) {
    Pieces p;
    p.clipboard = core().Adminedicion(QStringLiteral("TIPOCLIP"), QString()) == QLatin1String("TRN")
                      ? QStringLiteral("13=Borrar Condición|15=Pegar Condición|")
                      : QStringLiteral("13=Borrar Condición|");
    p.lock = core().Regpropval(Leeargumento(QStringLiteral("R")), QStringLiteral("6")) == QLatin1String("X")
                 ? QStringLiteral("16=Desbloquear Condición|")
                 : QStringLiteral("16=Bloquear Condición|");
    // The last six characters of the reference name the task; they key the pin lists and the
    // linked property in comparisonMenu.
    const QString task = Right(click.reference, 6);
    const QString filter = task == core().Regpropval(QStringLiteral(":DVC000"), QStringLiteral("8"))
                               ? QStringLiteral("G;E")
                               : QStringLiteral("G");
    p.special = list(":SYS", "U", 0, filter);
    p.pins = core().Listavariables(QStringLiteral(":TIN") + task + QStringLiteral("|:TOT") + task, QString());

    // Clicks on the blank before a group, on a closing parenthesis or on the blank after it open the head menu.
    const QString& text = click.text;
    if (click.selStart > 0) {
        // Position 3 covers just "IF ", which holds one blank, so the index below becomes 0 and
        // linkMenu is called with head set.
        if (Mid(text, click.selStart, 2) == QLatin1String(" (") || Mid(text, click.selStart, 1) == QLatin1String(")"))
            click.selStart = 3;
        const int lf = InStr(text, QStringLiteral("\n"), click.selStart);
        const QString next = Mid(text, lf + 1, 2);
        // A line break two or three characters ahead, with "__", "an" or "or" starting the next
        // line, means the click fell on the end of a line.
        if (lf > 0 && (lf - click.selStart == 2 || lf - click.selStart == 3) &&
            (next == QLatin1String("__") || next == QLatin1String("an") || next == QLatin1String("or")))
            click.selStart = 3;
    }

    // The token index: the blanks and parentheses up to the clicked character, less one.
    int count = 0;
    // True while the last bracket before the click is an opening one, as for a click on the i of
    // A[i].
    bool inIndex = false;
    for (const QChar c : Left(text, click.selStart)) {
        // In "IF (A == B)" a click on A has passed one blank and one parenthesis, so the count is
        // 2 and the index 1; on == the index is 2 and on B it is 3, the same numbers as the words
        // of elementWords.
        if (c == QLatin1Char(' ') || c == QLatin1Char('(') || c == QLatin1Char(')')) ++count;
        else if (c == QLatin1Char('[')) inIndex = true;
        else if (c == QLatin1Char(']')) inIndex = false;
    }
    int v = qMax(count - 1, 0);
    const QStringList tokens = click.tokens.split(QLatin1Char(';'));
    // With the placeholder at token 7, a click at 8 or 9 goes back to 7, so the operand menu opens
    // instead of a comparison or argument menu. Index 2 is left to the second test, since two
    // tokens back would be 0, which is no operand position.
    if (v > 2 && tokenAt(tokens, v - 2) == kPlaceholder) v -= 2;
    else if (v >= 2 && tokenAt(tokens, v - 1) == kPlaceholder) v -= 1;

    const QString nn = Modulegral::Rellenados(QString::number(v));
    // The positions repeat every six tokens: 1, 7 and 13 are operands, 2 and 8 comparisons, 3 and
    // 9 arguments, and the remainders 0, 4 and 5 links. Hence the operand lies one token before a
    // comparison and two before an argument.
    switch (v % 6) {
    case 1: operandMenu(nn, inIndex, p); break;
    case 2: comparisonMenu(nn, tokenAt(tokens, v - 1), task, p); break;
    case 3: argumentMenu(nn, inIndex, tokenAt(tokens, v - 2), p); break;
    default: linkMenu(nn, UCase(Left(text, 2)) == QLatin1String("IF") && click.selStart < 4, p); break;
    }
    Muestramenutarea(showCode);
}

}  // namespace Moduleedita
