// The micro-bootloader's steps on the link's own thread: send, receive, identify, the purge, the controller search over
// the bauds and the restarts.
#include "seriallink/bootexchange.h"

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

QString spacedHex(const QByteArray& bytes) { return Modulegral::Textoahexespaciado(ansi::decode(bytes)); }

// Time on the wire of bytes at the line's baud, rounded up.
qint64 wireMs(const SerialLine& line, qint64 bytes) {
    const qint32 baud = serialline::timingBaud(line);
    return (bytes * 10000 + baud - 1) / baud;
}

}  // namespace

BootExchange::BootExchange(SerialLine& line, LinkClock& clock, LinkReports& reports)
    : m_line(line), m_clock(clock), m_reports(reports), m_lastReached(clock.nowMs()) {}

int BootExchange::characterTime(qint32 baud) {
    if (baud < 19200) return 13;
    if (baud < 38400) return 9;
    if (baud < 57600) return 6;
    return 3;
}

void BootExchange::pause(int ms) {
    // A link going away ends the exchange: its waits end at once.
    if (!m_reports.stopping()) m_clock.pause(qBound(0, ms, 32767));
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
    takeInput();
    m_early.clear();
    m_echoOrAnswer.clear();
    const qint64 start = m_clock.nowMs();
    if (!bytes.isEmpty() && m_line.write(bytes) < 0) return false;
    m_line.waitForOutput(serialline::drainLimitMs(m_line));
    if (!bytes.isEmpty()) {
        // The controller heard the program's last bytes no sooner than their wire time after they were written, and
        // these no later than when they had been handed to the port: the time between is at least what it waited.
        const qint64 handed = m_clock.nowMs();
        m_lastGap = handed - m_lastReached;
        m_lastReached = start + wireMs(m_line, bytes.size());
        // They go out at the baud: what comes in before they have (the line's echo among it) came while sending.
        if (m_lastReached > handed) pause(int(m_lastReached - handed));
    }
    keepEarlyAnswer(bytes);
    return m_line.isOpen();
}

void BootExchange::keepEarlyAnswer(const QByteArray& sent) {
    // Nor does the line's echo of the bytes; but an answer that came in while they went out (or before the thread
    // looked, when it looked late) is the next step's. Bytes that read as the first of those sent may be either: an
    // answer of one byte equal to the first byte sent (a sum equal to a page's only byte) is taken for an echo unless
    // nothing follows it.
    m_early = takeInput();
    m_echoOrAnswer.clear();
    if (m_early.startsWith(sent)) {
        m_echoOrAnswer = m_early.left(sent.size());
        m_early.remove(0, sent.size());
    } else if (sent.startsWith(m_early)) {
        m_echoOrAnswer = std::exchange(m_early, QByteArray());
    }
}

QByteArray BootExchange::receiveStep(int length, int pollMs, int idleLimit) {
    int idle = idleLimit > 0 ? idleLimit : 1;
    QByteArray answer = std::exchange(m_early, QByteArray());
    while (answer.size() < length && !m_reports.stopping()) {
        pause(pollMs);
        if (!m_line.waitForInput(0)) {
            if (--idle < 1) break;
        } else {
            answer += m_line.readAll();
            idle = idleLimit;
        }
    }
    if (answer.isEmpty()) answer = m_echoOrAnswer;
    m_echoOrAnswer.clear();
    return answer.left(length);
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
    pause(pollMs);
    return answer.startsWith('W') ? answer : QByteArray();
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
