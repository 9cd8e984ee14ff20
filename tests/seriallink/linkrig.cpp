/*
 * Drives the serial link on virtual time, where nothing happens until the test's thread steps the
 * clock. Each round of advance() takes the earliest of the scheduled actions, the link thread's
 * wait, the delay timer and the periodic timers, moves the time there and serves it. A write on
 * the line schedules the peer's hearing of the bytes through at(), and the peer's answer returns
 * by deliver() as another scheduled action. The link's own thread parks in threadWait(), and both
 * stepping loops let it go through releaseThread(). The rig puts its fakes in place before it
 * makes the link and takes them away after the link has gone.
 */
#include "seriallink/linkrig.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <thread>

#include "platform/ansicodec.h"
#include "platform/modulegral_folders.h"
#include "platform/wait.h"
#include "ports/port.h"

// ---- FakeClock -------------------------------------------------------------------------------------------------

void FakeClock::settleHere() {
    // Called from the link's own thread this does nothing, since that thread would otherwise wait
    // for itself to stop.
    if (std::this_thread::get_id() == m_home) m_gate.settle();
}

void FakeClock::startDelayTimer(int ms) {
    settleHere();
    delays.push_back(ms);
    m_delayActive = true;
    // A negative delay counts as 0 and is then due at once, yet it ends only when the clock is
    // next stepped, if only by advance(0).
    m_delayDue = now + std::max(ms, 0);
}

std::unique_ptr<LinkTimer> FakeClock::makeTimer(std::function<void()> tick) {
    settleHere();
    return std::make_unique<ManualTimer>(m_timers, now, std::move(tick));
}

void FakeClock::at(qint64 time, std::function<void()> action) {
    settleHere();
    // A time already past becomes now, so an action never pulls the clock back. Actions with equal
    // times run in the order they were scheduled, as a multimap keeps that order.
    m_actions.emplace(std::max(time, now), std::move(action));
}

void FakeClock::processEvents() {
    const wait::Nested serving;
    advance(0);
}

void FakeClock::waitForEvents() {
    const wait::Nested serving;
    advance(1);
}

void FakeClock::pause(int ms) {
    delays.push_back(ms);
    threadWait(now + std::max(ms, 0));
}

void FakeClock::threadWait(qint64 until, std::function<bool()> over) {
    // The lateness and a step's hold are added before the hold below is compared, so they can
    // carry a wait over its threshold. With until 100, threadLate 5 and holdThread(103, 50), the
    // wait reaches 105 and ends at 155.
    until += threadLate + stepHeld();
    if (m_hold && until >= m_hold->first) {
        until += m_hold->second;
        m_hold.reset();
    }
    m_gate.wait(until, std::move(over));
}

void FakeClock::holdThread(qint64 at, qint64 ms) {
    settleHere();
    m_hold = std::make_pair(at, ms);
}

void FakeClock::holdStep(int index, qint64 ms) {
    settleHere();
    m_stepHold = std::make_pair(index, ms);
}

qint64 FakeClock::stepHeld() {
    // The step is counted even with no hold set, so an index equal to the present threadSteps
    // means the very next step.
    const int step = threadSteps++;
    if (!m_stepHold || m_stepHold->first != step) return 0;
    return std::exchange(m_stepHold, std::nullopt)->second;
}

void FakeClock::lineStep() {
    if (std::this_thread::get_id() == m_home) return;
    // This waits on the gate directly: through threadWait() the hold would count as a further step
    // and be lengthened by threadLate.
    if (const qint64 held = stepHeld(); held > 0) m_gate.wait(now + held);
}

bool FakeClock::releaseThread(bool serving) {
    // The thread must have come to rest before its wait can be judged. On true the caller's loop
    // goes round again, because the freed thread may begin a new wait or schedule bytes for the
    // peer.
    m_gate.settle();
    if (!m_gate.waitOver(now)) return false;
    m_gate.start();
    if (serving) tickDue();
    return true;
}

void FakeClock::tickDue() {
    if (m_delayActive && m_delayDue <= now) m_delayActive = false;
    for (;;) {
        ManualTimer* timer = nullptr;
        for (ManualTimer* t : m_timers)
            if (t->active && t->due <= now && (!timer || t->due < timer->due)) timer = t;
        if (!timer) return;
        // The next due time is set before the tick, so a tick that changes its own timer has the
        // last word. At least 1 ms is added, or a timer of period 0 would stay due and this loop
        // would not end.
        timer->due = now + std::max(timer->period, 1);
        timer->tick();
    }
}

void FakeClock::stall(qint64 ms) {
    const qint64 target = now + std::max<qint64>(ms, 0);
    for (;;) {
        // Held, the window's thread serves no timer meanwhile.
        if (releaseThread(false)) continue;
        // The earliest of: a scheduled action, the end of the link's own thread's wait.
        const std::optional<qint64> thread = m_gate.waitsUntil();
        // An action wins a tie with the end of the thread's wait, so bytes that arrive at that
        // very time are there when the thread wakes.
        const bool action = !m_actions.empty() && m_actions.begin()->first <= target &&
                            (!thread || m_actions.begin()->first <= *thread);
        if (action) {
            now = std::max(now, m_actions.begin()->first);
            // The action is moved out and erased before it runs, because it may schedule others or
            // step the clock itself and meet the same entry again.
            auto run = std::move(m_actions.begin()->second);
            m_actions.erase(m_actions.begin());
            run();
        } else if (thread && *thread <= target) {
            // Only the time moves here; releaseThread() at the top of the next round lets the
            // thread run.
            now = std::max(now, *thread);
        } else {
            break;
        }
    }
    now = target;
    // Each timer due by now ticks once: its next tick falls after now.
    advance(0);
}

void FakeClock::advance(qint64 ms) {
    const qint64 target = now + ms;
    for (;;) {
        // At the end of the step the window's thread goes on while the link's own thread runs, until its next step.
        if (releaseThread(true)) {
            if (now >= target) return;
            continue;
        }
        // The earliest of: a scheduled action, the end of the link's own thread's wait, the delay timer, a periodic
        // timer.
        qint64 due = target + 1;
        // 0 is nothing due, 1 an action, 2 the delay timer, 3 a periodic timer and 4 the thread's
        // wait. The limit of target + 1 lets in what is due at the target itself, and the strict
        // comparisons give a tie to the one asked first: action, thread, delay, periodic.
        int kind = 0;
        ManualTimer* timer = nullptr;
        if (!m_actions.empty() && m_actions.begin()->first < due) {
            due = m_actions.begin()->first;
            kind = 1;
        }
        // The link's own thread before the timers that fall due with it, which then tick while it runs.
        if (const std::optional<qint64> thread = m_gate.waitsUntil(); thread && *thread < due) {
            due = *thread;
            kind = 4;
        }
        if (m_delayActive && m_delayDue < due) {
            due = m_delayDue;
            kind = 2;
        }
        for (ManualTimer* t : m_timers) {
            if (t->active && t->due < due) {
                due = t->due;
                kind = 3;
                timer = t;
            }
        }
        if (kind == 0) break;
        // Something overdue, such as a timer passed over by stall(), is served at the present
        // time; the clock does not go back.
        if (due > now) now = due;
        if (kind == 1) {
            auto action = std::move(m_actions.begin()->second);
            m_actions.erase(m_actions.begin());
            action();
        } else if (kind == 2) {
            m_delayActive = false;
        } else if (kind == 3) {
            // The next tick is reckoned from now, so a late timer does not catch up in a burst:
            // period 50, due at 100 but reached at 130, ticks next at 180.
            timer->due = now + std::max(timer->period, 1);
            timer->tick();
        }
    }
    // An action or tick may have waited and so stepped the clock beyond this target already; then
    // the later time stands.
    if (now < target) now = target;
}

// ---- FakeLine --------------------------------------------------------------------------------------------------

FakeLine::FakeLine(FakeClock& clock) : m_clock(clock) {}

QStringList FakeLine::eventTexts() const {
    QStringList r;
    for (const Event& e : events) r << e.what;
    return r;
}

void FakeLine::attach(ControllerCore& peer, const QString& port) { m_peers[port] = &peer; }

void FakeLine::deliver(const QByteArray& bytes, int delayMs) {
    // Whether the port is open is asked when the bytes arrive, so an answer that reaches a closed
    // port is lost.
    m_clock.at(m_clock.now + delayMs, [this, bytes] {
        if (m_open) m_input += bytes;
    });
}

bool FakeLine::open() {
    m_error = LineError::None;
    // Opening an open port succeeds without a second event and keeps the input already received.
    if (m_open) return true;
    if (!existing.contains(m_name)) {
        m_error = LineError::NotFound;
        return false;
    }
    if (busy.contains(m_name)) {
        m_error = LineError::InUse;
        return false;
    }
    m_open = true;
    m_input.clear();
    m_txDoneAt = m_clock.now;
    log(QStringLiteral("OPEN ") + m_name);
    return true;
}

void FakeLine::close() {
    if (!m_open) return;
    m_open = false;
    m_input.clear();
    log(QStringLiteral("CLOSE"));
}

bool FakeLine::setSettings(const QString& settings) {
    if (serialline::baudOf(settings) <= 0) return false;
    m_settings = settings;
    log(QStringLiteral("SET ") + settings);
    return true;
}

bool FakeLine::setDtr(bool on) {
    if (!m_open || refuseControlLines) return false;
    log(QStringLiteral("DTR %1").arg(on));
    return true;
}

bool FakeLine::setRts(bool on) {
    if (!m_open || refuseControlLines) return false;
    log(QStringLiteral("RTS %1").arg(on));
    return true;
}

bool FakeLine::setBreak(bool on) {
    if (!m_open || refuseControlLines) return false;
    log(QStringLiteral("BREAK %1").arg(on));
    return true;
}

bool FakeLine::setNoHandshake() {
    if (!m_open) return false;
    log(QStringLiteral("FLOW"));
    return true;
}

qint64 FakeLine::write(const QByteArray& bytes) {
    // The link's own thread may be held before its bytes go, and the port closed meanwhile.
    m_clock.lineStep();
    if (!m_open) {
        m_error = LineError::NotOpen;
        return -1;
    }
    written += bytes;
    log(QStringLiteral("WRITE ") + hexOf(bytes));
    const qint32 b = noWire ? 0 : baud() > 0 ? baud() : 9600;
    // New bytes queue behind those still leaving, so two writes in a row do not overlap on the
    // wire.
    const qint64 start = std::max(m_txDoneAt, m_clock.now);
    // Ten bits a byte, in ms, rounded up: 8 bytes at 9600 take 8.33 ms and count as 9. A baud of 0
    // stands for no wire time.
    const auto wire = [b](qint64 count) { return b > 0 ? (count * 10000 + b - 1) / b : 0; };
    m_txDoneAt = start + wire(bytes.size());
    // The baud is fixed at the time of writing, so a later change of settings does not alter how
    // the peer hears these bytes.
    const qint32 lineBaud = baud();
    ControllerCore* peer = m_peers.value(m_name, m_peers.value(QString()));
    if (peer) {
        // The peer hears the bytes as they come off the wire, a few at a time.
        constexpr int kPiece = 16;
        for (qsizetype i = 0; i < bytes.size(); i += kPiece) {
            const QByteArray piece = bytes.mid(i, kPiece);
            // Each time is worked out from the bytes so far, which keeps roundings from adding up:
            // 40 bytes at 9600 arrive in pieces at 17, 34 and 42 ms.
            const qint64 at = start + wire(i + piece.size());
            m_clock.at(at, [this, peer, piece, lineBaud] {
                if (m_open) peer->receive(piece, m_clock.now, lineBaud);
            });
        }
    } else if (onWrite) {
        onWrite(bytes);
    }
    return bytes.size();
}

qint64 FakeLine::bytesToWrite() const {
    if (m_open && stuck) return 1;
    if (!m_open || m_clock.now >= m_txDoneAt) return 0;
    const qint32 b = baud() > 0 ? baud() : 9600;
    // While time remains at least one byte is reported, since 1 ms at 9600 would come to 0 by the
    // division.
    return std::max<qint64>(1, (m_txDoneAt - m_clock.now) * b / 10000);
}

QByteArray FakeLine::read(qint64 max) {
    const QByteArray r = m_input.left(max);
    m_input.remove(0, r.size());
    m_clock.lineStep();
    return r;
}

QByteArray FakeLine::readAll() {
    const QByteArray r = m_input;
    m_input.clear();
    // The input is emptied before the thread can be held, so bytes that arrive during the hold
    // stay for the next read.
    m_clock.lineStep();
    return r;
}

bool FakeLine::waitForInput(int ms) {
    if (!m_input.isEmpty()) return true;
    if (ms <= 0 || !m_open) return false;
    // A closed port ends the wait too, so the input is asked again for the result.
    m_clock.threadWait(m_clock.now + ms, [this] { return !m_input.isEmpty() || !m_open; });
    return !m_input.isEmpty();
}

// The device takes the bytes at once, as a port hands them to the system, and sends them at the baud; one that stopped
// taking bytes never does.
bool FakeLine::waitForOutput(int ms) {
    if (!m_open || !stuck) return true;
    m_clock.threadWait(m_clock.now + std::max(ms, 0));
    return false;
}

// ---- LinkRig ---------------------------------------------------------------------------------------------------

struct LinkRig::Guards {
    explicit Guards(LinkRig& rig)
        : folders(work.path(), QString()),
          dialogGuard(&rig.dialogs),
          indicatorGuard(&rig.indicators),
          desktopGuard(&rig.desktop) {
        QDir(work.path()).mkpath(QStringLiteral("Bin"));
    }
    // The directory is declared first because the folder override takes its path; members go in
    // reverse order, so it also outlasts the override.
    QTemporaryDir work;
    Modulegral::FolderOverride folders;
    PortGuard<DialogPort> dialogGuard;
    PortGuard<IndicatorPort> indicatorGuard;
    PortGuard<DesktopPort> desktopGuard;
};

LinkRig::LinkRig() {
    QSettings(QSettings::UserScope, QStringLiteral("Quorvane"), QStringLiteral("Varnok"))
        .remove(QStringLiteral("Options"));
    m_guards = std::make_unique<Guards>(*this);
    link = std::make_unique<Commlink>(line, ports, clock, view);
    link->setTagReader([this](const QString& name) { return tags.value(name); });
}

LinkRig::~LinkRig() {
    // The link goes while its fakes are still installed, for its ending may still call on them.
    link.reset();
    m_guards.reset();
}

void LinkRig::havePorts(const QStringList& names) {
    for (const QString& n : names) line.existing.insert(n);
    ports.names = names;
    link->Commcontrol(QStringLiteral("INICIO"), QString());
}

QString LinkRig::connectModbus(const QString& name) {
    // The comma drops the first word's answer, so the caller gets the state after the connection.
    // An unlisted port is asked for as row -1.
    return link->Modbuscontrol(QStringLiteral("COMBO_SEL"), QString::number(rowOf(name))),
           link->Commcontrol(QStringLiteral("ESTADO"), QString());
}

ControllerCore& LinkRig::device(const QString& port) {
    // The map's slot is created empty on first use, so a second call for the same port finds the
    // same controller with its registers and faults.
    std::unique_ptr<ControllerCore>& d = m_devices[port];
    if (!d) {
        // Answers reach the program only while this device's port is the open one.
        d = std::make_unique<ControllerCore>([this, port](const QByteArray& bytes, int delayMs) {
            if (port.isEmpty() || line.portName() == port) line.deliver(bytes, delayMs);
        });
        line.attach(*d, port);
    }
    return *d;
}

int LinkRig::rowOf(const QString& name) const { return int(link->portRows().indexOf(QStringLiteral("COM") + name)); }

QString errorLog() { return ansi::readFile(Modulegral::Rutatrabajo() + QStringLiteral("/Bin/AppErr.log")).text; }

QString hexOf(const QByteArray& bytes) { return QString::fromLatin1(bytes.toHex(' ').toUpper()); }

QByteArray bytesOf(const char* hex) { return QByteArray::fromHex(QByteArray(hex)); }
