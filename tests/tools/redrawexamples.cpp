// Redraws the shipped examples (data/Kvz) with the program's own editing: every change is a click on an element of
// the opened example and a pick in the menu it opens, carried out by the edit controllers and their command
// executors as for a user; the example is then written as the program saves it. Run by hand (bin/redraw_examples):
// it rewrites the files in place, and refuses an example that has already been redrawn.
#include <gtest/gtest.h>

#include <utility>

#include "common/menupicks.h"
#include "drawing/moduledraw_store.h"
#include "editcontrol/editcontroltest.h"

namespace {

const QString kPins = QStringLiteral("mnuTskEdicorvars");     // pins, operators and links
const QString kStates = QStringLiteral("mnuTskEdicorItems");  // logic states and actions

class RedrawExamples : public editcontroltest::ApplicationTest {
protected:
    void open(const char* name) {
        m_path = testenv::dataDir() + QStringLiteral("/Kvz/") + QLatin1String(name);
        ASSERT_EQ(core.Leerarchivo(m_path), -1) << m_path.toStdString();
        core.LoadTask(Moduleedita::Cuentaregistros(QStringLiteral(";TSK")));
    }
    // Written only when every edit came out as meant.
    void save() {
        ASSERT_FALSE(HasFailure()) << "not written";
        QString path = m_path;
        ASSERT_TRUE(core.Guardarchivo(path, Moduledraw::Textodibujos()));
    }

    // The next popup picks the visible item of the array whose caption, blanks simplified, is the given one.
    void choose(const QString& array, const QString& caption) { popups.pick = menupicks::captionPick(array, caption); }
    // A click on the offset-th character of a fragment of the transition's condition as the editor shows it.
    void clickCondition(const QString& transition, const QString& fragment, int offset = 0) {
        const QString tokens = field(transition, 4);
        const QString shown = conditionText(tokens);
        ASSERT_GE(shown.indexOf(fragment), 0) << fragment.toStdString();
        event(QStringLiteral("MNUCND"),
              QStringLiteral("R:%1|N:%2|P:%3|X:3000|Y:2000|W:800").arg(transition, shown, tokens),
              QString::number(shown.indexOf(fragment) + 1 + offset));
    }
    void clickState(const QString& state, const QString& name) {
        event(QStringLiteral("MNUEST"), QStringLiteral("R:%1|N:%2|A:%3|F:NAME_TITLE").arg(state, name, state.mid(1)));
    }
    // The keys of the state's maneuvers, and the maneuvers as the task window shows them, in their order.
    QStringList maneuverKeys(const QString& state) { return keysOf(QStringLiteral("MNB") + state.mid(1)); }
    QStringList maneuvers(const QString& state) {
        QStringList out;
        for (const QString& key : maneuverKeys(state)) out << maneuverText(key);
        return out;
    }
    // A maneuver added at the end of the state's maneuvers, with an output pin as target: its key.
    QString addManeuver(const QString& state, const QString& name, const QString& target) {
        pickNumber(24);  // "Agregar Maniobra"
        clickState(state, name);
        const QString key = maneuverKeys(state).last();
        choose(kPins, target);
        clickManeuver(key, QStringLiteral("No_Sale"));
        return key;
    }

private:
    QString m_path;
};

TEST_F(RedrawExamples, StartStop) {
    open("Marcha_Paro.Kvr");
    // Parado to Marcha: start pressed and stop not pressed.
    const QString run = QStringLiteral(":TRN000EST000TSK000");
    ASSERT_EQ(conditionText(field(run, 4)), QStringLiteral("If (Marcha ? ON) \r\n__")) << "already redrawn";
    choose(kPins, QStringLiteral("an"));
    clickCondition(run, QStringLiteral("__"));
    choose(kPins, QStringLiteral("Paro"));
    clickCondition(run, QStringLiteral("Condición"));
    choose(kStates, QStringLiteral("OFF"));
    clickCondition(run, QStringLiteral("Paro ? ON"), 7);
    ASSERT_EQ(conditionText(field(run, 4)), QStringLiteral("If (Marcha ? ON) \r\nan (Paro ? OFF) \r\n__"));
    save();
}

TEST_F(RedrawExamples, TrafficLight) {
    open("Semaforo.Kvr");
    const QString wait = QStringLiteral(":TRN001EST003TSK000");  // Verde_espera to Amarillo on a press
    ASSERT_EQ(conditionText(field(wait, 4)), QStringLiteral("If (Pulsador ? ON) \r\n__")) << "already redrawn";

    // The task's memory of a press: an output pin that feeds no output, so it holds an intermediate variable.
    pickAppNumber(21);  // "Agregar Salida"
    appEvent(QStringLiteral("MNUBLK"), QStringLiteral("R:;TSK000|N:SEMAFORO"), QStringLiteral("1|2"));
    const QString pin = keysOf(QStringLiteral("TOTTSK000")).value(4);
    const QString variable = field(pin, 3).mid(1);
    ASSERT_TRUE(variable.startsWith(QLatin1String("VRI"))) << pin.toStdString();
    placedDialogs.answers << QStringLiteral("Pedido");
    pickAppNumber(10);  // "Editar el Nombre"
    appEvent(QStringLiteral("MNULIN"), QStringLiteral("R:%1|N:%2|H:%3|T:%3").arg(pin, field(pin, 0), pin.mid(1)),
             QStringLiteral("1|2|") + variable);
    ASSERT_EQ(field(pin, 0), QStringLiteral("Pedido"));

    // The green states remember a press.
    for (const auto& [state, name] : {std::pair{QStringLiteral(";EST000TSK000"), QStringLiteral("Verde")},
                                      std::pair{QStringLiteral(";EST003TSK000"), QStringLiteral("Verde_espera")}}) {
        SCOPED_TRACE(name.toStdString());
        const QString opener = addManeuver(state, name, QStringLiteral("Pedido"));
        choose(kPins, QStringLiteral("!= Compara_Diferente"));
        clickManeuver(opener, QStringLiteral("="));
        choose(kPins, QStringLiteral("Pulsador"));
        clickManeuver(opener, QStringLiteral("Pedido"));
        // Inside the block, in front of its closing line.
        const QString closing = maneuverKeys(state).last();
        pickNumber(10);  // "Insertar Maniobra"
        clickManeuver(closing, QStringLiteral("}"));
        const QStringList keys = maneuverKeys(state);
        const QString set = keys.value(keys.indexOf(closing) - 1);
        choose(kPins, QStringLiteral("Pedido"));
        clickManeuver(set, QStringLiteral("No_Sale"));
        choose(kStates, QStringLiteral("SET"));
        clickManeuver(set, QStringLiteral("ON"));
        EXPECT_EQ(maneuvers(state).mid(1), QStringList({"a.if($Pulsador != 0){", "a.$Pedido = $SET", "a.}"}));
    }
    // Amber serves it.
    const QString reset =
        addManeuver(QStringLiteral(";EST001TSK000"), QStringLiteral("Amarillo"), QStringLiteral("Pedido"));
    choose(kStates, QStringLiteral("RESET"));
    clickManeuver(reset, QStringLiteral("ON"));
    EXPECT_EQ(maneuverText(reset), QStringLiteral("a.$Pedido = $RESET"));
    // The wait ends on the remembered press.
    choose(kPins, QStringLiteral("Pedido"));
    clickCondition(wait, QStringLiteral("Pulsador"));
    ASSERT_EQ(conditionText(field(wait, 4)), QStringLiteral("If (Pedido ? ON) \r\n__"));
    save();
}

}  // namespace
