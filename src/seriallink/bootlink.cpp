// The micro-bootloader link (controller search, restart, download) and the direct-bootloader restart as the window's
// thread asks for them, and the link's own thread that runs their exchanges.
#include <QThread>

#include <functional>

#include "platform/basictext.h"
#include "platform/busyguard.h"
#include "ports/dialogport.h"
#include "seriallink/bootexchange.h"
#include "seriallink/commlink.h"
#include "seriallink/commview.h"
#include "seriallink/linkclock.h"
#include "seriallink/linkreports.h"
#include "seriallink/linktexts.h"
#include "store/modulegral.h"

using namespace txt;
using namespace linktext;

namespace {

// The link's own thread: it runs one exchange, whose end is the last thing it does.
class LinkThread final : public QThread {
public:
    explicit LinkThread(std::function<void()> exchange) : m_exchange(std::move(exchange)) {}

protected:
    void run() override { m_exchange(); }

private:
    std::function<void()> m_exchange;
};

constexpr char kRestartLead = char(0xF5);
// How often the window takes what the link's own thread reports while it runs.
constexpr int kReportMs = 10;

}  // namespace

// ---- The link's own thread -------------------------------------------------------------------------------------

void Commlink::runExchange(const std::function<void(BootExchange&)>& work) {
    // One exchange at a time: the thread of the one under way owns the port.
    if (m_exchange) return;
    // Other windows' words leave the line alone meanwhile: the thread owns it.
    const BusyGuard holding(m_lineHeld);
    LinkReports reports;
    QThread* home = QThread::currentThread();
    LinkThread thread([this, &reports, &work, home] {
        LinkClock& clock = m_clock;
        {
            BootExchange exchange(m_line, clock, reports);
            work(exchange);
        }
        m_line.moveToThread(home);
        // From here on the window's thread takes everything but the clock, which hears last that the thread has ended.
        reports.finish();
        clock.threadEnds();
    });
    m_reports = &reports;
    m_exchange = &thread;
    m_reportTimer->start(kReportMs);
    m_line.moveToThread(&thread);
    m_clock.threadBegins();
    thread.start();
    // The window's events go on: what the thread reports is shown as it comes, also inside other loops (a menu's, a
    // dialog's), by the report timer.
    m_clock.processUntil(
        [&reports, this] {
            showReports();
            return reports.finished();
        },
        -1);
    thread.wait();
    m_reportTimer->stop();
    showReports();
    m_reports = nullptr;
    m_exchange = nullptr;
}

void Commlink::showReports() {
    // A window that serves events as it shows a report (a wait of its own) shows the next ones after it, in order.
    if (!m_reports || m_showingReports) return;
    const BusyGuard showing(m_showingReports);
    for (std::vector<LinkReport> reports = m_reports->take(); !reports.empty(); reports = m_reports->take()) {
        for (const LinkReport& r : reports) {
            switch (r.kind) {
            case LinkReport::Kind::Console: Escribeconsola(r.text, r.mode); break;
            case LinkReport::Kind::Progress: setProgress(r.minimum, r.maximum, r.value); break;
            case LinkReport::Kind::Log: Modulegral::Reportefallas(r.text); break;
            }
        }
    }
}

void Commlink::stopExchange() {
    if (!m_exchange) return;
    m_reports->stop();
    m_exchange->wait();
}

// ---- The words -------------------------------------------------------------------------------------------------

int Commlink::Serialnucleo(const QString& pstrOpcion, const QString& pstrArgumento, const QString& pstrModo) {
    m_view.setBusyPointer(true);
    const QString saved = Commandenable(QStringLiteral("?????"));
    Commandenable(QStringLiteral("DDDDD"));
    const int result = Serialuboot(pstrOpcion, pstrArgumento, pstrModo);
    Commandenable(QStringLiteral("X") + Mid(saved, 2, 1) + QStringLiteral("HH") + Mid(saved, 5, 1));
    m_view.setBusyPointer(false);
    return result;
}

// The port opened when closed, with no handshaking.
bool Commlink::prepare() {
    if (!m_line.isOpen() && !m_line.open()) return false;
    m_line.setNoHandshake();
    return true;
}

// A port that failed under a bootloader exchange: logged, the window hidden and the failure shown as it was.
void Commlink::reportPortFailure(const QString& logText) {
    Modulegral::Reportefallas(logText);
    m_view.hideWindow();
    dialogs().Presentamensajes(QStringLiteral("TIME=3000"), portFailureText(), QStringLiteral("Ok"), 0,
                               QStringLiteral("CPL"));
}

int Commlink::Serialuboot(const QString& pstrOpcion, const QString&, const QString& pstrModo) {
    // A download prepares the port itself and keeps its failures on the console.
    if (pstrOpcion == QLatin1String("FULL") || pstrOpcion == QLatin1String("UPDATE"))
        return download(pstrOpcion, pstrModo);
    const QString logText = QStringLiteral("Function Serialuboot");
    if (!prepare()) {
        reportPortFailure(logText);
        return 0;
    }
    if (pstrOpcion == QLatin1String("DETECTA")) return detect();
    if (pstrOpcion != QLatin1String("RESTART")) return 0;
    return restartWith(logText, m_set.defaultBaud, QByteArray(1, kRestartLead) + BootExchange::kIdentifyQuery);
}

int Commlink::restartWith(const QString& logText, qint32 baud, const QByteArray& query) {
    const int charTime = BootExchange::characterTime(m_set.baud);
    BootExchange::Restart restarted = BootExchange::Restart::Silent;
    runExchange([&](BootExchange& exchange) { restarted = exchange.restart(baud, query, charTime); });
    if (restarted == BootExchange::Restart::PortFailed) {
        reportPortFailure(logText);
        return -1;
    }
    return restarted == BootExchange::Restart::Answered ? -1 : 0;
}

int Commlink::detect() {
    BootExchange::Found found;
    const qint32 baud = m_set.baud;
    const bool breakWake = m_set.breakWake > 0;
    runExchange([&](BootExchange& exchange) { found = exchange.findController(baud, breakWake, false); });
    m_deviceType = found.deviceType;
    if (!found.found) return 0;
    m_set.baud = found.baud;
    Escribeconsola(kCrLf + QStringLiteral("Dispositivo Detectado ... ") + m_deviceType, QStringLiteral("CAT"));
    return -1;
}

int Commlink::Serialdirecto(const QString& pstrOpcion, const QString&, const QString&) {
    const QString logText = QStringLiteral("Function Serialdirecto");
    if (!prepare()) {
        reportPortFailure(logText);
        return 0;
    }
    if (pstrOpcion != QLatin1String("RESTART")) return 0;
    // The direct bootloader is always woken with a BREAK, whatever the break setting says.
    return restartWith(logText, m_set.baud, BootExchange::kIdentifyQuery);
}
