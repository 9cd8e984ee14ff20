// Value dialogs opened on the labels of conditions and maneuvers: every one starts from the value the element holds
// (a typed number, a named constant's value, an index, a display item's mode), wherever on the label the click falls,
// and "Aceptar" with nothing changed leaves the application, its undo ring and its modified mark as they were.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTimer>

#include "editcontrol/editcontroltest.h"
#include "platform/basictext.h"
#include "widgets/ui/formdlg.h"

namespace {

using namespace editcontroltest;

// The program's value dialog, accepted as it shows: what it started from, what its number box showed, and the word
// of a value it held (then accepted again).
class AcceptedValueDialog : public PlacedDialogs {
public:
    AcceptedValueDialog() {
        dlg.setClock([] { return qint64{0}; });
    }
    QString Editavalor(const QString& m, const QString& t, const QString& c, const QString& d, double x, double y,
                       double cx) override {
        defaults << d;
        acceptWhenShown();
        return dlg.Editavalor(m, t, c, d, x, y, cx);
    }
    QStringList defaults;
    QStringList shown;
    QStringList words;
    Formdlg dlg;

private:
    void acceptWhenShown() {
        QTimer::singleShot(0, &dlg, [this] {
            if (!dlg.isVisible() || !dlg.isBusy()) return acceptWhenShown();
            shown << dlg.findChild<QLineEdit*>(QStringLiteral("Texteditavalor"))->text();
            QLabel* message = dlg.findChild<QLabel*>(QStringLiteral("Textlabelvalor"));
            const QString prompt = message->text();
            dlg.button(Formdlg::OkButton)->click();
            if (message->text() == prompt) return;
            words << message->text();
            dlg.button(Formdlg::OkButton)->click();
        });
    }
};

// The value items of the task view's menus.
const QStringList kValueItems{"Valor Condición",          "Valor Indicador",           "Valor de Salida ...",
                              "Valor de Extensión ...",   "Valor del Complemento ...", "Valor Primera Opción ...",
                              "Valor Segunda Opción ...", "Valor del Indice ..."};

// Where a stored value shows: the zone codes of the menus that edit it, each with the default its dialog must start
// from ("zone=value|step|minimum|maximum").
using Expected = QMap<QString, QString>;
Expected expected(const QStringList& zones) {
    Expected e;
    for (const QString& z : zones) e.insert(z.section(QLatin1Char('='), 0, 0), z.section(QLatin1Char('='), 1));
    return e;
}

// Every character position of a label and just beside it: the click hands the position over, the menu shows, and a
// value item is picked wherever the menu is one of the expected zones.
template <class Fixture>
class LabelSweep : public Fixture {
protected:
    // Clicks every place of the element's label; answers the zones opened with the defaults they started from.
    QStringList sweep(const QString& key, const Expected& zones) {
        QStringList opened;
        const int length = static_cast<int>(labelText(key).size());
        for (int position = 0; position <= length + 1; ++position) {
            QString zone;
            this->popups.pick = [&zone, &zones] {
                zone = Moduleedita::Leemenu(QStringLiteral("00"));
                if (!zones.contains(zone)) return;
                const PopupArray& items = Moduleedita::taskPopup().value(QStringLiteral("mnuTskEdicores"));
                for (int i = 0; i < items.size(); ++i)
                    if (items.at(i).visible && kValueItems.contains(items.at(i).caption))
                        return editMenus().Menutarea(QStringLiteral("Edicores"), i, QString());
            };
            const qsizetype before = accepted.defaults.size();
            click(key, position);
            this->popups.pick = {};
            if (accepted.defaults.size() > before)
                opened << zone + QLatin1Char('=') + accepted.defaults.mid(before).join(QLatin1Char(','));
        }
        return opened;
    }
    // The label's text and the click on one of its character positions, as the editor hands them over.
    virtual QString labelText(const QString& key) = 0;
    virtual void click(const QString& key, int position) = 0;

    // Checks a sweep of the element: every zone it expects opened, each dialog from the zone's value, and nothing
    // changed.
    void check(const QString& key, const Expected& zones) {
        const QString before = this->text();
        const int undo = this->undoPoints();
        const int marked = this->marks();
        accepted.words.clear();
        const QStringList opened = sweep(key, zones);
        QStringList seen;
        for (const QString& o : opened) {
            const QString zone = o.section(QLatin1Char('='), 0, 0);
            EXPECT_EQ(o.section(QLatin1Char('='), 1), zones.value(zone)) << o.toStdString();
            if (!seen.contains(zone)) seen << zone;
        }
        seen.sort();
        EXPECT_EQ(seen, zones.keys()) << opened.join(QLatin1Char(' ')).toStdString();
        EXPECT_GE(opened.size(), 2 * zones.size());
        EXPECT_TRUE(accepted.words.isEmpty()) << accepted.words.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(this->text(), before);
        EXPECT_EQ(this->undoPoints(), undo);
        EXPECT_EQ(this->marks(), marked);
    }

    AcceptedValueDialog accepted;
    PortGuard<DialogPort> acceptedGuard{&accepted};
};

class ConditionLabels : public LabelSweep<EditControlTest> {
protected:
    QString labelText(const QString& key) override { return conditionText(field(key, 4)); }
    void click(const QString& key, int position) override {
        const QString tokens = field(key, 4);
        event(QStringLiteral("MNUCND"),
              QStringLiteral("R:%1|N:%2|P:%3|X:4000|Y:3000|W:900").arg(key, conditionText(tokens), tokens),
              QString::number(position));
    }
};

// A number typed in each form the application may hold it, as the compared value of a condition's second group.
const struct {
    const char* stored;
    const char* start;
} kNumbers[] = {
    {"CTE002.250", "250"},     {"CTE002.12.5", "12.5"},    {"CTE002.-5", "-5"},       {"CTE002.&HFF", "255"},
    {"CTE002.0", "0"},         {"CTE002.65535", "65535"},  {"CTE002.70000", "70000"}, {"CTE002.12,5", "12.5"},
    {"KTE000.#Limite", "250"}, {"KTE002.#Ajuste", "12.5"}, {"KTE009.#Nada", "0"},
};

TEST_F(ConditionLabels, EveryPlaceOnAConditionsLabelStartsItsValueDialogFromTheStoredValue) {
    const QString key = QStringLiteral(":TRN000EST000TSK000");
    for (const auto& n : kNumbers) {
        SCOPED_TRACE(n.stored);
        core.Regpropsave(key, QStringLiteral("||||(;OPR.TIN000.Arranque;CND.LOG.?;ARG.ONN000.ON;);LNK.LVL000. an;(;OPR."
                                             "TIN001.Pedido;CND.CMP.>=;ARG.") +
                                  QLatin1String(n.stored) + QStringLiteral(";); __"));
        check(key, expected({QStringLiteral("ARGTRN_09=") + QLatin1String(n.start) + QStringLiteral("|1|0|65535")}));
    }
    // Indexes of an operand and of an argument, and a value beside an indexed operand.
    const struct {
        const char* group;
        QStringList zones;
    } indexed[] = {
        {"OPR.ROM000.Tabla[CTE004.3];CND.CMP.==;ARG.ROM000.$Tabla[KTE001.#K1]",
         {"OPRTRN~01=3|1|0|65535", "ARGTRN~03=5|1|0|65535"}},
        {"OPR.ROM000.Tabla[CTE002.65535];CND.CMP.==;ARG.CTE002.0",
         {"OPRTRN~01=65535|1|0|65535", "ARGTRN_03=0|1|0|65535"}},
        {"OPR.ROM000.Tabla[KTE000.#Limite];CND.CMP.!=;ARG.KTE001.#K1",
         {"OPRTRN~01=250|1|0|65535", "ARGTRN_03=5|1|0|65535"}},
    };
    for (const auto& i : indexed) {
        SCOPED_TRACE(i.group);
        core.Regpropsave(key, QStringLiteral("||||(;") + QLatin1String(i.group) + QStringLiteral(";); __"));
        check(key, expected(i.zones));
    }
}

class ManeuverLabels : public LabelSweep<ApplicationTest> {
protected:
    ManeuverLabels() {
        // The constants of the condition fixture, and a display message with values.
        setText(
            QString(text())
                .replace(QStringLiteral("\r\n</KTE>"),
                         QStringLiteral("\r\n<:KTE002>Ajuste|12.5|Fix|||||||||\r\n</KTE>"))
                .replace(QStringLiteral("\r\n</FUN>"),
                         QStringLiteral(
                             "\r\n<:FUN007>Mensaje_Valores|0|m_mensajevalores|5|0|DSP|F:0|V:0|V:0|V:0|V:0|V:0|NOV000."
                             "No_Var|CTE002.0|CTE002.0|CTE002.0|CTE002.0|NOV000.No_Var|||muestra el mensaje con valores"
                             "\r\n</FUN>")));
        core.LoadTask(Moduleedita::Cuentaregistros(QStringLiteral(";TSK")));
    }
    QString labelText(const QString& key) override { return maneuverText(key); }
    void click(const QString& key, int position) override { clickManeuver(key, position); }
};

TEST_F(ManeuverLabels, EveryPlaceOnAManeuversLabelStartsItsValueDialogFromTheStoredValue) {
    const QString plain = QStringLiteral(":MNB000EST000TSK000");
    for (const auto& n : kNumbers) {
        SCOPED_TRACE(n.stored);
        setActions(plain, QStringLiteral("FLG.BHV000.All;VAR.TOT000.$Motor;FNC.ASG.=;CPL.") + QLatin1String(n.stored) +
                              QStringLiteral(";XTN.OPC000.__"));
        check(plain, expected({QStringLiteral("CPLMNB_03=") + QLatin1String(n.start) + QStringLiteral("|1|0|65535")}));
    }
    const struct {
        const char* key;
        const char* tokens;
        QStringList zones;
    } maneuvers[] = {
        // Indexes of the target and of the complement.
        {":MNB000EST000TSK000",
         "FLG.BHV000.All;VAR.TOT000.$Motor[KTE001.#K1];FNC.ASG.=;CPL.ROM000.$Tabla[CTE004.3];XTN.OPC000.__",
         {"VARMNB~01=5|1|0|128", "CPLMNB~03=3|1|0|128"}},
        {":MNB000EST000TSK000",
         "FLG.BHV000.All;VAR.TOT000.$Motor[CTE004.128];FNC.ASG.=;CPL.ROM000.$Tabla[KTE000.#Limite];XTN.OPC000.__",
         {"VARMNB~01=128|1|0|128", "CPLMNB~03=250|1|0|128"}},
        // A comparison assignment: its compared value and its two options.
        {":MNB001EST000TSK000",
         "FLG.BHV000.All;VAR.TOT000.$Motor;FNC.ASG.=(;CPL.TIN000.$Arranque;XTN.CPR003.>=;XTP.CTE002.5;XTQ.CTE002.1;"
         "XTR.KTE001.#K1",
         {"XTPMNB_05=5|1|0|65535", "XTQMNB_06=1|1|0|65535", "XTRMNB_07=5|1|0|65535"}},
        // A conditional block's comparison, and a loop's start, end and step.
        {":MNB002EST000TSK000",
         "FLG.BHV000.All;VAR.TIN000.$Arranque;FNC.EVL.>;CPL.KTE000.#Limite;XTN.EVL007.1",
         {"CPLMNB_03=250|1|0|65535"}},
        {":MNB002EST000TSK000",
         "FLG.BHV000.All;VAR.TOT000.$Motor;FNC.EVL.++;CPL.CTE002.0;XTN.EVL007.1;XTP.CTE002.10;XTQ.CTE002.-1",
         {"CPLMNB_03=0|1|0|65535", "XTPMNB_05=10|1|0|65535", "XTQMNB_06=-1|1|0|65535"}},
        // Library calls: a value target and a complement; a typed complement; a display message's values.
        {":MNB005EST000TSK000",
         "FLG.BHV000.All;VAR.CTE002.7;FNC.ASG.=!Alfa_2 (;CPL.KTE000.#Limite;XTN.NOV000.No_Var",
         {"VRFMNB_01=7|1|0|65535", "CPLMNB_03=250|1|0|65535"}},
        {":MNB005EST000TSK000",
         "FLG.BHV000.All;VAR.TOT000.$Motor;FNC.ASG.=!Alfa_2 (;CPL.CTE004.9;XTN.NOV000.No_Var",
         {"CPLMNB_03=9|1|0|65535"}},
        {":MNB005EST000TSK000",
         "FLG.BHV000.All;VAR.MSG000.Hola;FNC.ASG.=!Mensaje_Valores_5 (;CPL.CTE002.1;XTN.KTE000.#Limite;XTP.CTE002.-5;"
         "XTQ.CTE002.65535",
         {"CPLMNB_03=1|1|0|65535", "XTNMNB_04=250|1|0|65535", "XTPMNB_05=-5|1|0|65535", "XTQMNB_06=65535|1|0|65535"}},
        // A display item: its mode (beyond the dialog's range, as a library may write it) and its place.
        {":MNB005EST000TSK000",
         "FLG.BHV000.All;VAR.NOV000.No_Var;FNC.ASG.=!LcdVis_3 (;CPL.CTE002.VISMOD[12];XTN.CTE002.VISPOS[CTE004.5]",
         {"CPLMNB_03=12|1|0|7", "CPLMNB~03=12|1|0|7", "XTNMNB_04=5|1|0|7", "XTNMNB~04=5|1|0|7"}},
    };
    for (const auto& m : maneuvers) {
        SCOPED_TRACE(m.tokens);
        const QString key = QLatin1String(m.key);
        setActions(key, QLatin1String(m.tokens));
        check(key, expected(m.zones));
    }
}

// The value of a logic assignment ("Motor = ON") starts at the number the program reads from the target after it; a
// value that is no number (a toggle, a pin: "Motor = Arranque") at 0, as every element that holds no number.
TEST_F(ManeuverLabels, ALogicValueStartsAtTheNumberTheProgramReadsAfterIt) {
    const QString key = QStringLiteral(":MNB000EST000TSK000");
    const struct {
        const char* complement;
        const char* start;  // the dialog's default
        const char* box;    // what its number box shows
    } values[] = {
        {"SON000.$ON", "1", "1"},    {"SON001.$SET", "1", "1"},     {"SON002.$RESET", "0", "0"},
        {"SON003.$TOGGLE", "", "0"}, {"TIN000.$Arranque", "", "0"}, {"CLK001.$Reloj_1s", "", "0"},
        {"KTE001.#K1", "5", "5"},
    };
    for (const auto& v : values) {
        SCOPED_TRACE(v.complement);
        setActions(key, QStringLiteral("FLG.BHV000.All;VAR.TOT000.$Motor;FNC.LET.=;CPL.") +
                            QLatin1String(v.complement) + QStringLiteral(";XTN.NOV000.No_Var"));
        accepted.shown.clear();
        check(key, expected({QStringLiteral("CPLMNB_03=") + QLatin1String(v.start) + QStringLiteral("|1|0|65535")}));
        EXPECT_FALSE(accepted.shown.isEmpty());
        for (const QString& box : accepted.shown) EXPECT_EQ(box, QLatin1String(v.box));
    }
}

}  // namespace
