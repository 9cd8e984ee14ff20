// The micro-bootloader's steps on the link's own thread: send, receive, identify, the purge, the controller search over
// the bauds and the restarts.
#include "seriallink/bootexchange.h"

#include <QStringList>

#include <algorithm>
#include <utility>

#include "platform/ansicodec.h"
#include "platform/basictext.h"
#include "seriallink/linkclock.h"
#include "seriallink/linkreports.h"
#include "seriallink/linktexts.h"
#include "seriallink/serialline.h"
#include "store/modulegral.h"

using namespace txt;
using namespace linktext;

namespace {

// Bauds of the controller search after the first one, in fields of 8 characters.
const QString kSearchBauds = QStringLiteral("38400___9600____19200___57600___115200__38400___");
constexpr int kSearchPasses = 6;

const QByteArray kWakeUp = QByteArrayLiteral("Kvr?");
// How many of the exchange's last steps the error log gets when a download fails.
constexpr size_t kStepsKept = 32;

QString spacedHex(const QByteArray& bytes) { return Modulegral::Textoahexespaciado(ansi::decode(bytes)); }

// Time on the wire of bytes at the line's baud, rounded up.
qint64 wireMs(const SerialLine& line, qint64 bytes) {
    const qint32 baud = serialline::timingBaud(line);
    return (bytes * 10000 + baud - 1) / baud;
}

}  // namespace

BootExchange::BootExchange(SerialLine& line, LinkClock& clock, LinkReports& reports)
    : m_line(line), m_clock(clock), m_reports(reports), m_lastWrite(clock.nowMs()) {}

int BootExchange::characterTime(qint32 baud) {
    if (baud < 19200) return 13;
    if (baud < 38400) return 9;
    if (baud < 57600) return 6;
    return 3;
}

void BootExchange::pause(int ms, bool kept) {
    // A link going away ends the exchange: its waits end at once.
    if (m_reports.stopping()) return;
    const int asked = qBound(0, ms, 32767);
    const qint64 start = m_clock.nowMs();
    m_clock.pause(asked);
    if (kept) keep({Step::Kind::Pause, start, m_clock.nowMs() - start, asked, 0});
}

QByteArray BootExchange::takeInput() {
    m_line.waitForInput(0);
    return m_line.readAll();
}

void BootExchange::purge() {
    if (!m_line.isOpen()) return;
    takeInput();
    m_line.waitForOutput(serialline::drainLimitMs(m_line));
    takeInput();
    // The echo of what was sent before went with the rest.
    m_owed.clear();
}

bool BootExchange::sendStep(const QByteArray& bytes, int breakMs, int pauseMs) {
    if (breakMs > 0) {
        m_line.setBreak(true);
        pause(breakMs);
        m_line.setBreak(false);
        if (pauseMs > 0) pause(pauseMs);
    }
    return writeStep(bytes);
}

bool BootExchange::writeStep(const QByteArray& bytes) {
    // A stale byte never counts as an answer.
    beyondEcho(takeInput());
    m_early.clear();
    m_echoedSinceWrite = 0;
    m_answerBeforeEcho = false;
    const qint64 start = m_clock.nowMs();
    if (!bytes.isEmpty() && m_line.write(bytes) < 0) return false;
    if (m_echo != Echo::No) m_owed += bytes;
    m_line.waitForOutput(serialline::drainLimitMs(m_line));
    if (!bytes.isEmpty()) {
        // The controller may have had the last bytes before these as soon as they were written, and has these no later
        // than when they had been handed to the port (and their way): the time between is at least what it waited.
        const qint64 handed = m_clock.nowMs();
        m_lastGap = handed - m_lastWrite;
        m_lastWrite = start;
        // They go out at the baud: what comes in before they have (the line's echo among it) came while sending.
        const qint64 gone = start + wireMs(m_line, bytes.size());
        if (gone > handed) pause(int(gone - handed), false);
        keep({Step::Kind::Write, start, m_clock.nowMs() - start, bytes.size(), m_lastGap});
    }
    // An answer that came in while they went out (or before the thread looked, when it looked late) is the next step's.
    m_early = beyondEcho(takeInput());
    return m_line.isOpen();
}

QByteArray BootExchange::beyondEcho(QByteArray bytes) {
    // On a line that does not echo, a byte equal to one sent is the controller's.
    if (m_echo == Echo::No || bytes.isEmpty()) return bytes;
    qsizetype echoed = 0;
    while (echoed < bytes.size() && echoed < m_owed.size() && bytes.at(echoed) == m_owed.at(echoed)) ++echoed;
    m_echoedSinceWrite += echoed;
    m_owed.remove(0, echoed);
    bytes.remove(0, echoed);
    if (!bytes.isEmpty()) {
        // An answer: what is left of the echo is not coming.
        m_answerBeforeEcho = m_answerBeforeEcho || !m_owed.isEmpty();
        m_owed.clear();
    }
    return bytes;
}

void BootExchange::learnEcho() {
    // The query's echo came whole before the answer: the line echoes, from now on. The answer came first: it does not,
    // unless the line was seen echoing before (bytes taken for an echo at worst fail a page; an echo taken for an
    // answer could pass one the controller never took).
    if (m_echoedSinceWrite > 0 && !m_answerBeforeEcho) {
        m_echo = Echo::Yes;
    } else if (m_echoedSinceWrite == 0 && m_echo == Echo::Unknown) {
        m_echo = Echo::No;
        m_owed.clear();
    }
}

QByteArray BootExchange::receiveStep(int length, int pollMs, int idleLimit) {
    const qint64 start = m_clock.nowMs();
    int idle = idleLimit > 0 ? idleLimit : 1;
    QByteArray answer = std::exchange(m_early, QByteArray());
    while (answer.size() < length && !m_reports.stopping()) {
        pause(pollMs, false);
        if (!m_line.waitForInput(0)) {
            if (--idle < 1) break;
        } else {
            answer += beyondEcho(m_line.readAll());
            idle = idleLimit;
        }
    }
    keep({Step::Kind::Receive, start, m_clock.nowMs() - start, answer.size(), 0});
    return answer.left(length);
}

void BootExchange::keep(const Step& step) {
    m_steps.push_back(step);
    if (m_steps.size() > kStepsKept) m_steps.pop_front();
}

QString BootExchange::stepsText() const {
    const auto bytes = [](qint64 n) { return n == 1 ? QStringLiteral("1 byte") : QStringLiteral("%1 bytes").arg(n); };
    QStringList items;
    const qint64 first = m_steps.empty() ? 0 : m_steps.front().start;
    for (const Step& step : m_steps) {
        QString item = QString::number(step.start - first) + QLatin1Char(' ');
        switch (step.kind) {
        case Step::Kind::Write:
            item += QStringLiteral("escribe %1 en %2 ms, %3 ms sin escribir")
                        .arg(bytes(step.count))
                        .arg(step.took)
                        .arg(step.gap);
            break;
        case Step::Kind::Receive:
            item += QStringLiteral("recibe %1 en %2 ms").arg(bytes(step.count)).arg(step.took);
            break;
        case Step::Kind::Pause: item += QStringLiteral("pausa %1 ms, duró %2").arg(step.count).arg(step.took); break;
        }
        items << item;
    }
    return items.join(QStringLiteral("; "));
}

QByteArray BootExchange::identifyStep(int pollMs, int idleLimit, bool breakWake) {
    if (breakWake) {
        sendStep(QByteArray(), 5, 5);
    } else {
        sendStep(kWakeUp, 0, 0);
        pause(int(RoundEven(pollMs / 2.0)));
    }
    sendStep(kIdentifyQuery, 0, 0);
    const QByteArray answer = receiveStep(2, pollMs, idleLimit);
    const bool ready = answer.startsWith('W');
    if (ready) learnEcho();
    pause(pollMs);
    return ready ? answer : QByteArray();
}

BootExchange::Found BootExchange::findController(qint32 baud, bool breakWake, bool downloading) {
    Found found;
    for (int pass = 0; pass < kSearchPasses; ++pass) {
        const int charTime = characterTime(baud);
        m_line.setSettings(serialline::settingsFor(baud));
        purge();
        m_reports.console(kCrLf + QString::number(pass + 1) + QStringLiteral(":  Revisando a ") +
                              QString::number(baud) +
                              (downloading ? QStringLiteral(" Baud  \t") : QStringLiteral(" Baud     \t")),
                          QStringLiteral("CAT"));
        for (int attempt = 1; attempt <= kIdentifyTries; ++attempt) {
            if (m_reports.stopping()) return found;
            const QByteArray answer = identifyStep(charTime, downloading ? 2 : 4, breakWake);
            if (!downloading) m_reports.console(spacedHex(answer), QStringLiteral("CAT"));
            if (!answer.isEmpty()) {
                found.found = true;
                found.baud = baud;
                found.deviceType = answer.size() > 1 ? HexPad(static_cast<unsigned char>(answer.at(1)), 2) : QString();
                return found;
            }
            if (downloading && !m_line.isOpen()) {
                found.portFailed = true;
                return found;
            }
            m_reports.console(Hex(attempt) + QStringLiteral("  "), QStringLiteral("CAT"));
            pause(charTime);
            if (!m_line.isOpen()) {
                found.portFailed = downloading;
                return found;
            }
        }
        baud = ValInt(Mid(kSearchBauds, pass * 8 + 1, 8));
    }
    return found;
}

BootExchange::Restart BootExchange::restart(qint32 baud, const QByteArray& query, int pollMs) {
    m_line.setSettings(serialline::settingsFor(baud));
    if (!sendStep(query, 50, 2)) return Restart::PortFailed;
    return receiveStep(2, pollMs, 4).startsWith('W') ? Restart::Answered : Restart::Silent;
}
