// The gateway's line protocol: one line out, its answer collected until the line falls silent, and the trace
// line of every completed exchange.
#include "platform/basictext.h"
#include "seriallink/linkclock.h"
#include "tracer/formremoto_logic.h"

using namespace txt;
using namespace gateway;

void FormremotoLogic::Retardogateway(int milliseconds) {
    m_timerrmt->start(milliseconds);
    while (m_timerrmt->isActive())
        if (!waitForEvents()) return;
}

QString FormremotoLogic::Transaccion(const QString& line, int intervalMs, int polls, int idlePolls, int sentChecks) {
    const std::shared_ptr<Life> life = m_life;
    // Whatever waits in the input belongs to no answer of this line.
    commcontrol(QStringLiteral("PURGA"));
    commcontrol(QStringLiteral("ENVIA"), line);
    if (sentChecks <= 0) sentChecks = 10;
    for (int i = 0; i < sentChecks; ++i) {
        Retardogateway(intervalMs);
        if (!life->alive) return QString();
        if (Val(commcontrol(QStringLiteral("TXDCHK"))) == 0) break;
    }
    // The answer ends when the line has been silent for the idle polls, also when it began late: the polls
    // bound only the wait for its first byte, and three times as many bound an answer that never stops.
    const int idleLimit = qMax(1, idlePolls);
    QString answer;
    int idle = 0;
    bool complete = false;
    for (int poll = 0; poll < 3 * polls; ++poll) {
        if (poll >= polls && answer.isEmpty()) break;
        Retardogateway(intervalMs);
        if (!life->alive) return QString();
        const QString got = commcontrol(QStringLiteral("RECIBE"), QStringLiteral("0"));
        if (!got.isEmpty()) {
            answer += got;
            idle = idleLimit;
        } else if (idle > 0 && --idle == 0) {
            complete = true;
            break;
        }
    }
    if (!complete) return QString();
    // The blocks of the network key and the token are shown as asterisks.
    QString shownLine = line;
    QString shownAnswer = answer;
    const QString word = Left(line, 4);
    if (line == QLatin1String("RD1") || line == QLatin1String("RD4") || word == QLatin1String("WR1=") ||
        word == QLatin1String("WR4=")) {
        shownAnswer = asterisks(answer);
        if (word.startsWith(QLatin1String("WR"))) shownLine = word + asterisks(Mid(line, 5));
    }
    const QString head = ZeroFill(m_counter, 2) + QStringLiteral(": ");
    setStatus(Left(line, 2) == QLatin1String("RD") ? head + shownLine + QStringLiteral(" = ") + shownAnswer
                                                   : head + shownAnswer + QStringLiteral(" = ") + shownLine);
    m_counter = (m_counter + 1) % 100;
    return answer;
}
