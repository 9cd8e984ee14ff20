// Pasting into the program's text boxes on a real X server (tests/xvfbtest.sh runs these tests; on the offscreen
// platform they are skipped). Qt reads the clipboard or the selection twice for one paste, and Debian's Qt 6.4 ends
// the program when a QPlainTextEdit finds no format at the second read: when nothing owns what the paste reads, or its
// owner quits between the reads. A line edit that reads nothing loses its selected text. With the paste guard,
// installed as the program installs it, every way to paste into every editable box of every kind the windows show
// pastes from one read of the source it reads and does nothing when that read offers no text; the source is another
// program on the X server (SelectionPeer) or the program itself.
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

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "drawing/ui/formdraw_ports.h"
#include "platform/settingsstore.h"
#include "ports/cpuwindowport.h"
#include "ports/formtextport.h"
#include "shell/apptest.h"
#include "shell/commands.h"
#include "shell/qtspanish.h"
#include "shell/selectionpeer.h"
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
    std::optional<PasteGuard> guard{std::in_place};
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

void deselect(QWidget* w) {
    if (auto* box = qobject_cast<QPlainTextEdit*>(w)) box->moveCursor(QTextCursor::End);
    else if (auto* box = qobject_cast<QTextEdit*>(w)) box->moveCursor(QTextCursor::End);
    else if (auto* box = qobject_cast<QLineEdit*>(w)) box->end(false);
}

// Whether the text after a paste is the text before with the pasted text inserted at one place.
bool insertedOnce(const QString& before, const QString& after, const QString& pasted) {
    for (qsizetype at = 0; at <= before.size(); ++at)
        if (after == before.left(at) + pasted + before.mid(at)) return true;
    return false;
}

// The box's own surface, which takes its mouse events and its context menu: a scroll area's viewport.
QWidget* surfaceOf(QWidget* w) {
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) return area->viewport();
    return w;
}

// A point of the box's surface that the pointer reaches (no other widget of its window is on top of it there), in
// global coordinates; none when other widgets cover the whole box.
std::optional<QPoint> reachablePoint(QWidget* w) {
    QWidget* surface = surfaceOf(w);
    QWidget* window = surface->window();
    for (const QRect& rect : surface->visibleRegion()) {
        const QPoint at = rect.center();
        if (window->childAt(surface->mapTo(window, at)) == surface) return surface->mapToGlobal(at);
    }
    return std::nullopt;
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

enum class Kind { Key, MiddleButton, ContextMenu };

// A way to paste and the source it reads.
struct Way {
    Kind kind;
    QKeyCombination key;
    std::string name;
    QClipboard::Mode source;
};

// Every way to paste: each key Qt maps to a paste here (Ctrl+Shift+Insert pastes the selection, the others the
// clipboard), the middle button (the selection) and the context menu's paste item (the clipboard).
std::vector<Way> everyWay() {
    std::vector<Way> ways;
    for (const QKeySequence& keys : QKeySequence::keyBindings(QKeySequence::Paste)) {
        const QKeyCombination key = keys[0];
        const bool selection = key == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Insert);
        ways.push_back(
            {Kind::Key, key, keys.toString().toStdString(), selection ? QClipboard::Selection : QClipboard::Clipboard});
    }
    ways.push_back({Kind::MiddleButton, {}, "middle button", QClipboard::Selection});
    ways.push_back({Kind::ContextMenu, {}, "context menu", QClipboard::Clipboard});
    return ways;
}

// Pastes into the box as a user does: the box holds its window's focus and the keys go to the window; the middle
// button clicks near the box's top left corner; the context menu's paste item is chosen, enabled or not, after
// beforeChoosing has run with the menu open.
void paste(QWidget* w, const Way& way, const std::function<void()>& beforeChoosing = nullptr) {
    w->setFocus(Qt::OtherFocusReason);
    QWindow* window = w->window()->windowHandle();
    ASSERT_NE(window, nullptr);
    switch (way.kind) {
    case Kind::Key: QTest::keyClick(window, way.key.key(), way.key.keyboardModifiers()); break;
    case Kind::MiddleButton: {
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
    case Kind::ContextMenu: {
        QMenu* menu = openMenu(w);
        ASSERT_NE(menu, nullptr);
        QAction* item = pasteItem(menu);
        ASSERT_NE(item, nullptr);
        if (beforeChoosing) beforeChoosing();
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
        peer = std::make_unique<SelectionPeer>();
        ASSERT_TRUE(peer->connected());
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

    // The other program takes the clipboard or the selection, first giving up what it held of it; returns once the
    // program has seen the change, so that nothing it read of an earlier owner is kept.
    void offer(QClipboard::Mode mode, const QByteArray& text, int dataReads) {
        int changes = 0;
        QObject context;
        QObject::connect(QGuiApplication::clipboard(), &QClipboard::changed, &context,
                         [&](QClipboard::Mode changed) { changes += changed == mode; });
        peer->disown(mode);
        ASSERT_TRUE(peer->own(mode, text, dataReads));
        ASSERT_TRUE(QTest::qWaitFor([&] { return changes > 0; }, 60000));
    }

    std::unique_ptr<Program> program;
    std::unique_ptr<SelectionPeer> peer;
};

// The steps end at the Simulador's first text box; every box of every window, its text selected, takes every
// way to paste. A rich text box ended the program; a line edit lost the selected text.
TEST_F(PasteX11, WithNothingToPasteEveryBoxIgnoresThePaste) {
    const std::vector<Box> boxes = everyBox();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.front().widget->window()->windowTitle(), QStringLiteral("Simulador"));
    for (const Box& box : boxes) {
        for (const Way& way : everyWay()) {
            SCOPED_TRACE(box.name.toStdString() + ", " + way.name);
            const QString before = textOf(box.widget);
            box.widget->setFocus(Qt::OtherFocusReason);
            selectAll(box.widget);
            paste(box.widget, way);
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
        for (const Way& way : everyWay()) {
            SCOPED_TRACE(box.name.toStdString() + ", " + way.name);
            const QString& pasted = way.source == QClipboard::Selection ? selected : copied;
            const QString before = textOf(box.widget);
            deselect(box.widget);
            paste(box.widget, way);
            EXPECT_TRUE(insertedOnce(before, textOf(box.widget), pasted)) << textOf(box.widget).toStdString();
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

// What another program holds of the clipboard or the selection in a row of the table below.
enum class Holding { Text, Nothing, Leaving };

// Every way to paste into every box reads its own source once: with the clipboard full and the selection empty, with
// the selection full and the clipboard empty, and with an owner of both that names its formats and quits before
// giving the data. Only a read that gives text pastes; otherwise the box, its text selected, keeps it. Before, the
// paste keys were let through on the clipboard alone (Ctrl+Shift+Insert pastes the selection), and Qt read again
// after the guard's read: a rich text box ended the program, a line edit lost its selected text.
TEST_F(PasteX11, EveryWayPastesFromOneReadOfItsSource) {
    const QByteArray texts[] = {"4711", "0815"};  // the clipboard's, the selection's
    const struct {
        const char* name;
        Holding clipboard;
        Holding selection;
    } rows[] = {{"clipboard full, selection empty", Holding::Text, Holding::Nothing},
                {"clipboard empty, selection full", Holding::Nothing, Holding::Text},
                {"an owner that quits between the offer and the data", Holding::Leaving, Holding::Leaving}};
    std::set<std::string> keys;
    for (const Way& way : everyWay())
        if (way.kind == Kind::Key) keys.insert(way.name);
    for (const char* key : {"Ctrl+V", "Shift+Ins", "Ctrl+Shift+Ins", "F18"}) EXPECT_TRUE(keys.count(key)) << key;
    const std::vector<Box> boxes = everyBox();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Holding holdings[] = {row.clipboard, row.selection};
        for (const QClipboard::Mode mode : {QClipboard::Clipboard, QClipboard::Selection}) {
            if (holdings[mode] == Holding::Text) offer(mode, texts[mode], SelectionPeer::kAlways);
            else peer->disown(mode);
        }
        for (const Box& box : boxes) {
            for (const Way& way : everyWay()) {
                SCOPED_TRACE(box.name.toStdString() + ", " + way.name);
                const QString pasted = QString::fromLatin1(texts[way.source]);
                const bool pastes = holdings[way.source] == Holding::Text;
                std::function<void()> beforeChoosing;
                if (holdings[way.source] == Holding::Leaving) {
                    // The menu opens while the clipboard holds text, so that its "Pegar" is enabled.
                    const bool menu = way.kind == Kind::ContextMenu;
                    offer(way.source, texts[way.source], menu ? SelectionPeer::kAlways : 0);
                    if (menu) beforeChoosing = [&] { offer(way.source, texts[way.source], 0); };
                }
                const QString before = textOf(box.widget);
                box.widget->setFocus(Qt::OtherFocusReason);
                if (pastes) deselect(box.widget);
                else selectAll(box.widget);
                paste(box.widget, way, beforeChoosing);
                if (pastes) {
                    EXPECT_TRUE(insertedOnce(before, textOf(box.widget), pasted)) << textOf(box.widget).toStdString();
                } else {
                    EXPECT_EQ(textOf(box.widget), before);
                }
            }
        }
    }
}

// A drop of text from another program onto every box the pointer reaches reads the text once: a source that gives
// its text once after the drop and quits is pasted as one that stays, and a source that gives none is refused.
// Before, a rich text box read the text twice, took the drop and pasted nothing.
TEST_F(PasteX11, ADropFromAnotherProgramIsPastedFromOneRead) {
    const QByteArray text = "4711";
    const struct {
        const char* name;
        QByteArray text;
        int readsAfterDrop;
        bool taken;
    } rows[] = {{"a source that gives its text", text, SelectionPeer::kAlways, true},
                {"a source that gives its text once and quits", text, 1, true},
                {"a source that offers text and gives none", QByteArray(), SelectionPeer::kAlways, false}};
    std::set<QString> kinds;
    for (const auto& row : rows) {
        for (const Box& box : everyBox()) {
            SCOPED_TRACE(std::string(row.name) + ", " + box.name.toStdString());
            const std::optional<QPoint> at = reachablePoint(box.widget);
            if (!at) continue;
            kinds.insert(box.kind);
            const QString before = textOf(box.widget);
            const bool taken = peer->dragAndDrop(static_cast<std::uint32_t>(box.widget->window()->winId()), *at,
                                                 row.text, row.readsAfterDrop);
            EXPECT_EQ(taken, row.taken);
            if (row.taken) {
                EXPECT_TRUE(insertedOnce(before, textOf(box.widget), QLatin1String(text)))
                    << textOf(box.widget).toStdString();
            } else {
                EXPECT_EQ(textOf(box.widget), before);
            }
        }
    }
    for (const char* kind : {"QPlainTextEdit", "QLineEdit", "QComboBox"})
        EXPECT_TRUE(kinds.count(QLatin1String(kind))) << kind;
}

// The texts a box shows while it is typed into, pasted into the way given, typed into again and undone step by step.
QStringList undoSteps(QWidget* w, const Way& way) {
    QStringList steps;
    if (auto* box = qobject_cast<QLineEdit*>(w)) box->end(false);
    else if (auto* box = qobject_cast<QPlainTextEdit*>(w)) box->moveCursor(QTextCursor::End);
    w->setFocus(Qt::OtherFocusReason);
    QWindow* window = w->window()->windowHandle();
    QTest::keyClick(window, '1');
    QTest::keyClick(window, '2');
    paste(w, way);
    QTest::keyClick(window, '3');
    steps << textOf(w);
    for (int i = 0; i < 3; ++i) {
        if (auto* box = qobject_cast<QLineEdit*>(w)) box->undo();
        else if (auto* box = qobject_cast<QPlainTextEdit*>(w)) box->undo();
        steps << textOf(w);
    }
    return steps;
}

// A paste is undone as Qt's own paste is, in every box and every way: the undo steps of typing, pasting and typing
// again are those Qt makes when it pastes itself (without the guard, from an owner that stays).
TEST_F(PasteX11, EveryPasteIsUndoneAsQtUndoesItsOwn) {
    offer(QClipboard::Clipboard, "4711", SelectionPeer::kAlways);
    offer(QClipboard::Selection, "0815", SelectionPeer::kAlways);
    for (const Box& box : everyBox()) {
        for (const Way& way : everyWay()) {
            SCOPED_TRACE(box.name.toStdString() + ", " + way.name);
            const QString start = textOf(box.widget);
            const auto restart = [&] {
                if (auto* line = qobject_cast<QLineEdit*>(box.widget)) line->setText(start);
                else if (auto* plain = qobject_cast<QPlainTextEdit*>(box.widget)) plain->setPlainText(start);
            };
            restart();
            program->guard.reset();
            const QStringList qt = undoSteps(box.widget, way);
            program->guard.emplace();
            EXPECT_TRUE(qt.front().contains(QLatin1String(way.source == QClipboard::Selection ? "0815" : "4711")))
                << qt.front().toStdString();
            restart();
            EXPECT_EQ(undoSteps(box.widget, way), qt);
            restart();
        }
    }
}

}  // namespace
