// The global data windows on the offscreen platform: the character cells on the display formats sheet, the
// dialog's table frame with its "Aplica" button, and the events window.
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>

#include "globaldata/ui/formdlg_tables.h"
#include "globaldata/ui/formeven.h"
#include "globaldata/ui/globaldata_install.h"
#include "globaldata/ui/lcdwidgets.h"
#include "globaldatatest.h"
#include "platform/twips.h"
#include "ports/editingport.h"
#include "ports/eventsport.h"
#include "propsheets/ui/formprop.h"
#include "propsheets/ui/formprop_install.h"
#include "shell/commands.h"
#include "shell/ui/commands_host.h"
#include "shell/ui/mformpal.h"
#include "widgets/ui/formdlg.h"
#include "widgets/ui/menus_widgets.h"

namespace {

QPoint cellCenter(QTableWidget* grid, int row, int column) {
    return grid->visualRect(grid->model()->index(row, column)).center();
}

class GlobalWindows : public GlobaldataTest {
protected:
    ~GlobalWindows() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

TEST_F(GlobalWindows, TheCharacterCellsTakeClicksKeysAndButtons) {
    Formprop w;
    GlobalSheets sheets(w.logic());
    LcdWidgets lcd(sheets.lcd, w.sheetFrame());
    w.Propcontrol(QStringLiteral("DISPLAY"), QString());
    const auto value = [&w] { return w.logic().Leecontrol(QStringLiteral("LCD"), QStringLiteral("lcd1"), QString()); };
    ASSERT_NE(lcd.frameWidget(0), nullptr);
    EXPECT_TRUE(lcd.frameWidget(0)->isVisible());
    ASSERT_NE(lcd.cellWidget(31), nullptr);
    EXPECT_EQ(lcd.cellWidget(3)->text(), QStringLiteral("p"));
    EXPECT_EQ(lcd.cellWidget(16)->y(), 680 / 15);

    QTest::mouseClick(lcd.cellWidget(5), Qt::LeftButton);
    EXPECT_EQ(sheets.lcd.cursor(), 5);
    QTest::keyClick(lcd.cellWidget(5), Qt::Key_X);
    EXPECT_TRUE(value().startsWith(QStringLiteral("[00] Temp:x(##.#)C")));
    EXPECT_EQ(lcd.cellWidget(5)->text(), QStringLiteral("x"));
    QTest::keyClick(lcd.cellWidget(6), Qt::Key_Backspace);
    EXPECT_TRUE(value().startsWith(QStringLiteral("[00] Temp:(##.#)C ")));
    EXPECT_EQ(sheets.lcd.cursor(), 5);
    lcd.button(0, 2)->click();
    // "@" on a "#" makes the field's justified digits plain; the field keeps its head.
    EXPECT_TRUE(value().startsWith(QStringLiteral("[00] Temp:(@)(00.0)C")));
    EXPECT_EQ(lcd.cellWidget(5)->text(), QStringLiteral("a"));
    w.hide();
}

TEST_F(GlobalWindows, TheTableFrameAppliesWhatAnOpenEditorHolds) {
    Formdlg dlg;
    auto* frame = new FormdlgTables(&dlg);
    QTimer::singleShot(10000, &dlg, [&dlg] { dlg.Forzarcierre(); });
    QTimer::singleShot(0, &dlg, [&] {
        QTableWidget* grid = frame->grid();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCenter(grid, 1, 2));
        EXPECT_EQ(frame->logic().editor().open, TableEditor::Editor::Value);
        EXPECT_TRUE(frame->valueBox()->isVisible());
        frame->valueBox()->selectAll();
        QTest::keyClicks(frame->valueBox(), QStringLiteral("8"));
        dlg.button(Formdlg::EscButton)->click();  // "Aplica"
        EXPECT_FALSE(frame->valueBox()->isVisible());
        dlg.Procesateclas(27, QStringLiteral("ESC"));
    });
    const QString answer = dlg.Editaarreglos(QStringLiteral("OK_ESC_WAIT"), QStringLiteral("Tablas"),
                                             QStringLiteral("Aceptar||Aplica"),
                                             QStringLiteral("0|LIST|1|0|65535|10,45,45,00,00|0,0,7,0,0|||0||"
                                                            "tabla_1[2];p=0;ROM001:[0];7;:[1];9;"));
    EXPECT_EQ(answer, QStringLiteral("2/8;9/\r\n<:ROM001>tabla_1[2]|2|p=0||8;9|||||||"));
    EXPECT_FALSE(frame->hexBox()->isHidden());
}

TEST_F(GlobalWindows, TheEventsWindowShowsTheEventsAndOpensTheirDialogs) {
    Formeven w(nullptr, nullptr);
    w.showInFront();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Eventos de Varnok"));
    QTableWidget* grid = w.grid();
    EXPECT_EQ(grid->rowCount(), 31);
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("tercero"));
    EXPECT_EQ(grid->horizontalHeaderItem(5)->text(), QStringLiteral("Días Evento"));
    EXPECT_EQ(grid->item(3, 0)->text(), QStringLiteral("..."));
    // A click on the hour of the first event opens the hour dialog.
    dialogFake.answers << QStringLiteral("9");
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCenter(grid, 0, 3));
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialogFake.calls.join('\n').contains(QStringLiteral("Editar la Hora del Evento")));
    EXPECT_EQ(field(QStringLiteral(":EVT000"), 3), QStringLiteral("9"));
    EXPECT_EQ(grid->item(0, 3)->text(), QStringLiteral("9"));
    // Closing hides the window and stores the table.
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(field(QStringLiteral(":TBL006"), 1), QStringLiteral("24"));
}

// The shown columns share the grid's width in proportion as designed where each has room for its title; in a
// narrower window the narrow ones are widened to their titles and the grid still shows all of them; the window is
// never narrower than the columns at their least.
TEST_F(GlobalWindows, TheEventsColumnsShareTheGridAndHoldTheirTitles) {
    Formeven w(nullptr, nullptr);
    w.showInFront();
    QTableWidget* grid = w.grid();
    QHeaderView* header = grid->horizontalHeader();
    constexpr int kShown = EventsGrid::kCols - 1;
    // A title wraps at its blanks: a column is never narrower than the title's longest word.
    const auto longestWord = [header](const QString& title) {
        int longest = 0;
        for (const QString& word : title.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            longest = std::max(longest, header->fontMetrics().horizontalAdvance(word));
        return longest + 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    };
    const struct {
        const char* what;
        int asked;
        bool designed;  // wide enough for every column's designed share
    } cases[] = {
        {"wide", 1400, true},
        {"a 1024 screen's", 880, false},
        {"the least", 0, false},
        {"narrower than it may be", 200, false},
    };
    for (const auto& c : cases) {
        w.resize(c.asked > 0 ? c.asked : w.minimumWidth(), 500);
        QCoreApplication::processEvents();
        // The grid is filled again as the window is activated; its scroll bars follow.
        w.showInFront();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(w.width(), std::max(c.asked, w.minimumWidth())) << c.what;
        int total = 0;
        for (int col = 0; col < kShown; ++col) {
            const int width = grid->columnWidth(col);
            total += width;
            const QString title = grid->horizontalHeaderItem(col)->text();
            if (c.designed) {
                EXPECT_EQ(width, twips::toPx(w.logic().grid().widths.at(col))) << c.what << " " << title.toStdString();
            }
            EXPECT_GE(width, longestWord(title)) << c.what << " " << title.toStdString();
        }
        EXPECT_LE(total, grid->viewport()->width()) << c.what;
        EXPECT_FALSE(grid->horizontalScrollBar()->isVisible()) << c.what;
    }
    w.hide();
}

TEST_F(GlobalWindows, InstalledInTheMainWindow) {
    Mformpal main;
    MformpalCommands commands(main);
    FormpropInstall properties(main);
    GlobaldataInstall install(main, properties, commands.menus());
    // The global data menu opens the constants sheet in the property window.
    modelEditing().Editaconstante(QString(), 0, QStringLiteral("KTE"), QStringLiteral("Edición de Constantes"),
                                  QString(), QString(), 0, 0, 0);
    auto* prop = qobject_cast<Formprop*>(main.loadedWindow(QStringLiteral("Formprop")));
    ASSERT_NE(prop, nullptr);
    EXPECT_EQ(prop->windowTitle(), QStringLiteral("Edición de Constantes de la Aplicación"));
    prop->logic().Cancelarhoja();
    // The dialog carries the table frame.
    ASSERT_NE(main.dialogWindow(), nullptr);
    EXPECT_NE(main.dialogWindow()->findChild<QTableWidget*>(QStringLiteral("MSFlexGridtabvals")), nullptr);
    // The events window opens from the main window; its menu is the main window's popup, whose clicks come back.
    eventsEditor().showEditor();
    auto* events = qobject_cast<Formeven*>(main.loadedWindow(QStringLiteral("Formeven")));
    ASSERT_NE(events, nullptr);
    EXPECT_TRUE(events->isVisible());
    events->logic().mouseDown(1, 0, 2);
    MainMenus& menus = commands.menus();
    EXPECT_EQ(menus.itemCaption(QStringLiteral("mnuEvnEdicores"), 3), QStringLiteral("Elejir Variable Evento"));
    EXPECT_TRUE(menus.item(QStringLiteral("mnuEvnEdicores"), 3)->isVisible());
    EXPECT_FALSE(menus.item(QStringLiteral("mnuEvnEdicores"), 1)->isVisible());
    EXPECT_EQ(menus.itemCaption(QStringLiteral("mnuEvnEdicorlistas"), 1), QStringLiteral("alarma"));
    if (QMenu* popup = menus.menu(QStringLiteral("mnuEvnEdicore"))) popup->hide();
    commands::itemClicked(QStringLiteral("mnuEvnEdicorlistas"), 1);
    EXPECT_EQ(field(QStringLiteral(":EVT000"), 0), QStringLiteral("alarma"));
    EXPECT_EQ(field(QStringLiteral(":EVT000"), 12), QStringLiteral(":EVN001"));
    EXPECT_EQ(events->grid()->item(0, 0)->text(), QStringLiteral("alarma"));
    events->hide();
}

}  // namespace
