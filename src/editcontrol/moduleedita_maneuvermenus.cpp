// The menus of the tokens of a maneuver: the clicked token (the element index) is found in the maneuver's text as
// the editor drew it, and its menu offers the commands and the operand lists that suit the token, the maneuver's
// family and, for a library call, the kind of the clicked argument.
#include "editcontrol/moduleedita.h"
#include "editing/actiontext.h"
#include "platform/basictext.h"
#include "store/classcore.h"
#include "store/modulegral.h"

using namespace txt;

namespace Moduleedita {
namespace {

// The controller model that gets the reduced operators list (a small part of the target family).
const QString kReducedModel = QStringLiteral("KS08QG8");

// Entries are parted by '|': an operator code, blanks, then the label. The codes are what follows
// "FNC." in the operator token, so "ASG.=(" here is the same text that asgComparison() looks for
// from character 5 on. Changing a code here means changing those tests too.
const QString kFullOperators = QStringLiteral(
    "LET.=            Asignación|ASG.=(           Comparación|ASG.+=          Incremento|ASG.-=           "
    "Decremento|ASG.*=           Multiplicación|ASG./=           División|ASG.or=         Máscara_Activación|ASG.an= "
    "       Máscara_Borrado|ASG.xr=        Conmutación|ASG.>>=      Rotación_Derecha|ASG.<<=      "
    "Rotación_Izquierda|EVL.>           Compara_Mayor|EVL.>=        Compara_Mayor_Igual|EVL.<           "
    "Compara_Menor|EVL.<=        Compara_Menor_Igual|EVL.==        Compara_Igual|EVL.!=         "
    "Compara_Diferente|EVL.an         Compara_Máscara|EVL.++        Ciclo Incremental|EVL.--          Ciclo "
    "Decremental");
// A subset of the full list with the same codes and labels: assignment, increment, decrement, the
// three mask operations and the mask comparison. The parenthesised comparison, products,
// divisions, shifts, the other comparisons and the loops are left out.
const QString kReducedOperators = QStringLiteral(
    "LET.=            Asignación|ASG.+=          Incremento|ASG.-=           Decremento|ASG.or=         "
    "Máscara_Activación|ASG.an=        Máscara_Borrado|ASG.xr=        Conmutación|EVL.an         Compara_Máscara");

// The leading '|' is part of the value, because pins() appends it straight after the last pin
// without a separator of its own.
const QString kBlockArguments =
    QStringLiteral("|AMBXXX.-|AMB000.ARGUM_2[0]|AMB001.ARGUM_3[0]|AMB002.ARGUM_4[0]|AMB003.ARGUM_5[0]");

// The head items after the zone item.
enum class Head { Plain, Index, OutputValue, ExtensionValue, FirstOption, SecondOption, CutCopy, Remove60 };

// The texts start with '|' because they follow the zone text directly, and end with '|' so that
// the paste, move and lock items can be joined without a separator.
QString headItems(Head head) {
    const QString common = QStringLiteral("|10=Insertar Maniobra|11=Quitar Maniobra|");
    switch (head) {
    case Head::Plain: return common;
    case Head::Index: return common + QStringLiteral("20=Valor del Indice ...|");
    case Head::OutputValue: return common + QStringLiteral("20=Valor de Salida ...|");
    case Head::ExtensionValue: return common + QStringLiteral("20=Valor de Extensión ...|");
    case Head::FirstOption: return common + QStringLiteral("20=Valor Primera Opción ...|");
    case Head::SecondOption: return common + QStringLiteral("20=Valor Segunda Opción ...|");
    // This head already holds items 13 and 14, so a menu that starts with it must not call
    // cutCopy() or cutCopyAlways() as well.
    case Head::CutCopy: return common + QStringLiteral("13=Cortar Maniobra|14=Copiar Maniobra|");
    // Removal carries number 60 here instead of 11, the number that the other menus give to the
    // choice list, so this head suits only a menu without such a list.
    case Head::Remove60: return QStringLiteral("|10=Insertar Maniobra|60=Quitar Maniobra|");
    }
    // Reached only by a value outside the enumeration; every listed head returns from the switch.
    return common;
}

// The task pins lists: which pins, and whether the void entry comes first.
enum class Pins { InputsOutputs, VoidInputsOutputs, CommandedInputsOutputs, Inputs, Outputs };

// The clicked maneuver and everything its menus read, computed once per click.
class ManeuverMenu {
public:
    // The key is cut by position, counting from 1. With ":MNB012EST601" the task is the last six
    // characters, "EST601", and the test on characters 8 to 11 sees "EST6". The optional texts
    // prepared in the body stay empty when their condition fails, so the menus can append them
    // without asking again.
    ManeuverMenu(const QString& key, const QStringList& tokens, int element, bool inside, const QStringList& descriptor)
        : m_key(key),
          m_task(Right(key, 6)),
          m_tokens(tokens),
          m_element(element),
          m_inside(inside),
          m_descriptor(descriptor) {
        Classcore& c = core();
        // The paste command refuses on this same clipboard test, so the item appears only when the
        // clipboard holds a maneuver. The command can still refuse when pasting changes nothing.
        if (c.Adminedicion(QStringLiteral("TIPOCLIP"), QString()) == QLatin1String("MNB"))
            m_paste = QStringLiteral("15=Pegar Maniobra|");
        // Lines with an EVL operator get no move items. op() reads m_tokens, which the initializer
        // list has already filled by now.
        if (!evl()) m_moveLock = QStringLiteral("16=Subir Maniobra|17=Bajar Maniobra|");
        // Item 18 is either lock or unlock, never both: the choice follows field 4 of the record,
        // where the lock command stores "X" and the unlock command a blank.
        if (!op().startsWith(QLatin1String("FNC.EVL.")))
            m_moveLock += c.Regpropval(key, QStringLiteral("4")) == QLatin1String("X")
                              ? QStringLiteral("18=Desbloquear Maniobra|")
                              : QStringLiteral("18=Bloquear Maniobra|");
        // The else item needs a lookup result that is itself a maneuver key. It is kept apart from
        // the move and lock items because only the menu of the closing "}" line appends it.
        QString findIf = QStringLiteral("FIND_IF");
        if (c.Admincondicion(findIf, key).startsWith(QLatin1String(":MNB")))
            m_else = QStringLiteral("20=Agregar Else|");
        // Only tasks whose name begins with "EST6" get the block arguments after their pins.
        if (Mid(key, 8, 4) == QLatin1String("EST6")) m_blockArguments = kBlockArguments;
        // A filter for the lists of special variables. The task named in field 8 of the device
        // record gets "G;E", which admits one more group than the "G;" of the other tasks.
        m_special = m_task == c.Regpropval(QStringLiteral(":DVC000"), QStringLiteral("8")) ? QStringLiteral("G;E")
                                                                                           : QStringLiteral("G;");
        // The void entry depends on the complement's kind, field 7 of the called function, and
        // brings its own closing '|'. For any other kind, and for a maneuver that calls no
        // function, it stays empty and the lists that begin with it simply lack the entry.
        if (descriptorField(7).startsWith(QLatin1Char('D'))) m_void = QStringLiteral("VOD003.Void|");
    }

    // Exactly one menu is chosen by the element index. Each menu method first calls start(), which
    // writes the head, and then adds entries that begin with '+'; the head has no such sign, so it
    // has to come first.
    void build() {
        switch (m_element) {
        case 0: flagMenu(); break;
        case 1: variableMenu(); break;
        // In a library call element 2 is an argument rather than an operator. "FNC.ASG.=!" has
        // "ASG.=!" at characters 5 to 10 and goes to argumentMenu(); "FNC.ASG.+=" does not and
        // goes to operatorMenu().
        case 2: Mid(op(), 5, 6) == QLatin1String("ASG.=!") ? argumentMenu() : operatorMenu(); break;
        case 3: complementMenu(); break;
        case 4: firstExtensionMenu(); break;
        case 5: secondExtensionMenu(); break;
        case 6: thirdExtensionMenu(); break;
        case 7: fourthExtensionMenu(); break;
        // An index outside 0 to 7 has no menu, so only the CLS command is sent.
        default: Escribemenu(QStringLiteral("CLS")); break;
        }
    }

private:
    // QStringList::value gives an empty string past the end, so a maneuver with few tokens can be
    // asked for token 7 without a length check.
    QString token(int k) const { return m_tokens.value(k); }
    QString op() const { return token(2); }
    QString descriptorField(int n) const { return m_descriptor.value(n); }
    // Characters 4 to 8 of "FNC.EVL.}" are ".EVL.", so comparisons, loops and the closing and else
    // lines of a block all count as EVL.
    bool evl() const { return Mid(op(), 4, 5) == QLatin1String(".EVL."); }
    bool call() const { return Mid(op(), 5, 6) == QLatin1String("ASG.=!"); }
    // Compares the whole rest of the token after "FNC.", so it holds for a bare "LET.=(" or
    // "ASG.=(" and fails as soon as more text follows. asgComparison() looks at six characters
    // only and accepts longer tokens, but not the LET form.
    bool comparisonAssignment() const {
        const QString f = Mid(op(), 5);
        return f == QLatin1String("LET.=(") || f == QLatin1String("ASG.=(");
    }
    bool asgComparison() const { return Mid(op(), 5, 6) == QLatin1String("ASG.=("); }
    // The comparison is exact on purpose of the branches below: "ASG.=!" and "ASG.=(" begin alike,
    // yet belong to calls and comparisons and must not pass here.
    bool plainAssignment() const {
        const QString f = Mid(op(), 5);
        return f == QLatin1String("LET.=") || f == QLatin1String("ASG.=");
    }
    // True when characters 5 to 10 of the complement are "CTE004". The complement and first
    // extension menus then leave out the operand lists in several of their branches.
    bool typedComplement() const { return Mid(token(3), 5, 6) == QLatin1String("CTE004"); }
    // The argument kinds of a library call: of the target (field 6), the complement (7) and the first extension (8).
    QString argumentKind(int field) const { return Left(descriptorField(field), 1); }

    // ---- Heads and fixed items --------------------------------------------------------------------------------
    void start(const char* kind, int index, Head head, bool inside = false, const QString& after = QString()) {
        // The zone names the clicked token: its kind, the mark '~' for a click within an index or
        // '_' for one outside it, and the token's number. For example, start("VAR", 1,
        // Head::Index, true) begins with "00:VARMNB~" followed by the filled-out 1.
        const QString zone = QStringLiteral("00:") + QLatin1String(kind) + QStringLiteral("MNB") +
                             (inside ? QStringLiteral("~") : QStringLiteral("_")) +
                             Modulegral::Rellenados(QString::number(index));
        // The Remove60 head stands alone: paste, move, lock and any text passed in "after" are not
        // added to it.
        if (head == Head::Remove60) Escribemenu(zone + headItems(head));
        else Escribemenu(zone + headItems(head) + m_paste + m_moveLock + after);
    }
    void add(const QString& entry) { Escribemenu(entry); }
    // Cut and copy: conditional ones only for maneuvers that are no line of a conditional block or loop.
    void cutCopy() {
        // The maneuver's key is handed over because the condition EVLMNB is judged on it; the
        // entry is written only if that condition lets it through.
        Agregacondicional(QStringLiteral("EVLMNB"), QStringLiteral("+13=Cortar Maniobra|14=Copiar Maniobra|"), m_key,
                          QString());
    }
    // Used by the extension menus. The first of them has already dealt with EVL lines before it
    // gets here, so it needs no condition.
    void cutCopyAlways() { add(QStringLiteral("+13=Cortar Maniobra|14=Copiar Maniobra|")); }
    // The input-properties item of the pin that token k names.
    void inputProperties(int k) {
        // The pin's key is built from characters 5 to 10 of the token and the maneuver's task:
        // "TIN002" in task "EST601" gives ":TIN002EST601". The token's text from character 13 on
        // goes along after a '|'.
        const QString t = token(k);
        Agregacondicional(QStringLiteral("PRPMNB"), QStringLiteral("+25=Propiedades Entrada|"),
                          QLatin1Char(':') + Mid(t, 5, 6) + m_task, QLatin1Char('|') + Mid(t, 13));
    }

    // ---- Operand lists ----------------------------------------------------------------------------------------
    static QString list(const char* format, const char* mode, const QString& filter = QString(),
                        const QString& task = QString()) {
        // The filter is the sixth argument and the task the tenth; the places between are
        // deliberately blank. Only blocks() passes a task.
        return core().Listavariables(QLatin1String(format), QLatin1String(mode), 0, 0, QString(), filter, QString(),
                                     QString(), QString(), task);
    }
    void constants() {
        // The title and its sublist share number 21, and "[!" and "!]" enclose the sublist. The
        // edit entry is written before the constants, so it is offered even when there are none.
        add(QStringLiteral("+21=Valores Constantes|21[!{07}******.Editar Constante ...|") + list(":KTE", "K") +
            QStringLiteral("!]"));
    }
    void indexConstants() {
        // Adds the index value item to the constants, for a menu that was started with the plain
        // head and so has no item 20 yet.
        add(QStringLiteral("+20=Valor del Indice ...|21=Valores Constantes|21[!{07}******.Editar Constante ...|") +
            list(":KTE", "K") + QStringLiteral("!]"));
    }
    void tables() {
        add(QStringLiteral("+22=Tablas Constantes|22[!{07}******.Editar Tablas ...|") + list(":ROM", "") +
            QStringLiteral("!]"));
    }
    void redirections() {
        add(QStringLiteral("+23=Redirecciones|23[!{07}******.Editar Redirección ...|") + list(":RDR", "") +
            QStringLiteral("!]"));
    }
    void macros() {
        add(QStringLiteral("+27=Macroregistros|27[!{07}******.Editar Macroregistro ...|") + list(":MCR", "") +
            QStringLiteral("!]"));
    }
    void actions() {
        add(QStringLiteral("+61=Seleccionar Acción|61[!{07}") + list(":SON", "") + QStringLiteral("!]|"));
    }
    void special63(const QString& filter) {
        // The same list exists under 63 and under 62 because blinks() takes 63 and timeBases()
        // takes 62. A menu must pair blinks() with special62() and timeBases() with special63(),
        // or two sublists would share a number.
        add(QStringLiteral("+63=Especiales|63[!{07}") + list(":SYS", "U", filter) + QStringLiteral("!]|"));
    }
    void special62(const QString& filter) {
        add(QStringLiteral("+62=Especiales|62[!{07}") + list(":SYS", "U", filter) + QStringLiteral("!]|"));
    }
    void blinks() {
        add(QStringLiteral("+63=Seleccionar Destello|63[!{07}") + list(":CLK", "") + QLatin1Char('|') +
            list(":PLS", "") + QStringLiteral("!]|"));
    }
    void timeBases() { add(QStringLiteral("+62=Bases de Tiempo|62[!{07}") + list(":CLK", "") + QStringLiteral("!]|")); }
    void functions(const QString& filter) {
        add(QStringLiteral("+64=Funciones|64[!{07}") + list(":FUN", "j", filter) + QStringLiteral("!]|"));
    }
    void messages() {
        // A format left blank in the message editor names no message: it is no choice.
        QStringList named;
        // The first seven characters of an item are its code and the dot, as in "MSG004.", so the
        // name starts at character 8. An item with only blanks there is dropped.
        for (const QString& item : list(":MSG", "").split(QLatin1Char('|')))
            if (!Trim(Mid(item, 8)).isEmpty()) named << item;
        add(QStringLiteral("+60[!{07}******.Editar Mensajes ...|") + named.join(QLatin1Char('|')) +
            QStringLiteral("!]|"));
    }
    void blocks() { add(QStringLiteral("+60[!{07}") + list(";MAB", "", QString(), m_task) + QStringLiteral("!]")); }
    void textualFunctions() {
        // One list is written three times, because the number tells what a choice means: 21 edits
        // the function, 22 removes it and 60 puts it in the maneuver.
        add(QStringLiteral("+21=Editar Función Textual|21[!{07}******.Nueva Función Textual ...|") + list(";COD", "") +
            QStringLiteral("!]"));
        add(QStringLiteral("+22=Quitar Función Textual|22[!{07}") + list(";COD", "") + QStringLiteral("!]"));
        add(QStringLiteral("+60[!{07}") + list(";COD", "") + QStringLiteral("!]"));
    }
    void list60(const char* format, const char* mode = "") {
        add(QStringLiteral("+60[!{07}") + list(format, mode) + QStringLiteral("!]"));
    }
    // The void entry can be joined without a separator since it is either empty or ends with '|'.
    void displayModes() { add(QStringLiteral("+60[!{04}") + m_void + list(":MDV", "D") + QStringLiteral("!]")); }
    void symbols() {
        add(QStringLiteral("+60[!{07}SYB001.'>'|SYB002.'>='|SYB003.'<'|SYB004.'<='|SYB005.'=='|SYB006.'!='!]"));
    }
    void pins(Pins which) {
        const QString inputs = QStringLiteral(":TIN") + m_task;
        // The key prefix and the task together select the pins of this task only. Inputs and
        // outputs are both read up front, whichever of them the requested list uses.
        const QString i = core().Listavariables(inputs, QString());
        const QString o = core().Listavariables(QStringLiteral(":TOT") + m_task, QString());
        QString body;
        switch (which) {
        case Pins::InputsOutputs: body = i + QLatin1Char('|') + o; break;
        case Pins::VoidInputsOutputs: body = m_void + i + QLatin1Char('|') + o; break;
        case Pins::CommandedInputsOutputs:
            // The inputs are read again with a mode and a filter, so this list can hold fewer
            // inputs than the others; the outputs are not narrowed.
            body =
                core().Listavariables(inputs, QStringLiteral("W"), 0, 0, QString(), QStringLiteral("03;01;04=:CMD")) +
                QLatin1Char('|') + o;
            break;
        case Pins::Inputs: body = i; break;
        case Pins::Outputs: body = o; break;
        }
        // The block arguments close every pins list, even those limited to inputs or to outputs,
        // when the task has them.
        add(QStringLiteral("+60[!{07}") + body + m_blockArguments + QStringLiteral("!]"));
    }

    // ---- Menus by token ---------------------------------------------------------------------------------------
    void flagMenu() {
        start("FLG", 0, Head::Plain);
        // The number is taken from characters 11 to 13 of the key, the end of the task name.
        // ":MNB012EST101" gives 101 and gets the full list; ":MNB012EST601" gives 601 and gets
        // only "Always". 300 itself still gets the list.
        if (ValInt(Mid(m_key, 11, 3)) <= 300) list60(":BHV");
        else add(QStringLiteral("+60[!{07}BHV000.Always!]"));
    }

    void variableMenu() {
        // Takes everything from character 4, so that the closing ".EVL.}" and the ".EVL.}else{"
        // line, which begins with the same text, are told apart.
        const QString from4 = Mid(op(), 4);
        if (m_inside) {
            start("VAR", 1, Head::Index, true);
            cutCopy();
            constants();
            special63(QStringLiteral("G"));
            pins(Pins::InputsOutputs);
        } else if (from4 == QLatin1String(".EVL.}")) {
            // The closing line of a block has no operand to choose and is not cut or copied from
            // here. It is the one place where the else item can appear.
            start("VAR", 1, Head::Plain, false, m_else);
        } else if (from4 != QLatin1String(".EVL.}else{")) {
            start("VAR", 1, Head::Plain);
            cutCopy();
            // In "FNC.ASG.=!" the tenth character is '!', the mark of a library call; only then is
            // there a function whose sheet can be opened.
            if (Mid(op(), 10, 1) == QLatin1String("!")) add(QStringLiteral("+20=Configurar Función|"));
            functions(QStringLiteral("0;1;2;3;4;5;N;P"));
            special62(QStringLiteral("G"));
            redirections();
            // An EVL line reads its variable, so blinks and all inputs are choices. The other
            // maneuvers get the narrowed list of inputs instead, and no blinks.
            if (evl()) {
                blinks();
                pins(Pins::InputsOutputs);
            } else {
                pins(Pins::CommandedInputsOutputs);
            }
        } else {
            // Only the else line reaches this branch; it gets the head and nothing more.
            start("VAR", 1, Head::Plain);
        }
    }

    void operatorMenu() {
        start("FNC", 2, Head::Plain);
        cutCopy();
        // The functions suited to the target: an output's kinds, or those of any other target.
        const QString target = core().Regpropval(QLatin1Char(':') + Mid(token(1), 5, 6) + m_task, QStringLiteral("5"));
        // A target without such a key, including one with an empty field 5, takes the fixed
        // groups, which unlike those of the variable menu leave out 2.
        functions(Mid(target, 2, 3) == QLatin1String("OUT")
                      ? core().Regpropval(target, QStringLiteral("10")) + QStringLiteral(";N;P")
                      : QStringLiteral("0;1;3;4;5;N;P"));
        const bool reduced = core().PropiedadesAut(QStringLiteral(":AUTPRP"), QStringLiteral("1")) == kReducedModel;
        add(QStringLiteral("+60[!{04}") + (reduced ? kReducedOperators : kFullOperators) + QStringLiteral("!]"));
    }

    // A library call's target argument, kept in the variable token.
    void argumentMenu() {
        // The descriptor's field 6 decides. Where a kind has one branch for a click inside an
        // index and one for outside, the inside branch is tested first, since the second would
        // accept both.
        const QString kind = argumentKind(6);
        const auto is = [&kind](char k) { return kind == QLatin1Char(k); };
        if (is('P')) {
            start("VRF", 1, Head::Plain);
            cutCopy();
            inputProperties(1);
            special63(QStringLiteral("G"));
            redirections();
            pins(Pins::Inputs);
        } else if (is('L')) {
            start("VRF", 1, Head::Plain);
            cutCopy();
            inputProperties(1);
            pins(Pins::Inputs);
        } else if (is('Q') && m_inside) {
            start("VRF", 1, Head::Index, true);
            cutCopy();
            inputProperties(1);
            constants();
            special63(QStringLiteral("G"));
            pins(Pins::InputsOutputs);
        } else if (is('Q')) {
            const QString group = descriptorField(5);
            start("VRF", 1, Head::Plain);
            cutCopy();
            inputProperties(1);
            // With the group "SAV" the argument may also be a constant, so the index value item
            // and the constants are added to the plain head.
            if (group == QLatin1String("SAV")) indexConstants();
            special63(QStringLiteral("G"));
            redirections();
            // The group "STV" widens the choice to inputs; any other group takes outputs only.
            pins(group == QLatin1String("STV") ? Pins::InputsOutputs : Pins::Outputs);
        } else if (is('M')) {
            start("VRF", 1, Head::Plain);
            cutCopy();
            special63(QStringLiteral("G"));
            redirections();
            pins(Pins::Outputs);
        } else if (is('F')) {
            start("VRF", 1, Head::Plain);
            cutCopy();
            messages();
        } else if (is('G') && m_inside) {
            start("VRF", 1, Head::Index, true);
            inputProperties(1);
            cutCopy();
            constants();
            special63(m_special);
            pins(Pins::InputsOutputs);
        } else if (is('G')) {
            start("VRF", 1, Head::OutputValue);
            redirections();
            inputProperties(1);
            cutCopy();
            constants();
            special63(m_special);
            pins(Pins::InputsOutputs);
        } else if (is('T')) {
            start("VRF", 1, Head::Plain);
            cutCopy();
            textualFunctions();
        } else if (is('B')) {
            start("VRF", 1, Head::Plain);
            cutCopy();
            blocks();
        } else {
            // Also the fallback when the function's record was not found, because the kind is then
            // empty and matches none of the letters above.
            start("VRF", 1, Head::OutputValue, m_inside);
            cutCopy();
            inputProperties(1);
            constants();
            special63(QStringLiteral("G"));
            redirections();
            pins(Pins::InputsOutputs);
        }
    }

    void complementMenu() {
        // The branch order matters. A variable starting with "VIS" is settled first, whatever the
        // operator; then come the comparison and the plain assignment, then the calls by argument
        // kind, and at last every other operator.
        const QString kind = argumentKind(7);
        // The constants, an index's operands and the pins of the index head.
        const auto indexMenu = [this](Pins which) {
            start("CPL", 3, Head::Index, true);
            cutCopy();
            inputProperties(3);
            constants();
            special63(QStringLiteral("G"));
            pins(which);
        };
        if (Mid(token(1), 5, 3) == QLatin1String("VIS")) {
            start("CPL", 3, Head::Plain);
            cutCopy();
            inputProperties(3);
            special63(QStringLiteral("G"));
            pins(Pins::InputsOutputs);
        } else if (comparisonAssignment() && !m_inside) {
            start("CPL", 3, Head::Plain);
            cutCopy();
            inputProperties(3);
            blinks();
            special62(m_special);
            redirections();
            pins(Pins::InputsOutputs);
        } else if (comparisonAssignment()) {
            indexMenu(Pins::InputsOutputs);
        } else if (plainAssignment() && !m_inside) {
            start("CPL", 3, Head::OutputValue);
            cutCopy();
            inputProperties(3);
            constants();
            tables();
            actions();
            blinks();
            special62(m_special);
            redirections();
            macros();
            pins(Pins::InputsOutputs);
        } else if (plainAssignment()) {
            indexMenu(Pins::InputsOutputs);
        } else if (call() && kind == QLatin1String("P")) {
            start("CPL", 3, Head::Plain);
            cutCopy();
            inputProperties(3);
            special63(QStringLiteral("G"));
            redirections();
            pins(Pins::Inputs);
        } else if (call() && kind == QLatin1String("R")) {
            start("CPL", 3, Head::Plain);
            cutCopy();
            inputProperties(3);
            timeBases();
            special63(QStringLiteral("G"));
            redirections();
            pins(Pins::InputsOutputs);
        } else if (call() && kind == QLatin1String("L") && m_inside) {
            start("CPL", 3, Head::Index, true);
            cutCopy();
            constants();
            inputProperties(3);
        } else if (call() && kind == QLatin1String("L")) {
            start("CPL", 3, Head::Plain);
            cutCopy();
            tables();
            inputProperties(3);
            list60(":FIL");
        } else if (call() && !typedComplement() && m_inside) {
            indexMenu(Pins::VoidInputsOutputs);
        } else if (call() && !typedComplement()) {
            start("CPL", 3, Head::Plain);
            cutCopy();
            inputProperties(3);
            add(QStringLiteral("+20=Valor del Complemento ...|"));
            constants();
            // Constant tables are offered only for the kinds "D", "V" and ",".
            if (kind == QLatin1String("D") || kind == QLatin1String("V") || kind == QLatin1String(",")) tables();
            special63(m_special);
            redirections();
            pins(Pins::VoidInputsOutputs);
        } else if (call()) {
            start("CPL", 3, Head::Plain);
            cutCopy();
            inputProperties(3);
            // For a "CTE004" complement the value is typed in, so item 60 is a plain command here
            // and no list follows.
            add(QStringLiteral("+60=Valor del Complemento ...|"));
        } else if (!typedComplement() && m_inside) {
            indexMenu(Pins::InputsOutputs);
        } else {
            // Takes the remaining operators outside an index, and also a "CTE004" complement
            // wherever the click fell, as the branch above excludes it.
            start("CPL", 3, Head::OutputValue);
            cutCopy();
            inputProperties(3);
            constants();
            special63(m_special);
            redirections();
            pins(Pins::InputsOutputs);
        }
    }

    void firstExtensionMenu() {
        const QString xtn = token(4);
        const bool visMode = Mid(xtn, 12, 7) == QLatin1String("VISMOD[");
        // Must come first: an EVL line has no real extension here, and its menu offers insertion
        // and removal only, under the kind VAR.
        if (evl()) {
            start("VAR", 4, Head::Remove60);
        } else if (call() && argumentKind(8) == QLatin1String("P")) {
            start("XTN", 4, Head::Plain);
            cutCopyAlways();
            inputProperties(4);
            special63(QStringLiteral("G"));
            redirections();
            pins(Pins::Inputs);
        } else if (asgComparison()) {
            start("XTN", 4, Head::Plain);
            cutCopyAlways();
            // In an "ASG.=(" maneuver this token is the comparison operator between the complement
            // and the second extension, so no operands are listed.
            list60(":CPR");
        } else if (!typedComplement() && m_inside) {
            start("XTN", 4, Head::Index, true);
            cutCopyAlways();
            inputProperties(4);
            constants();
            special63(QStringLiteral("G"));
            pins(Pins::InputsOutputs);
        } else if (Mid(xtn, 5, 3) == QLatin1String("OPC")) {
            start("XTN", 4, Head::Plain);
            cutCopyAlways();
            list60(":OPC");
        } else if (!visMode && argumentKind(8) == QLatin1String("S")) {
            start("XTN", 4, Head::CutCopy);
            symbols();
        } else if (!visMode) {
            start("XTN", 4, Head::ExtensionValue);
            cutCopyAlways();
            inputProperties(4);
            // With a "CTE004" complement the extension is only typed in through item 20; the
            // operand lists are left out.
            if (!typedComplement()) {
                constants();
                tables();
                special63(m_special);
                redirections();
                pins(Pins::VoidInputsOutputs);
            }
        } else {
            // The display mode list is reached only when no earlier branch claimed the token, so a
            // click inside an index gets the index menu instead if the complement is not "CTE004".
            start("XTN", 4, Head::Plain);
            cutCopyAlways();
            displayModes();
        }
    }

    // The operands of an index: constants, special variables and pins.
    void indexOperands(const char* kind, int index, Pins which) {
        start(kind, index, Head::Index, true);
        cutCopyAlways();
        inputProperties(index);
        constants();
        special63(QStringLiteral("G"));
        pins(which);
    }
    // The operands of a value: constants, tables, blinks, special variables, redirections and pins.
    void valueOperands(const char* kind, int index, Head head, const QString& specialFilter, bool withTables,
                       Pins which) {
        start(kind, index, head);
        cutCopyAlways();
        inputProperties(index);
        constants();
        if (withTables) tables();
        blinks();
        // Number 62 is needed because blinks() has just used 63.
        special62(specialFilter);
        redirections();
        pins(which);
    }

    void secondExtensionMenu() {
        // The second extension is the right side of the comparison in "ASG.=(", where void is no
        // choice; in all other maneuvers the void entry may come first.
        if (asgComparison() && m_inside) indexOperands("XTP", 5, Pins::InputsOutputs);
        else if (asgComparison()) valueOperands("XTP", 5, Head::ExtensionValue, m_special, true, Pins::InputsOutputs);
        else if (m_inside) indexOperands("XTP", 5, Pins::VoidInputsOutputs);
        else valueOperands("XTP", 5, Head::ExtensionValue, m_special, true, Pins::VoidInputsOutputs);
    }

    void thirdExtensionMenu() {
        // In "ASG.=(" this token is the value of the first option and the fourth extension that of
        // the second, hence their own heads. For other operators tables appear only if the
        // complement's kind is "D".
        if (asgComparison() && !m_inside)
            valueOperands("XTQ", 6, Head::FirstOption, m_special, true, Pins::VoidInputsOutputs);
        else if (asgComparison()) indexOperands("XTQ", 6, Pins::VoidInputsOutputs);
        else
            valueOperands("XTQ", 6, Head::ExtensionValue, QStringLiteral("G"), argumentKind(7) == QLatin1String("D"),
                          Pins::VoidInputsOutputs);
    }

    void fourthExtensionMenu() {
        // Only "ASG.=(" has a second option, so for other operators the menu is sent CLS.
        if (asgComparison() && m_inside) indexOperands("XTR", 7, Pins::VoidInputsOutputs);
        else if (asgComparison()) valueOperands("XTR", 7, Head::SecondOption, m_special, true, Pins::VoidInputsOutputs);
        else Escribemenu(QStringLiteral("CLS"));
    }

    QString m_key;
    QString m_task;
    QStringList m_tokens;
    int m_element = 0;
    bool m_inside = false;
    QStringList m_descriptor;
    QString m_paste;
    QString m_moveLock;
    QString m_else;
    QString m_blockArguments;
    QString m_special;
    QString m_void;
};

// The descriptor of the library function that an operator token calls: the function record's fields 0 to 17
// (empty ones for a missing record or any other operator).
QStringList functionDescriptor(const QString& operatorToken) {
    // Seventeen separators are added whatever the record holds, so even an empty record splits
    // into 18 fields. A longer record only gains empty fields at its end.
    QString record;
    const QString name = actiontext::calledFunction(operatorToken);
    if (!name.isEmpty()) {
        int position = 0;
        int start = 0;
        // An unknown name gives an empty key, and the record is then not read; position and start
        // are needed for the call but not looked at afterwards.
        const QString key = core().GetRefName(name, position, start, 0, QString(), QString());
        if (!key.isEmpty()) record = core().Regpropval(key, QStringLiteral("ALL"));
    }
    return (record + QString(17, QLatin1Char('|'))).split(QLatin1Char('|'));
}

}  // namespace

void Menumaniobra(const QString& text, int position, const QString& tokens, int showCode) {
    const actiontext::Click click = actiontext::countSeparators(text, position);
    // The padding guarantees an entry for each separator counted before the click. "a;b;c" with 2
    // separators becomes "a;b;c;;;" and splits into 6 entries.
    QStringList list = (tokens + QString(click.separators + 1, QLatin1Char(';'))).split(QLatin1Char(';'));
    // Without an operator token nothing can be chosen: the function leaves without writing or
    // showing a menu. The check also keeps list.at(2) below within range.
    if (list.size() < 3) return;
    while (list.size() < 5) list << QString();
    const QStringList descriptor = functionDescriptor(list.at(2));
    // A call's arguments are found by their place in the text, every other token by the separators before it.
    int element = actiontext::callElement(tokens, position);
    // A negative result means that the click is not on a call's argument. The unpadded tokens were
    // used for that search, while this one takes the padded list.
    if (element < 0) element = actiontext::elementIndex(click.separators, list);
    ManeuverMenu menu(Leeargumento(QStringLiteral("R")), list, element, click.insideIndex, descriptor);
    // The menu has to be written completely before it is shown; build() only sends entries, and
    // the show code goes unchanged to the call that displays them.
    menu.build();
    Muestramenutarea(showCode);
}

}  // namespace Moduleedita
