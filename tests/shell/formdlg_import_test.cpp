/*
 * Tests the task import dialog by making the real dialog call on folders of application files and
 * acting on it from inside its wait. An action is scheduled first; then run() blocks until a
 * button or key ends the dialog, and returns the picked task as text. The frame attached to the
 * fixture's dialog fills the grid, holds the selection and remembers the folder from one call to
 * the next. Folders come from the fixture data, or are written by the test where the number of
 * rows matters.
 */
#include <QFrame>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include "common/testenv.h"
#include "platform/ansicodec.h"
#include "shell/formdlg_fixture.h"
#include "shell/ui/formdlg_import.h"
#include "store/classcore.h"

namespace {

// Shows the three buttons, with a 60 s time-out on the test's clock. These tests do not advance
// that clock, so the time-out plays no part in their answers.
const char* const kMode = "OK_NO_ESC_WAIT_TIME=60000";

// A folder with one application file offering count documented tasks.
void writeTasks(const QString& folder, int count) {
    QString text = QStringLiteral("//ARCHIVO FUENTE DE CONTROL SECUENCIAL GRAFICO (Vr.4.3.1)\r\n<PRG>P\r\n<TSK>Tareas");
    for (int n = 0; n < count; ++n) {
        // For n = 1 ref is TSK001 and the task is named T1; arg(ref) fills every %1 in one go,
        // which leaves %2 for n.
        const QString ref = QStringLiteral("TSK%1").arg(n, 3, 10, QLatin1Char('0'));
        text +=
            QStringLiteral("\r\n<;%1>T%2||0|0|\r\n<DOC000%1>Doc\r\nTarea %2\r\n</DOC000%1>\r\n</%1>").arg(ref).arg(n);
    }
    text += QStringLiteral("\r\n</TSK>\r\n</PRG>");
    ansi::writeFileAtomic(folder + QStringLiteral("/Muchas.Kvr"), text);
}

class FormdlgImportTest : public FormdlgTest {
protected:
    Classcore app;
    PortGuard<Classcore> appGuard{&app};
    // Declared last and so destroyed first, while the base class's dialog still exists. A dialog
    // deletes the frame it still has when it goes, which must not happen to a member object.
    FormdlgImport frame{&dlg};

    QString apps() const { return testenv::fixture(QStringLiteral("import/apps")); }
    // Blocks until the dialog ends, so the actions have to be scheduled before this is called.
    QString run(const QString& folder) {
        return dlg.Importatareas(QLatin1String(kMode), QStringLiteral("Importar Tareas desde Aplicaciones Externas"),
                                 QStringLiteral("Importar|Explorar|Cancelar"), folder);
    }
    QString cell(int row, int column) const {
        const QTableWidgetItem* item = frame.grid()->item(row, column);
        return item ? item->text() : QString();
    }
    void click(int row, int column) { Q_EMIT frame.grid()->cellClicked(row, column); }
    QPushButton* okButton() { return dlg.button(Formdlg::OkButton); }
};

}  // namespace

TEST_F(FormdlgImportTest, TheGridListsTheFoldersTasksAndAnswersTheSelectedOne) {
    at(50, [&] {
        EXPECT_EQ(frame.grid()->rowCount(), 4);
        EXPECT_EQ(frame.grid()->horizontalHeaderItem(1)->text(), QStringLiteral("Aplicación externa"));
        EXPECT_EQ(frame.grid()->horizontalHeaderItem(3)->text(), QStringLiteral("Descripción de la Tarea"));
        // Rows count from 0 and the headings are not among them, so row 1 carries the number 2.
        EXPECT_EQ(cell(1, 0), QStringLiteral("2"));
        EXPECT_EQ(cell(1, 1), QStringLiteral("Origen.Kvr"));
        EXPECT_EQ(cell(1, 2), QStringLiteral("ALFA"));
        EXPECT_EQ(cell(1, 3), QStringLiteral("Control de bomba"));
        EXPECT_EQ(cell(1, 4), QStringLiteral("TSK000"));
        EXPECT_EQ(child<QWidget>(QStringLiteral("Textlabelimport"))->property("text").toString(),
                  QStringLiteral("Importar Tareas desde Aplicaciones Externas"));
        EXPECT_FALSE(okButton()->isEnabled());
        // The title row does not exist as a data row; column 0 selects nothing.
        click(0, 0);
        EXPECT_FALSE(okButton()->isEnabled());
        click(1, 3);
        EXPECT_TRUE(okButton()->isEnabled());
        okButton()->click();
    });
    EXPECT_EQ(run(apps()), QStringLiteral("Origen.Kvr|ALFA|TSK000|") + apps());
    EXPECT_EQ(frame.rememberedFolder(), apps());
}

TEST_F(FormdlgImportTest, EnterAndEscapeAnswerNothing) {
    at(50, [&] {
        // A task is selected first, so the empty answers come from the keys and not from a missing
        // selection.
        click(2, 1);
        enter(focusHolder());
    });
    EXPECT_EQ(run(apps()), QString());
    at(50, [&] {
        click(2, 1);
        escape(focusHolder());
    });
    EXPECT_EQ(run(apps()), QString());
}

TEST_F(FormdlgImportTest, ExploringAnotherFolderReloadsAndForgetsTheSelection) {
    QTemporaryDir other;
    writeTasks(other.path(), 2);
    at(50, [&] {
        click(1, 2);
        dlg.button(Formdlg::NoButton)->click();  // "Explorar" opens the folder list without answering
        EXPECT_TRUE(frame.folderFrame()->isVisible());
        EXPECT_TRUE(unanswered());
        frame.chooseFolder(other.path());
        child<QPushButton>(QStringLiteral("Commanddirlist_0"))->click();
        EXPECT_FALSE(frame.folderFrame()->isVisible());
        EXPECT_EQ(frame.grid()->rowCount(), 2);
        EXPECT_EQ(cell(0, 2), QStringLiteral("T0"));
        // The click had selected a task in the old folder. Reloading puts the selection back to 0
        // but leaves OK enabled, so the press below ends the dialog with an empty answer.
        EXPECT_EQ(frame.selectedRow(), 0);
        EXPECT_TRUE(okButton()->isEnabled());  // as it was
        okButton()->click();
    });
    EXPECT_EQ(run(apps()), QString());
    EXPECT_EQ(frame.rememberedFolder(), other.path());

    // The next dialog shows the remembered folder whatever its default; cancelling the folder list keeps it.
    at(50, [&] {
        EXPECT_EQ(frame.grid()->rowCount(), 2);
        dlg.button(Formdlg::NoButton)->click();
        frame.chooseFolder(apps());
        child<QPushButton>(QStringLiteral("Commanddirlist_1"))->click();
        EXPECT_EQ(frame.grid()->rowCount(), 2);
        click(1, 4);
        okButton()->click();
    });
    EXPECT_EQ(run(apps()), QStringLiteral("Muchas.Kvr|T1|TSK001|") + other.path());
}

TEST_F(FormdlgImportTest, GridFrameAndWindowGrowWithTheRowsUpToALimit) {
    QTemporaryDir two;
    writeTasks(two.path(), 2);
    frame.Controlimporta(QStringLiteral("IMP_LOAD"), two.path());
    // The window is 800 twips taller than the frame, here and with 20 rows (5600 and 6400), where
    // the frame in turn is 600 taller than the grid.
    EXPECT_EQ(frame.frameHeightTwips(), 2600);
    EXPECT_EQ(dlg.heightTwips(), 3400);

    QTemporaryDir many;
    writeTasks(many.path(), 20);
    frame.Controlimporta(QStringLiteral("IMP_OPENDIR"));  // shows the remembered folder first
    frame.chooseFolder(many.path());
    frame.Controlimporta(QStringLiteral("IMP_SELDIR"), QStringLiteral("0"));
    EXPECT_EQ(frame.grid()->rowCount(), 20);
    EXPECT_EQ(frame.gridHeightTwips(), 5000);
    EXPECT_EQ(frame.frameHeightTwips(), 5600);
    EXPECT_EQ(dlg.heightTwips(), 6400);
}

TEST_F(FormdlgImportTest, ToolTipsShowTheTrimmedCellUnderThePointer) {
    frame.Controlimporta(QStringLiteral("IMP_LOAD"), apps());
    const auto tipAt = [&](int row, int column) {
        const QRect r = frame.grid()->visualRect(frame.grid()->model()->index(row, column));
        // The pointer position is passed in twips, 15 to a pixel, so the centre of the cell in
        // pixels is multiplied by 15.
        frame.Controlimporta(QStringLiteral("IMP_TOOLTT"), QString::number(r.center().x() * 15),
                             QString::number(r.center().y() * 15));
        return frame.grid()->toolTip();
    };
    EXPECT_EQ(tipAt(1, 2), QStringLiteral("ALFA"));
    EXPECT_EQ(tipAt(1, 0), QString());
    EXPECT_EQ(tipAt(0, 4), QStringLiteral("TSK007"));
    // 100000 twips is about 6666 pixels down, below the last of the four rows. The tip still held
    // TSK007, so this also checks that it is cleared.
    frame.Controlimporta(QStringLiteral("IMP_TOOLTT"), QStringLiteral("100"), QStringLiteral("100000"));
    EXPECT_EQ(frame.grid()->toolTip(), QString());
}

TEST_F(FormdlgImportTest, WithoutTheFrameTheKindAnswersAtOnce) {
    // This dialog is not under the watchdog and no action is scheduled to answer it, so the call
    // has to return by itself.
    Formdlg bare;
    EXPECT_EQ(bare.Importatareas(QLatin1String(kMode), QStringLiteral("x"), QStringLiteral("a|b|c"), apps()),
              QString());
}

TEST(FormdlgImportLifetime, TheFrameGoesWithItsDialog) {
    auto* dialog = new Formdlg;
    // The frame is on the heap because the dialog deletes it; QPointer turns null when that
    // happens.
    QPointer<FormdlgImport> frame = new FormdlgImport(dialog);
    delete dialog;
    EXPECT_TRUE(frame.isNull());
}
