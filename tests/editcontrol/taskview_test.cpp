// The task-view controller: the task window's menu, the whole-transition menu, curve variants, buttons, the
// connection drag, property writes and the dialog position, driven as the editor's events.
#include <gtest/gtest.h>

#include "editcontrol/editcontroltest.h"

namespace {

using namespace editcontroltest;

// Raises the editor's events by name through the fixture's event() and checks what they leave
// behind: menu lists, stored fields, undo points and the calls recorded by the fakes. Requests
// that open a menu are read back with mainItems() and listItems() after the event returns, while
// commands and drags show up in the recorded calls. The fakes add up their calls and counts within
// a test, so a check either covers everything since the start or follows a clear().
class TaskView : public EditControlTest {
protected:
    // The task window's menu request, for task 0 with a position in brackets. The menu is not in
    // the answer, which is expected empty, so callers read the popup's items afterwards.
    QString taskWindow() {
        return event(QStringLiteral("MNUSEC"),
                     QStringLiteral("R:ESTTSK000|N:PRINCIPAL|A:TSK000|G:;TSK000|[ 2400| 1800]|"));
    }
};

TEST_F(TaskView, TaskWindowMenu) {
    EXPECT_EQ(taskWindow(), QString());
    EXPECT_EQ(mainItems(),
              (QStringList{"10=Nombre de la Tarea", "11=Propiedades Tarea", "21=Editar Función Textual",
                           "22=Quitar Función Textual", "30=Agregar Estado", "31=Agregar Origen", "34=Agregar Bloques",
                           "71=Editar Globales", "40=Ver Documentación", "41=Ver Ayuda", "42=Ver Eventos",
                           "43=Ocultar Tareas", "44=Seleccionar Tarea"}));
    EXPECT_EQ(listItems(QStringLiteral("mnuTskEdicorbloques")),
              (QStringList{"EST700.Maniobras Energización", "EST750.Maniobras Reinicio", "EST800.Maniobras Anteriores",
                           "EST900.Maniobras Posteriores", "ESTXXX.-", "EST600.Maniobras Reutilizables"}));
    // Both lists hold the same two functions, but only this one leads with an entry for a new
    // function.
    EXPECT_EQ(listItems(QStringLiteral("mnuTskEdicorvalores")),
              (QStringList{"******.Nueva Función Textual ...", "COD000.Temporal", "COD001.Calcula"}));
    EXPECT_EQ(listItems(QStringLiteral("mnuTskEdicortablas")), (QStringList{"COD000.Temporal", "COD001.Calcula"}));
    EXPECT_EQ(listItems(QStringLiteral("mnuTskEdicoradds")),
              (QStringList{"******.Editar Constante ...", "******.Editar Tablas ...", "******.Editar Redirección ...",
                           "******.Editar Mensajes ..."}));
    // The argument is what stood between the brackets of the request: the leading space is gone,
    // the one after the bar stays.
    EXPECT_EQ(Moduleedita::Leeargumento(QStringLiteral("[")), QStringLiteral("2400| 1800"));

    // Without the events switch there is no "Ver Eventos".
    core.Regpropsave(QStringLiteral(":DVC009"), QStringLiteral("|0"));
    taskWindow();
    EXPECT_FALSE(mainItems().contains(QStringLiteral("42=Ver Eventos")));
    EXPECT_EQ(popups.shown, 2);
}

TEST_F(TaskView, WholeTransitionMenu) {
    event(QStringLiteral("MNUTRN"), QStringLiteral("R::TRN001EST000TSK000|N:If Condición ? ON|P:x"));
    EXPECT_EQ(mainItems(), (QStringList{"10=Quitar Transición", "11=Cambiar Destino", "16=Desbloquear Condición",
                                        "42=Ocultar Tareas", "44=Seleccionar Tarea"}));
    Moduleedita::setPopupPending(0);  // a command ran: the next request is served
    event(QStringLiteral("MNUTRN"), QStringLiteral("R::TRN000EST000TSK000|N:x|P:x"));
    EXPECT_TRUE(mainItems().contains(QStringLiteral("16=Bloquear Condición")));
}

TEST_F(TaskView, CurveVariants) {
    // The event's data, the variant held before it ("" for none) and the variant expected after
    // it.
    struct Case {
        const char* reference;
        const char* stored;
        const char* written;
    };
    // Each row fits (stored + step) modulo 4, with none counting as 0. An ordinary transition at 3
    // gives 3 + 1 = 4, so 0; an origin at 3 gives 3 + 2 = 5, so 1. Spaces around the stored digit
    // do not matter.
    const Case cases[] = {
        {"R::TRN001EST000TSK000|N:x|L:LINE", "3", "0"},  // ordinary transition: 0, 1, 2, 3, 0
        {"R::TRN000EST001TSK000|N:x|L:LINE", "", "1"},
        {"R::TRN000EST001TSK000|N:x|L:ANTR", "1", "3"},  // a line back to the previous state steps by two
        {"R::ORG000TSK000|N:x|L:LINE", "", "2"},         // so does an origin
        {"R::ORG000TSK000|N:x|L:LINE", "3", "1"},
        {"R::ORG000TSK000|N:x|L:LINE", " 2 ", "0"},
    };
    for (const Case& c : cases) {
        // Keeps the first piece without its "R:", so "R::TRN001EST000TSK000" becomes the record
        // key ":TRN001EST000TSK000" with its own colon.
        const QString r = QString::fromUtf8(c.reference).section(QLatin1Char('|'), 0, 0).mid(2);
        // The three bars put the value in field 3. An empty piece would leave that field as it
        // was, so the case without a variant writes "*" instead.
        core.Regpropsave(r, QStringLiteral("|||") + (*c.stored ? QString::fromUtf8(c.stored) : QStringLiteral("*")));
        event(QStringLiteral("MNUCRV"), QString::fromUtf8(c.reference));
        EXPECT_EQ(field(r, 3), QString::fromUtf8(c.written)) << c.reference << " " << c.stored;
    }
    EXPECT_EQ(popups.shown, 0);
}

TEST_F(TaskView, ButtonsOfStatesAndBlocks) {
    const QString state = QStringLiteral("R:;EST001TSK000|N:Estado_2|A:EST001TSK000|I:005");
    event(QStringLiteral("BTEFNC"), QStringLiteral("BTE1"), state);
    event(QStringLiteral("BTEFNC"), QStringLiteral("BTG2"), state);
    // BTG2 gets the state's reference too, yet it acts on the task that holds the state.
    EXPECT_EQ(props.calls, (QStringList{"APLICA|;EST001TSK000|Estado_2", "TAREA|ESTTSK000|PRINCIPAL"}));
    event(QStringLiteral("BTEFNC"), QStringLiteral("BTE3"), state);
    event(QStringLiteral("BTEFNC"), QStringLiteral("BTE5"),
          QStringLiteral("R:;EST000TSK000|N:Estado_1|A:EST000TSK000"));
    // BTE3 opens the drawing of the whole application although a state was passed; BTE5 opens the
    // drawing of the state itself.
    EXPECT_EQ(drawings.calls, (QStringList{"Editadocumentacion|<:DRW000>Plano\r\n|APP|  [ Prueba.Kvr ]|2",
                                           "Editadocumentacion|<:DRW001>Estado\r\n|EST000TSK000|Estado_1|2"}));
    event(QStringLiteral("BTEFNC"), QStringLiteral("BTE6"), state);
    EXPECT_TRUE(text().contains(QLatin1String("<;EST003TSK000>")));
    // One point for five buttons: only BTE6, which adds a state, makes one.
    EXPECT_EQ(undoPoints(), 1);

    // The new-transition button starts a drag from ordinary states only.
    for (const char* block : {"R:;EST650TSK000|N:x", "R:;EST700TSK000|N:x"})
        event(QStringLiteral("BTEFNC"), QStringLiteral("BTE0"), QLatin1String(block));
    EXPECT_TRUE(seam.calls.isEmpty());
    event(QStringLiteral("BTEFNC"), QStringLiteral("BTE0"), QStringLiteral("R:;EST003TSK001|N:x"));
    EXPECT_EQ(seam.calls, QStringList{"Inicioconexion|;EST003TSK001|Transición: Lleve El Mouse al Estado de Destino "
                                      "...  o  Pulse Escape||"});
    EXPECT_EQ(event(QStringLiteral("STTCON"), QString()), QStringLiteral("CONEST"));
    EXPECT_TRUE(indicatorFake.calls.contains(QStringLiteral(
        "Muestraestado(Transición: Lleve El Mouse al Estado de Destino ...  o  Pulse Escape,0,12648384,0)")));

    // Unknown buttons, and the ones blocks do not have, do nothing.
    seam.calls.clear();
    // Taken after BTE6 added its state, so the comparison below sees only what the unknown buttons
    // do.
    const QString before = text();
    for (const char* name : {"BTG0", "BTG6", "BTE9"}) event(QStringLiteral("BTEFNC"), QLatin1String(name), state);
    EXPECT_TRUE(seam.calls.isEmpty());
    EXPECT_EQ(text(), before);
    EXPECT_EQ(undoPoints(), 1);
}

TEST_F(TaskView, DropsAndCancels) {
    // The element under the drop, what the seam answers when asked to finish the connection, and
    // the calls it should have received.
    struct Case {
        const char* target;
        int handled;
        QStringList calls;
    };
    // The last row repeats the third with the answer 0: the connection is tried first and
    // cancelled only after it was not handled.
    const Case cases[] = {
        {";EST700TSK001", -1, {"Finalconexion|{EVITA_CONEXION}"}},  // a block
        {";EST005TSK002", -1, {"Finalconexion|{EVITA_CONEXION}"}},  // another task
        {";EST005TSK001", -1, {"Finalconexion|;EST005TSK001"}},
        {";TSK001", -1, {"Finalconexion|;DTN"}},  // the task window: back to the previous state
        {";EST005TSK001", 0, {"Finalconexion|;EST005TSK001", "Finalconexion|{CANCEL_CONEXION}"}},  // no rule
    };
    // The drag's source, kept for all rows. It lies in task 1, which is why a state of task 2 is
    // refused and one of task 1 is accepted.
    seam.pending = QStringLiteral(";EST003TSK001");
    for (const Case& c : cases) {
        seam.calls.clear();
        seam.handled = c.handled;
        // The answer is empty whether the drop connects or is refused, so the outcome shows only
        // in the seam's calls.
        EXPECT_EQ(event(QStringLiteral("FINCON"), QLatin1String(c.target)), QString());
        EXPECT_EQ(seam.calls, c.calls) << c.target;
    }
    seam.calls.clear();
    event(QStringLiteral("CLSCON"), QString());
    EXPECT_EQ(seam.calls, QStringList{"Finalconexion|{CANCEL_CONEXION}"});
    // The status request passes on whatever the seam reports.
    seam.setConnectionStatus(QStringLiteral("CONOK"));
    EXPECT_EQ(event(QStringLiteral("STTCON"), QString()), QStringLiteral("CONOK"));
}

TEST_F(TaskView, PropertyWritesAndDialogPosition) {
    // The empty first piece keeps the name "Estado_2"; 5200 and 700 go to fields 1 and 2.
    event(QStringLiteral("PRPSAVE"), QStringLiteral("|5200|700"), QStringLiteral(";EST001TSK000"));
    EXPECT_EQ(fields(QStringLiteral(";EST001TSK000")), QStringLiteral("Estado_2|5200|700|||||"));
    EXPECT_EQ(undoPoints(), 0);  // the editor makes its own after a drag

    struct Case {
        const char* message;
        float x;
        float y;
    };
    // A missing piece or one that is no number counts as 0, and leading spaces are skipped. The
    // values are exact as floats, so they can be compared for equality.
    const Case cases[] = {{"1500|2500", 1500, 2500}, {"1500", 1500, 0}, {"", 0, 0}, {" 12.5|x", 12.5f, 0}};
    for (const Case& c : cases) {
        // A value left over from before, so that the 0 checked below proves the event resets it.
        Moduleedita::dialogPosition().correction = 99;
        EXPECT_EQ(event(QStringLiteral("NINGUNO"), QString(), QLatin1String(c.message)), QString());
        EXPECT_EQ(Moduleedita::dialogPosition().x, c.x) << c.message;
        EXPECT_EQ(Moduleedita::dialogPosition().y, c.y) << c.message;
        EXPECT_EQ(Moduleedita::dialogPosition().correction, 0);
    }
    EXPECT_EQ(Moduleedita::Leemodo(), QStringLiteral("MENU"));  // the editor's mode word comes first

    // The simulation stop changes nothing in the application.
    const QString before = text();
    EXPECT_EQ(event(QStringLiteral("OCULTA"), QString()), QString());
    EXPECT_EQ(text(), before);
}

TEST_F(TaskView, CommandsAtOnce) {
    // Queued before the event, because the dialog is asked for and answered while the event runs.
    placedDialogs.answers << QStringLiteral("Llenado");
    event(QStringLiteral("MNUCORE"), QStringLiteral("R:;EST001TSK000|N:Estado_2|F:NAME_TITLE|O:Renombrar el Estado|C:"),
          QStringLiteral("1500|2500"));
    EXPECT_EQ(placedDialogs.calls, QStringList{"TXT|NAME_TITLE_OK_NO_WAIT_TIME=20000|Digite el Nombre del "
                                               "Estado|Aceptar|Cancelar||Estado_2"});
    // The dialog is placed at the position passed as the event's third argument, with no
    // correction.
    EXPECT_EQ(placedDialogs.placed, QStringList{"1500|2500|0"});
    EXPECT_EQ(field(QStringLiteral(";EST001TSK000"), 0), QStringLiteral("Llenado"));
    EXPECT_EQ(undoPoints(), 1);
    // The command named after "O:" runs directly, without a menu to pick it from.
    EXPECT_EQ(popups.shown, 0);
}

}  // namespace
