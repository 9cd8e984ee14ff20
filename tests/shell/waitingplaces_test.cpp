// Every place where the program waits while window events go on, started through the program's own commands in the
// whole program offscreen, and at every pass of the event loop inside the wait the user asks for each command that
// would close or replace the application: none runs inside the wait (which goes on with its objects), each is held
// with a word on the status line, the waits that only the user ends are ended, and the last one asked for runs once
// the wait has returned, from the top-level loop. The communications window owns its link, as in the program, so
// that leaving inside a wait of the link would destroy it under the wait (AddressSanitizer).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/longwork.h"
#include "ports/indicatorport.h"
#include "realworktest.h"
#include "seriallink/commlink.h"
#include "seriallink/linkclock.h"
#include "seriallink/ui/formcom.h"
#include "shell/commands.h"
#include "store/classcore.h"
#include "widgets/ui/formdlg.h"
#include "windowmanager.h"

namespace {

// The link's clock on virtual time that serves window events: every wait for events is a pass of the event loop and
// a tenth of a second of the link's time, so that the link's delays take a few passes and no real time.
class PassClock final : public LinkClock {
public:
    qint64 nowMs() override { return m_now; }
    void processEvents() override { QCoreApplication::processEvents(); }
    void waitForEvents() override {
        QCoreApplication::processEvents();
        if (!held || !held()) m_now += 100;
    }
    void startDelayTimer(int ms) override {
        m_due = m_now + std::max(ms, 0);
        m_delay = true;
    }
    void stopDelayTimer() override { m_delay = false; }
    bool delayTimerActive() const override { return m_delay && m_now < m_due; }
    std::unique_ptr<LinkTimer> makeTimer(std::function<void()> tick) override {
        return m_timers.makeTimer(std::move(tick));
    }
    // The port never opens: no exchange with a controller runs.
    void pause(int) override {}

    // While it answers true the link's time stands: its delays wait for what the test waits for.
    std::function<bool()> held;

private:
    QtLinkClock m_timers;
    qint64 m_now = 0;
    qint64 m_due = 0;
    bool m_delay = false;
};

// A computer without serial ports.
class NoPorts final : public PortEnumerator {
public:
    QStringList availablePorts() override { return {}; }
};

// The recording dialogs, but the program's own dialog for the next call: the waiting place's dialog, while the
// questions of the commands held for it are answered by the recording ones.
class PlaceDialogs final : public FakeDialogs {
public:
    explicit PlaceDialogs(Mformpal& main) : m_main(main) {}
    bool nextIsReal = false;

    void Presentamensajes(const QString& time, const QString& text, const QString& caption, int iniwait,
                          const QString& redir) override {
        if (real()) m_main.dialogWindow()->Presentamensajes(time, text, caption, iniwait, redir);
        else FakeDialogs::Presentamensajes(time, text, caption, iniwait, redir);
    }
    QString Confirmaopcion(const QString& mode, const QString& text, const QString& caption, const QString& deflt,
                           int iniwait) override {
        return real() ? m_main.dialogWindow()->Confirmaopcion(mode, text, caption, deflt, iniwait)
                      : FakeDialogs::Confirmaopcion(mode, text, caption, deflt, iniwait);
    }
    QString Editatexto(const QString& mode, const QString& text, const QString& caption, const QString& deflt, double x,
                       double y, double corrX) override {
        return real() ? m_main.dialogWindow()->Editatexto(mode, text, caption, deflt, x, y, corrX)
                      : FakeDialogs::Editatexto(mode, text, caption, deflt, x, y, corrX);
    }
    QString Editatiempo(const QString& mode, const QString& text, const QString& caption, const QString& deflt,
                        double x, double y, double corrX) override {
        return real() ? m_main.dialogWindow()->Editatiempo(mode, text, caption, deflt, x, y, corrX)
                      : FakeDialogs::Editatiempo(mode, text, caption, deflt, x, y, corrX);
    }
    void Forzarcierre() override { m_main.dialogWindow()->Forzarcierre(); }

private:
    bool real() { return std::exchange(nextIsReal, false); }
    Mformpal& m_main;
};

const QString kHeld = QStringLiteral("Espere: Hay una Operación en Curso");

class WaitingPlacesTest;

// A waiting place: how the user starts it, whether its dialog is the program's own, which command is given last
// (held, it runs after the wait: the held one goes round the commands from place to place), and whether it waits
// inside the main window's close, where a close asked again does nothing (Qt's own: the close is under way).
struct Place {
    const char* what;
    bool dialog;
    void (*start)(WaitingPlacesTest&);
    int held;
    bool closing = false;
};

// A command that closes or replaces the application: how the user gives it, what its file dialog is answered once it
// runs ("" for none), and what it has left then.
struct Command {
    const char* what;
    void (*give)(WaitingPlacesTest&);
    QString (*picks)(WaitingPlacesTest&);
    void (*check)(WaitingPlacesTest&);
};

class WaitingPlacesTest : public RealWorkTest, public ::testing::WithParamInterface<int> {
public:
    static const std::vector<Place>& places();
    static const std::vector<Command>& commandList();

protected:
    void SetUp() override {
        RealWorkTest::SetUp();
        w.registerToolWindow(QStringLiteral("Formcom"), [this](Mformpal& main) {
            auto* window = new Formcom(&main, line, ports, clock);
            window->Formload();
            return window;
        });
        ASSERT_TRUE(start());
        w.show();
        marchaParo = openWorkCopy("Marcha_Paro");
        ASSERT_EQ(store.Filenme(), marchaParo);
        files.calls.clear();
        placeDialogs.calls.clear();
    }

    QString prototype() {
        const QString path = work + QStringLiteral("/Kvr/Cruce.Kvp");
        if (!QFile::exists(path)) QFile::copy(example("Semaforo"), path);
        return path;
    }
    QString status() const { return w.textcompila()->text(); }
    Formcom* comm() { return qobject_cast<Formcom*>(w.toolWindow(QStringLiteral("Formcom"))); }
    void openedIs(const QString& file) {
        EXPECT_EQ(store.Filenme(), file);
        EXPECT_EQ(indicators().Estamodificado(), 0);
        EXPECT_EQ(w.Terminar(), 0);
    }
    void left() {
        EXPECT_EQ(w.Terminar(), -1);
        EXPECT_EQ(w.loadedWindow(QStringLiteral("Formcom")), nullptr);
    }

    // Starts the wait and serves it, giving every command and closing the communications window at every pass of the
    // event loop inside it, and closing a menu or a dialog of Qt's own at the fifth pass; answers the passes. Nothing
    // may run inside the wait, nor on its return: heldEachPass of the commands are held with the word at each pass.
    int whileWaiting(const std::function<void()>& start, const std::vector<std::function<void()>>& given,
                     int heldEachPass) {
        int passes = 0;
        int held = 0;
        QTimer pass;
        pass.setSingleShot(true);
        pass.setInterval(0);
        QObject::connect(&pass, &QTimer::timeout, [&] {
            ++passes;
            for (const std::function<void()>& command : given) {
                w.textcompila()->clear();
                command();
                if (status().contains(kHeld)) ++held;
            }
            // A tool window's close only hides it: it runs at once, and destroys nothing of the wait.
            if (QWidget* window = w.loadedWindow(QStringLiteral("Formcom"))) window->close();
            if (passes == 5) {
                if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
                else if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
            }
            pass.start();
        });
        pass.start();
        start();
        pass.stop();
        EXPECT_EQ(held, heldEachPass * passes);
        EXPECT_TRUE(files.calls.isEmpty()) << files.calls.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(placeDialogs.calls.filter(QStringLiteral("CFM|")).isEmpty())
            << placeDialogs.calls.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(store.Filenme(), marchaParo);
        EXPECT_EQ(w.Terminar(), 0);
        EXPECT_NE(w.loadedWindow(QStringLiteral("Formcom")), nullptr);
        EXPECT_EQ(testenv::commandHeld(), passes > 0);
        return passes;
    }

    shelltest::NoLine line;
    NoPorts ports;
    PassClock clock;
    PlaceDialogs placeDialogs{w};
    PortGuard<DialogPort> placeDialogsGuard{&placeDialogs};
    QString marchaParo;
};

const std::vector<Command>& WaitingPlacesTest::commandList() {
    static const std::vector<Command> list{
        {"Nuevo", [](WaitingPlacesTest&) { commands::Ejecutacomando(QStringLiteral("tbnNuevo")); },
         [](WaitingPlacesTest& t) { return t.work + QStringLiteral("/Kvn/Base.Kvn"); },
         [](WaitingPlacesTest& t) { t.openedIs(t.work + QStringLiteral("/Kvn/Base.Kvn")); }},
        {"Abrir", [](WaitingPlacesTest&) { commands::Ejecutacomando(QStringLiteral("tbnAbrir")); },
         [](WaitingPlacesTest& t) { return t.example("Semaforo"); },
         [](WaitingPlacesTest& t) { t.openedIs(t.example("Semaforo")); }},
        {"Ejemplo", [](WaitingPlacesTest&) { commands::Ejecutacomando(QStringLiteral("tbnEjemplo")); },
         [](WaitingPlacesTest& t) { return t.example("Bomba"); },
         [](WaitingPlacesTest& t) { t.openedIs(t.example("Bomba")); }},
        {"Prototipo", [](WaitingPlacesTest&) { commands::Ejecutacomando(QStringLiteral("tbnPlantilla")); },
         [](WaitingPlacesTest& t) { return t.prototype(); }, [](WaitingPlacesTest& t) { t.openedIs(t.prototype()); }},
        // The library offered is the application's own: the change is refused as no other library.
        {"Cambiar librería", [](WaitingPlacesTest&) { commands::Ejecutacomando(QStringLiteral("tbnCamblib")); },
         [](WaitingPlacesTest&) { return testenv::programDir() + QStringLiteral("/Kvl/S08SH32.Kvl"); },
         [](WaitingPlacesTest& t) {
             ASSERT_EQ(t.files.calls.size(), 1);
             EXPECT_TRUE(t.files.calls.first().contains(QStringLiteral("Seleccione el Autómata")));
             t.openedIs(t.marchaParo);
         }},
        {"Archivo › Cerrar", [](WaitingPlacesTest&) { commands::Ejecutacomando(QStringLiteral("tbnCerrar")); },
         [](WaitingPlacesTest&) { return QString(); }, [](WaitingPlacesTest& t) { t.left(); }},
        {"the title bar's close", [](WaitingPlacesTest& t) { t.w.close(); },
         [](WaitingPlacesTest&) { return QString(); }, [](WaitingPlacesTest& t) { t.left(); }},
    };
    return list;
}

const std::vector<Place>& WaitingPlacesTest::places() {
    static const std::vector<Place> list{
        // The link's delay after the port list is made again (leaving destroyed the link under it).
        {"Revisar", false, [](WaitingPlacesTest&) { commands::itemClicked(QStringLiteral("mnvPuertos"), 3); }, 6},
        // The link's delay after a port is chosen with the communications window shown.
        {"PortChoice", false,
         [](WaitingPlacesTest& t) {
             t.comm()->show();
             commands::itemClicked(QStringLiteral("mnvPuertos"), 0);
         },
         5},
        // The message that no port is there, waiting inside the link's handling of its port box.
        {"AutoWithoutPorts", true, [](WaitingPlacesTest&) { commands::itemClicked(QStringLiteral("mnvPuertos"), 4); },
         0},
        // The question of leaving.
        {"LeavingQuestion", true, [](WaitingPlacesTest&) { commands::Ejecutacomando(QStringLiteral("tbnCerrar")); }, 1,
         true},
        // The name of a new textual function.
        {"TextualFunctionName", true,
         [](WaitingPlacesTest&) { commands::Ejecutacomando(QStringLiteral("tbnNewTxtFunc")); }, 2},
        // The connection gesture from a state.
        {"ConnectionGesture", false,
         [](WaitingPlacesTest&) {
             core().Inicioconexion(QStringLiteral(";EST000TSK000"),
                                   QStringLiteral("Lleve El Mouse al Estado de Destino ... o Pulse Escape"), QString(),
                                   QString());
         },
         3},
        // The communications window's options menu, a menu of Qt's own.
        {"DriverMenu", false, [](WaitingPlacesTest& t) { t.comm()->link().Commandcom_Click(1); }, 4},
        // The name of a port to add, a dialog of Qt's own.
        {"PortName", false, [](WaitingPlacesTest& t) { t.comm()->link().chooseRow(2); }, 6},
        // The time dialog of a condition: the start origin's delay.
        {"TimeDialog", true,
         [](WaitingPlacesTest&) {
             core().Editatransicion(QStringLiteral(":ORG000TSK000"), QStringLiteral("TIM:ARGTRN_03;CTI001"),
                                    QStringLiteral("0.2"), QStringLiteral("Digite el Tiempo Deseado"), QString(), 0, 0,
                                    0, -1);
         },
         5},
    };
    return list;
}

// Every command at every pass of the place's wait, the held one given last; once the wait has returned the held one
// runs from the top-level loop and leaves the program alive and its application whole.
TEST_P(WaitingPlacesTest, HoldWhatWouldCloseOrReplaceTheApplicationUntilTheyHaveReturned) {
    const Place& place = places().at(size_t(GetParam()));
    const std::vector<Command>& all = commandList();
    const Command& last = all.at(size_t(place.held));
    SCOPED_TRACE(last.what);
    std::vector<std::function<void()>> given;
    for (size_t i = 1; i <= all.size(); ++i) {
        const Command& c = all[(size_t(place.held) + i) % all.size()];
        given.push_back([this, &c] { c.give(*this); });
    }

    // The user confirms whatever is asked: a command run inside the wait would go through.
    placeDialogs.answers = QStringList(int(all.size()), QStringLiteral("OK"));
    placeDialogs.nextIsReal = place.dialog;
    const int closes = 2;
    EXPECT_GT(
        whileWaiting([this, &place] { place.start(*this); }, given, int(given.size()) - (place.closing ? closes : 0)),
        0);

    // The top-level loop runs the last command given, with the user's answers.
    if (const QString file = last.picks(*this); !file.isEmpty()) files.answers = {file};
    placeDialogs.answers = {QStringLiteral("OK")};
    testenv::serveHeld();
    EXPECT_FALSE(testenv::commandHeld());
    // The held word belongs to the wait.
    EXPECT_FALSE(status().contains(kHeld)) << status().toStdString();
    last.check(*this);
}

// A command held for the wait, and another one given once the wait has returned but before the top-level loop has run
// the held one (a close of the window manager comes when it comes): the later one runs at once in the held one's place,
// the held word goes with the wait, and the held command never runs.
TEST_P(WaitingPlacesTest, ACommandGivenBeforeTheHeldOneHasRunTakesItsPlace) {
    const Place& place = places().at(size_t(GetParam()));
    const std::vector<Command>& all = commandList();
    const Command& held = all.at(size_t(place.held));
    const Command& later = all.at(size_t(place.held + 1) % all.size());
    SCOPED_TRACE(std::string(held.what) + ", then " + later.what);
    placeDialogs.answers = {QStringLiteral("OK")};
    placeDialogs.nextIsReal = place.dialog;
    EXPECT_GT(whileWaiting([this, &place] { place.start(*this); }, {[this, &held] { held.give(*this); }}, 1), 0);

    if (const QString file = later.picks(*this); !file.isEmpty()) files.answers = {file};
    placeDialogs.answers = {QStringLiteral("OK")};
    later.give(*this);
    EXPECT_FALSE(status().contains(kHeld)) << status().toStdString();
    EXPECT_FALSE(testenv::commandHeld());
    testenv::serveHeld();
    later.check(*this);
}

INSTANTIATE_TEST_SUITE_P(Places, WaitingPlacesTest, ::testing::Range(0, int(WaitingPlacesTest::places().size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(WaitingPlacesTest::places().at(size_t(info.param)).what);
                         });

}  // namespace

// ---- Closes on a real X server ----------------------------------------------------------------------------------------

namespace {

// Counts the closes that reach top-level windows; installed after the program's own filters, it sees them first.
// The closes of the marker, a window no modal window blocks, are counted apart and go no further: the X server
// serves one client's messages in the order it sends them, and Qt its events in the order they come, so once the
// marker's close has arrived every close sent before it has been served too (or dropped, for a blocked window).
class CloseCount final : public QObject {
public:
    CloseCount() {
        marker.setFlags(Qt::ToolTip);
        marker.create();
        QCoreApplication::instance()->installEventFilter(this);
    }
    int count = 0;
    int markers = 0;
    QWindow marker;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Close || !watched->isWindowType()) return false;
        if (watched == &marker) {
            ++markers;
            return true;
        }
        ++count;
        return false;
    }
};

}  // namespace

class ClosesX11 : public WaitingPlacesTest {
public:
    static int cases() { return int(placeList().size() * ways().size()) * kMostCloses; }

protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server (tests/xvfbtest.sh)";
        WaitingPlacesTest::SetUp();
        ASSERT_TRUE(wm.connected());
        comm()->show();
        QCoreApplication::processEvents();
    }

    // A way to close: how it is given, whether it closes the main window (the others close a tool window), and
    // whether it comes from the X server (the others reach their windows before they return, or not at all).
    struct Way {
        const char* what;
        void (*give)(ClosesX11&);
        bool main;
        bool fromServer;
    };
    static const std::vector<Way>& ways() {
        static const std::vector<Way> list{
            {"the title bar's close", [](ClosesX11& t) { t.wm.close(t.w.winId()); }, true, true},
            {"Archivo › Cerrar", [](ClosesX11&) { commands::Ejecutacomando(QStringLiteral("tbnCerrar")); }, true,
             false},
            // What the end of a session does: every window is asked to close.
            {"every window's close", [](ClosesX11&) { QApplication::closeAllWindows(); }, true, false},
            {"the communications window's title bar", [](ClosesX11& t) { t.wm.close(t.comm()->winId()); }, false, true},
        };
        return list;
    }
    // The places: those of the waits' table, and the question of saving a changed application on leaving.
    static constexpr int kSaveQuestion = -1;
    static std::vector<int> placeList() {
        std::vector<int> list{kSaveQuestion};
        for (int i = 0; i < int(places().size()); ++i) list.push_back(i);
        return list;
    }
    static constexpr int kMostCloses = 3;

    // The main window is whole: shown by the X server and answering.
    void expectMainWindowShown() {
        EXPECT_TRUE(w.isVisible());
        ASSERT_NE(w.windowHandle(), nullptr);
        EXPECT_NE(w.windowHandle()->handle(), nullptr) << "the main window's native window was destroyed";
        EXPECT_TRUE(wm.shows(w.winId()));
        EXPECT_EQ(w.Terminar(), 0);
    }

    // Sends the marker's close after what the X server was given so far; answers the count of markers that says it
    // has arrived.
    int markAfterServer() {
        wm.close(closes.marker.winId());
        return ++markersSent;
    }
    // Serves events until the X server's closes given so far have been served. A bound that only a lost message
    // reaches ends it.
    bool serveServer() {
        const int marked = markAfterServer();
        return QTest::qWaitFor([&] { return closes.markers >= marked; }, 60000);
    }

    // A change the leaving question asks to save.
    void edit() {
        store.Regpropsave(QStringLiteral(":DVC011"), QStringLiteral("|7"));
        indicators().Marcamodificado(QStringLiteral("SAVE"), -1);
    }

    WindowManager wm;
    CloseCount closes;
    int markersSent = 0;
};

// However many closes arrive, by whatever way, while a question of leaving or saving or any wait is up, the program
// stays with its main window shown and answering, its change kept, or ends through its leaving question.
TEST_P(ClosesX11, EveryCloseGivenInsideAWaitLeavesTheProgramWholeOrEndsThroughItsQuestion) {
    const int index = GetParam();
    const int given = 1 + index % kMostCloses;
    const Way& way = ways().at(size_t(index / kMostCloses) % ways().size());
    const int placeIndex = placeList().at(size_t(index / kMostCloses / int(ways().size())));
    const bool saveQuestion = placeIndex == kSaveQuestion;
    const bool question = saveQuestion || places().at(size_t(placeIndex)).closing;
    SCOPED_TRACE(std::string(saveQuestion ? "SaveQuestion" : places().at(size_t(placeIndex)).what) + ", " + way.what +
                 ", " + std::to_string(given) + " times");
    if (saveQuestion) edit();
    const QString text = store.coreText();

    // The closes are given at the wait's first pass; the wait's dialog or menu is answered as the user would ("No
    // salir" on a question) once the program has served them all, and the link's time stands until then.
    const int before = closes.count;
    int expected = 0;
    const auto arrived = [&] { return closes.count - before; };
    int marked = 0;
    const auto served = [&] { return closes.markers >= marked; };
    clock.held = [&] { return !served(); };
    // Only a message the X server lost reaches it.
    QDeadlineTimer lost(QDeadlineTimer::Forever);
    bool sent = false;
    QTimer pass;
    pass.setSingleShot(true);
    pass.setInterval(0);
    QObject::connect(&pass, &QTimer::timeout, [&] {
        if (!sent) {
            sent = true;
            // The start's own close (a question's) has reached its window already.
            const int started = arrived();
            for (int i = 0; i < given; ++i) way.give(*this);
            // Qt drops what the server sends to a window a modal dialog blocks.
            const bool blocked = QApplication::activeModalWidget() != nullptr;
            expected = way.fromServer && !blocked ? started + given : arrived();
            if (way.fromServer) {
                marked = markAfterServer();
                lost.setRemainingTime(60000);
            }
        } else if (served() || lost.hasExpired()) {
            if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
            else if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
            else if (question && w.dialogWindow()->isVisible()) {
                for (QAbstractButton* button : w.dialogWindow()->findChildren<QAbstractButton*>())
                    if (button->isVisible() && button->text() == QStringLiteral("No salir")) button->click();
            } else if (w.dialogWindow()->isVisible()) {
                w.dialogWindow()->Forzarcierre();
            } else {
                // The connection gesture, as Escape ends it.
                core().cancelConnection();
            }
        }
        pass.start();
    });
    placeDialogs.nextIsReal = question || places().at(size_t(placeIndex)).dialog;
    // A close held for the wait asks its question once the wait has returned; the user stays.
    placeDialogs.answers = QStringList(8, QStringLiteral("ESC"));
    pass.start();
    if (saveQuestion) commands::Ejecutacomando(QStringLiteral("tbnCerrar"));
    else places().at(size_t(placeIndex)).start(*this);
    pass.stop();
    clock.held = nullptr;
    EXPECT_TRUE(sent);
    // (A dialog whose time ran out before the X server's closes came has ended by itself: they reach the top level,
    // where each asks and the user stays.)
    EXPECT_TRUE(QTest::qWaitFor(served, 60000)) << "the X server's closes never came";
    testenv::serveHeld();

    // (A held close adds its own once it runs.)
    EXPECT_GE(arrived(), expected);
    expectMainWindowShown();
    EXPECT_EQ(store.coreText(), text) << "the change was lost";
    EXPECT_EQ(indicators().Estamodificado(), saveQuestion ? -1 : 0);
    EXPECT_FALSE(status().contains(kHeld)) << status().toStdString();
    if (!way.main) {
        EXPECT_NE(w.loadedWindow(QStringLiteral("Formcom")), nullptr);
    }

    // Then the user leaves through the question.
    placeDialogs.answers = {saveQuestion ? QStringLiteral("NO") : QStringLiteral("OK")};
    placeDialogs.nextIsReal = false;
    placeDialogs.calls.clear();
    // (Every window's close stops at the first tool window that only hides, as Qt's does: the program stays.)
    if (way.main && way.fromServer) {
        way.give(*this);
        EXPECT_TRUE(serveServer()) << "the X server's close never came";
    } else {
        commands::Ejecutacomando(QStringLiteral("tbnCerrar"));
    }
    EXPECT_EQ(placeDialogs.calls.filter(QStringLiteral("CFM|")).size(), 1)
        << placeDialogs.calls.join('\n').toStdString();
    left();
}

INSTANTIATE_TEST_SUITE_P(Closes, ClosesX11, ::testing::Range(0, ClosesX11::cases()));

// Closes that reach the main window once the user has said to leave: the program is ending, and none of them asks
// again or takes the leaving back, by whatever way it comes.
class LeavingClosesX11 : public ClosesX11 {
public:
    struct Later {
        const char* what;
        void (*give)(LeavingClosesX11&);
    };
    static const std::vector<Later>& later() {
        static const std::vector<Later> list{
            // The window manager's, queued behind the one that asks (a user who clicks again and again).
            {"the title bar's close twice more, queued behind the first",
             [](LeavingClosesX11& t) {
                 t.wm.close(t.w.winId());
                 t.wm.close(t.w.winId());
             }},
            {"the title bar's close once the first was served",
             [](LeavingClosesX11& t) {
                 ASSERT_TRUE(t.serveServer());
                 t.wm.close(t.w.winId());
             }},
            {"Archivo › Cerrar",
             [](LeavingClosesX11& t) {
                 ASSERT_TRUE(t.serveServer());
                 commands::Ejecutacomando(QStringLiteral("tbnCerrar"));
             }},
            {"every window's close",
             [](LeavingClosesX11& t) {
                 ASSERT_TRUE(t.serveServer());
                 QApplication::closeAllWindows();
             }},
        };
        return list;
    }
};

TEST_P(LeavingClosesX11, AfterTheUserSaidToLeaveNoCloseAsksAgain) {
    const Later& c = later().at(size_t(GetParam()));
    SCOPED_TRACE(c.what);
    // "Sí" to the first question; any other would be "No salir".
    placeDialogs.answers = {QStringLiteral("OK")};
    placeDialogs.nextIsReal = false;
    placeDialogs.calls.clear();
    wm.close(w.winId());
    c.give(*this);
    ASSERT_TRUE(serveServer()) << "the X server's closes never came";
    testenv::serveHeld();
    EXPECT_EQ(placeDialogs.calls.filter(QStringLiteral("CFM|")).size(), 1)
        << placeDialogs.calls.join('\n').toStdString();
    left();
}

INSTANTIATE_TEST_SUITE_P(Leaving, LeavingClosesX11, ::testing::Range(0, int(LeavingClosesX11::later().size())));
