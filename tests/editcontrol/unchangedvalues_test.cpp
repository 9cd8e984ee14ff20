// Value and time dialogs accepted as they show: every value and time command of the task view's menus, on an element
// holding each kind of token, and the set-point's initial value leave the application and its C as they were; a
// value typed into the dialog is written, also one the dialog showed.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "compiler/compilertest.h"
#include "editcontrol/editcontroltest.h"
#include "platform/basictext.h"
#include "platform/dialogvalues.h"
#include "widgets/ui/formdlg.h"

namespace {

using namespace editcontroltest;

// Keys typed into a box over its whole text, as the keyboard hands them over.
void typeOver(QLineEdit* box, const QString& text) {
    box->selectAll();
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(box, &release);
    }
}

// The program's value and time dialog, answered as a user does: "Aceptar" as it shows, or after typing a value into
// its boxes (the time dialog's hours, minutes, seconds and hundredths). Records what each dialog showed.
class AnsweredDialog : public PlacedDialogs {
public:
    AnsweredDialog() {
        dlg.setClock([] { return qint64{0}; });
    }
    QString Editavalor(const QString& m, const QString& t, const QString& c, const QString& d, double x, double y,
                       double cx) override {
        answerWhenShown({QStringLiteral("Texteditavalor")}, {typed});
        return dlg.Editavalor(m, t, c, d, x, y, cx);
    }
    QString Editatiempo(const QString& m, const QString& t, const QString& c, const QString& d, double x, double y,
                        double cx) override {
        const dlgval::TimeFields fields = dlgval::splitTime(typed);
        answerWhenShown({QStringLiteral("Texteditatiempo3"), QStringLiteral("Texteditatiempo2"),
                         QStringLiteral("Texteditatiempo1"), QStringLiteral("Texteditatiempo0")},
                        {fields[3], fields[2], fields[1], fields[0]});
        return dlg.Editatiempo(m, t, c, d, x, y, cx);
    }
    QStringList shown;  // each dialog's boxes as they showed, joined by ":"
    QStringList words;  // the words of values held at a bound
    QString typed;      // what the next dialogs get typed into them; "": nothing
    Formdlg dlg;

private:
    void answerWhenShown(const QStringList& boxes, const QStringList& texts) {
        QTimer::singleShot(0, &dlg, [this, boxes, texts] {
            if (!dlg.isVisible() || !dlg.isBusy()) return answerWhenShown(boxes, texts);
            QStringList showing;
            for (const QString& name : boxes) showing << dlg.findChild<QLineEdit*>(name)->text();
            shown << showing.join(QLatin1Char(':'));
            if (!typed.isEmpty()) {
                for (int i = 0; i < boxes.size(); ++i) typeOver(dlg.findChild<QLineEdit*>(boxes.at(i)), texts.at(i));
            }
            // A value held at a bound says so in the message and waits: accepted again.
            auto* message = dlg.findChild<QLabel*>(boxes.size() > 1 ? "Textlabeltiempo" : "Textlabelvalor");
            const QString prompt = message->text();
            dlg.button(Formdlg::OkButton)->click();
            if (message->text() == prompt) return;
            words << message->text();
            dlg.button(Formdlg::OkButton)->click();
        });
    }
};

// What an element may hold, as a maneuver writes it (a condition writes names without "$"), the number its value
// dialog starts from (a logic value the number the program reads from an element switched to it) and the time its
// time dialog starts from ("": none; the value dialog then shows 0, the time dialog one second).
struct Kind {
    const char* name;
    const char* token;
    const char* number;
    const char* time;
};
const Kind kKinds[] = {
    {"typed number", "CTE002.250", "250", "250"},
    {"decimal comma", "CTE002.12,5", "12.5", "12,5"},
    {"beyond the range", "CTE002.70000", "70000", "70000"},
    {"named constant", "KTE001.#Uno", "1", ""},
    {"missing constant", "KTE009.#Nada", "0", ""},
    {"time", "CTI001.1:15", "", "1:15"},
    {"action ON", "SON000.$ON", "1", ""},
    {"action SET", "SON001.$SET", "1", ""},
    {"action RESET", "SON002.$RESET", "0", ""},
    {"action TOGGLE", "SON003.$TOGGLE", "", ""},
    {"action POSITIVE", "SON004.$POSITIVE", "", ""},
    {"action NEGATIVE", "SON005.$NEGATIVE", "", ""},
    {"state ON", "ONN000.ON", "1", ""},
    {"state OFF", "OFF001.OFF", "0", ""},
    {"edge", "ASC002.Flanco", "", ""},
    {"pin", "TIN000.$Pulsador", "", ""},
    {"output pin", "TOT004.$Pedido", "", ""},
    {"input", "INP000.$Pulsador", "", ""},
    {"output", "OUT000.$Luz_Roja", "", ""},
    {"monitor", "MON000.$monitor_1", "", ""},
    {"memory", "ATR000.$memoria_1", "", ""},
    {"command", "CMD000.$comando_1", "", ""},
    {"set-point", "AJS000.$setpoint_1", "", ""},
    {"accumulator", "SYS000.$Acumulador_A", "", ""},
    {"clock", "CLK001.$Reloj_1s", "", ""},
    {"flasher", "PLS000.$Destello_0", "", ""},
    {"indexed element", "RDR000.$redireccion_1[CTE004.0]", "", ""},
    {"table reference", "ROM000.$tabla_1[KTE000.#Cero]", "", ""},
    {"empty argument", "NOV000.No_Var", "", ""},
    {"no action", "NAC003.No_Acción", "", ""},
    {"no option", "OPC000.__", "", ""},
};
// What an index may hold between its brackets, and a display item's mode or place.
const Kind kIndexKinds[] = {
    {"typed index", "CTE004.3", "3", ""},
    {"typed index 0", "CTE002.0", "0", ""},
    {"constant index", "KTE001.#Uno", "1", ""},
    {"missing constant", "KTE009.#Nada", "0", ""},
    {"pin index", "TIN000.Pulsador", "", ""},
    {"special index", "SYS000.Acumulador_A", "", ""},
    {"placeholder", "1", "1", ""},
};
const Kind kDisplayKinds[] = {
    {"mode", "3", "3", ""},
    {"mode beyond the range", "12", "12", ""},
    {"typed place", "CTE004.5", "5", ""},
    {"constant place", "KTE001.#Uno", "1", ""},
};

enum class Slot { Value, Time, Index, Display };

// Every value and time command on an element it edits, each in a record of its own: the record, its token list with
// "@" where the element's token goes, the zone code the element's menu leaves, and the token the command writes for a
// typed value ("%1"). The maneuvers are added to the second state.
const struct Host {
    const char* command;
    const char* zone;
    const char* key;
    const char* tokens;
    Slot slot;
    const char* written;
} kHosts[] = {
    // Conditions: a compared value, indexes of the argument and of the operand, the time of a group, of a state and
    // of the start origin.
    {"Valor Condición", "ARGTRN_03", ":TRN001EST003TSK000", "(;OPR.TOT004.Pedido;CND.LOG.?;ARG.@;); __", Slot::Value,
     "ARG.CTE002.%1"},
    {"Valor Indicador", "ARGTRN~09", ":TRN000EST001TSK000",
     "(;OPR.TIN000.Pulsador;CND.LOG.?;ARG.ONN000.ON;);LNK.LVL000. an;(;OPR.TOT004.Pedido;CND.CMP.==;ARG.ROM000.$"
     "tabla_1[@];); __",
     Slot::Index, "ARG.ROM000.$tabla_1[CTE002.%1]"},
    {"Valor Indicador", "OPRTRN~01", ":TRN001EST000TSK000",
     "(;OPR.RDR000.redireccion_1[@];CND.CMP.==;ARG.CTE002.1;); __", Slot::Index, "OPR.RDR000.redireccion_1[CTE002.%1]"},
    {"Tiempo Estado ...", "CNDTRN_02", ":TRN000EST002TSK000", "(;OPR.TOT004.Pedido;CND.CMP.==;ARG.@;); __", Slot::Time,
     "ARG.CTI001.%1"},
    {"Valor Tiempo ...", "ARGTRN_03", ":TRN000EST003TSK000", "(;OPR.TST000.Tiempo;CND.CMP.>=;ARG.@;); __", Slot::Time,
     "ARG.CTI001.%1"},
    {"Tiempo Estado ...", "OPRTRN_01", ":ORG000TSK000", "(;OPR.TST000.Tiempo;CND.CMP.>=;ARG.@;); __", Slot::Time,
     "ARG.CTI001.%1"},
    // Maneuvers: the value of an assignment and of a block's comparison, a library call's target and arguments, a
    // comparison assignment's compared value and options, indexes and a display item.
    {"Valor de Salida ...", "CPLMNB_03", ":MNB010EST001TSK000",
     "FLG.BHV000.All;VAR.TOT004.$Pedido;FNC.LET.=;CPL.@;XTN.NOV000.No_Var", Slot::Value, "CPL.CTE002.%1"},
    {"Valor de Salida ...", "CPLMNB_03", ":MNB000EST000TSK000",
     "FLG.BHV000.All;VAR.TIN000.$Pulsador;FNC.EVL.!=;CPL.@;XTN.EVL007.0", Slot::Value, "CPL.CTE002.%1"},
    {"Valor de Salida ...", "VRFMNB_01", ":MNB011EST001TSK000",
     "FLG.BHV000.All;VAR.@;FNC.ASG.=!FuncMul_3 (;CPL.KTE001.#Uno;XTN.KTE001.#Uno", Slot::Value, "VAR.CTE002.%1"},
    {"Valor del Complemento ...", "CPLMNB_03", ":MNB012EST001TSK000",
     "FLG.BHV000.All;VAR.TOT004.$Pedido;FNC.ASG.=!FuncMul_3 (;CPL.@;XTN.KTE001.#Uno", Slot::Value, "CPL.CTE002.%1"},
    {"Valor de Extensión ...", "XTNMNB_04", ":MNB013EST001TSK000",
     "FLG.BHV000.All;VAR.TOT004.$Pedido;FNC.ASG.=!FuncMul_3 (;CPL.KTE001.#Uno;XTN.@", Slot::Value, "XTN.CTE002.%1"},
    {"Valor de Extensión ...", "XTQMNB_06", ":MNB014EST001TSK000",
     "FLG.BHV000.All;VAR.NOV000.No_Var;FNC.ASG.=!Mensaje_Valores_5 (;CPL.CTE002.0;XTN.CTE002.0;XTP.CTE002.0;XTQ.@",
     Slot::Value, "XTQ.CTE002.%1"},
    {"Valor de Extensión ...", "XTPMNB_05", ":MNB015EST001TSK000",
     "FLG.BHV000.All;VAR.TOT004.$Pedido;FNC.ASG.=(;CPL.TIN000.$Pulsador;XTN.CPR001.==;XTP.@;XTQ.CTE002.1;XTR.CTE002.0",
     Slot::Value, "XTP.CTE002.%1"},
    {"Valor Primera Opción ...", "XTQMNB_06", ":MNB016EST001TSK000",
     "FLG.BHV000.All;VAR.TOT004.$Pedido;FNC.ASG.=(;CPL.TIN000.$Pulsador;XTN.CPR001.==;XTP.CTE002.5;XTQ.@;XTR.CTE002.0",
     Slot::Value, "XTQ.CTE002.%1"},
    {"Valor Segunda Opción ...", "XTRMNB_07", ":MNB017EST001TSK000",
     "FLG.BHV000.All;VAR.TOT004.$Pedido;FNC.ASG.=(;CPL.TIN000.$Pulsador;XTN.CPR001.==;XTP.CTE002.5;XTQ.CTE002.1;XTR.@",
     Slot::Value, "XTR.CTE002.%1"},
    {"Valor del Indice ...", "CPLMNB~03", ":MNB018EST001TSK000",
     "FLG.BHV000.All;VAR.TOT004.$Pedido;FNC.LET.=;CPL.ROM000.$tabla_1[@];XTN.OPC000.__", Slot::Index,
     "CPL.ROM000.$tabla_1[CTE004.%1]"},
    {"Valor de Salida ...", "VARMNB~01", ":MNB019EST001TSK000",
     "FLG.BHV000.All;VAR.RDR000.$redireccion_1[@];FNC.LET.=;CPL.SON000.$ON;XTN.NOV000.No_Var", Slot::Index,
     "VAR.RDR000.$redireccion_1[CTE004.%1]"},
    {"Valor del Complemento ...", "CPLMNB_03", ":MNB020EST001TSK000",
     "FLG.BHV000.All;VAR.NOV000.No_Var;FNC.ASG.=!Mensaje_Valores_5 (;CPL.CTE002.VISMOD[@];XTN.CTE002.VISPOS[CTE004.5]",
     Slot::Display, "CPL.CTE002.VISMOD[CTE004.%1]"},
    {"Valor de Extensión ...", "XTNMNB_04", ":MNB021EST001TSK000",
     "FLG.BHV000.All;VAR.NOV000.No_Var;FNC.ASG.=!Mensaje_Valores_5 (;CPL.CTE002.VISMOD[3];XTN.CTE002.VISPOS[@]",
     Slot::Display, "XTN.CTE002.VISPOS[CTE004.%1]"},
};

bool isCondition(const Host& h) { return !QLatin1String(h.key).startsWith(QLatin1String(":MNB")); }

QList<Kind> kindsOf(Slot slot) {
    switch (slot) {
    case Slot::Index: return {std::begin(kIndexKinds), std::end(kIndexKinds)};
    case Slot::Display: return {std::begin(kDisplayKinds), std::end(kDisplayKinds)};
    default: return {std::begin(kKinds), std::end(kKinds)};
    }
}

// The host's token list holding the kind's token.
QString tokensWith(const Host& h, const Kind& k) {
    QString token = QString::fromUtf8(k.token);
    if (isCondition(h)) token.remove(QLatin1Char('$'));
    return QString::fromUtf8(h.tokens).replace(QLatin1Char('@'), token);
}

// What the dialog shows for a kind: a number as the value dialog writes it (0 for none), a time as the time dialog's
// hours, minutes, seconds and hundredths (one second for none).
QString shownStart(const Host& h, const Kind& k) {
    if (h.slot != Slot::Time) return *k.number ? dlgval::plainText(dlgval::readNumber(QLatin1String(k.number))) : "0";
    const dlgval::TimeFields f = dlgval::splitTime(*k.time ? QLatin1String(k.time) : QLatin1String("1"));
    return f[3] + QLatin1Char(':') + f[2] + QLatin1Char(':') + f[1] + QLatin1Char(':') + f[0];
}

// Semaforo opened as the program opens it, with a maneuver of its own for each maneuver command; its C made as the
// build makes it (without SDCC), and the task view's commands run as its menus run them.
class UnchangedValues : public CompilerTest {
protected:
    UnchangedValues() {
        Moduleedita::resetState();
        EXPECT_EQ(core.Leerarchivo(programPath(QStringLiteral("Kvz/Semaforo.Kvr"))), -1);
        QString added;
        for (const Host& h : kHosts)
            if (!isCondition(h) && core.Regpropval(QLatin1String(h.key), QStringLiteral("1")).isEmpty() &&
                !added.contains(QLatin1String(h.key)))
                added += QLatin1Char('<') + QLatin1String(h.key) + QStringLiteral(">|||||||\r\n");
        setApplication(QString(text()).replace(QStringLiteral("</MNBEST001TSK000>"),
                                               added + QStringLiteral("</MNBEST001TSK000>")));
    }
    ~UnchangedValues() override { Moduleedita::resetState(); }

    QString generatedC() {
        prepare();
        return Generation::run(cursor, count);
    }
    // Places the kind's token in the host's element.
    void place(const Host& h, const Kind& k) {
        core.Regpropsave(QLatin1String(h.key),
                         (isCondition(h) ? QStringLiteral("||||") : QStringLiteral("|")) + tokensWith(h, k));
    }
    QString tokens(const Host& h) { return core.Regpropval(QLatin1String(h.key), isCondition(h) ? "4" : "1"); }
    // The command picked from the menu the element's zone left, on the record as the editor shows it.
    void run(const Host& h) {
        const QString key = QLatin1String(h.key);
        const QString list = tokens(h);
        const QString shown = isCondition(h) ? QStringLiteral("If ") + core.Presentacondiciones(list)
                                             : core.Presentaaccion(list);
        Moduleedita::Escribemenu(QStringLiteral("00:") + QLatin1String(h.zone) + QStringLiteral("|10=x|"));
        Moduleedita::Escribecontexto(QStringLiteral("R:") + key + QStringLiteral("|N:") + shown +
                                     QStringLiteral("|P:") + list);
        Moduleedita::Comandotarea(QString::fromUtf8(h.command), QString(), QStringLiteral("20"));
    }
    int undoPoints() const { return static_cast<int>(editorFake.calls.count(QStringLiteral("ACTUAL|OCULTA"))); }

    FakeEditor editorFake;
    PortGuard<EditorPort> editorGuard{&editorFake};
    FakePopups popups;
    PortGuard<PopupMenuPort> popupGuard{&popups};
    AnsweredDialog answered;
    PortGuard<DialogPort> answeredGuard{&answered};
};

TEST_F(UnchangedValues, EveryValueAndTimeCommandAcceptedAsItShowsKeepsTheElementAndTheC) {
    const QString application = text();
    // Pass p puts kind p of its list in every element (a shorter list starting over), so that every command meets
    // every kind.
    for (size_t pass = 0; pass < std::size(kKinds); ++pass) {
        const auto kindOf = [pass](const Host& h) {
            const QList<Kind> kinds = kindsOf(h.slot);
            return kinds.at(static_cast<qsizetype>(pass) % kinds.size());
        };
        setApplication(application);
        for (const Host& h : kHosts) place(h, kindOf(h));
        const QString before = text();
        const QString c = generatedC();

        // Accepted as it shows: the element stays as it is, and so does the C. The start origin's delay longer than
        // the build takes is held at the longest, with a word.
        for (const Host& h : kHosts) {
            const Kind k = kindOf(h);
            SCOPED_TRACE(std::string(h.command) + " " + h.zone + " " + k.name + ": " + tokensWith(h, k).toStdString());
            const int undo = undoPoints();
            answered.shown.clear();
            answered.words.clear();
            answered.typed.clear();
            run(h);
            EXPECT_EQ(answered.shown, QStringList{shownStart(h, k)});
            if (!answered.words.isEmpty()) {
                EXPECT_EQ(QLatin1String(h.key), QStringLiteral(":ORG000TSK000"));
                EXPECT_TRUE(tokens(h).contains(QLatin1String(";ARG.CTI001.21:50.71;")));
                place(h, k);
                continue;
            }
            EXPECT_EQ(tokens(h), tokensWith(h, k));
            EXPECT_EQ(undoPoints(), undo);
        }
        EXPECT_EQ(text(), before);
        EXPECT_EQ(generatedC(), c);

        // A value typed into it is written: 0 where the element holds no number (the dialog showed 0), else 7.
        for (const Host& h : kHosts) {
            const Kind k = kindOf(h);
            SCOPED_TRACE(std::string(h.command) + " " + h.zone + " " + k.name + ": " + tokensWith(h, k).toStdString());
            place(h, k);
            const QString typed = *(h.slot == Slot::Time ? k.time : k.number) ? QStringLiteral("7")
                                                                              : QStringLiteral("0");
            answered.typed = typed;
            const int undo = undoPoints();
            run(h);
            const QString written = QString::fromUtf8(h.written).arg(typed);
            EXPECT_TRUE((tokens(h) + QLatin1Char(';')).contains(written + QLatin1Char(';')))
                << tokens(h).toStdString() << " / " << written.toStdString();
            EXPECT_EQ(undoPoints(), undo + 1);
        }
    }
}

TEST_F(UnchangedValues, TheSetPointsInitialValueAcceptedAsItShowsIsKept) {
    const QString table = QStringLiteral(":TBL001");
    // The stored entries (high byte, low byte) and the value they hold.
    const struct {
        const char* entries;
        const char* shown;
    } values[] = {{"0;0", "0"}, {"0;1", "1"}, {"1;0", "256"}, {"255;255", "65535"}, {"00;07", "7"}};
    for (const auto& v : values) {
        SCOPED_TRACE(v.entries);
        core.Regpropsave(table, QStringLiteral("|||") + QLatin1String(v.entries));
        const QString before = text();
        const QString c = generatedC();
        const int undo = undoPoints();
        for (const QString& typed : {QString(), QStringLiteral("300")}) {
            answered.shown.clear();
            answered.typed = typed;
            popups.pick = [] {
                const PopupArray& items = Moduleedita::appPopup().value(QStringLiteral("mnuAppEdicores"));
                for (int i = 0; i < items.size(); ++i)
                    if (items.at(i).visible && items.at(i).caption == QLatin1String("Editar Valor Inicial"))
                        return editMenus().Menuaplicacion(QStringLiteral("Edicores"), i);
            };
            Moduleedita::MenuAdmon(QStringLiteral("MNUIFZ"), QStringLiteral("MENU"),
                                   QStringLiteral("R::AJS000|N:setpoint_1|H:AJS000|T:AJS000"),
                                   QStringLiteral("100|200"));
            EXPECT_EQ(answered.shown, QStringList{QLatin1String(v.shown)});
            if (typed.isEmpty()) {
                EXPECT_EQ(text(), before);
                EXPECT_EQ(generatedC(), c);
                EXPECT_EQ(undoPoints(), undo);
            } else {
                EXPECT_EQ(core.Regpropval(table, QStringLiteral("3")), QStringLiteral("1;44"));
                EXPECT_EQ(undoPoints(), undo + 1);
            }
        }
    }
}

}  // namespace
