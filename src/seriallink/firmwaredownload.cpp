// The firmware download through the micro-bootloader: the image read and cut into pages, the controller found,
// and every page sent with the block protocol (header, "W", data, sum of the data).
#include <QFileInfo>

#include <algorithm>

#include "platform/ansicodec.h"
#include "platform/basictext.h"
#include "platform/busyguard.h"
#include "platform/wait.h"
#include "seriallink/commlink.h"
#include "seriallink/commview.h"
#include "seriallink/linkclock.h"
#include "seriallink/linktexts.h"
#include "store/modulegral.h"

using namespace txt;
using namespace linktext;

namespace {

const QString kSearchBauds = QStringLiteral("38400___9600____19200___57600___115200__38400___");
constexpr char kBlockCommand = 0x34;
constexpr int kHeaderTries = 2;
// How long the bootloader may wait for the program's next bytes before it may have let the download go: it gives up a
// block whose data do not come within a quarter of a second of its header, and runs the application when the next
// block does not come within about a second. The limits leave room for the bytes' and the answers' way.
constexpr qint64 kDataLimitMs = 200;
constexpr qint64 kHeaderLimitMs = 800;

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

}  // namespace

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
            for (const FirmwarePage& page : transfer.pages)
                unchanged = unchanged &&
                            std::find(m_remembered.begin(), m_remembered.end(), page) != m_remembered.end();
            if (unchanged) {
                failDownload(QStringLiteral("EL PROGRAMA NO ES ACTUALIZABLE"), QString());
            } else {
                // The exchange goes on by the step timer in whatever event loop runs (a menu or a dialog another
                // window opens meanwhile among them); the word waits for its end.
                bool ended = false;
                m_sending = transfer.pages;
                m_exchangeEnd = [&](bool programmed) {
                    ended = true;
                    result = programmed ? -1 : 0;
                };
                m_lastSent = m_clock.nowMs();
                m_lastSentUserWaits = wait::userWaitsBegun();
                findController(0, m_set.baud);
                m_clock.processUntil([&ended] { return ended; }, -1);
                m_sending.clear();
            }
        }
    }
    Controlpuerto(0, QString());
    return result;
}

void Commlink::endExchange(bool programmed) {
    m_step = nullptr;
    m_stepTimer->stop();
    if (const std::function<void(bool)> end = std::exchange(m_exchangeEnd, nullptr)) end(programmed);
}

// A failed download: its console line, and on the next line what to check ("" for nothing). The window keeps them
// until the user closes it.
void Commlink::failDownload(const QString& text, const QString& check) {
    m_downloadFailure = text;
    Escribeconsola(kCrLf + text + kCrLf + check, QStringLiteral("CAT"));
}

// A port that failed under a download: logged, and said on the console.
void Commlink::failDownloadPort() {
    Modulegral::Reportefallas(QStringLiteral("Function Serialuboot"));
    failDownload(portFailureText(), kRevisePuerto);
}

void Commlink::findController(int pass, qint32 baud) {
    if (pass >= 6) {
        if (m_downloadFailure.isEmpty()) failDownload(QStringLiteral("DISPOSITIVO NO PREPARADO"), kReviseControlador);
        endExchange(false);
        return;
    }
    m_line.setSettings(serialline::settingsFor(baud));
    // The purge: waiting input dropped, the output drained, and waiting input dropped again.
    const auto searching = [this, pass, baud] {
        m_line.readAll();
        Escribeconsola(kCrLf + QString::number(pass + 1) + QStringLiteral(":  Revisando a ") + QString::number(baud) +
                           QStringLiteral(" Baud  \t"),
                       QStringLiteral("CAT"));
        identifyTry(pass, baud, 1);
    };
    if (!m_line.isOpen()) {
        searching();
        return;
    }
    m_line.readAll();
    drainThen(searching);
}

void Commlink::identifyTry(int pass, qint32 baud, int attempt) {
    if (attempt > 15) {
        findController(pass + 1, ValInt(Mid(kSearchBauds, pass * 8 + 1, 8)));
        return;
    }
    const int charTime = characterTime(baud);
    identifyStepThen(charTime, 2, [this, pass, baud, attempt, charTime](const QByteArray& answer) {
        if (!answer.isEmpty()) {
            m_deviceType = answer.size() > 1 ? HexPad(static_cast<unsigned char>(answer.at(1)), 2) : QString();
            Escribeconsola(kCrLf + kCrLf + QStringLiteral("Programando el Dispositivo ...") + kCrLf,
                           QStringLiteral("CAT"));
            m_set.baud = baud;
            // Pages remembered for another device tell nothing about this one.
            if (m_rememberedDevice != m_deviceType) m_remembered.clear();
            m_rememberedPort = m_line.portName();
            m_rememberedDevice = m_deviceType;
            m_charTime = characterTime(m_set.baud);
            setProgress(0, int(m_sending.size()) + 1, 0);
            sendPagesFrom(0);
            return;
        }
        if (!m_line.isOpen()) {
            failDownloadPort();
            endExchange(false);
            return;
        }
        Escribeconsola(Hex(attempt) + QStringLiteral("  "), QStringLiteral("CAT"));
        after(charTime, [this, pass, baud, attempt] { identifyTry(pass, baud, attempt + 1); });
    });
}

void Commlink::sendPagesFrom(size_t index) {
    const int maximum = int(m_sending.size()) + 1;
    const auto known = [this](const FirmwarePage& page) {
        return std::find(m_remembered.begin(), m_remembered.end(), page) != m_remembered.end();
    };
    for (; index < m_sending.size() && known(m_sending[index]); ++index)
        if (m_progressValue < m_progressMax) setProgress(0, maximum, m_progressValue + 1);
    if (index == m_sending.size()) {
        // The bar counts one step more than the pages: a download that went through fills it.
        setProgress(0, maximum, maximum);
        m_remembered = m_sending;
        Escribeconsola(kCrLf + QStringLiteral("DISPOSITIVO PROGRAMADO EN MODO USUARIO") + kCrLf, QStringLiteral("CAT"));
        m_downloadFailure.clear();
        endExchange(true);
        return;
    }
    const FirmwarePage page = m_sending[index];
    // The device's page is unknown from here on until it is accepted again.
    std::erase_if(m_remembered, [&](const FirmwarePage& p) { return p.address == page.address; });
    m_pageLate = false;
    m_pageHeldByUser = false;
    sendPage(page, 0, [this, page, index, maximum](PageResult sent) {
        const QString at = HexPad(page.address, 4);
        // A device that stopped answering after the program kept it waiting longer than it waits was let go by the
        // download, not by the cable: held by a window that held the program as it opened, or by passes that came late
        // on a computer too busy to keep the bootloader's pace. Bytes it took for a header then may have erased any
        // page: none is remembered.
        if (sent != PageResult::Accepted && sent != PageResult::LineFault && m_pageLate) {
            m_remembered.clear();
            if (m_pageHeldByUser) failDownload(kProgramacionDetenida + at, kEspereOperaciones);
            else failDownload(kProgramacionDemorada + at, kCierreProgramas);
        } else if (sent == PageResult::NotReady) {
            failDownload(QStringLiteral("DISPOSITIVO NO PREPARADO EN PAGINA ") + at, kReviseControlador);
        } else if (sent == PageResult::BadSum) {
            failDownload(QStringLiteral("ERROR DE GRABACION, DISPOSITIVO NO PREPARADO EN DATOS DE ") + at,
                         kReviseControlador);
        } else if (sent == PageResult::LineFault) {
            failDownloadPort();
        }
        if (sent != PageResult::Accepted) {
            endExchange(false);
            return;
        }
        m_remembered.push_back(page);
        if (m_progressValue < m_progressMax) setProgress(0, maximum, m_progressValue + 1);
        sendPagesFrom(index + 1);
    });
}

void Commlink::notePageWait(qint64 limitMs) {
    if (m_pageLate || m_clock.nowMs() - m_lastSent < limitMs) return;
    m_pageLate = true;
    m_pageHeldByUser = wait::userWaitsBegun() != m_lastSentUserWaits;
}

void Commlink::sendPage(const FirmwarePage& page, int attempt, std::function<void(PageResult)> next) {
    after(5 * m_charTime, [this, page, attempt, next = std::move(next)] {
        // The controller waits for the first header since its last answer; a header tried again follows one it did
        // not answer.
        if (attempt == 0) notePageWait(kHeaderLimitMs);
        sendStepThen(header(page), 0, 0, [this, page, attempt, next](bool sent) {
            if (!sent) {
                next(PageResult::LineFault);
                return;
            }
            receiveStepThen(1, m_charTime, 40, [this, page, attempt, next](const QByteArray& ready) {
                if (ready != QByteArrayLiteral("W")) {
                    if (attempt + 1 < kHeaderTries) sendPage(page, attempt + 1, next);
                    else next(PageResult::NotReady);
                    return;
                }
                // The controller waits for the data from its "W" on.
                notePageWait(kDataLimitMs);
                sendStepThen(page.data, 0, 0, [this, page, next](bool dataSent) {
                    if (!dataSent) {
                        next(PageResult::LineFault);
                        return;
                    }
                    receiveStepThen(1, m_charTime, 50, [page, next](const QByteArray& sum) {
                        next(sum.size() == 1 && sum.at(0) == sumOf(page.data) ? PageResult::Accepted
                                                                              : PageResult::BadSum);
                    });
                });
            });
        });
    });
}
