#pragma once
// Test rig of the serial link: a virtual clock, a recording serial port that moves bytes at the wire speed of
// its baud, a port list, a recording window, and the link on top of them, with the dialog, indicator and
// desktop ports faked. Nothing here waits for real time. The link's own thread runs on the virtual clock too, between
// the steps of the test's thread, which alone moves the time.
#include <QByteArray>
#include <QMap>
#include <QSet>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <thread>
#include <vector>

#include "common/fakes.h"
#include "common/manualtimer.h"
#include "common/threadgate.h"
#include "peers/controllercore.h"
#include "ports/desktopport.h"
#include "seriallink/commlink.h"
#include "seriallink/commview.h"
#include "seriallink/linkclock.h"
#include "seriallink/serialline.h"

// Virtual time: every wait for events is one millisecond; timers and scheduled actions run when the time
// reaches them, inside a wait as window events do. The link's own thread runs from the time its wait ends at to its
// next wait: its waits take time and nothing else does. It runs while the test's thread goes on with the link's timers
// that fall due then and with its own work up to its next step of the time, as in the program; each step, and every
// call of the test's thread that could meet it, waits for it first, so that the time, the scheduled actions (the
// peers') and the port never change under it.
class FakeClock final : public LinkClock {
public:
    qint64 now = 0;
    qint64 nowMs() override { return now; }
    void processEvents() override;
    void waitForEvents() override;
    void startDelayTimer(int ms) override;
    void stopDelayTimer() override { m_delayActive = false; }
    bool delayTimerActive() const override { return m_delayActive; }
    std::unique_ptr<LinkTimer> makeTimer(std::function<void()> tick) override;
    void pause(int ms) override;
    void threadBegins() override { m_gate.begin(); }
    void threadEnds() override { m_gate.end(); }

    // A wait of the link's own thread: until the time until, or until over() holds (asked on the test's thread).
    void threadWait(qint64 until, std::function<bool()> over = nullptr);
    // The link's own thread is late: each of its waits ends this much later, as on a computer busy with other programs.
    qint64 threadLate = 0;
    // The link's own thread gets no turn for ms once: its first wait that ends at or after at ends ms later.
    void holdThread(qint64 at, qint64 ms);
    // The steps of the link's own thread so far: its waits, its writes to the fake line and its reads from it.
    int threadSteps = 0;
    // The link's own thread gets no turn for ms once, at its step of that index (counted as threadSteps counts): at the
    // end of a wait, before a write, or after a read.
    void holdStep(int index, qint64 ms);
    // A write or a read of the fake line: a step of the link's own thread when that thread makes it.
    void lineStep();

    // Runs an action at a time (now when the time has passed).
    void at(qint64 time, std::function<void()> action);
    // Moves the time on by ms, running what falls due on the way.
    void advance(qint64 ms);
    // Moves the time on by ms while the window's thread is held (a pass that long, with no window event served): the
    // actions due on the way (the peers') run at their times and the link's own thread goes on; the delay timer and the
    // periodic timers that fall due tick once, at the end, as the late pass takes them.
    void stall(qint64 ms);
    // The link's waits in ms, in order: delays started on the delay timer and pauses of its own thread.
    std::vector<int> delays;

private:
    // Lets the link's own thread run while its wait is over, and serving, serves the timers due meanwhile; false when
    // it does not wait or its wait goes on.
    bool releaseThread(bool serving);
    // On the test's thread: waits until the link's own thread waits or has ended.
    void settleHere();
    std::thread::id m_home = std::this_thread::get_id();
    // The delay timer and the periodic timers due by now tick, each once.
    void tickDue();

    ThreadGate m_gate;
    std::optional<std::pair<qint64, qint64>> m_hold;
    std::optional<std::pair<int, qint64>> m_stepHold;
    // The hold due at the link's own thread's next step, taken out; 0 when none.
    qint64 stepHeld();
    std::vector<ManualTimer*> m_timers;
    std::multimap<qint64, std::function<void()>> m_actions;
    bool m_delayActive = false;
    qint64 m_delayDue = 0;
};

// A serial port on the virtual clock. Written bytes leave at the wire speed of the baud (10 bits a byte) and
// reach the attached peer when sent; the peer's answers arrive after their delay.
class FakeLine final : public SerialLine {
public:
    explicit FakeLine(FakeClock& clock);

    // Ports that exist, and those held by another program.
    QSet<QString> existing;
    QSet<QString> busy;
    // Control-line and break requests are refused, as on a pseudo-terminal.
    bool refuseControlLines = false;
    // The output never leaves (a device that stopped taking bytes).
    bool stuck = false;
    // Bytes written reach the peer at once, with no wire time (a pseudo-terminal).
    bool noWire = false;

    // What happened, with the time: "OPEN name", "CLOSE", "SET 9600,n,8,1", "DTR 1", "RTS 0", "BREAK 1",
    // "BREAK 0", "WRITE <hex>", "FLOW".
    struct Event {
        qint64 at;
        QString what;
    };
    std::vector<Event> events;
    QStringList eventTexts() const;
    // Every byte written, in order.
    QByteArray written;

    // A peer on one port ("": on every port without a peer of its own).
    void attach(ControllerCore& peer, const QString& port = QString());
    // Bytes that arrive delayMs from now.
    void deliver(const QByteArray& bytes, int delayMs);
    // Called with each write (and the time its last byte leaves) when no peer is attached.
    std::function<void(const QByteArray&)> onWrite;

    void setPortName(const QString& name) override { m_name = name; }
    QString portName() const override { return m_name; }
    bool open() override;
    void close() override;
    bool isOpen() const override { return m_open; }
    LineError lastError() const override { return m_error; }
    bool setSettings(const QString& settings) override;
    QString settings() const override { return m_settings; }
    qint32 baud() const override { return serialline::baudOf(m_settings); }
    bool setDtr(bool on) override;
    bool setRts(bool on) override;
    bool setBreak(bool on) override;
    bool setNoHandshake() override;
    qint64 write(const QByteArray& bytes) override;
    qint64 bytesToWrite() const override;
    qint64 bytesAvailable() override { return m_input.size(); }
    QByteArray read(qint64 max) override;
    QByteArray readAll() override;
    void moveToThread(QThread*) override {}
    bool waitForInput(int ms) override;
    bool waitForOutput(int ms) override;

private:
    void log(const QString& what) { events.push_back({m_clock.now, what}); }

    FakeClock& m_clock;
    QMap<QString, ControllerCore*> m_peers;
    QString m_name;
    bool m_open = false;
    LineError m_error = LineError::None;
    QString m_settings = serialline::settingsFor(9600);
    QByteArray m_input;
    qint64 m_txDoneAt = 0;  // when the last queued byte has left
};

class FakePorts final : public PortEnumerator {
public:
    QStringList names;
    QStringList availablePorts() override { return names; }
};

// Records what the link shows and asks of its windows.
class RecordingView final : public CommView {
public:
    QStringList calls;  // "show", "hide", "popup", "Modeportview|i|listing", "tool|word|arg", "enable|word"
    QStringList inputAnswers;
    bool visible = false;
    int deviceManager = 0;
    QStringList mirrorRows;
    QString mirrorText;
    QObject* mirror = nullptr;
    QList<bool> buttons;
    int progressMax = 0;
    int progressValue = 0;
    int busyPointer = 0;

    // Called as the window shows each console change and each progress step (a test holds the window's thread there).
    std::function<void()> showing;

    void consoleChanged(const QString&) override {
        if (showing) showing();
    }
    void buttonsChanged(const QList<bool>& enabled) override { buttons = enabled; }
    void progressChanged(int, int maximum, int value, bool) override {
        progressMax = maximum;
        progressValue = value;
        if (showing) showing();
    }
    void showWindow() override {
        visible = true;
        calls << QStringLiteral("show");
    }
    void hideWindow() override {
        visible = false;
        calls << QStringLiteral("hide");
    }
    bool windowVisible() const override { return visible; }
    void setBusyPointer(bool busy) override { busyPointer += busy ? 1 : -1; }
    void setMirror(QObject* box) override { mirror = box; }
    void setMirrorRows(const QStringList& rows) override { mirrorRows = rows; }
    void setMirrorText(const QString& text) override { mirrorText = text; }
    QString inputBox(const QString& prompt, const QString& deflt) override {
        calls << QStringLiteral("input|") + prompt + QLatin1Char('|') + deflt;
        return inputAnswers.isEmpty() ? QString() : inputAnswers.takeFirst();
    }
    void popupOptions() override { calls << QStringLiteral("popup"); }
    void Modeportview(int index, const QString& listing) override {
        calls << QStringLiteral("Modeportview|%1|%2").arg(index).arg(listing);
    }
    QString toolWord(const QString& word, const QString& argument) override {
        calls << QStringLiteral("tool|") + word + QLatin1Char('|') + argument;
        return QString();
    }
    void Habilitacomandos(const QString& word) override { calls << QStringLiteral("enable|") + word; }
    int Administradoractivo() override { return deviceManager; }
    void Abreadministrador() override { calls << QStringLiteral("devices"); }
};

class RecordingDesktop final : public DesktopPort {
public:
    QStringList boxes;
    void MsgBox(const QString& text) override { boxes << text; }
    int ReleaseCapture() override { return 1; }
};

// The link on the fakes, with the settings section emptied first so every test starts from the defaults.
struct LinkRig {
    LinkRig();
    ~LinkRig();

    FakeClock clock;
    FakeLine line{clock};
    FakePorts ports;
    RecordingView view;
    FakeDialogs dialogs;
    FakeIndicators indicators;
    RecordingDesktop desktop;
    QMap<QString, QString> tags;
    std::unique_ptr<Commlink> link;

    // Makes ports exist and lists them by name through the candidate list, then rebuilds the port box.
    void havePorts(const QStringList& names);
    // Connects to a listed port for Modbus (the port box word "COMBO_SEL").
    QString connectModbus(const QString& name);
    // The row of a port in the port box; -1 when absent.
    int rowOf(const QString& name) const;
    QString console() const { return link->consoleText(); }
    // An emulated controller on a port ("": every port), created on first use.
    ControllerCore& device(const QString& port = QString());

private:
    struct Guards;
    std::unique_ptr<Guards> m_guards;
    std::map<QString, std::unique_ptr<ControllerCore>> m_devices;
};

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// The error log's text.
QString errorLog();
// Bytes as upper-case hex pairs separated by blanks.
QString hexOf(const QByteArray& bytes);
QByteArray bytesOf(const char* hex);
