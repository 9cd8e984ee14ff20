// The firmware download through the micro-bootloader: the image read and cut into pages on the window's thread, then
// the controller found and every page sent with the block protocol (header, "W", data, sum of the data) on the link's
// own thread.
#include <QFileInfo>

#include <algorithm>

#include "platform/basictext.h"
#include "platform/busyguard.h"
#include "seriallink/bootexchange.h"
#include "seriallink/commlink.h"
#include "seriallink/linkclock.h"
#include "seriallink/linkreports.h"
#include "seriallink/linktexts.h"
#include "store/modulegral.h"

using namespace txt;
using namespace linktext;

namespace {

constexpr char kBlockCommand = 0x34;
constexpr char kNak = 0x15;
constexpr int kHeaderTries = 2;
// How long the bootloader may wait for the program's next bytes before it may have let the page go: it gives up a
// block whose data do not come within a quarter of a second of its header (and waits for a header again), and runs the
// application when the next block does not come within about a second. The limits leave room for the bytes' way.
constexpr qint64 kDataLimitMs = 200;
constexpr qint64 kHeaderLimitMs = 800;
// A quiet line longer than the bootloader's block time-out: a block it took from bytes that came late is given up.
constexpr int kQuietMs = 300;
constexpr int kQuietTries = 10;
// How many times a download sends again what it sent too late for the bootloader.
constexpr int kLateResends = 5;

QByteArray header(const FirmwarePage& page) {
    QByteArray h;
    h.append(char(page.address >> 8));
    h.append(char(page.address & 0xFF));
    h.append(char(page.data.size() >> 8));
    h.append(char(page.data.size() & 0xFF));
    h.append(kBlockCommand);
    return h;
}

char sumOf(const QByteArray& data) {
    unsigned sum = 0;
    for (char c : data) sum += static_cast<unsigned char>(c);
    return char(sum & 0xFF);
}

bool known(const std::vector<FirmwarePage>& pages, const FirmwarePage& page) {
    return std::find(pages.begin(), pages.end(), page) != pages.end();
}

}  // namespace

// ---- The window's thread ---------------------------------------------------------------------------------------

int Commlink::download(const QString& word, const QString& mode) {
    const BusyGuard holding(m_lineHeld);
    m_downloadFailure.clear();
    startOperation(QString());
    if (word == QLatin1String("FULL")) forgetPages();
    // The port control opens a closed port and writes its failure on the console.
    if (Controlpuerto(-1, QString()) == 0) {
        m_downloadFailure = portFailureText();
        Escribeconsola(kCrLf + kRevisePuerto, QStringLiteral("CAT"));
        return 0;
    }
    int result = 0;
    auto failConsole = [this](const QString& text) {
        m_downloadFailure = text;
        Escribeconsola(text + kCrLf, QStringLiteral("INI"));
    };

    const QString path = tag(QStringLiteral("$BURNFILE"));
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        failConsole(QStringLiteral("EL PROGRAMA NO FUE COMPILADO ADECUADAMENTE"));
    } else {
        const QString image = Modulegral::Retrieve(path, 0);
        const FirmwareTransfer transfer =
            image == QLatin1String("ERROR")
                ? FirmwareTransfer{}
                : firmware::buildTransfer(image, m_flashEnd, mode == QLatin1String("FULLPROG"));
        if (!transfer.ok) {
            failConsole(QStringLiteral("EL PROGRAMA NO TIENE EL FORMATO ADECUADO"));
        } else {
            if (m_rememberedPort != m_line.portName()) forgetPages();
            bool unchanged = !m_remembered.empty();
            for (const FirmwarePage& page : transfer.pages) unchanged = unchanged && known(m_remembered, page);
            if (unchanged) {
                m_downloadFailure = QStringLiteral("EL PROGRAMA NO ES ACTUALIZABLE");
                Escribeconsola(kCrLf + m_downloadFailure + kCrLf, QStringLiteral("CAT"));
            } else {
                DownloadJob job;
                job.pages = transfer.pages;
                job.remembered = m_remembered;
                job.rememberedDevice = m_rememberedDevice;
                job.baud = m_set.baud;
                job.breakWake = m_set.breakWake > 0;
                DownloadOutcome out;
                runExchange([&job, &out](BootExchange& exchange) { out = exchange.download(job); });
                if (out.found) {
                    m_set.baud = out.baud;
                    m_deviceType = out.deviceType;
                    m_rememberedPort = m_line.portName();
                }
                m_remembered = out.remembered;
                m_rememberedDevice = out.rememberedDevice;
                m_downloadFailure = out.failure;
                result = out.programmed ? -1 : 0;
            }
        }
    }
    Controlpuerto(0, QString());
    return result;
}

// ---- The link's own thread -------------------------------------------------------------------------------------

DownloadOutcome BootExchange::download(const DownloadJob& job) {
    DownloadOutcome out;
    out.remembered = job.remembered;
    out.rememberedDevice = job.rememberedDevice;
    m_breakWake = job.breakWake;
    const Found found = findController(job.baud, job.breakWake, true);
    if (found.portFailed) {
        failPort(out);
        return out;
    }
    if (!found.found) {
        if (!m_reports.stopping()) fail(out, QStringLiteral("DISPOSITIVO NO PREPARADO"), kReviseControlador);
        return out;
    }
    m_reports.console(kCrLf + kCrLf + QStringLiteral("Programando el Dispositivo ...") + kCrLf, QStringLiteral("CAT"));
    out.found = true;
    out.baud = found.baud;
    out.deviceType = found.deviceType;
    // Pages remembered for another device tell nothing about this one.
    if (out.rememberedDevice != found.deviceType) out.remembered.clear();
    out.rememberedDevice = found.deviceType;
    m_charTime = characterTime(found.baud);
    sendPages(job, out);
    return out;
}

// A failed download: its console line, and on the next line what to check ("" for nothing). The window keeps them
// until the user closes it.
void BootExchange::fail(DownloadOutcome& out, const QString& text, const QString& check) {
    out.failure = text;
    m_reports.console(kCrLf + text + kCrLf + check, QStringLiteral("CAT"));
    // The error log shows where the time went.
    m_reports.log(QStringLiteral("Formcom: Func:Serialuboot - ") + text +
                  QStringLiteral(" - Últimos pasos, en ms desde el primero: ") + stepsText());
}

// A port that failed under a download: logged, and said on the console.
void BootExchange::failPort(DownloadOutcome& out) {
    m_reports.log(QStringLiteral("Function Serialuboot"));
    fail(out, serialline::failureText(m_line), kRevisePuerto);
}

void BootExchange::sendPages(const DownloadJob& job, DownloadOutcome& out) {
    const std::vector<FirmwarePage>& pages = job.pages;
    // The bar counts one step more than the pages: a download that went through fills it.
    const int maximum = int(pages.size()) + 1;
    int value = 0;
    m_reports.progress(0, maximum, value);
    int resends = kLateResends;
    for (size_t index = 0; index < pages.size();) {
        if (m_reports.stopping()) return;
        const FirmwarePage& page = pages[index];
        if (known(out.remembered, page)) {
            if (value < maximum) m_reports.progress(0, maximum, ++value);
            ++index;
            continue;
        }
        // The device's page is unknown from here on until it is accepted again.
        std::erase_if(out.remembered, [&](const FirmwarePage& p) { return p.address == page.address; });
        const PageRound sent = sendPage(page);
        if (sent.result == PageResult::Accepted) {
            out.remembered.push_back(page);
            if (value < maximum) m_reports.progress(0, maximum, ++value);
            ++index;
            continue;
        }
        // Bytes the program sent later than the bootloader waits for them may have been let go: the page is sent
        // again once the bootloader has been found again. Data that came late may have been taken for a header, whose
        // block may have erased any page: then every page is sent again.
        const bool late = sent.result != PageResult::LineFault && (sent.lateHeader || sent.lateData);
        if (late && resends > 0 && findAgain(out.baud)) {
            --resends;
            if (sent.lateData) {
                out.remembered.clear();
                index = 0;
                value = 0;
                m_reports.progress(0, maximum, value);
            }
            continue;
        }
        const QString at = HexPad(page.address, 4);
        // Bytes sent late may have been taken for a header, whose block may have erased any page: none is remembered.
        if (late) out.remembered.clear();
        // A port lost under the page, or while its bootloader was looked for again, is the port's failure. A page the
        // program kept pace with and the controller did not take is the cable's or the controller's; one it sent too
        // late to the end is the busy computer's, never the cable's.
        if (sent.result == PageResult::LineFault || !m_line.isOpen()) {
            failPort(out);
        } else if (late) {
            fail(out, kProgramacionDemorada + at, kCierreProgramas);
        } else if (sent.result == PageResult::NotReady) {
            fail(out, QStringLiteral("DISPOSITIVO NO PREPARADO EN PAGINA ") + at, kReviseControlador);
        } else {
            fail(out, QStringLiteral("ERROR DE GRABACION, DISPOSITIVO NO PREPARADO EN DATOS DE ") + at,
                 kReviseControlador);
        }
        return;
    }
    m_reports.progress(0, maximum, maximum);
    out.remembered = pages;
    m_reports.console(kCrLf + QStringLiteral("DISPOSITIVO PROGRAMADO EN MODO USUARIO") + kCrLf, QStringLiteral("CAT"));
    out.failure.clear();
    out.programmed = true;
}

BootExchange::PageRound BootExchange::sendPage(const FirmwarePage& page) {
    PageRound round;
    for (int attempt = 0; attempt < kHeaderTries; ++attempt) {
        pause(5 * m_charTime);
        if (!writeStep(header(page))) {
            round.result = PageResult::LineFault;
            return round;
        }
        // The bootloader waits for the first header since its last answer; a header tried again follows one it did
        // not answer, which its own lateness does not explain.
        if (attempt == 0) round.lateHeader = lastGap() >= kHeaderLimitMs;
        if (receiveStep(1, m_charTime, 40) != QByteArrayLiteral("W")) continue;
        if (!writeStep(page.data)) {
            round.result = PageResult::LineFault;
            return round;
        }
        round.lateData = lastGap() >= kDataLimitMs;
        const QByteArray sum = receiveStep(1, m_charTime, 50);
        // Data that came late may have been taken for headers: the first answer then is a header's ("W" or NAK), which
        // a sum of the same value cannot be told from.
        const char expected = sumOf(page.data);
        const bool trusted = !round.lateData || (expected != 'W' && expected != kNak);
        round.result = trusted && sum.size() == 1 && sum.at(0) == expected ? PageResult::Accepted : PageResult::BadSum;
        return round;
    }
    round.result = PageResult::NotReady;
    return round;
}

// The bootloader, which gives up a block whose data stopped coming and runs the application after about a second
// without a block, answers the identify query in either state: the line is left quiet past its block time-out (what it
// answered to bytes taken for a header is over), and it is found again at its baud.
bool BootExchange::findAgain(qint32 baud) {
    for (int quiet = 0; quiet < kQuietTries; ++quiet) {
        pause(kQuietMs);
        if (takeInput().isEmpty()) break;
    }
    purge();
    const int charTime = characterTime(baud);
    for (int attempt = 1; attempt <= kIdentifyTries && m_line.isOpen() && !m_reports.stopping(); ++attempt) {
        if (!identifyStep(charTime, 2, m_breakWake).isEmpty()) return true;
        pause(charTime);
    }
    return false;
}
