// The property window on the offscreen platform: opening, replacing and closing sheets, pages, typing into
// number and mixed rows, check boxes, buttons, menus and the grid with its in-cell editor.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "common/activation.h"
#include "common/fakes.h"
#include "ports/port.h"
#include "propsheets/ui/formprop.h"
#include "propsheets/ui/sheetgeometry.h"
#include "propsheets/ui/sheetgridview.h"
#include "propsheettest.h"

namespace {

// Looks the widget up by object name at any depth below parent. EXPECT is used because the ASSERT
// macros need a function that returns void; a missing widget is thus reported by name.
template <class W>
W* child(QWidget& parent, const QString& name) {
    W* w = parent.findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
}

// Runs the real Formprop window with recorded procedures, a fake editor and timers ticked by hand.
// Tests click and type on the widgets and then compare either the widgets or procs.calls.
class Window : public testing::Test {
protected:
    // Set before a sheet opens, so that timer rows start the manual timers and no tick arrives by
    // itself in the middle of a test.
    Window() { w.logic().setTimers(&timers); }
    // Hiding cancels a sheet still open, which calls its procedure. Doing it here means that the
    // procedures, the timers and the editor fake are all still alive.
    ~Window() override { w.hide(); }

    FormpropLogic& logic() { return w.logic(); }
    // A sheet procedure that builds its rows on "CARGA" and records every message.
    void sheet(const QString& name, std::function<void()> build,
               std::function<void(const QString&, const QString&)> other = nullptr) {
        // build and other are captured by value because the procedure is called long after sheet()
        // has returned.
        procs.add(logic(), name, [this, build, other](const QString& m, const QString& a) {
            if (m == QLatin1String("CARGA")) {
                logic().Cubrehoja(QStringLiteral("SHOW"));
                logic().Iniciahoja(QStringLiteral("Hoja de prueba"));
                build();
            } else if (other) {
                other(m, a);
            }
        });
    }
    void add(const char* kind, const char* alias, const QString& description) {
        logic().Agregacontrol(QLatin1String(kind), QLatin1String(alias), description);
    }
    void click(QWidget* widget, Qt::MouseButton button = Qt::LeftButton) { QTest::mouseClick(widget, button); }
    // deleteLater() only posts an event, and a test has no running event loop to deliver it.
    // Sending those events now makes widgets of a replaced sheet disappear before findChild()
    // looks for them.
    void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    proptest::WorkFolder work;
    proptest::ManualTimers timers;
    proptest::Procedures procs;
    FakeEditor editorFake;
    PortGuard<EditorPort> editorGuard{&editorFake};
    // Last member, so it is destroyed before the timers, procedures and editor fake that it uses.
    Formprop w;
};

// ---- Opening and closing --------------------------------------------------------------------------------------------

class Closing : public Window {
protected:
    // Registers two sheets: one with a number row and one with only a page. The difference lets a
    // test see whether the rows of the first are gone once the second has opened.
    Closing() {
        sheet(QStringLiteral("Opcionestrazado"), [this] {
            add("TAB", "", QStringLiteral("Trazados|300|400"));
            // The last four parts are minimum 10, maximum 5000, step 1 and starting value 200.
            add("VAL", "Tzt", QStringLiteral("Tiempo Entre Lecturas  ( mSeg )|70|100|10|5000|1|200"));
        });
        sheet(QStringLiteral("Opcionestarea"), [this] { add("TAB", "", QStringLiteral("Tarea|300|400")); });
    }
};

TEST_F(Closing, OpenShowsTheFirstPage) {
    w.Propcontrol(QStringLiteral("TRAZADO"), QString());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), "Hoja de prueba");
    EXPECT_EQ(w.tabButton(0)->text(), "Trazados");
    // The sheet has one TAB row, so the second tab button stays hidden.
    EXPECT_FALSE(w.tabButton(1)->isVisible());
    QWidget* row = w.rowWidget(SheetKind::Val, 0);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->isVisible());
    // The description's 300 is the page's top in sheet units; sheetpx turns it into pixels, so the
    // comparison holds for whatever scale is in use.
    EXPECT_EQ(row->geometry(), sheetpx::rect(sheet::kRowLeft, 300, sheet::kSheetWidth, sheet::kRowFrameHeight));
    EXPECT_EQ(child<QLineEdit>(w, QStringLiteral("Textvaalprop0"))->text(), "200");
    // The cover went beyond the window's right edge.
    EXPECT_GE(w.coverFrame()->x(), w.width());
}

// Goes through each way of closing in one window and compares the whole list of calls at the end.
// The window is used again and again, so rows or state left over from one opening would show in
// the next.
TEST_F(Closing, FixedButtonsDeactivationAndTheCloseBox) {
    w.Propcontrol(QStringLiteral("TRAZADO"), QString());
    click(w.fixedButton(QStringLiteral("Aplicar")));
    EXPECT_TRUE(w.isVisible());
    click(w.fixedButton(QStringLiteral("Aceptar")));
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(editorFake.calls, (QStringList{"INIC|"}));

    w.Propcontrol(QStringLiteral("TRAZADO"), QString());
    click(w.fixedButton(QStringLiteral("Cancelar")));
    EXPECT_FALSE(w.isVisible());

    // Another window of the program becomes the active one.
    activation::Window main;
    main.show();
    // The order makes a true change of activation: the main window is active, the property window
    // takes over, and only then does the main window take it back. Without the middle step the
    // sheet would have no activation to lose.
    activation::give(&main);
    w.Propcontrol(QStringLiteral("TRAZADO"), QString());
    activation::give(&w);
    activation::give(&main);
    EXPECT_FALSE(w.isVisible());

    w.Propcontrol(QStringLiteral("TRAZADO"), QString());
    w.hide();  // as the main window hides its tool windows
    EXPECT_FALSE(logic().isOpen());

    w.Propcontrol(QStringLiteral("TRAZADO"), QString());
    w.close();
    EXPECT_FALSE(w.isVisible());
    // The window lives on: the next opening builds its rows again.
    w.Propcontrol(QStringLiteral("TRAZADO"), QString());
    // Rows of the earlier sheets may still be waiting for deletion; without this the count below
    // could find several boxes with the same name.
    settle();
    EXPECT_TRUE(w.rowWidget(SheetKind::Val, 0)->isVisible());
    EXPECT_EQ(w.findChildren<QLineEdit*>(QStringLiteral("Textvaalprop0")).size(), 1);

    QStringList expected{"Opcionestrazado|CARGA|", "Opcionestrazado|APLICA|", "Opcionestrazado|ACEPTA|"};
    // Four cancelled openings: the Cancelar button, the lost activation, hide() and close(). The
    // last "CARGA" has no partner because that sheet is still open when the list is compared.
    for (int i = 0; i < 4; ++i)
        expected << "Opcionestrazado|CARGA|"
                 << "Opcionestrazado|CANCELA|";
    expected << "Opcionestrazado|CARGA|";
    EXPECT_EQ(procs.calls, expected);
}

TEST_F(Closing, OnlyAnotherWindowOfTheProgramTakingTheActivationCancels) {
    activation::Window main;
    // Made with the property window as parent, which is what tells a dialog of the sheet from
    // another window of the program.
    activation::Window dialog(&w);  // one of the sheet's own
    main.show();
    activation::give(&main);
    for (const activation::Way& way : activation::ways(&w, &main, &dialog)) {
        // Cleared on each round so that the count below belongs to this way alone.
        procs.calls.clear();
        w.Propcontrol(QStringLiteral("TRAZADO"), QString());
        activation::follow(&w, way);
        // way.left says whether the activation really went to another window. Only then is the
        // sheet closed, with exactly one "CANCELA"; otherwise it stays open and is told nothing.
        EXPECT_EQ(w.isVisible(), !way.left) << way.what;
        EXPECT_EQ(procs.calls.count(QStringLiteral("Opcionestrazado|CANCELA|")), way.left ? 1 : 0) << way.what;
        dialog.hide();
        // Closes a sheet that rightly stayed open, so the next way starts from a closed window.
        // Its "CANCELA" comes after the count and does not disturb it.
        w.hide();
    }
}

// The window stays visible through the change, and the old sheet is cancelled before the new one
// is built. The second sheet has no number row, so both lookups must come back empty.
TEST_F(Closing, AnotherSheetReplacesTheOneShowing) {
    w.Propcontrol(QStringLiteral("TRAZADO"), QString());
    w.Propcontrol(QStringLiteral("TAREA"), QStringLiteral(";TSK001|Tarea"));
    // Needed for the last check: findChild() would still return a box that is only waiting for
    // deletion.
    settle();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(procs.calls,
              (QStringList{"Opcionestrazado|CARGA|", "Opcionestrazado|CANCELA|", "Opcionestarea|CARGA|;TSK001|Tarea"}));
    EXPECT_EQ(w.rowWidget(SheetKind::Val, 0), nullptr);
    EXPECT_EQ(w.findChild<QLineEdit*>(QStringLiteral("Textvaalprop0")), nullptr);
}

// ---- Pages and timers ---------------------------------------------------------------------------------------------

TEST_F(Window, ATabShowsOnlyItsPageAndItsTimers) {
    sheet(QStringLiteral("Opcionesentrada"), [this] {
        add("TAB", "", QStringLiteral("Calibración|300|500"));
        add("TXT", "a", QStringLiteral("Uno|20|100|WT|uno"));
        add("TAB", "", QStringLiteral("Lectura|300|500"));
        add("TXT", "b", QStringLiteral("Dos|20|100|WT|dos"));
        // The row comes with interval 300, so it needs no assignment; it starts as soon as its
        // page, the second, is shown.
        add("TIM", "timread", QStringLiteral("300|Opcionesentrada|EVENTO"));
    });
    w.Propcontrol(QStringLiteral("ENTRADAS"), QStringLiteral(":INP003"));
    EXPECT_TRUE(w.rowWidget(SheetKind::Txt, 0)->isVisible());
    EXPECT_FALSE(w.rowWidget(SheetKind::Txt, 1)->isVisible());
    // The sheet opens on page zero, so the timer of the second page is silent although it has an
    // interval.
    EXPECT_FALSE(timers.isRunning(0));
    ASSERT_TRUE(w.tabButton(1)->isVisible());
    click(w.tabButton(1));
    EXPECT_FALSE(w.rowWidget(SheetKind::Txt, 0)->isVisible());
    EXPECT_TRUE(w.rowWidget(SheetKind::Txt, 1)->isVisible());
    EXPECT_EQ(timers.interval(0), 300);
    // The manual timers do not tick by themselves; this stands for the 300 having passed.
    logic().timerTick(0);
    EXPECT_EQ(procs.calls.last(), "Opcionesentrada|EVENTO|timread");
    click(w.tabButton(0));
    EXPECT_FALSE(timers.isRunning(0));
    click(w.fixedButton(QStringLiteral("Aceptar")));
    EXPECT_FALSE(timers.isRunning(0));
}

// ---- Typing and clicking ------------------------------------------------------------------------------------------

TEST_F(Window, TypingIntoNumberAndMixedRows) {
    sheet(QStringLiteral("Opcionestrazado"), [this] {
        add("TAB", "", QStringLiteral("Trazados|300|400"));
        add("VAL", "t", QStringLiteral("Tiempo|70|100|10|5000|1|200"));
        // A mixed row takes either a number, here from 0 to 100 and starting at 20, or one of the
        // listed texts "Uno" and "Dos".
        add("MIX", "m", QStringLiteral("Mixto|48|100|0|100|5|20|0|Uno;Dos"));
    });
    w.Propcontrol(QStringLiteral("TRAZADO"), QString());
    auto* box = child<QLineEdit>(w, QStringLiteral("Textvaalprop0"));
    auto* bar = child<QScrollBar>(w, QStringLiteral("VScrollvalprop0"));
    // Typed keys replace a selection; without it "25" would be added to the "200" already there.
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("25"));
    EXPECT_EQ(box->text(), "25");  // "2" alone was not replaced by the minimum
    // The bar runs against the value, so that its upper end is the maximum: value 25 in the range
    // 10 to 5000 puts it at 4985.
    EXPECT_EQ(bar->value(), 5000 + 10 - 25);
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(logic().Leecontrol(QStringLiteral("VAL"), QStringLiteral("t"), QString()), "25");
    // One step up takes the bar from 4985 to 4984, and 5010 minus 4984 gives 26.
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);  // the upper arrow
    EXPECT_EQ(box->text(), "26");
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("3"));
    // "3" is below the minimum but is left alone while typing. The click on Aplicar ends the
    // entry, and the value becomes 10.
    click(w.fixedButton(QStringLiteral("Aplicar")));
    EXPECT_EQ(box->text(), "10");

    auto* mixBox = child<QLineEdit>(w, QStringLiteral("Textmixprop0"));
    auto* mixCombo = child<QComboBox>(w, QStringLiteral("Combomixprop0"));
    EXPECT_EQ(mixBox->text(), "20");
    mixBox->selectAll();
    QTest::keyClicks(mixBox, QStringLiteral("150"));
    // Above the maximum of 100, yet kept until Return ends the entry; correcting at each key would
    // get in the way of typing.
    EXPECT_EQ(mixBox->text(), "150");
    QTest::keyClick(mixBox, Qt::Key_Return);
    EXPECT_EQ(mixBox->text(), "100");
    // Number and list exclude each other: while the row holds a number no entry is selected, and
    // choosing "Uno" empties the number box.
    EXPECT_EQ(mixCombo->currentIndex(), -1);
    QTest::keyClick(mixCombo, Qt::Key_Down);
    EXPECT_EQ(mixBox->text(), "");
    EXPECT_EQ(logic().Leecontrol(QStringLiteral("MIX"), QStringLiteral("m"), QString()), "Uno");
}

// Follows clicks to the procedures and assignments back to the widgets. The check box reports
// through the event bound with Eventoscontrol(), while the button carries its procedure and
// message in its own description.
TEST_F(Window, CheckBoxesButtonsAndCombos) {
    sheet(QStringLiteral("Opcionesentrada"), [this] {
        add("TAB", "", QStringLiteral("Calibración|300|500"));
        add("CHK", "neg", QStringLiteral("Puerto con lógica Negativa. Aplica a tipo F, C|0|100|LF|0"));
        add("BUT", "scan", QStringLiteral("Iniciar la Lectura|XXXX|0|38|Opcionesentrada|BOTONES"));
        add("CMB", "modo", QStringLiteral("Modo|50|100|1|Uno;Dos;Tres"));
        logic().Eventoscontrol(QStringLiteral("CHK"), QStringLiteral("neg"),
                               QStringLiteral("Opcionesentrada|EVENTO|CHECK"));
    });
    w.Propcontrol(QStringLiteral("ENTRADAS"), QStringLiteral(":INP003"));
    procs.calls.clear();
    click(child<QCheckBox>(w, QStringLiteral("Checkprop0")));
    auto* button = child<QPushButton>(w, QStringLiteral("Commandprop0"));
    // In sheet units 300 is the page's top and 500 its row height. The two 375 cancel out, so the
    // button's top is at 920.
    EXPECT_EQ(button->geometry(), sheetpx::rect(255, 300 + 375 + 120 + 500 - 375, 1977, sheet::kButtonHeight));
    click(button);
    // The box's new state is added to the bound text, giving "CHECK|1|"; the button gives its
    // alias as the argument.
    EXPECT_EQ(procs.calls, (QStringList{"Opcionesentrada|EVENTO|CHECK|1|", "Opcionesentrada|BOTONES|scan"}));
    logic().Asignacontrol(QStringLiteral("BUT"), QStringLiteral("scan"), QStringLiteral("Finalizar la Lectura"));
    EXPECT_EQ(button->text(), "Finalizar la Lectura");
    logic().Asignacontrol(QStringLiteral("CHK"), QStringLiteral("neg"), QStringLiteral("0"));
    EXPECT_FALSE(child<QCheckBox>(w, QStringLiteral("Checkprop0"))->isChecked());
    // Set by the sheet, the box calls back as a click does; the value it has already calls nothing back.
    EXPECT_EQ(procs.calls.last(), "Opcionesentrada|EVENTO|CHECK|0|");
    logic().Asignacontrol(QStringLiteral("CHK"), QStringLiteral("neg"), QStringLiteral("0"));
    // Three calls in all: the click on the box, the click on the button and the one assignment
    // that changed the box.
    EXPECT_EQ(procs.calls.size(), 3);

    auto* combo = child<QComboBox>(w, QStringLiteral("Comboprop0"));
    EXPECT_FALSE(combo->isEditable());
    EXPECT_EQ(combo->currentText(), "Dos");
    // The starting index is 1, "Dos"; Down moves to "Tres", and "INDEX" asks for the position 2
    // instead of the text.
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(logic().Leecontrol(QStringLiteral("CMB"), QStringLiteral("modo"), QStringLiteral("INDEX")), "2");
}

// ---- Grid ---------------------------------------------------------------------------------------------------------

class GridWindow : public Window {
protected:
    // Opens a sheet with one grid and one menu. A right click on the grid is reported as
    // "BOTON_2", and the second procedure answers by opening the menu with the clicked row as its
    // context.
    GridWindow() {
        sheet(
            QStringLiteral("Opcionestablas"),
            [this] {
                add("TAB", "", QStringLiteral("Tabla|300|400"));
                // Cells are separated by \r and rows by \n, and the first cell of each row belongs
                // to the fixed column. So row 1 holds "ro", "a b", "7" and "largo" in columns 1 to
                // 4. The marks "*", "$", "#" and "%" give each column its type.
                add("GRD", "grtb",
                    QStringLiteral("<3000|5|4|1;20;20;20;30|*;*;$;#;%| ;Fijo;$Texto;#Numero;Largo|") +
                        QStringLiteral(" \rro\ra b\r7\rlargo\n \rro2\rc\r8\rx"));
                add("MNU", "menu", QStringLiteral("Opcionestablas|GRIDSEL|AGREGAR;QUITAR|Agregar;Quitar|"));
                logic().Eventoscontrol(QStringLiteral("GRD"), QStringLiteral("grtb"),
                                       QStringLiteral("Opcionestablas|EVENTO|BOTON_2;BOTON_OK"));
            },
            [this](const QString& m, const QString& a) {
                if (m == QLatin1String("EVENTO") && a.startsWith(QLatin1String("BOTON_2")))
                    logic().Lanzamenu(QStringLiteral("menu"), a.section(QLatin1Char('|'), 1, 1), QString());
            });
        w.Propcontrol(QStringLiteral("TABLAS"), QStringLiteral("ROM|Tablas_ROM|"));
        // The widgets are looked up after the opening because the sheet's rows create them.
        grid = child<SheetGridView>(w, QStringLiteral("MSFlexGridprop0"));
        editor = child<QFrame>(w, QStringLiteral("Framegridprop0"));
        box = child<QLineEdit>(w, QStringLiteral("Textgridprop0"));
        procs.calls.clear();
    }
    // Tests count cells from 1, as the sheet does, with row and column 0 being the fixed ones. The
    // model leaves those out and counts from 0, so cell 1,2 is index(0, 1).
    QPoint cellCentre(int row, int col) { return grid->visualRect(grid->model()->index(row - 1, col - 1)).center(); }
    void doubleClick(int row, int col) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(row, col));
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(row, col));
    }
    // The address is two-digit row and column, as in "01,02", counted from 1.
    QString cell(const char* address) {
        return logic().Leecontrol(QStringLiteral("GRD"), QStringLiteral("grtb"), QStringLiteral("CEL:") + address);
    }

    SheetGridView* grid = nullptr;
    QFrame* editor = nullptr;
    QLineEdit* box = nullptr;
};

TEST_F(GridWindow, ShowsHeadersAndCells) {
    EXPECT_TRUE(grid->isVisible());
    // The header was given as "$Texto"; the type mark is taken off before it is shown.
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), "Texto");
    EXPECT_EQ(grid->model()->data(grid->model()->index(0, 1)).toString(), "a b");
    // The "#" column is aligned to the right, as numbers are.
    EXPECT_EQ(grid->model()->data(grid->model()->index(1, 2), Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignRight | Qt::AlignVCenter);
    // Cells are written with "CELL:" but read with "CEL:"; the new value has to reach the model
    // the view draws from.
    logic().Asignacontrol(QStringLiteral("GRD"), QStringLiteral("grtb"), QStringLiteral("CELL:02,03=99"));
    EXPECT_EQ(grid->model()->data(grid->model()->index(1, 2)).toString(), "99");
}

// Goes through the columns by type: "*" opens no editor, "$" opens a plain text box, and "#" adds
// the up and down buttons. Return and the OK button keep the text, while Escape drops it.
TEST_F(GridWindow, DoubleClickEditsByColumnType) {
    doubleClick(1, 1);  // a read-only column
    EXPECT_FALSE(editor->isVisible());

    doubleClick(1, 2);
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(box->text(), "a b");
    EXPECT_FALSE(child<QToolButton>(w, QStringLiteral("VScrollgridprop0Up"))->isVisible());
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("d e"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_FALSE(editor->isVisible());
    // A blank typed into a text cell is stored as an underscore, so "d e" is read back as "d_e".
    EXPECT_EQ(cell("01,02"), "d_e");

    doubleClick(2, 2);
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("nada"));
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_FALSE(editor->isVisible());
    // The cell still has the value it was loaded with; Escape threw "nada" away.
    EXPECT_EQ(cell("02,02"), "c");

    doubleClick(1, 3);
    auto* up = child<QToolButton>(w, QStringLiteral("VScrollgridprop0Up"));
    ASSERT_TRUE(up->isVisible());
    // The cell holds 7: two steps up and one down pass through 8 and 9 and end at 8.
    click(up);
    click(up);
    click(child<QToolButton>(w, QStringLiteral("VScrollgridprop0Down")));
    EXPECT_EQ(box->text(), "8");
    click(child<QPushButton>(w, QStringLiteral("Commandgridokprop0")));
    EXPECT_EQ(cell("01,03"), "8");
    // Return also stored a cell earlier on, yet there is just one call: only the OK button reports
    // "BOTON_OK".
    ASSERT_EQ(procs.calls.size(), 1);
    EXPECT_TRUE(procs.calls[0].startsWith(QStringLiteral("Opcionestablas|EVENTO|BOTON_OK|")));

    // A wide editor on the last column stays inside the sheet.
    doubleClick(1, 4);
    EXPECT_TRUE(editor->isVisible());
    // The extra pixel allows for rounding when sheet units are turned into pixels.
    EXPECT_LE(editor->geometry().right(), sheetpx::x(sheet::kFrameWidth - 250) + 1);
}

TEST_F(GridWindow, RightButtonReportsTheCellAndPopsUpTheMenu) {
    // Queued before the click, since the menu may keep control while it is open. The shot then
    // fires inside the menu's own loop, or else in processEvents() below.
    QTimer::singleShot(0, &w, [this] {
        QMenu* menu = w.popupMenuWidget();
        const QList<QAction*> actions = menu->actions();
        // The size is checked so that a menu that was not filled fails in the comparison below and
        // not by an index out of range.
        if (actions.size() > 1) actions[1]->trigger();
        menu->hide();
    });
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, cellCentre(2, 3));
    QCoreApplication::processEvents();
    // The click gives row 2 and column 3. The procedure passes the row on as the menu's context,
    // and that is why "QUITAR" ends in 2.
    EXPECT_EQ(procs.calls, (QStringList{"Opcionestablas|EVENTO|BOTON_2|2|3", "Opcionestablas|GRIDSEL|01|QUITAR|2"}));
    // The right click has also made 2,3 the current cell, which fills the first three pairs. The
    // last pair agrees with the 4 and 5 of the grid's description.
    EXPECT_EQ(logic().Leecontrol(QStringLiteral("GRD"), QStringLiteral("grtb"), QStringLiteral("PRM:")),
              "002,003,002,003,002,003,004,005");
}

}  // namespace
