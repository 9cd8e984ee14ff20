// The task-view command executor and the commands of task windows, states, blocks, transitions and conditions,
// picked in the menus that the editor's clicks open.
#include <gtest/gtest.h>

#include <stdexcept>

#include "editcontrol/editcontroltest.h"
#include "editcontrol/moduleedita_commands.h"

namespace {

using namespace editcontroltest;

class TaskCommands : public EditControlTest {
protected:
    void stateMenu(const char* key, const char* name = "x") {
        event(QStringLiteral("MNUEST"), QStringLiteral("R:%1|N:%2|A:%3|F:NAME_TITLE")
                                            .arg(QLatin1String(key), QLatin1String(name), QLatin1String(key).mid(1)));
    }
    void taskWindowMenu() {
        event(QStringLiteral("MNUSEC"), QStringLiteral("R:ESTTSK000|N:PRINCIPAL|A:TSK000|G:;TSK000|[ 2400| 1800]|"),
              QStringLiteral("2400|1800"));
    }
    void conditionMenu(const char* transition, const QString& fragment) {
        const QString tokens = core.Regpropval(QLatin1Char(':') + QLatin1String(transition), QStringLiteral("4"));
        const QString shown = conditionText(tokens);
        event(QStringLiteral("MNUCND"),
              QStringLiteral("R::%1|N:%2|P:%3|X:3000|Y:2000|W:800").arg(QLatin1String(transition), shown, tokens),
              QString::number(shown.indexOf(fragment) + 1));
    }
    bool has(const QString& sample) const { return text().contains(sample); }
    // Runs a menu pick: the popup opened by the event picks the main item numbered number.
    void pickIn(int number, const std::function<void()>& open) {
        pickNumber(number);
        open();
    }
};

TEST_F(TaskCommands, FrameHideParentsUnknownCaptionsAndUndoPoints) {
    // "Ocultar este Menú": the mode word only.
    stateMenu(";EST001TSK000");
    popups.pick = [] { editMenus().Menutarea(QStringLiteral("Edicorequit"), 0, QString()); };
    stateMenu(";EST001TSK000");
    EXPECT_EQ(Moduleedita::Leemodo(), QStringLiteral("OCULTA"));
    EXPECT_EQ(Moduleedita::popupPending(), 0);
    EXPECT_TRUE(editor.calls.isEmpty());

    // A list parent (its submenu opened) runs nothing and does not disturb the editor.
    const QString before = text();
    Moduleedita::Comandotarea(QStringLiteral("Valores Constantes"), QString(), QStringLiteral("21"));
    EXPECT_TRUE(editor.calls.isEmpty());

    // A caption that names no command changes nothing and leaves no undo point; the editor repaints.
    Moduleedita::Comandotarea(QStringLiteral("Sin Comando"), QString(), QStringLiteral("15"));
    EXPECT_EQ(editor.calls, QStringList{"PAINT|"});
    EXPECT_EQ(text(), before);

    // "Quitar Estado" (item 26): the state and the origin that leads to it go; one undo point.
    editor.calls.clear();
    pickIn(26, [this] { stateMenu(";EST001TSK000"); });
    EXPECT_FALSE(has(QStringLiteral("<;EST001TSK000>")));
    EXPECT_FALSE(has(QStringLiteral("<:ORG001TSK000>")));
    EXPECT_TRUE(has(QStringLiteral("<:ORG000TSK000>")));
    EXPECT_EQ(editor.calls, QStringList{"ACTUAL|OCULTA"});
}

TEST_F(TaskCommands, DirectCommandsAndFaults) {
    // A button's command: the state is cloned with one undo point.
    event(QStringLiteral("BTEFNC"), QStringLiteral("BTE6"), QStringLiteral("R:;EST000TSK000|N:Estado_1"));
    EXPECT_TRUE(has(QStringLiteral("<;EST003TSK000>")));
    EXPECT_TRUE(has(QStringLiteral("<:MNB000EST003TSK000>")));
    EXPECT_EQ(undoPoints(), 1);

    // A drag that ends without a target leaves no undo point.
    const QString before = text();
    Moduleedita::Escribecontexto(QStringLiteral("R:;EST001TSK000"));
    Moduleedita::Comandotarea(QStringLiteral("Agregar Transición"), QString(), QStringLiteral("20"));
    EXPECT_EQ(undoPoints(), 1);

    // A fault inside a command: the application as before, logged, reported, no undo point.
    seam.onDrag = [this] {
        core.Regpropsave(QStringLiteral(";EST001TSK000"), "|7|7");
        throw std::runtime_error("fallo");
    };
    Moduleedita::Comandotarea(QStringLiteral("Agregar Transición"), QString(), QStringLiteral("20"));
    EXPECT_EQ(text(), before);
    EXPECT_EQ(undoPoints(), 1);
    EXPECT_TRUE(errorLog().contains(QStringLiteral("Moduleedit: Sub:Comandotarea - 5 - Agregar Transición")));
    EXPECT_TRUE(indicatorFake.calls.contains(
        QStringLiteral("Muestraestado(No se pudo completar: Agregar Transición,192,0,0)")));

    // A full task refuses the clone and says why.
    for (int n = 4; n < 60; ++n) {
        QString name;
        core.Agregaregistro(QStringLiteral(";ESTEST") + QStringLiteral("TSK000"), QStringLiteral("ESTTSK000"), name, 0,
                            QStringLiteral("0|0"), 0);
    }
    const QString full = text();
    event(QStringLiteral("BTEFNC"), QStringLiteral("BTE6"), QStringLiteral("R:;EST000TSK000|N:Estado_1"));
    EXPECT_EQ(text(), full);
    EXPECT_TRUE(indicatorFake.calls.contains(QStringLiteral("Muestraestado(La tarea ya tiene 60 estados,192,0,0)")));
    EXPECT_EQ(undoPoints(), 1);
}

TEST_F(TaskCommands, ElementWords) {
    struct Case {
        const char* zone;
        const char* text;
        QStringList words;
    };
    const Case cases[] = {
        {"ARGTRN_03", "IF (A == ON) Y (B >= 2.5)", {"", "A", "==", "ON", "", "Y", "", "B", ">=", "2.5", ""}},
        {"OPRTRN_01",
         "If (Arranque ? ON) \r\nan (Pedido >= 12.5) \r\n__",
         {"", "Arranque", "?", "ON", "", "\r\nan", "", "Pedido", ">=", "12.5", "", "\r\n__"}},
        {"VARMNB_01", " Salida_1 = Entrada_2", {"+", "Salida_1", "=", "Entrada_2", "", ""}},
        {"VARMNB_01", "aSalida_1 = 5", {"a", "Salida_1", "=", "5", "", ""}},
        {"CPLMNB_03",
         "a.for(Cuenta = 0; Cuenta < 10; + 1){",
         {"a", ".for(Cuenta", "=", "0", "Cuenta", "<", "10", "1", "", ""}},
        {"", "Estado_1", {"Estado_1"}},
        {"", "", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Moduleedita::commands::elementWords(QString::fromUtf8(c.text), QLatin1String(c.zone)), c.words)
            << c.text;

    // A call's words are its arguments whole, whatever their names hold.
    const QString call = QStringLiteral(
        "FLG.BHV000.All;VAR.MSG000.$Valor (##), fin;FNC.ASG.=!Mensaje_Valores_5 "
        "(;CPL.CTE002.3;XTN.SYS000.$Acumulador_A;"
        "XTP.CTE002.0;XTQ.CTE002.0;XTR.NOV000.No_Var");
    EXPECT_EQ(Moduleedita::commands::elementWords(core.Presentaaccion(call), QStringLiteral("XTNMNB_04"), call),
              QStringList({"a", ".!Mensaje_Valores_5", "$Valor (##), fin", "3", "$Acumulador_A", "0", "0", "", ""}));
}

TEST_F(TaskCommands, TaskWindowCommands) {
    pickIn(30, [this] { taskWindowMenu(); });  // "Agregar Estado" at the click position
    EXPECT_EQ(fields(QStringLiteral(";EST003TSK000")).section(QLatin1Char('|'), 1, 2), QStringLiteral("2400| 1800"));
    EXPECT_EQ(undoPoints(), 1);

    pickIn(31, [this] { taskWindowMenu(); });  // "Agregar Origen": a drag from the task
    EXPECT_EQ(seam.calls, QStringList{"Inicioconexion|:ORG000TSK000|Lleve El Mouse al Estado de Destino ... o Pulse "
                                      "Escape|Agrega|Todos|2400| 1800"});
    EXPECT_EQ(seam.connectionStatus(), QStringLiteral("CONEST"));
    EXPECT_EQ(undoPoints(), 1);  // the drag changed nothing

    placedDialogs.answers << QStringLiteral("CARGA");
    pickIn(10, [this] { taskWindowMenu(); });  // "Nombre de la Tarea": the task's rename dialog, then the caches
    EXPECT_EQ(placedDialogs.calls,
              QStringList{"TXT|UCAS_OK_NO_WAIT_TIME=20000|Digite el Nombre del Operando|Aceptar|Cancelar||PRINCIPAL"});
    EXPECT_EQ(placedDialogs.placed, QStringList{"0|0|0"});
    EXPECT_EQ(core.Taskname(0), QStringLiteral("CARGA"));
    EXPECT_EQ(undoPoints(), 2);

    pickIn(11, [this] { taskWindowMenu(); });
    pickIn(41, [this] { taskWindowMenu(); });
    pickIn(42, [this] { taskWindowMenu(); });
    EXPECT_EQ(props.calls, QStringList{"TAREA|ESTTSK000|PRINCIPAL"});
    EXPECT_TRUE(host.calls.contains(QStringLiteral("Muestraayuda|Ayuda de Varnok vr.4.3.1||SEC")));
    EXPECT_EQ(events.calls, QStringList{"showEditor"});

    pickNext(QStringLiteral("Edicorbloques"), 1);  // "Maniobras Reinicio"
    taskWindowMenu();
    EXPECT_EQ(editing.calls, QStringList{"Activabloques|OPEN|ESTTSK000|EST750"});

    pickIn(43, [this] { taskWindowMenu(); });  // "Ocultar Tareas"
    EXPECT_EQ(Moduleedita::Tareasabiertas(1), QString());
    EXPECT_EQ(undoPoints(), 3);
}

TEST_F(TaskCommands, StateAndBlockCommands) {
    pickIn(10, [this] { stateMenu(";EST001TSK000", "Estado_2"); });  // a cancelled rename: no undo point
    EXPECT_EQ(placedDialogs.calls, QStringList{"TXT|NAME_TITLE_OK_NO_WAIT_TIME=20000|Digite el Nombre del "
                                               "Estado|Aceptar|Cancelar||Estado_2"});
    pickIn(20, [this] { stateMenu(";EST001TSK000"); });  // "Agregar Transición"
    EXPECT_EQ(seam.calls, QStringList{"Inicioconexion|;EST001TSK000|Lleve El Mouse al Estado de Destino ... o Pulse "
                                      "Escape|Agrega|"});

    // "Estado por Defecto" toggles the task's default state.
    const auto byDefault = [this] {
        pickNext(QStringLiteral("Edicorlistas"), 0);
        stateMenu(";EST002TSK000");
        return field(QStringLiteral(";TSK000"), 8);
    };
    EXPECT_EQ(byDefault(), QStringLiteral(";EST002TSK000"));
    EXPECT_EQ(core.TaskDefl(0), QStringLiteral(";EST002TSK000"));
    EXPECT_EQ(byDefault(), QStringLiteral("SEQ_START"));
    EXPECT_EQ(field(QStringLiteral(";TSK000"), 12), QStringLiteral("1;0;0;0"));  // the fields after it kept

    // Documentation: the state's drawing; nothing for an element without documentation.
    pickIn(40, [this] { stateMenu(";EST000TSK000", "Estado_1"); });
    Moduleedita::Escribecontexto(QStringLiteral("R:;EST009TSK000|N:x|A:EST009TSK000"));
    Moduleedita::Comandotarea(QStringLiteral("Ver Documentación"), QString(), QStringLiteral("40"));
    EXPECT_EQ(drawings.calls, QStringList{"Editadocumentacion|<:DRW001>Estado\r\n|EST000TSK000|Estado_1|2"});

    // "Quitar Bloque": the block's own key and its task.
    pickIn(20, [this] { stateMenu(";EST650TSK000"); });
    EXPECT_EQ(editing.calls, QStringList{"Activabloques|CLOSE|ESTTSK000|EST650"});
    EXPECT_EQ(undoPoints(), 2);  // the two default-state writes; the block operation makes its own
}

TEST_F(TaskCommands, TaskListOpensTheTask) {
    pickNext(QStringLiteral("Edicortasks"), 1);
    stateMenu(";EST001TSK000");
    EXPECT_EQ(Moduleedita::editContext(), QStringLiteral("|R:;TSK001|"));
    EXPECT_EQ(Moduleedita::Tareasabiertas(0), QStringLiteral(";TSK000:;TSK001:"));
    EXPECT_EQ(undoPoints(), 1);  // the application-view executor's, the only one
}

TEST_F(TaskCommands, TransitionAndConditionCommands) {
    const QString t = QStringLiteral(":TRN000EST000TSK000");
    const auto transitionMenu = [this](const char* key) {
        Moduleedita::setPopupPending(0);
        event(QStringLiteral("MNUTRN"), QStringLiteral("R::%1|N:x|P:x").arg(QLatin1String(key)));
    };
    pickIn(16, [&] { transitionMenu("TRN000EST000TSK000"); });
    EXPECT_EQ(field(t, 6), QStringLiteral("X"));
    pickIn(16, [&] { transitionMenu("TRN000EST000TSK000"); });
    EXPECT_EQ(field(t, 6), QStringLiteral(" "));
    pickIn(11, [&] { transitionMenu("TRN000EST000TSK000"); });
    EXPECT_EQ(seam.calls, QStringList{"Inicioconexion|:TRN000EST000TSK000|Lleve El Mouse al Estado de Destino ... o "
                                      "Pulse Escape|Cambia|"});
    EXPECT_EQ(undoPoints(), 2);

    // Reset of a locked condition keeps the lock.
    pickIn(13, [this] { conditionMenu("TRN001EST000TSK000", QStringLiteral("?")); });
    EXPECT_EQ(field(QStringLiteral(":TRN001EST000TSK000"), 4),
              QStringLiteral("(;OPR.NCN001.Condición;CND.LOG.?;ARG.ONN000.ON;); __"));
    EXPECT_EQ(field(QStringLiteral(":TRN001EST000TSK000"), 6), QStringLiteral("X"));
    EXPECT_EQ(undoPoints(), 2);  // it was already the empty condition

    // Removing the group left or right of the clicked link.
    pickIn(30, [this] { conditionMenu("TRN000EST000TSK000", QStringLiteral("an (")); });
    EXPECT_EQ(field(t, 4), QStringLiteral("(;OPR.TIN000.Arranque;CND.LOG.?;ARG.ONN000.ON;); __"));
    EXPECT_EQ(undoPoints(), 3);
    // A single group cannot lose one: refused with the reason.
    core.Regpropsave(t, QStringLiteral("||||(;OPR.TIN000.A;CND.LOG.?;ARG.ONN000.ON;);LNK.LVL000. an;(;OPR.TIN001.B;"
                                       "CND.LOG.?;ARG.ONN000.ON;); __"));
    pickIn(20, [this] { conditionMenu("TRN000EST000TSK000", QStringLiteral("an (")); });
    EXPECT_EQ(field(t, 4), QStringLiteral("(;OPR.TIN001.B;CND.LOG.?;ARG.ONN000.ON;); __"));
    pickIn(20, [this] { conditionMenu("TRN000EST000TSK000", QStringLiteral(") ")); });
    EXPECT_EQ(undoPoints(), 4);

    // A paste with nothing copied is refused; copy; a paste onto the same condition changes nothing; a paste onto
    // another transition of the task replaces its condition.
    Moduleedita::Comandotarea(QStringLiteral("Pegar Condición"), QString(), QStringLiteral("15"));
    EXPECT_TRUE(
        indicatorFake.calls.contains(QStringLiteral("Muestraestado(No hay una condición copiada para pegar,192,0,0)")));
    pickIn(14, [this] { conditionMenu("TRN000EST000TSK000", QStringLiteral("?")); });
    EXPECT_EQ(core.Adminedicion(QStringLiteral("TIPOCLIP"), QString()), QStringLiteral("TRN"));
    pickIn(15, [this] { conditionMenu("TRN000EST000TSK000", QStringLiteral("?")); });
    EXPECT_TRUE(indicatorFake.calls.contains(QStringLiteral(
        "Muestraestado(No se pegó: la condición copiada es de otra tarea o igual a la actual,192,0,0)")));
    EXPECT_EQ(undoPoints(), 4);
    pickIn(15, [this] { conditionMenu("TRN000EST002TSK000", QStringLiteral("?")); });
    EXPECT_EQ(field(QStringLiteral(":TRN000EST002TSK000"), 4), field(t, 4));
    EXPECT_EQ(undoPoints(), 5);

    // Removing the transition, or an origin from its task's block.
    pickIn(10, [&] { transitionMenu("TRN000EST000TSK000"); });
    EXPECT_FALSE(has(QStringLiteral("<:TRN000EST000TSK000>")));
    Moduleedita::Escribecontexto(QStringLiteral("R::ORG001TSK000"));
    Moduleedita::Comandotarea(QStringLiteral("Quitar Transición"), QString(), QStringLiteral("10"));
    EXPECT_FALSE(has(QStringLiteral("<:ORG001TSK000>")));
    EXPECT_TRUE(has(QStringLiteral("<:ORG000TSK000>")));
    EXPECT_EQ(undoPoints(), 7);
}

}  // namespace
