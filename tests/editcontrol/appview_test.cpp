// The application view driven as the editor drives it: the menus of the background, the labels, the interface
// variables, the pin lines and the task blocks; the commands picked in them (tasks, pins, variables and arrays,
// links, task windows) with their undo points; and the controller's other events.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <utility>

#include "editcontrol/editcontroltest.h"
#include "store/modulegral_workfolder.h"

using editcontroltest::ApplicationTest;

namespace {

const QString kBackground = QStringLiteral("R:TSK|N:Aplicación|A:APP|X[ 3000| 2000]|");
const QString kTask0 = QStringLiteral("R:;TSK000|N:PRINCIPAL");
const QString kTask1 = QStringLiteral("R:;TSK001|N:PANEL");

class AppView : public ApplicationTest {
protected:
    // Opens the menu of an element and picks its visible item numbered number.
    QString pick(const QString& event, const QString& element, const QString& message, int number) {
        pickAppNumber(number);
        return appEvent(event, element, message);
    }
    int tasks() { return core.Tasklistcount(); }
    QStringList errorLines() {
        QStringList out;
        for (const QString& line : errorLog().split(QStringLiteral("\r\n")))
            if (line.contains(QLatin1String("$MAXTASK"))) out << line;
        return out;
    }
};

TEST_F(AppView, MenusOfEveryElementKind) {
    struct Case {
        const char* event;
        QString element;
        QString message;
        QStringList items;  // the visible items of the popup, in its order
    };
    const Case cases[] = {
        {"MNUAPP",
         kBackground,
         QString(),
         {"10=Propiedades Aplicación", "12=Propiedades Comunicación", "13=Propiedades Periféricos",
          "20=Importar Tarea Externa", "21=Agregar Tarea", "30=Cambiar Librería", "40=Ver Documentación",
          "41=Ver Ayuda", "44=Seleccionar Tarea"}},
        {"MNULBL",
         QStringLiteral("R::INP000|N:Marcha"),
         QStringLiteral("100|200"),
         {"10=Propiedades Aplicación", "44=Seleccionar Tarea"}},
        {"MNULBL",
         QStringLiteral("R::AJS000|N:Nivel"),
         QStringLiteral("100|200"),
         {"10=Propiedades Aplicación", "11=Propiedades Periféricos", "12=Propiedades Comunicación", "20=Agregar Ajuste",
          "44=Seleccionar Tarea"}},
        {"MNULBL",
         QStringLiteral("R::EVN000|N:Evento_1"),
         QStringLiteral("100|200"),
         {"10=Agregar Conexión", "31=Retirar Conexión", "42=Editar Eventos", "43=Mostrar Plataforma",
          "44=Seleccionar Tarea"}},
        {"MNUIFZ",
         QStringLiteral("R::INP000|N:Marcha|H:INP000|T:INP000"),
         QStringLiteral("100|200"),
         {"10=Editar el Nombre", "11=Propiedades Entra", "12=Resaltar conexiones", "30=Agregar Conexión",
          "31=Retirar Conexión", "44=Seleccionar Tarea"}},
        {"MNUIFZ",
         QStringLiteral("R::CMD000|N:Orden|H:CMD000|T:CMD000"),
         QStringLiteral("100|200"),
         {"10=Editar el Nombre", "11=Propiedades Comunica", "12=Resaltar conexiones", "20=Insertar Comando",
          "21=Quitar Comando", "22=Presentar Como Arreglo", "30=Agregar Conexión", "31=Retirar Conexión",
          "44=Seleccionar Tarea"}},
        {"MNUIFZ",
         QStringLiteral("R::CMD001|N:Consignas[4]|H:CMD001|T:CMD001"),
         QStringLiteral("100|200"),
         {"10=Editar el Nombre", "11=Propiedades Comunica", "12=Resaltar conexiones", "20=Insertar Comando",
          "21=Quitar Comando", "22=Redimensionar el Arreglo", "23=Presentar Como Escalar", "30=Agregar Conexión",
          "31=Retirar Conexión", "44=Seleccionar Tarea"}},
        {"MNUIFZ",
         QStringLiteral("R::AJS001|N:Tabla_Ajuste[4]|H:AJS001|T:AJS001"),
         QStringLiteral("100|200"),
         {"10=Editar el Nombre", "11=Propiedades Comunica", "12=Resaltar conexiones", "20=Insertar Ajuste",
          "21=Quitar Ajuste", "22=Editar Tabla Arreglo", "23=Redimensionar el Arreglo", "24=Presentar Como Escalar",
          "30=Agregar Conexión", "31=Retirar Conexión", "44=Seleccionar Tarea"}},
        // One monitor: it cannot be removed.
        {"MNUIFZ",
         QStringLiteral("R::MON000|N:Temperatura|H:MON000|T:MON000"),
         QStringLiteral("100|200"),
         {"10=Editar el Nombre", "11=Propiedades Comunica", "12=Resaltar conexiones", "20=Insertar Monitor",
          "22=Presentar Como Arreglo", "31=Retirar Conexión", "44=Seleccionar Tarea"}},
        {"MNULIN",
         QStringLiteral("R::TIN000TSK000|N:Arranque|H:INP000|T:INP000"),
         QStringLiteral("100|200|INP000"),
         {"10=Resaltar conexiones", "20=Insertar Interfaz Entrada", "22=Quitar Interfaz Entrada",
          "23=Subir Interfaz Entrada", "24=Bajar Interfaz Entrada", "31=Retirar Conexión", "44=Seleccionar Tarea"}},
        // An output pin that drives an intermediate variable names it; any other output highlights first.
        {"MNULIN",
         QStringLiteral("R::TOT001TSK000|N:Aux|H:VRI000|T:VRI000"),
         QStringLiteral("100|200|VRI000"),
         {"10=Editar el Nombre", "11=Resaltar conexiones", "20=Insertar Interfaz Salida", "22=Quitar Interfaz Salida",
          "23=Subir Interfaz Salida", "24=Bajar Interfaz Salida", "30=Agregar Conexión", "31=Retirar Conexión",
          "44=Seleccionar Tarea"}},
        {"MNULIN",
         QStringLiteral("R::TOT000TSK000|N:Motor|H:OUT000|T:OUT000"),
         QStringLiteral("100|200|OUT000"),
         {"10=Resaltar conexiones", "20=Insertar Interfaz Salida", "22=Quitar Interfaz Salida",
          "23=Subir Interfaz Salida", "24=Bajar Interfaz Salida", "30=Agregar Conexión", "31=Retirar Conexión",
          "44=Seleccionar Tarea"}},
        {"MNUBLK",
         kTask0,
         QStringLiteral("100|200"),
         {"10=Cambiar el Nombre", "11=Propiedades Tarea", "20=Agregar Entrada", "21=Agregar Salida", "22=Clonar Tarea",
          "23=Quitar Tarea", "30=Editar la Tarea", "40=Ver Documentación", "44=Seleccionar Tarea"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString(QLatin1String(c.event) + QLatin1Char(' ') + c.element).toStdString());
        const int shown = popups.shown;
        EXPECT_EQ(appEvent(QLatin1String(c.event), c.element, c.message), QString());
        EXPECT_EQ(popups.shown, shown + 1);
        EXPECT_EQ(popups.title, QStringLiteral("mnuAppEdicore"));
        EXPECT_EQ(appItems(), c.items);
        // Pending while it showed; closed, the next request is served.
        EXPECT_EQ(popups.pending, -1);
        EXPECT_EQ(Moduleedita::popupPending(), 0);
    }
    // Every menu lists the tasks in their order.
    EXPECT_EQ(appList(QStringLiteral("mnuAppEdicortasks")), QStringList({"PRINCIPAL", "PANEL"}));

    // The edit context the commands read: format and index items of interface variables, task key and number of
    // a block.
    appEvent(QStringLiteral("MNUIFZ"), QStringLiteral("R::CMD001|N:Consignas[4]|H:CMD001|T:CMD001"),
             QStringLiteral("100|200"));
    EXPECT_EQ(Moduleedita::Leeargumento(QStringLiteral("I")), QStringLiteral("001"));
    EXPECT_EQ(Moduleedita::Leeargumento(QStringLiteral("F")), QStringLiteral("VECT"));
    appEvent(QStringLiteral("MNUBLK"), kTask1, QStringLiteral("100|200"));
    EXPECT_EQ(Moduleedita::Leeargumento(QStringLiteral("A")), QStringLiteral("TSK001"));
    EXPECT_EQ(Moduleedita::Leeargumento(QStringLiteral("I")), QStringLiteral("001"));

    // A kind without a menu shows nothing, and keeps the previous spec.
    const QString spec = Moduleedita::menuSpec();
    const int shown = popups.shown;
    appEvent(QStringLiteral("MNULBL"), QStringLiteral("R::VRI000|N:Aux"), QStringLiteral("1|2"));
    EXPECT_EQ(popups.shown, shown);
    EXPECT_EQ(Moduleedita::menuSpec(), spec);
    EXPECT_EQ(Moduleedita::Leeargumento(QStringLiteral("R")), QStringLiteral(":VRI000"));
}

TEST_F(AppView, BackgroundMenuFollowsTheLibrarysTaskLimitAndTheEventsOption) {
    // As many tasks as the library allows: no task can be added.
    setLibrary({{QStringLiteral("$MAXTASK"), QStringLiteral("2")}});
    appEvent(QStringLiteral("MNUAPP"), kBackground);
    EXPECT_FALSE(appItems().contains(QStringLiteral("21=Agregar Tarea")));
    EXPECT_FALSE(appItems().contains(QStringLiteral("20=Importar Tarea Externa")));

    // The events option shows the events window's item.
    core.Regpropsave(QStringLiteral(":DVC009"), QStringLiteral("|1"));
    appEvent(QStringLiteral("MNUAPP"), kBackground);
    EXPECT_TRUE(appItems().contains(QStringLiteral("42=Ver Eventos")));
    EXPECT_TRUE(errorLines().isEmpty());

    // A library with a task limit that is no number, or without one: the default limit, each fault logged once.
    for (const QString& limit : {QStringLiteral("muchas"), QString()}) {
        if (limit.isEmpty()) setLibrary({});
        else setLibrary({{QStringLiteral("$MAXTASK"), limit}});
        for (int i = 0; i < 2; ++i) {
            const int shown = popups.shown;
            appEvent(QStringLiteral("MNUAPP"), kBackground);
            EXPECT_EQ(popups.shown, shown + 1);
            EXPECT_TRUE(appItems().contains(QStringLiteral("21=Agregar Tarea")));
        }
    }
    EXPECT_EQ(errorLines().size(), 2) << errorLines().join(QLatin1Char('\n')).toStdString();
}

TEST_F(AppView, PlatformMarkerAddsTheListingItem) {
    QTemporaryDir program;
    QFile marker(program.path() + QStringLiteral("/Plataforma.Hbl"));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    {
        Modulegral::FolderOverride folders(work.path(), program.path());
        Modulegral::Marcaplataforma(QStringLiteral("INIC"));
        appEvent(QStringLiteral("MNUAPP"), kBackground);
        EXPECT_TRUE(appItems().contains(QStringLiteral("43=Mostrar Plataforma")));
        appEvent(QStringLiteral("MNUBLK"), kTask0, QStringLiteral("1|2"));
        EXPECT_TRUE(appItems().contains(QStringLiteral("42=Mostrar Plataforma")));
        // The listing shows the whole application text.
        pick(QStringLiteral("MNUBLK"), kTask0, QStringLiteral("1|2"), 42);
        EXPECT_EQ(textWindow.calls.value(0),
                  QStringLiteral("Presentalistado|") + text() + QStringLiteral("|Listado de Edición"));
    }
    Modulegral::Marcaplataforma(QStringLiteral("INIC"));
}

TEST_F(AppView, AddCloneRemoveSelectAndOpenTasks) {
    // Add a task at the clicked place.
    pick(QStringLiteral("MNUAPP"), kBackground, QString(), 21);
    EXPECT_EQ(tasks(), 3);
    EXPECT_FALSE(core.Regpropval(QStringLiteral(";TSK002"), QStringLiteral("0")).isEmpty());
    EXPECT_EQ(undoPoints(), 1);

    // Clone it, then remove the clone: its window closes.
    pick(QStringLiteral("MNUBLK"), QStringLiteral("R:;TSK002|N:") + core.Regpropval(QStringLiteral(";TSK002"), "0"),
         QStringLiteral("1|2"), 22);
    EXPECT_EQ(tasks(), 4);
    EXPECT_EQ(undoPoints(), 2);
    Moduleedita::Abretarea(QStringLiteral(";TSK003"));
    pick(QStringLiteral("MNUBLK"), QStringLiteral("R:;TSK003|N:Copia"), QStringLiteral("1|2"), 23);
    EXPECT_EQ(tasks(), 3);
    EXPECT_TRUE(core.Regpropval(QStringLiteral(";TSK003"), QStringLiteral("0")).isEmpty());
    EXPECT_FALSE(Moduleedita::Tareasabiertas(0).contains(QLatin1String("TSK003")));
    EXPECT_EQ(undoPoints(), 3);

    // Pick the second task of the list: it opens, its window fitted to the editor, with one repaint.
    editor.size = QSizeF(12000, 8000);
    editor.calls.clear();
    pickApp(QStringLiteral("Edicortasks"), 1);
    appEvent(QStringLiteral("MNUAPP"), kBackground);
    EXPECT_EQ(field(QStringLiteral(";TSK001"), 7), QStringLiteral("4000;1500;3000;2000"));
    EXPECT_EQ(Moduleedita::Tareasabiertas(1), QStringLiteral("TSK001"));
    EXPECT_EQ(editor.calls, QStringList({"ACTUAL|OCULTA"}));

    // "Editar la Tarea" of a window larger than the editor shrinks it; one that fits is left alone.
    core.Regpropsave(QStringLiteral(";TSK000"), QStringLiteral("|||||||3000;2000;20000;5000"));
    pick(QStringLiteral("MNUBLK"), kTask0, QStringLiteral("1|2"), 30);
    EXPECT_EQ(field(QStringLiteral(";TSK000"), 7), QStringLiteral("3000;2000;6000;4000"));
    EXPECT_EQ(Moduleedita::Tareasabiertas(1), QStringLiteral("TSK000"));
    core.Regpropsave(QStringLiteral(";TSK000"), QStringLiteral("|||||||3000;2000;5000;5000"));
    const QString before = text();
    Moduleedita::Comandoaplicacion(QStringLiteral("Editar la Tarea"), QString(), QString());
    EXPECT_EQ(text(), before);
    // An empty geometry gets the default one.
    core.Regpropsave(QStringLiteral(";TSK000"), QStringLiteral("||||||| "));
    Moduleedita::Comandoaplicacion(QStringLiteral("Editar la Tarea"), QString(), QString());
    EXPECT_EQ(field(QStringLiteral(";TSK000"), 7), QStringLiteral("4000;1500;12000;8000"));
}

TEST_F(AppView, TaskPinsAddInsertMoveAndRemove) {
    // The block's input button adds an input pin and answers its key, as the connection gesture needs it.
    const QString added = appEvent(QStringLiteral("BTBFNC"), QStringLiteral("BTB0"),
                                   QStringLiteral("R:;TSK000|N:PRINCIPAL|A:TSK000|I:000"));
    EXPECT_EQ(added, QStringLiteral(":TIN002TSK000"));
    EXPECT_EQ(keysOf(QStringLiteral("TINTSK000")), QStringList({":TIN000TSK000", ":TIN001TSK000", ":TIN002TSK000"}));
    EXPECT_EQ(undoPoints(), 1);
    // And the output button an output pin.
    appEvent(QStringLiteral("BTBFNC"), QStringLiteral("BTB7"), QStringLiteral("R:;TSK000|N:PRINCIPAL|A:TSK000|I:000"));
    EXPECT_EQ(keysOf(QStringLiteral("TOTTSK000")).size(), 3);
    EXPECT_EQ(undoPoints(), 2);

    // From the block's menu.
    pick(QStringLiteral("MNUBLK"), kTask0, QStringLiteral("1|2"), 20);
    EXPECT_EQ(keysOf(QStringLiteral("TINTSK000")).size(), 4);
    EXPECT_EQ(undoPoints(), 3);

    // Insert before a pin, move it and remove it.
    const QString pin = QStringLiteral("R::TIN001TSK000|N:Pedido|H:CMD000|T:CMD000");
    pick(QStringLiteral("MNULIN"), pin, QStringLiteral("1|2|CMD000"), 20);
    EXPECT_EQ(keysOf(QStringLiteral("TINTSK000")).size(), 5);
    EXPECT_EQ(keysOf(QStringLiteral("TINTSK000")).at(1), QStringLiteral(":TIN004TSK000"));
    EXPECT_EQ(undoPoints(), 4);
    pick(QStringLiteral("MNULIN"), pin, QStringLiteral("1|2|CMD000"), 23);
    EXPECT_EQ(keysOf(QStringLiteral("TINTSK000")).at(1), QStringLiteral(":TIN001TSK000"));
    EXPECT_EQ(undoPoints(), 5);
    pick(QStringLiteral("MNULIN"), pin, QStringLiteral("1|2|CMD000"), 24);
    EXPECT_EQ(keysOf(QStringLiteral("TINTSK000")).at(2), QStringLiteral(":TIN001TSK000"));
    EXPECT_EQ(undoPoints(), 6);
    pick(QStringLiteral("MNULIN"), pin, QStringLiteral("1|2|CMD000"), 22);
    EXPECT_FALSE(keysOf(QStringLiteral("TINTSK000")).contains(QStringLiteral(":TIN001TSK000")));
    EXPECT_EQ(undoPoints(), 7);

    // The first pin cannot move up: no undo point, the reason in the status line.
    pick(QStringLiteral("MNULIN"), QStringLiteral("R::TIN000TSK000|N:Arranque|H:INP000|T:INP000"),
         QStringLiteral("1|2|INP000"), 23);
    EXPECT_EQ(undoPoints(), 7);
    EXPECT_TRUE(indicatorFake.calls.last().startsWith(QLatin1String("Muestraestado(El pin ya es el primero")));
}

TEST_F(AppView, InterfaceVariablesAndTheirArrays) {
    // Add a command from its label, insert one from a variable, remove one.
    pick(QStringLiteral("MNULBL"), QStringLiteral("R::CMD000|N:Orden"), QStringLiteral("1|2"), 20);
    EXPECT_EQ(keysOf(QStringLiteral("CMD")), QStringList({":CMD000", ":CMD001", ":CMD002"}));
    EXPECT_EQ(undoPoints(), 1);
    pick(QStringLiteral("MNUIFZ"), QStringLiteral("R::CMD000|N:Orden|H:CMD000|T:CMD000"), QStringLiteral("1|2"), 20);
    EXPECT_EQ(keysOf(QStringLiteral("CMD")).size(), 4);
    EXPECT_EQ(undoPoints(), 2);
    pick(QStringLiteral("MNUIFZ"),
         QStringLiteral("R::CMD002|N:") + field(QStringLiteral(":CMD002"), 0) + QStringLiteral("|H:CMD002|T:CMD002"),
         QStringLiteral("1|2"), 21);
    EXPECT_FALSE(keysOf(QStringLiteral("CMD")).contains(QStringLiteral(":CMD002")));
    EXPECT_EQ(undoPoints(), 3);

    // A scalar becomes an array of the length answered, and back.
    placedDialogs.answers << QStringLiteral("3");
    pick(QStringLiteral("MNUIFZ"), QStringLiteral("R::CMD000|N:Orden|H:CMD000|T:CMD000"), QStringLiteral("1|2"), 22);
    EXPECT_EQ(field(QStringLiteral(":CMD000"), 0), QStringLiteral("Orden[3]"));
    EXPECT_EQ(undoPoints(), 4);
    pick(QStringLiteral("MNUIFZ"), QStringLiteral("R::CMD000|N:Orden[3]|H:CMD000|T:CMD000"), QStringLiteral("1|2"), 23);
    EXPECT_EQ(field(QStringLiteral(":CMD000"), 0), QStringLiteral("Orden"));
    EXPECT_EQ(undoPoints(), 5);
    // A cancelled length dialog changes nothing and leaves no undo point.
    pick(QStringLiteral("MNUIFZ"), QStringLiteral("R::CMD001|N:Consignas[4]|H:CMD001|T:CMD001"), QStringLiteral("1|2"),
         22);
    EXPECT_EQ(field(QStringLiteral(":CMD001"), 0), QStringLiteral("Consignas[4]"));
    EXPECT_EQ(undoPoints(), 5);

    // Set-points keep their part of the value table: a new one gets an element, a removed one takes its own away.
    const QString table = QStringLiteral(":TBL001");
    EXPECT_EQ(field(table, 3), QStringLiteral("0;10;0;20;0;30;0;40;0;50"));
    pick(QStringLiteral("MNULBL"), QStringLiteral("R::AJS000|N:Nivel"), QStringLiteral("1|2"), 20);
    EXPECT_EQ(keysOf(QStringLiteral("AJS")).size(), 3);
    EXPECT_EQ(field(table, 3), QStringLiteral("0;10;0;20;0;30;0;40;0;50;0;0"));
    pick(QStringLiteral("MNUIFZ"), QStringLiteral("R::AJS001|N:Tabla_Ajuste[4]|H:AJS001|T:AJS001"),
         QStringLiteral("1|2"), 21);
    EXPECT_FALSE(keysOf(QStringLiteral("AJS")).contains(QStringLiteral(":AJS001")));
    EXPECT_EQ(field(table, 3), QStringLiteral("0;10;0;0"));
    EXPECT_EQ(undoPoints(), 7);

    // Growing a set-point's array grows its part of the table behind its first element.
    placedDialogs.answers << QStringLiteral("2");
    pick(QStringLiteral("MNUIFZ"), QStringLiteral("R::AJS000|N:Nivel|H:AJS000|T:AJS000"), QStringLiteral("1|2"), 24);
    EXPECT_EQ(field(QStringLiteral(":AJS000"), 0), QStringLiteral("Nivel[2]"));
    EXPECT_EQ(field(table, 3), QStringLiteral("0;10;0;0;0;0"));
    EXPECT_EQ(undoPoints(), 8);

    // The name of an interface variable, at the click's place.
    placedDialogs.answers << QStringLiteral("Arranque_2");
    pick(QStringLiteral("MNUIFZ"), QStringLiteral("R::INP000|N:Marcha|H:INP000|T:INP000"), QStringLiteral("700|900"),
         10);
    EXPECT_EQ(field(QStringLiteral(":INP000"), 0), QStringLiteral("Arranque_2"));
    EXPECT_EQ(placedDialogs.placed.last(), QStringLiteral("700|900|0"));
    EXPECT_EQ(undoPoints(), 9);
}

TEST_F(AppView, LinksHighlightsAndTheConnectionGesture) {
    // "Agregar Conexión" on an interface variable starts the gesture from it, with the interface status word.
    seam.onDrag = [this] { appEvent(QStringLiteral("FINCON"), QStringLiteral(":TIN000TSK000")); };
    pick(QStringLiteral("MNUIFZ"), QStringLiteral("R::INP001|N:Paro|H:INP001|T:INP001"), QStringLiteral("1|2"), 30);
    EXPECT_EQ(seam.calls, QStringList({"Inicioconexion|:INP001|Lleve El Mouse a la Variable Deseada ...  o  Pulse "
                                       "Escape||",
                                       "Finalconexion|:TIN000TSK000"}));
    EXPECT_EQ(seam.connectionStatus(), QStringLiteral("CONIFZ"));
    EXPECT_TRUE(indicatorFake.calls.contains(
        QStringLiteral("Muestraestado(Lleve El Mouse a la Variable Deseada ...  o  Pulse Escape,0,65280,1)")));

    // A drop that no rule handles is cancelled.
    seam.calls.clear();
    seam.handled = 0;
    appEvent(QStringLiteral("FINCON"), QStringLiteral(":APP"));
    EXPECT_EQ(seam.calls, QStringList({"Finalconexion|:APP", "Finalconexion|{CANCEL_CONEXION}"}));
    seam.calls.clear();
    Moduleedita::Fijamodo(QStringLiteral("DRAG"));
    appEvent(QStringLiteral("CLSCON"), QString());
    EXPECT_EQ(seam.calls, QStringList({"Finalconexion|{CANCEL_CONEXION}"}));
    EXPECT_EQ(Moduleedita::Leemodo(), QStringLiteral("EDIT"));

    // The editor's own gesture from a connection point.
    seam.calls.clear();
    seam.onDrag = {};
    appEvent(QStringLiteral("BEGCON"), QStringLiteral(":TOT000TSK000"),
             QStringLiteral("Conexión: Lleve El Mouse a la Variable Deseada ...  o  Pulse Escape"));
    EXPECT_EQ(seam.calls.value(0).section(QLatin1Char('|'), 0, 1), QStringLiteral("Inicioconexion|:TOT000TSK000"));
    EXPECT_EQ(appEvent(QStringLiteral("STTCON"), QString()), QStringLiteral("CONIFZ"));
    EXPECT_TRUE(indicatorFake.calls.last().endsWith(QLatin1String(",0,12648384,0)")));

    // Remove a pin's link; highlight a variable's connections.
    seam.calls.clear();
    pick(QStringLiteral("MNULIN"), QStringLiteral("R::TOT000TSK000|N:Motor|H:OUT000|T:OUT000"),
         QStringLiteral("1|2|OUT000"), 31);
    EXPECT_EQ(seam.calls, QStringList({"Quitarconexion|:TOT000TSK000"}));
    editor.calls.clear();
    pick(QStringLiteral("MNUIFZ"), QStringLiteral("R::INP000|N:Marcha|H:TIN000TSK000|T:INP000"), QStringLiteral("1|2"),
         12);
    EXPECT_EQ(editor.calls.mid(0, 2), QStringList({"HIGCON|INP000", "HIGLIG|TIN000TSK000"}));
}

TEST_F(AppView, SheetsDocumentsHelpAndTheHideItem) {
    struct Case {
        const char* event;
        QString element;
        int number;
        QString call;  // what the command reached
    };
    const Case cases[] = {
        {"MNUAPP", kBackground, 10, QStringLiteral("APLICA|TSK|Aplicación")},
        {"MNUAPP", kBackground, 12, QStringLiteral("COMUNICA|TSK|Aplicación")},
        {"MNUAPP", kBackground, 13, QStringLiteral("PERIFERICOS|TSK|Aplicación")},
        {"MNUBLK", kTask0, 11, QStringLiteral("TAREA|;TSK000|PRINCIPAL")},
        {"MNUIFZ", QStringLiteral("R::INP000|N:Marcha|H:INP000|T:INP000"), 11,
         QStringLiteral("ENTRADAS|:INP000|Marcha")},
        {"MNUIFZ", QStringLiteral("R::OUT000|N:Motor|H:OUT000|T:OUT000"), 11, QStringLiteral("SALIDAS|:OUT000|Motor")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call.toStdString());
        props.calls.clear();
        pick(QLatin1String(c.event), c.element, QStringLiteral("1|2"), c.number);
        EXPECT_EQ(props.calls, QStringList({c.call}));
    }

    // The application's documentation from the block's button, under a caption with the file name.
    appEvent(QStringLiteral("BTBFNC"), QStringLiteral("BTB3"), QStringLiteral("R:;TSK000|N:PRINCIPAL|A:TSK000|I:000"));
    EXPECT_EQ(drawings.calls.value(0).section(QLatin1Char('|'), 2), QStringLiteral("APP|  [ Prueba.Kvr ]|2"));
    // A task's documentation from its block menu.
    pick(QStringLiteral("MNUBLK"), kTask0, QStringLiteral("1|2"), 40);
    EXPECT_EQ(drawings.calls.value(1).section(QLatin1Char('|'), 2), QStringLiteral("TSK000|PRINCIPAL|2"));

    pick(QStringLiteral("MNUAPP"), kBackground, QString(), 41);
    EXPECT_TRUE(host.calls.last().endsWith(QLatin1String("|APP")));

    // "Ocultar este Menú" repaints nothing; a list parent neither; any other caption repaints.
    editor.calls.clear();
    pickApp(QStringLiteral("Edicorequit"), 0);
    appEvent(QStringLiteral("MNUAPP"), kBackground);
    EXPECT_EQ(Moduleedita::Leemodo(), QStringLiteral("OCULTA"));
    EXPECT_EQ(Moduleedita::popupPending(), 0);
    EXPECT_TRUE(editor.calls.isEmpty());
    Moduleedita::Comandoaplicacion(QStringLiteral("Seleccionar Tarea"), QString(), QStringLiteral("44"));
    EXPECT_TRUE(editor.calls.isEmpty());
    Moduleedita::Comandoaplicacion(QStringLiteral("Nada"), QString(), QStringLiteral("10"));
    EXPECT_EQ(editor.calls, QStringList({"PAINT|"}));
    EXPECT_EQ(undoPoints(), 0);
}

TEST_F(AppView, HoverTextsCentringStoredPropertiesAndOtherEvents) {
    const struct {
        const char* element;
        const char* tip;
    } tips[] = {{"INP000", "Pos > 255"}, {"INP001", "Neg < 0"}, {"OUT001", "Digital Inv"}, {"VRI000", ""}};
    for (const auto& t : tips)
        EXPECT_EQ(appEvent(QStringLiteral("LBLPRS"), QLatin1String(t.element)), QString::fromUtf8(t.tip)) << t.element;
    EXPECT_FALSE(appEvent(QStringLiteral("LBLPRS"), QStringLiteral("CMD000")).isEmpty());

    // Centring a task on its first state.
    appEvent(QStringLiteral("SECCET"), QString(), QStringLiteral("TSK001"));
    EXPECT_EQ(field(QStringLiteral(";TSK001"), 13), QStringLiteral("3800;150;"));

    // A moved task block keeps its place.
    appEvent(QStringLiteral("PRPSAVE"), QStringLiteral("||4500|900"), QStringLiteral(";TSK001"));
    EXPECT_EQ(field(QStringLiteral(";TSK001"), 2), QStringLiteral("4500"));
    EXPECT_EQ(field(QStringLiteral(";TSK001"), 3), QStringLiteral("900"));

    // An unknown word only moves the dialog position; an empty message puts it at the origin.
    const QString before = text();
    EXPECT_EQ(appEvent(QStringLiteral("NADA"), QString(), QStringLiteral("120|340")), QString());
    EXPECT_EQ(Moduleedita::dialogPosition().x, 120);
    EXPECT_EQ(Moduleedita::dialogPosition().y, 340);
    appEvent(QStringLiteral("NADA"), QString(), QString());
    EXPECT_EQ(Moduleedita::dialogPosition().x, 0);
    EXPECT_EQ(text(), before);

    // A command run at once from the view, with no menu.
    placedDialogs.answers << QStringLiteral("Orden_2");
    appEvent(QStringLiteral("MNUCORE"), QStringLiteral("R::CMD000|N:Orden|F:SLAV|O:Editar el Nombre|C:"),
             QStringLiteral("1|2"));
    EXPECT_EQ(field(QStringLiteral(":CMD000"), 0), QStringLiteral("Orden_2"));
    EXPECT_EQ(undoPoints(), 1);
}

}  // namespace

// The gesture of the application object itself: a variable linked to a new input pin, then the link removed.
TEST_F(AppView, LinkAVariableToANewInputPinAndRemoveIt) {
    struct Wait : Classcore::ConnectionWait {
        std::function<void()> during;
        void run() override {
            if (during) std::exchange(during, {})();
        }
        void end() override {}
    } wait;
    core.setConnectionWait(&wait);
    PortGuard<ModelSeam> realSeam{&ModelSeam::nullImpl()};

    const QString pin = appEvent(QStringLiteral("BTBFNC"), QStringLiteral("BTB0"),
                                 QStringLiteral("R:;TSK000|N:PRINCIPAL|A:TSK000|I:000"));
    ASSERT_EQ(pin, QStringLiteral(":TIN002TSK000"));
    wait.during = [this, pin] {
        EXPECT_EQ(appEvent(QStringLiteral("STTCON"), QString()), QStringLiteral("CONIFZ"));
        appEvent(QStringLiteral("FINCON"), pin);
    };
    pick(QStringLiteral("MNUIFZ"), QStringLiteral("R::INP001|N:Paro|H:INP001|T:INP001"), QStringLiteral("1|2"), 30);
    EXPECT_EQ(field(pin, 3), QStringLiteral(":INP001"));
    EXPECT_EQ(appEvent(QStringLiteral("STTCON"), QString()), QStringLiteral("CONOK"));
    EXPECT_EQ(undoPoints(), 2);

    pick(QStringLiteral("MNULIN"), QStringLiteral("R:") + pin + QStringLiteral("|N:Entrada|H:INP001|T:INP001"),
         QStringLiteral("1|2|INP001"), 31);
    EXPECT_EQ(field(pin, 3), QString());
    EXPECT_EQ(undoPoints(), 3);
    core.setConnectionWait(nullptr);
}
