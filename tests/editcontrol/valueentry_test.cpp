// Value and time entry: the starting value taken from the element's stored token, the dialog's limits and
// placement, and a cancelled dialog, for conditions and actions.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "editcontrol/editcontroltest.h"
#include "widgets/ui/formdlg.h"

namespace {

using namespace editcontroltest;

class ValueEntry : public EditControlTest {
protected:
    ValueEntry() {
        Moduleedita::dialogPosition() = {3000, 2000, -800};
        placedDialogs.calls.clear();
    }
    // Runs a command on an element whose menu left the zone code, with the element's displayed text.
    void run(const QString& command, const QString& zone, const QString& reference, const QString& shown) {
        Moduleedita::Escribemenu(QStringLiteral("00:") + zone + QStringLiteral("|10=x|"));
        Moduleedita::Escribecontexto(QStringLiteral("R:") + reference + QStringLiteral("|N:") + shown);
        Moduleedita::Comandotarea(command, QString(), QStringLiteral("20"));
    }
    QString lastDialog() const { return placedDialogs.calls.value(placedDialogs.calls.size() - 1); }
};

TEST_F(ValueEntry, ConditionValues) {
    struct Case {
        const char* command;
        const char* zone;
        const char* group;  // the stored comparison: operand, operator and argument tokens
        const char* start;  // the dialog's default: starting value and limits
    };
    const Case cases[] = {
        {"Valor Indicador", "ARGTRN~03", "OPR.TIN001.Pedido;CND.CMP.==;ARG.ROM000.$Tabla[CTE004.3]", "3|1|0|65535"},
        {"Valor Indicador", "ARGTRN~03", "OPR.TIN001.Pedido;CND.CMP.==;ARG.ROM000.$Tabla[KTE001.#K1]", "5|1|0|65535"},
        {"Valor Indicador", "OPRTRN~01", "OPR.ROM000.Tabla[KTE001.#K1];CND.CMP.==;ARG.CTE002.1", "5|1|0|65535"},
        // However long the constant's name.
        {"Valor Indicador", "ARGTRN~03", "OPR.TIN001.Pedido;CND.CMP.==;ARG.ROM000.$Tabla[KTE003.#Constante_7]",
         "7|1|0|65535"},
        // The argument, not the index of the table it names: it holds no number (the dialog shows 0).
        {"Valor Condición", "ARGTRN_03", "OPR.TIN001.Pedido;CND.CMP.==;ARG.ROM000.$Tabla[CTE004.3]", "|1|0|65535"},
        {"Valor Condición", "ARGTRN_03", "OPR.TIN001.Pedido;CND.CMP.>=;ARG.KTE000.#Limite", "250|1|0|65535"},
        {"Valor Condición", "ARGTRN_03", "OPR.TIN001.Pedido;CND.CMP.>=;ARG.KTE002.#Ajuste", "12.5|1|0|65535"},
        {"Valor Condición", "ARGTRN_03", "OPR.TIN001.Pedido;CND.CMP.>=;ARG.KTE009.#Nada", "0|1|0|65535"},
        {"Valor Condición", "ARGTRN_03", "OPR.TIN001.Pedido;CND.CMP.>=;ARG.CTE002.12,5", "12.5|1|0|65535"},
        // A logic state: the number the program reads, 1 on and 0 off; an edge stands for no number.
        {"Valor Condición", "ARGTRN_03", "OPR.TIN000.Arranque;CND.LOG.?;ARG.ONN000.ON", "1|1|0|65535"},
        {"Valor Condición", "ARGTRN_03", "OPR.TIN000.Arranque;CND.LOG.?;ARG.OFF001.OFF", "0|1|0|65535"},
        {"Valor Condición", "ARGTRN_03", "OPR.TIN000.Arranque;CND.LOG.?;ARG.ASC002.Flanco", "|1|0|65535"},
    };
    setText(QString(text()).replace(QStringLiteral("\r\n</KTE>"),
                                    QStringLiteral("\r\n<:KTE003>Constante_7|7|Fix|||||||||\r\n</KTE>")));
    const QString t = QStringLiteral(":TRN000EST000TSK000");
    for (const Case& c : cases) {
        core.Regpropsave(t, QStringLiteral("||||(;") + QLatin1String(c.group) + QStringLiteral(";); __"));
        const QString before = text();
        // The displayed words say otherwise: the dialog starts from the stored token.
        run(QString::fromUtf8(c.command), QLatin1String(c.zone), t, QStringLiteral("If (Mezcla[99] ? 77) \r\n__"));
        EXPECT_EQ(lastDialog(), QStringLiteral("VAL|OK_NO_KEEP_WAIT_TIME=20000|Editar ") +
                                    QString::fromUtf8(c.command) + QStringLiteral("|Aceptar|Cancelar||") +
                                    QLatin1String(c.start))
            << c.group;
        EXPECT_EQ(text(), before) << c.group;  // cancelled
    }
    EXPECT_EQ(placedDialogs.placed.value(0), QStringLiteral("3000|1250|0"));
    EXPECT_EQ(undoPoints(), 0);

    // An answer with a decimal comma is written with a point.
    setText(fixtureText());
    placedDialogs.answers << QStringLiteral("2,5");
    run(QStringLiteral("Valor Indicador"), QStringLiteral("ARGTRN_09"), t,
        conditionText(core.Regpropval(t, QStringLiteral("4"))));
    EXPECT_EQ(lastDialog(),
              QStringLiteral("VAL|OK_NO_KEEP_WAIT_TIME=20000|Editar Valor Indicador|Aceptar|Cancelar||12.5|1|0|"
                             "65535"));
    EXPECT_TRUE(field(t, 4).contains(QLatin1String(";ARG.CTE002.2.5;")));
    EXPECT_EQ(undoPoints(), 1);
}

TEST_F(ValueEntry, TimesThroughTheMenus) {
    // "Tiempo Estado ..." on the second group's comparison edits that group's argument (word 9).
    placedDialogs.answers << QStringLiteral("3");
    pickNumber(24);
    const QString t = QStringLiteral(":TRN000EST000TSK000");
    const QString tokens = core.Regpropval(t, QStringLiteral("4"));
    const QString shown = conditionText(tokens);
    event(QStringLiteral("MNUCND"), QStringLiteral("R:%1|N:%2|P:%3|X:4000|Y:3000|W:500").arg(t, shown, tokens),
          QString::number(shown.indexOf(QStringLiteral(">=")) + 1));
    EXPECT_EQ(lastDialog(),
              QStringLiteral("TIM|OK_NO_ESC_KEEP_WAIT_TIME=20000|Digite el Tiempo del Estado|Aceptar|Cancelar|"
                             "Reponer|12.5|"));
    EXPECT_EQ(placedDialogs.placed.value(0), QStringLiteral("4000|2250|0"));
    EXPECT_TRUE(field(t, 4).endsWith(QLatin1String(";ARG.CTI001.3;); __")));
    EXPECT_EQ(undoPoints(), 1);

    // "Valor Tiempo ..." on a time argument; a cancelled time dialog changes nothing and leaves no undo point.
    pickNumber(20);
    const QString timed = QStringLiteral(":TRN000EST001TSK000");
    const QString timedTokens = core.Regpropval(timed, QStringLiteral("4"));
    const QString timedShown = conditionText(timedTokens);
    const QString before = text();
    event(QStringLiteral("MNUCND"), QStringLiteral("R:%1|N:%2|P:%3|X:0|Y:0|W:0").arg(timed, timedShown, timedTokens),
          QString::number(timedShown.indexOf(QStringLiteral("2.5")) + 1));
    EXPECT_EQ(lastDialog(),
              QStringLiteral("TIM|OK_NO_ESC_KEEP_WAIT_TIME=20000|Digite el Tiempo Deseado|Aceptar|Cancelar|"
                             "Reponer|2.5|"));
    EXPECT_EQ(text(), before);
    EXPECT_EQ(undoPoints(), 1);

    // The editor's direct command on an origin, before any menu: the first group's argument, with the longest
    // delay the build takes at the task's 50 Hz.
    placedDialogs.answers << QStringLiteral("1:30");
    event(QStringLiteral("MNUCORE"), QStringLiteral("R::ORG000TSK000|N:If (Tiempo >= 1) \r\n__|O:Tiempo Estado ...|C:"),
          QStringLiteral("100|900"));
    EXPECT_EQ(lastDialog(),
              QStringLiteral("TIM|OK_NO_ESC_KEEP_WAIT_TIME=20000|Digite el Tiempo del Estado|Aceptar|Cancelar|"
                             "Reponer|1|21:50.71"));
    EXPECT_EQ(placedDialogs.placed.last(), QStringLiteral("100|150|0"));
    EXPECT_EQ(field(QStringLiteral(":ORG000TSK000"), 4),
              QStringLiteral("(;OPR.TST000.Tiempo;CND.CMP.>=;ARG.CTI001.1:30;); __"));
    EXPECT_EQ(undoPoints(), 2);
}

TEST_F(ValueEntry, ActionValues) {
    struct Case {
        const char* command;
        const char* zone;
        const char* tokens;  // the maneuver's tokens after its behaviour
        const char* start;   // the dialog's default: starting value and limits
    };
    const Case cases[] = {
        {"Valor de Salida ...", "VARMNB~01", "VAR.TOT000.$Motor[KTE001.#K1];FNC.LET.=;CPL.CTE002.5;XTN.OPC000.__",
         "5|1|0|128"},
        {"Valor del Complemento ...", "CPLMNB_03", "VAR.NOV000.No_Var;FNC.ASG.=!LcdVis_3 (;CPL.CTE002.VISMOD[3]",
         "3|1|0|7"},
        {"Valor del Indice ...", "CPLMNB~03", "VAR.NOV000.No_Var;FNC.ASG.=!LcdVis_3 (;CPL.CTE002.VISMOD[3]", "3|1|0|7"},
        {"Valor de Extensión ...", "XTNMNB_04",
         "VAR.NOV000.No_Var;FNC.ASG.=!LcdVis_3 (;CPL.CTE002.VISMOD[3];XTN.CTE002.VISPOS[CTE004.12]", "12|1|0|7"},
        {"Valor de Salida ...", "CPLMNB_03", "VAR.TOT000.$Motor;FNC.ASG.=;CPL.CTE002.250;XTN.OPC000.__",
         "250|1|0|65535"},
        {"Valor de Salida ...", "CPLMNB_03", "VAR.TOT000.$Motor;FNC.LET.=;CPL.KTE000.#Limite;XTN.OPC000.__",
         "250|1|0|65535"},
        {"Valor del Complemento ...", "CPLMNB_03", "VAR.TOT000.$Motor;FNC.ASG.=!Alfa_2 (;CPL.KTE002.#Ajuste",
         "12.5|1|0|65535"},
        // A variable holds no number (the dialog shows 0).
        {"Valor de Salida ...", "CPLMNB_03", "VAR.TOT000.$Motor;FNC.LET.=;CPL.TIN000.$Arranque;XTN.OPC000.__",
         "|1|0|65535"},
        {"Valor de Salida ...", "VRFMNB_01", "VAR.TOT000.$Motor;FNC.ASG.=!Alfa_2 (;CPL.TIN000.$Arranque", "|1|0|65535"},
        // An action: the number the program reads, 1 after ON and SET, 0 after RESET; a toggle stands for no number.
        {"Valor de Salida ...", "CPLMNB_03", "VAR.TOT000.$Motor;FNC.LET.=;CPL.SON000.$ON;XTN.NOV000.No_Var",
         "1|1|0|65535"},
        {"Valor de Salida ...", "CPLMNB_03", "VAR.TOT000.$Motor;FNC.LET.=;CPL.SON001.$SET;XTN.NOV000.No_Var",
         "1|1|0|65535"},
        {"Valor de Salida ...", "CPLMNB_03", "VAR.TOT000.$Motor;FNC.LET.=;CPL.SON002.$RESET;XTN.NOV000.No_Var",
         "0|1|0|65535"},
        {"Valor de Salida ...", "CPLMNB_03", "VAR.TOT000.$Motor;FNC.LET.=;CPL.SON003.$TOGGLE;XTN.NOV000.No_Var",
         "|1|0|65535"},
        // The index the command names; the token as a whole when clicked beside its brackets.
        {"Valor del Indice ...", "VRFMNB_01",
         "VAR.AJS001.$Tabla_Ajuste[CTE004.2];FNC.ASG.=!Guarda_3 (;CPL.NOV000.No_Var", "2|1|0|128"},
        {"Valor de Extensión ...", "XTNMNB_04",
         "VAR.TOT000.$Motor;FNC.ASG.=!Compara_3 (;CPL.CTE002.1;XTN.ROM000.$Tabla[CTE004.7]", "|1|0|65535"},
        {"Valor de Extensión ...", "XTNMNB~04",
         "VAR.TOT000.$Motor;FNC.ASG.=!Compara_3 (;CPL.CTE002.1;XTN.ROM000.$Tabla[CTE004.7]", "7|1|0|128"},
    };
    const QString m = QStringLiteral(":MNB000EST000TSK000");
    for (const Case& c : cases) {
        setText(fixtureText());
        core.Regpropsave(m, QStringLiteral("|FLG.BHV000.All;") + QString::fromUtf8(c.tokens));
        const QString before = text();
        // The displayed words say otherwise: the dialog starts from the stored token.
        run(QString::fromUtf8(c.command), QLatin1String(c.zone), m, QStringLiteral("a.!Sal 42 = [99] 7 8 9 10"));
        EXPECT_EQ(lastDialog(), QStringLiteral("VAL|OK_NO_KEEP_WAIT_TIME=20000|Editar ") +
                                    QString::fromUtf8(c.command) + QStringLiteral("|Aceptar|Cancelar||") +
                                    QLatin1String(c.start))
            << c.tokens;
        EXPECT_EQ(text(), before) << c.tokens;  // cancelled
    }
    EXPECT_EQ(undoPoints(), 0);

    // An index is written as a bracket constant, a display item's mode in its brackets, a plain value as a plain one.
    const struct {
        const char* command;
        const char* zone;
        const char* tokens;
        const char* written;
    } answered[] = {
        {"Valor de Salida ...", "VARMNB~01", "VAR.TOT000.$Motor[KTE001.#K1];FNC.LET.=;CPL.CTE002.5;XTN.OPC000.__",
         ";VAR.TOT000.$Motor[CTE004.6];"},
        {"Valor del Complemento ...", "CPLMNB_03", "VAR.NOV000.No_Var;FNC.ASG.=!LcdVis_3 (;CPL.CTE002.VISMOD[3]",
         ";CPL.CTE002.VISMOD[CTE004.6]"},
        {"Valor de Salida ...", "CPLMNB_03", "VAR.TOT000.$Motor;FNC.LET.=;CPL.TIN000.$Arranque;XTN.OPC000.__",
         ";CPL.CTE002.6;"},
    };
    for (const auto& c : answered) {
        setText(fixtureText());
        core.Regpropsave(m, QStringLiteral("|FLG.BHV000.All;") + QString::fromUtf8(c.tokens));
        placedDialogs.answers << QStringLiteral("6");
        run(QString::fromUtf8(c.command), QLatin1String(c.zone), m, core.Presentaaccion(field(m, 1)));
        EXPECT_TRUE(field(m, 1).contains(QLatin1String(c.written))) << field(m, 1).toStdString();
    }
}

// The program's time dialog in place of the recorded one, on a clock that never reaches its time-out.
class ShownTimeDialog : public PlacedDialogs {
public:
    ShownTimeDialog() {
        dlg.setClock([] { return qint64{0}; });
    }
    QString Editatiempo(const QString& m, const QString& t, const QString& c, const QString& d, double x, double y,
                        double cx) override {
        return dlg.Editatiempo(m, t, c, d, x, y, cx);
    }
    // Runs fn inside the dialog's wait as soon as its window shows.
    void whenShown(QObject* owner, std::function<void()> fn) {
        QTimer::singleShot(0, owner, [this, owner, fn] {
            if (dlg.isVisible() && dlg.isBusy()) fn();
            else whenShown(owner, fn);
        });
    }
    QLineEdit* box(int i) { return dlg.findChild<QLineEdit*>(QStringLiteral("Texteditatiempo%1").arg(i)); }
    Formdlg dlg;
};

TEST_F(ValueEntry, ATimeTypedBeyondTheDialogsFieldsIsKeptAtTheLongestWithAWord) {
    ShownTimeDialog shown;
    PortGuard<DialogPort> shownGuard{&shown};
    QObject actions;
    QString word;
    shown.whenShown(&actions, [&] {
        for (int i = 0; i < 4; ++i) shown.box(i)->setText(i == 3 ? QStringLiteral("20") : QStringLiteral("00"));
        shown.dlg.button(Formdlg::OkButton)->click();
        word = shown.dlg.findChild<QLabel*>(QStringLiteral("Textlabeltiempo"))->text();
        shown.dlg.button(Formdlg::OkButton)->click();  // the time kept, accepted
    });
    pickNumber(20);  // "Valor Tiempo ..."
    const QString timed = QStringLiteral(":TRN000EST001TSK000");
    const QString tokens = core.Regpropval(timed, QStringLiteral("4"));
    const QString before = conditionText(tokens);
    event(QStringLiteral("MNUCND"), QStringLiteral("R:%1|N:%2|P:%3|X:0|Y:0|W:0").arg(timed, before, tokens),
          QString::number(before.indexOf(QStringLiteral("2.5")) + 1));
    EXPECT_EQ(word, QStringLiteral("20:00:00.00 está fuera de los límites, de 0 a 17:59:59.99: queda 17:59:59.99."));
    const QString after = conditionText(field(timed, 4));
    EXPECT_EQ(after, QString(before).replace(QStringLiteral("2.5"), QStringLiteral("17:59:59.99")));
}

TEST_F(ValueEntry, AWordBeyondTheElementAbandonsTheCommand) {
    const QString before = text();
    run(QStringLiteral("Valor Condición"), QStringLiteral("ARGTRN_15"), QStringLiteral(":TRN000EST000TSK000"),
        QStringLiteral("If (A ? ON) \r\n__"));
    EXPECT_EQ(text(), before);
    EXPECT_TRUE(placedDialogs.calls.isEmpty());
    EXPECT_TRUE(editor.calls.isEmpty());  // not even a repaint
    EXPECT_TRUE(errorLog().contains(QStringLiteral("Moduleedit: Sub:Comandotarea - 9 - Valor Condición")));
}

}  // namespace
