// The settings sheets in the property window on the offscreen platform: the examples folder's directory list
// in the window's cover, and an input sheet's rows placed as widgets.
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include "propsheets/ui/formprop.h"
#include "propsheets/ui/settingsheets_install.h"
#include "sheetstest.h"

namespace {

class SheetWindow : public testing::Test {
protected:
    SheetWindow() {
        window.logic().setTimers(&timers);
        folders = addSettingsSheets(window);
    }
    ~SheetWindow() override { window.hide(); }

    QTreeView* list() { return window.coverFrame()->findChild<QTreeView*>(QStringLiteral("Dirlist")); }

    proptest::WorkFolder work;
    proptest::ManualTimers timers;
    FakeEditor editorFake;
    PortGuard<EditorPort> editorGuard{&editorFake};
    sheettest::FakeMain main;
    PortGuard<MainWindowPort> mainGuard{&main};
    sheettest::FakeComm comm;
    PortGuard<CommPort> commGuard{&comm};
    Formprop window;
    sheet::FolderListView* folders = nullptr;
};

TEST_F(SheetWindow, TheDirectoryListStandsInTheCover) {
    QTemporaryDir root;
    const QString chosen = root.path() + QStringLiteral("/Ejemplos");
    QDir().mkpath(chosen + QStringLiteral("/Sub"));
    window.Propcontrol(QStringLiteral("DIRLIST"), chosen + QStringLiteral("/|EXAMPLE|Selección del Directorio"));
    ASSERT_NE(list(), nullptr);
    EXPECT_TRUE(list()->isVisible());
    EXPECT_TRUE(window.coverFrame()->isVisible());
    EXPECT_EQ(window.windowTitle(), "Selección del Directorio");
    EXPECT_EQ(folders->currentFolder(), chosen);

    window.fixedButton(QStringLiteral("Aplicar"))->click();
    EXPECT_EQ(main.calls, QStringList{"SetExampleDir|" + chosen + "/"});
    EXPECT_FALSE(list()->isVisible());
    EXPECT_TRUE(window.isVisible());

    // A folder that does not exist opens the nearest one above it.
    window.Propcontrol(QStringLiteral("DIRLIST"), chosen + QStringLiteral("/No/Existe/|EXAMPLE|Directorio"));
    EXPECT_TRUE(list()->isVisible());
    EXPECT_EQ(folders->currentFolder(), chosen);
    window.fixedButton(QStringLiteral("Cancelar"))->click();
    EXPECT_EQ(main.calls.size(), 1);

    // Another sheet covers and uncovers the frame without the list.
    window.Propcontrol(QStringLiteral("TRAZADO"), QString());
    EXPECT_FALSE(list()->isVisible());
}

TEST_F(SheetWindow, InputSheetRowsShareTheirLines) {
    window.Propcontrol(QStringLiteral("ENTRADAS"), QStringLiteral(":INP003|ENTRA_4"));
    FormpropLogic& logic = window.logic();
    const int scan = 0;
    const int measured = 0;
    QWidget* button = window.rowWidget(SheetKind::But, scan);
    QWidget* text = window.rowWidget(SheetKind::Txt, measured);
    ASSERT_NE(button, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(button->isVisible());
    // The button stands in front of the dotted label of the row beside it, on the same line.
    EXPECT_EQ(logic.buttons()[scan].place.top - 120, logic.texts()[measured].place.top);
    QPushButton* push = qobject_cast<QPushButton*>(button);
    ASSERT_NE(push, nullptr);
    EXPECT_EQ(push->text(), "Iniciar la Lectura");
    QTest::mouseClick(push, Qt::LeftButton);
    EXPECT_EQ(logic.Leecontrol(QStringLiteral("TXT"), QStringLiteral("txt1"), QString()), "Para Comunicar");
}

}  // namespace
