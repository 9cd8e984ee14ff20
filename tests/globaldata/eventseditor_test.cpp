// The events editor: the grid of events, the menu or dialog of each column, and the commands that change the
// event records and the event variables.
#include <gtest/gtest.h>

#include "globaldata/eventseditor.h"
#include "globaldatatest.h"

namespace {

class RecordingEventsView : public EventsView {
public:
    QStringList calls;
    QList<Modulegral::MenuItemSpec> items;
    QStringList variables;
    QStringList network;
    int popups = 0;

    void gridChanged() override {}
    void showWindow() override { calls << QStringLiteral("show"); }
    void hideWindow() override { calls << QStringLiteral("hide"); }
    void fitGrid() override { calls << QStringLiteral("fit"); }
    int gridWidth() const override { return 10250; }
    QPoint windowOrigin() const override { return {1000, 2000}; }
    int gridTop() const override { return 0; }
    int columnLeft(int column) const override { return column * 1000; }
    int rowTop(int row) const override { return row * 250; }
    void popupMenu(const QList<Modulegral::MenuItemSpec>& i, const QStringList& v, const QStringList& n) override {
        items = i;
        variables = v;
        network = n;
        ++popups;
    }
    // The captions of the visible items of the last popup.
    QStringList shown() const {
        QStringList c;
        for (const auto& item : items)
            if (item.visible && !item.separator()) c << item.caption;
        return c;
    }
};

class EventsEditorTest : public GlobaldataTest {
protected:
    void SetUp() override {
        GlobaldataTest::SetUp();
        editor.Loadeven();
    }
    // A right click on a cell, then the menu item with that caption.
    void click(int row, int column) {
        view.popups = 0;
        editor.mouseDown(row, column, 2);
    }
    void choose(const QString& caption) {
        const auto& items = editor.menuItems();
        for (int i = 0; i < items.size(); ++i) {
            if (items.at(i).visible && items.at(i).caption == caption) {
                editor.AdminEvnmenu(QStringLiteral("Edicores"), i);
                return;
            }
        }
        ADD_FAILURE() << "no visible item " << caption.toStdString();
    }
    void chooseVariable(const QString& name) {
        const auto& items = editor.variableItems();
        for (int i = 0; i < items.size(); ++i) {
            if (items.at(i).caption == name) {
                editor.AdminEvnmenu(QStringLiteral("Edicorlistas"), i);
                return;
            }
        }
        ADD_FAILURE() << "no variable " << name.toStdString();
    }
    QString cell(int r, int c) const { return editor.grid().cell(r, c); }

    RecordingEventsView view;
    EventsEditor editor{&view};
};

TEST_F(EventsEditorTest, TheGridShowsOneEventARow) {
    const EventsGrid& g = editor.grid();
    EXPECT_EQ(g.rows, 32);
    EXPECT_EQ(cell(0, 0), QStringLiteral("Evento"));
    EXPECT_EQ(cell(0, 11), QStringLiteral("Valor Numérico ..."));
    EXPECT_EQ(g.widths.at(1), 1850);
    EXPECT_EQ(cell(1, 0), QStringLiteral("tercero"));
    EXPECT_EQ(cell(1, 3), QStringLiteral("7"));
    EXPECT_EQ(cell(1, 6), QString());  // "#": shown blank
    EXPECT_EQ(cell(1, 11), QStringLiteral(":EVT000"));
    EXPECT_EQ(cell(2, 7), QStringLiteral("SALIDA_4"));
    EXPECT_EQ(cell(4, 0), QStringLiteral("..."));
    EXPECT_EQ(cell(4, 11), QString());

    // 64 events fill the grid without the "..." row; more are not shown.
    QStringList records;
    for (int k = 0; k < 66; ++k)
        records << QStringLiteral("<:EVT%1>riego|0: Evento de Tiempo|1|10|30|L|#|#|#|#|...||:EVN002|")
                       .arg(k, 3, 10, QLatin1Char('0'));
    core.Reemplazabloque(records.join(QStringLiteral("\r\n")), QStringLiteral("EVT"), QStringLiteral("/EVT"));
    editor.Loadeven();
    EXPECT_EQ(editor.grid().rows, 65);
    EXPECT_EQ(cell(64, 11), QStringLiteral(":EVT063"));
    // Without a "..." row no event can be added.
    click(64, 0);
    EXPECT_NE(cell(65, 0), QStringLiteral("..."));
}

TEST_F(EventsEditorTest, EachColumnHasItsMenuOrDialog) {
    struct Case {
        int row;
        int column;
        QStringList shown;
    };
    const QStringList tail{"Quitar Evento", "Enviar Eventos al KOR"};
    const QStringList plain{"Cerrar Editor", "Enviar Eventos al KOR"};
    const std::vector<Case> cases = {
        {1, 0,
         QStringList{"Cerrar Editor", "Elejir Variable Evento", "Renombrar Operando", "Agregar Operando",
                     "Quitar Operando"} +
             tail},
        {1, 1,
         QStringList{"Cerrar Editor", "0: Evento de Tiempo", "1: Compara Mayor Igual a Constante",
                     "2: Compara Menor a Constante", "3: Compara Mayor Igual a Variable",
                     "4: Compara Menor a Variable"} +
             tail},
        {2, 7, QStringList{"Cerrar Editor", "Borrar Casilla", "Elejir Variable E/S", "Elejir Variable de Red"} + tail},
        {1, 10, QStringList{"Cerrar Editor", "Editar el Comentario", "Borrar el Comentario"} + tail},
        {2, 3, plain},  // a field that does not apply to the kind ("#", shown blank)
        {6, 1, plain},  // below the "..." row
        {1, 11, plain},
        {4, 0,
         QStringList{"Cerrar Editor", "Elejir Variable Evento", "Renombrar Operando", "Agregar Operando",
                     "Quitar Operando"} +
             tail},
    };
    for (const Case& c : cases) {
        click(c.row, c.column);
        EXPECT_EQ(view.popups, 1) << c.row << "," << c.column;
        EXPECT_EQ(view.shown(), c.shown) << c.row << "," << c.column;
    }
    click(1, 0);
    EXPECT_EQ(view.variables, (QStringList{"evento_1", "alarma", "riego", "tercero"}));
    click(2, 9 - 2);
    EXPECT_EQ(view.variables.first(), QStringLiteral("ENTRA_1"));
    EXPECT_EQ(view.network, (QStringList{"comando_1", "setpoint_1", "setpoint_2", "setpoint_3", "arreglo_1[4]",
                                         "setpoint_4", "monitor_1", "memoria_1"}));
    // Columns with a value dialog open it at once, without a menu.
    dialogFake.answers << QStringLiteral("<.CLR.>");
    click(1, 3);
    EXPECT_EQ(view.popups, 0);
    EXPECT_EQ(dialogFake.calls.last(), QStringLiteral("VAL|OK_NO_ESC_WAIT_TIME=20000|Editar la Hora del Evento  "
                                                      "|Aceptar|Cancelar|Borrar|7|1|0|23"));
    EXPECT_EQ(field(QStringLiteral(":EVT000"), 3), QStringLiteral("..."));
    dialogFake.answers << QStringLiteral("2,5");
    click(2, 6);
    EXPECT_EQ(field(QStringLiteral(":EVT001"), 6), QStringLiteral("2.5 Seg."));
    // A dialog left without an answer writes nothing.
    click(2, 8);
    EXPECT_EQ(field(QStringLiteral(":EVT001"), 8), QStringLiteral("1000"));
}

TEST_F(EventsEditorTest, CommandsReachTheRecordOfTheRowsKey) {
    // Removing the middle event: the next row shows EVT002, and its commands change EVT002.
    click(2, 0);
    choose(QStringLiteral("Quitar Evento"));
    EXPECT_EQ(record(QStringLiteral(":EVT001")), QString());
    EXPECT_EQ(cell(2, 11), QStringLiteral(":EVT002"));
    click(2, 1);
    choose(QStringLiteral("0: Evento de Tiempo"));
    EXPECT_EQ(field(QStringLiteral(":EVT002"), 1), QStringLiteral("0: Evento de Tiempo"));
    EXPECT_EQ(record(QStringLiteral(":EVT002")),
              QStringLiteral("evento_1|0: Evento de Tiempo|7|12|0|LMMJVSD |#|#|#|#|...||:EVN000|"));
    // A new event from the "..." row takes the chosen variable's name and key.
    click(3, 0);
    chooseVariable(QStringLiteral("alarma"));
    ASSERT_EQ(cell(3, 0), QStringLiteral("alarma"));
    const QString key = cell(3, 11);
    EXPECT_EQ(field(key, 12), QStringLiteral(":EVN001"));
    EXPECT_EQ(field(key, 3), QStringLiteral("12"));
    // Choosing another variable for an event changes its name and key together.
    click(3, 0);
    chooseVariable(QStringLiteral("riego"));
    EXPECT_EQ(field(key, 0), QStringLiteral("riego"));
    EXPECT_EQ(field(key, 12), QStringLiteral(":EVN002"));
}

TEST_F(EventsEditorTest, KindChangesKeepWhatAppliesAndForceTheRest) {
    // A time event whose comment is "..." becomes a comparison with a constant.
    click(1, 1);
    choose(QStringLiteral("1: Compara Mayor Igual a Constante"));
    EXPECT_EQ(record(QStringLiteral(":EVT000")),
              QStringLiteral("tercero|1: Compara Mayor Igual a Constante|300|#|#|#|...|...|0|#|...||:EVN003|"));
    // The same kind again changes nothing while the comment is not empty.
    core.Regpropsave(QStringLiteral(":EVT000"), QStringLiteral("|||||||SALIDA_1"));
    click(1, 1);
    choose(QStringLiteral("1: Compara Mayor Igual a Constante"));
    EXPECT_EQ(field(QStringLiteral(":EVT000"), 7), QStringLiteral("SALIDA_1"));
    // Two variables: the constant no longer applies, a second variable is asked for; kept values stay.
    click(1, 1);
    choose(QStringLiteral("4: Compara Menor a Variable"));
    EXPECT_EQ(record(QStringLiteral(":EVT000")),
              QStringLiteral("tercero|4: Compara Menor a Variable|300|#|#|#|...|SALIDA_1|#|...|...||:EVN003|"));
    // "Borrar Casilla" marks the field as not given.
    click(1, 7);
    choose(QStringLiteral("Borrar Casilla"));
    EXPECT_EQ(field(QStringLiteral(":EVT000"), 7), QStringLiteral("..."));
}

TEST_F(EventsEditorTest, AnEventWhoseKindChangedIsStoredBeforeItsSecondsAreGiven) {
    // A time event becomes a comparison with a constant: its seconds read "..." until they are given.
    click(1, 1);
    choose(QStringLiteral("1: Compara Mayor Igual a Constante"));
    click(1, 7);
    chooseVariable(QStringLiteral("ENTRA_1"));
    ASSERT_EQ(field(QStringLiteral(":EVT000"), 6), QStringLiteral("..."));
    click(1, 0);
    choose(QStringLiteral("Cerrar Editor"));
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(field(QStringLiteral(":TBL006"), 1), QStringLiteral("24"));
    EXPECT_TRUE(
        field(QStringLiteral(":TBL006"), 3).startsWith(QStringLiteral("0x31;0x00;0x00;0x00;0x00;0x00;0x01;0x2C;")));
}

TEST_F(EventsEditorTest, EventVariablesAreAddedRenamedAndRemovedWithTheirEvents) {
    // "Agregar Operando": a new event variable that the event raises from then on (name and key).
    click(2, 0);
    choose(QStringLiteral("Agregar Operando"));
    const QString added = field(QStringLiteral(":EVT001"), 12);
    EXPECT_TRUE(added.startsWith(QStringLiteral(":EVN"))) << added.toStdString();
    EXPECT_EQ(field(QStringLiteral(":EVT001"), 0), field(added, 0));
    // "Renombrar Operando": the event variable's new name reaches the events that raise it.
    dialogFake.answers << QStringLiteral("Riego_Norte");
    click(1, 0);
    choose(QStringLiteral("Renombrar Operando"));
    EXPECT_EQ(field(QStringLiteral(":EVN003"), 0), QStringLiteral("Riego_Norte"));
    EXPECT_EQ(field(QStringLiteral(":EVT000"), 0), QStringLiteral("Riego_Norte"));
    // A taken name or one that does not start with a letter is refused.
    dialogFake.answers << QStringLiteral("alarma") << QStringLiteral("9x");
    click(1, 0);
    choose(QStringLiteral("Renombrar Operando"));
    click(1, 0);
    choose(QStringLiteral("Renombrar Operando"));
    EXPECT_EQ(field(QStringLiteral(":EVN003"), 0), QStringLiteral("Riego_Norte"));
    EXPECT_TRUE(messages().contains(QStringLiteral("Nombre Repetido... Intente con Otro Nombre")));
    // "Quitar Operando": the variable goes; its events raise the first event variable, and keep their fields.
    click(1, 0);
    choose(QStringLiteral("Quitar Operando"));
    EXPECT_EQ(record(QStringLiteral(":EVN003")), QString());
    EXPECT_EQ(record(QStringLiteral(":EVT000")),
              QStringLiteral("evento_1|0: Evento de Tiempo|300|7|5|L M V   |#|#|#|#|...||:EVN000|"));
    // The first event variable is never removed.
    click(1, 0);
    choose(QStringLiteral("Quitar Operando"));
    EXPECT_EQ(field(QStringLiteral(":EVN000"), 0), QStringLiteral("evento_1"));
}

TEST_F(EventsEditorTest, CommentsDaysAndClosing) {
    dialogFake.answers << QStringLiteral("Riego|norte");
    click(2, 10);
    choose(QStringLiteral("Editar el Comentario"));
    EXPECT_EQ(field(QStringLiteral(":EVT001"), 10), QStringLiteral("Bomba"));
    EXPECT_EQ(messages().size(), 1);
    dialogFake.answers << QStringLiteral("Riego norte");
    click(2, 10);
    choose(QStringLiteral("Editar el Comentario"));
    EXPECT_EQ(field(QStringLiteral(":EVT001"), 10), QStringLiteral("Riego norte"));
    click(2, 10);
    choose(QStringLiteral("Borrar el Comentario"));
    EXPECT_EQ(field(QStringLiteral(":EVT001"), 10), QStringLiteral("..."));
    // The days dialog offers "Todos" while a day is not chosen.
    dialogFake.answers << QStringLiteral("LMMJVSD ");
    click(1, 5);
    EXPECT_EQ(dialogFake.calls.last(), QStringLiteral("SEL|OK_NO_ESC_WAIT_TIME=20000|Seleccione los días del "
                                                      "Evento|Aceptar|Cancelar|Todos|L M V   "));
    EXPECT_EQ(field(QStringLiteral(":EVT000"), 5), QStringLiteral("LMMJVSD "));
    // Closing stores the event table, hides the window and has the task editor reload.
    click(1, 0);
    choose(QStringLiteral("Cerrar Editor"));
    EXPECT_EQ(field(QStringLiteral(":TBL006"), 1), QStringLiteral("24"));
    EXPECT_TRUE(view.calls.contains(QStringLiteral("hide")));
    EXPECT_TRUE(editorFake.calls.contains(QStringLiteral("INIC|")));
    // Sending with the port closed says so and sends nothing.
    click(1, 0);
    choose(QStringLiteral("Enviar Eventos al KOR"));
    EXPECT_EQ(messages().last(), QStringLiteral("Primero Debe Abrir el Puerto Serial"));
}

}  // namespace
