// Pasting into the program's text boxes on a real X server on which nothing owns the clipboard or the selection
// (tests/xvfbtest.sh runs these tests; on the offscreen platform they are skipped). There Debian's Qt 6.4 ends the
// program when a QPlainTextEdit pastes, by a paste key, by the middle button or by its context menu, and a line edit
// pasting nothing loses its selected text. With the paste guard, installed as the program installs it, every editable
// box of every kind the windows show ignores such a paste; with text on the clipboard and the selection every box
// pastes it as before.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTextEdit>

#include <memory>
#include <set>
#include <vector>

#include "drawing/ui/formdraw_ports.h"
#include "platform/settingsstore.h"
#include "ports/cpuwindowport.h"
#include "ports/formtextport.h"
#include "shell/apptest.h"
#include "shell/commands.h"
#include "shell/qtspanish.h"
#include "shell/ui/commands_host.h"
#include "simulator/modulesimula_commands.h"
#include "simulator/modulesimula_debug.h"
#include "simulator/ui/formcpuport.h"
#include "store/modulegral_version.h"
#include "taskeditor/ui/formedit.h"
#include "tracer/ui/tracer_ports.h"
#include "widgets/ui/formdlg.h"
#include "widgets/ui/pasteguard.h"

namespace {

// ---- The program ----------------------------------------------------------------------------------------------------

// Qt's own texts in Spanish, as the program installs them.
struct Spanish {
    Spanish() { EXPECT_NE(qtspanish::install(&owner), nullptr); }
    QObject owner;
};

// The program with Marcha_Paro open and the windows that hold editable text boxes shown: the Simulador (on a small
// image, as "Simular aplicación" shows it after "Compilar"), a document in the text window, the drawing window, the
// plotter and the dialog's text editor. Qt's texts and the paste guard are installed as the program installs them.
class Program : public ProgramFolders {
public:
    Program() {
        for (const char* sub : {"Kvn", "Kvp", "Kvr/Examples", "Bin"})
            QDir().mkpath(work + QLatin1Char('/') + QLatin1String(sub));
        const QString example = QStringLiteral("Marcha_Paro.Kvr");
        QFile::copy(testenv::programDir() + QStringLiteral("/Kvz/") + example,
                    work + QStringLiteral("/Kvr/") + example);
        const QString options = QStringLiteral("Options");
        settingsstore::SaveSetting(options, QStringLiteral("Ultima_Version"),
                                   Modulegral::Versionprograma(QStringLiteral("TEXT")));
        settingsstore::SaveSetting(options, QStringLiteral("Nombre_Aplicacion"), example);
        settingsstore::SaveSetting(options, QStringLiteral("Directorio_Aplicacion"), work + QStringLiteral("/Kvr/"));
        main.setTaskEditor(editor);
        started = main.Formload();
        main.show();

        Modulesimula::Cargamemoria(QStringLiteral("S10780009ED6010201\r\nS105FFFE80007D\r\nS9030000FC\r\n"));
        cpu.showWindow();
        windows << main.loadedWindow(QStringLiteral("Formcpu"));
        textWindow().Editadocumentos(QStringLiteral("MOTOR"), QStringLiteral("Arranque y parada de un motor"),
                                     QString());
        windows << main.loadedWindow(QStringLiteral("Formtext"));
        windows << shown("tbnDocappl", "Formdraw");
        windows << shown("tbnGraficar", "Formplot");
        main.dialogWindow()->Editatexto(QStringLiteral("OK_NO"), QStringLiteral("Digite el Nombre del Estado"),
                                        QStringLiteral("Aceptar|Cancelar|"), QStringLiteral("Estado_1"));
        windows << main.dialogWindow();
        for (QWidget* window : windows) EXPECT_TRUE(window && QTest::qWaitForWindowExposed(window, 60000));
    }
    ~Program() {
        Modulesimula::resetState();
        shelltest::clearSettings();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QWidget* shown(const char* command, const char* window) {
        commands::Ejecutacomando(QLatin1String(command));
        return main.loadedWindow(QLatin1String(window));
    }

    Spanish spanish;
    PasteGuard guard;
    Mformpal main;
    MformpalPorts ports{main};
    MformpalCommands commands{main};
    FormdrawPorts drawings{main};
    TracerPorts tracers{main};
    FormcpuPort cpu{main};
    Formedit* editor = new Formedit;
    PortGuard<EditorPort> editorGuard{editor};
    PortGuard<SimulatorPort> simulatorGuard{&Modulesimula::port()};
    shelltest::FakeBuild build;
    PortGuard<BuildPort> buildGuard{&build};
    FakeDialogs dialogs;
    PortGuard<DialogPort> dialogGuard{&dialogs};
    shelltest::FakeFileDialogs files;
    PortGuard<FileDialogPort> filesGuard{&files};
    shelltest::RecordingDesktop desk;
    PortGuard<DesktopPort> deskGuard{&desk};
    bool started = false;
    QList<QWidget*> windows;  // in the order shown; the Simulador first
};

// ---- Text boxes -----------------------------------------------------------------------------------------------------

// An editable text box a window shows: the widget that holds the text, the kind of box and a name to tell it by.
struct Box {
    QWidget* widget;
    QString kind;
    QString name;
};

std::vector<Box> editableBoxes(const QWidget* window) {
    std::vector<Box> boxes;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || !w->isEnabled()) continue;
        QString kind;
        if (const auto* box = qobject_cast<const QPlainTextEdit*>(w); box && !box->isReadOnly())
            kind = QStringLiteral("QPlainTextEdit");
        else if (const auto* box = qobject_cast<const QTextEdit*>(w); box && !box->isReadOnly())
            kind = QStringLiteral("QTextEdit");
        else if (const auto* box = qobject_cast<const QLineEdit*>(w); box && !box->isReadOnly())
            kind = qobject_cast<const QComboBox*>(w->parent())          ? QStringLiteral("QComboBox")
                   : qobject_cast<const QAbstractSpinBox*>(w->parent()) ? QStringLiteral("QAbstractSpinBox")
                                                                        : QStringLiteral("QLineEdit");
        if (kind.isEmpty()) continue;
        const QString name = w->objectName().isEmpty() ? w->parentWidget()->objectName() : w->objectName();
        boxes.push_back({w, kind, window->windowTitle() + QLatin1Char(' ') + name + QStringLiteral(" (") + kind + ')'});
    }
    return boxes;
}

QString textOf(const QWidget* w) {
    if (const auto* box = qobject_cast<const QPlainTextEdit*>(w)) return box->toPlainText();
    if (const auto* box = qobject_cast<const QTextEdit*>(w)) return box->toPlainText();
    if (const auto* box = qobject_cast<const QLineEdit*>(w)) return box->text();
    return {};
}

void selectAll(QWidget* w) {
    if (auto* box = qobject_cast<QPlainTextEdit*>(w)) box->selectAll();
    else if (auto* box = qobject_cast<QTextEdit*>(w)) box->selectAll();
    else if (auto* box = qobject_cast<QLineEdit*>(w)) box->selectAll();
}

// The box's own surface, which takes its mouse events and its context menu: a scroll area's viewport.
QWidget* surfaceOf(QWidget* w) {
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) return area->viewport();
    return w;
}

// The context menu's paste item, "Pegar" as the program speaks.
QAction* pasteItem(const QMenu* menu) {
    for (QAction* action : menu->actions())
        if (action->text().section(QLatin1Char('\t'), 0, 0) == QLatin1String("&Pegar")) return action;
    return nullptr;
}

// Opens the box's context menu with the mouse, as the right button does.
QMenu* openMenu(QWidget* w) {
    const QPoint at(4, 4);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, surfaceOf(w)->mapToGlobal(at));
    QApplication::sendEvent(surfaceOf(w), &event);
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// Chooses the item with the keyboard (the item highlighted, then Enter) and closes the menu if that left it open.
void choose(QMenu* menu, QAction* item) {
    QPointer<QMenu> open(menu);
    menu->setActiveAction(item);
    QTest::keyClick(menu, Qt::Key_Return);
    if (open && open->isVisible()) open->close();
    QCoreApplication::processEvents();
}

// ---- Ways to paste --------------------------------------------------------------------------------------------------

enum class Way { CtrlV, ShiftInsert, MiddleButton, ContextMenu };

const struct {
    Way way;
    const char* name;
} kWays[] = {{Way::CtrlV, "Ctrl+V"},
             {Way::ShiftInsert, "Shift+Insert"},
             {Way::MiddleButton, "middle button"},
             {Way::ContextMenu, "context menu"}};

// Pastes into the box as a user does: the box holds its window's focus and the keys go to the window; the middle
// button clicks near the box's top left corner; the context menu's paste item is chosen, enabled or not.
void paste(QWidget* w, Way way) {
    w->setFocus(Qt::OtherFocusReason);
    QWindow* window = w->window()->windowHandle();
    ASSERT_NE(window, nullptr);
    switch (way) {
    case Way::CtrlV: QTest::keyClick(window, Qt::Key_V, Qt::ControlModifier); break;
    case Way::ShiftInsert: QTest::keyClick(window, Qt::Key_Insert, Qt::ShiftModifier); break;
    case Way::MiddleButton: {
        const QPointF at(4, 4);
        QWidget* surface = surfaceOf(w);
        QMouseEvent press(QEvent::MouseButtonPress, at, surface->mapToGlobal(at), Qt::MiddleButton, Qt::MiddleButton,
                          Qt::NoModifier);
        QApplication::sendEvent(surface, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, surface->mapToGlobal(at), Qt::MiddleButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(surface, &release);
        break;
    }
    case Way::ContextMenu: {
        QMenu* menu = openMenu(w);
        ASSERT_NE(menu, nullptr);
        QAction* item = pasteItem(menu);
        ASSERT_NE(item, nullptr);
        choose(menu, item);
        break;
    }
    }
    QCoreApplication::processEvents();
}

// ---- The tests ------------------------------------------------------------------------------------------------------

class PasteX11 : public testing::Test {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server (tests/xvfbtest.sh)";
        // Nothing owns the clipboard or the selection: the X server is the test's own, and what an earlier test put
        // there is let go.
        for (QClipboard::Mode mode : {QClipboard::Clipboard, QClipboard::Selection}) {
            QGuiApplication::clipboard()->clear(mode);
            const QMimeData* data = QGuiApplication::clipboard()->mimeData(mode);
            ASSERT_TRUE(!data || data->formats().isEmpty());
        }
        program = std::make_unique<Program>();
        ASSERT_TRUE(program->started);
    }

    // Every editable box of the program's windows, with the kinds met.
    std::vector<Box> everyBox() {
        std::vector<Box> boxes;
        for (QWidget* window : program->windows) {
            EXPECT_NE(window, nullptr);
            if (!window) continue;
            const std::vector<Box> found = editableBoxes(window);
            EXPECT_FALSE(found.empty()) << window->windowTitle().toStdString();
            boxes.insert(boxes.end(), found.begin(), found.end());
        }
        std::set<QString> kinds;
        for (const Box& box : boxes) kinds.insert(box.kind);
        for (const char* kind : {"QPlainTextEdit", "QLineEdit", "QComboBox"})
            EXPECT_TRUE(kinds.count(QLatin1String(kind))) << kind;
        return boxes;
    }

    std::unique_ptr<Program> program;
};

// The steps end at the Simulador's first text box; every box of every window, its text selected, takes every
// way to paste. A rich text box ended the program; a line edit lost the selected text.
TEST_F(PasteX11, WithNothingToPasteEveryBoxIgnoresThePaste) {
    const std::vector<Box> boxes = everyBox();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.front().widget->window()->windowTitle(), QStringLiteral("Simulador"));
    for (const Box& box : boxes) {
        for (const auto& way : kWays) {
            SCOPED_TRACE(box.name.toStdString() + ", " + way.name);
            const QString before = textOf(box.widget);
            box.widget->setFocus(Qt::OtherFocusReason);
            selectAll(box.widget);
            paste(box.widget, way.way);
            EXPECT_EQ(textOf(box.widget), before);
        }
    }
}

TEST_F(PasteX11, WithTextToPasteEveryBoxPastesIt) {
    // Digits, which the boxes that turn their text to capitals keep as they are.
    const QString copied = QStringLiteral("4711");
    const QString selected = QStringLiteral("0815");
    QGuiApplication::clipboard()->setText(copied, QClipboard::Clipboard);
    QGuiApplication::clipboard()->setText(selected, QClipboard::Selection);
    for (const Box& box : everyBox()) {
        for (const auto& way : kWays) {
            SCOPED_TRACE(box.name.toStdString() + ", " + way.name);
            const QString& pasted = way.way == Way::MiddleButton ? selected : copied;
            const qsizetype before = textOf(box.widget).count(pasted);
            paste(box.widget, way.way);
            EXPECT_EQ(textOf(box.widget).count(pasted), before + 1) << textOf(box.widget).toStdString();
        }
    }
}

// The menu opened on a box with its text selected while the clipboard held text; the clipboard empties (its owner
// quits) before "Pegar" is chosen.
TEST_F(PasteX11, PegarOfAMenuOpenedOnTextDoesNothingOnceTheClipboardEmpties) {
    for (const Box& box : everyBox()) {
        SCOPED_TRACE(box.name.toStdString());
        box.widget->setFocus(Qt::OtherFocusReason);
        selectAll(box.widget);
        QGuiApplication::clipboard()->setText(QStringLiteral("4711"));
        QMenu* menu = openMenu(box.widget);
        ASSERT_NE(menu, nullptr);
        QAction* item = pasteItem(menu);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->isEnabled());
        QGuiApplication::clipboard()->clear();
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        ASSERT_TRUE(!data || data->formats().isEmpty());
        const QString before = textOf(box.widget);
        choose(menu, item);
        EXPECT_EQ(textOf(box.widget), before);
    }
}

}  // namespace
