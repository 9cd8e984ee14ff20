// The firmware download through the micro-bootloader: the image read and cut into pages, the controller found,
// and every page sent with the block protocol (header, "W", data, sum of the data).
#include <QFileInfo>

#include <algorithm>

#include "platform/ansicodec.h"
#include "platform/basictext.h"
#include "platform/busyguard.h"
#include "seriallink/commlink.h"
#include "seriallink/commview.h"
#include "seriallink/linktexts.h"
#include "store/modulegral.h"

using namespace txt;
using namespace linktext;

namespace {

const QString kSearchBauds = QStringLiteral("38400___9600____19200___57600___115200__38400___");
constexpr char kBlockCommand = 0x34;
constexpr int kHeaderTries = 2;
// A page for which the program itself made the bootloader wait this much longer than the link's waits asked, between
// two of its writes, may have lost it: the bootloader gives up a block whose data do not come within a quarter of a
// second of its header.
constexpr qint64 kLateLimitMs = 150;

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
    startGap();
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
            } else if (!findController()) {
                if (m_downloadFailure.isEmpty())
                    failDownload(QStringLiteral("DISPOSITIVO NO PREPARADO"), kReviseControlador);
            } else {
                // Pages remembered for another device tell nothing about this one.
                if (m_rememberedDevice != m_deviceType) m_remembered.clear();
                m_rememberedPort = m_line.portName();
                m_rememberedDevice = m_deviceType;
                const int charTime = characterTime(m_set.baud);
                const int maximum = int(transfer.pages.size()) + 1;
                setProgress(0, maximum, 0);
                bool complete = true;
                for (const FirmwarePage& page : transfer.pages) {
                    const bool known = std::find(m_remembered.begin(), m_remembered.end(), page) != m_remembered.end();
                    if (!known) {
                        // The device's page is unknown from here on until it is accepted again.
                        std::erase_if(m_remembered, [&](const FirmwarePage& p) { return p.address == page.address; });
                        m_pageLate = 0;
                        m_pageHeldByUser = false;
                        const PageResult sent = sendPage(page, charTime);
                        const QString at = HexPad(page.address, 4);
                        // A device that stopped answering after the program itself kept it waiting was let go by
                        // the download, not by the cable: held by another window's wait (a message read, a run),
                        // or by passes that came late on a computer too busy to keep the bootloader's pace. Bytes
                        // it took for a header then may have erased any page: none is remembered.
                        const bool late = m_pageLate >= kLateLimitMs;
                        if (sent != PageResult::Accepted && sent != PageResult::LineFault && late) {
                            m_remembered.clear();
                            if (m_pageHeldByUser) failDownload(kProgramacionDetenida + at, kEspereOperaciones);
                            else failDownload(kProgramacionDemorada + at, kCierreProgramas);
                        } else if (sent == PageResult::NotReady) {
                            failDownload(QStringLiteral("DISPOSITIVO NO PREPARADO EN PAGINA ") + at,
                                         kReviseControlador);
                        } else if (sent == PageResult::BadSum) {
                            failDownload(
                                QStringLiteral("ERROR DE GRABACION, DISPOSITIVO NO PREPARADO EN DATOS DE ") + at,
                                kReviseControlador);
                        } else if (sent == PageResult::LineFault) {
                            failDownloadPort();
                        }
                        if (sent != PageResult::Accepted) {
                            complete = false;
                            break;
                        }
                        m_remembered.push_back(page);
                    }
                    if (m_progressValue < m_progressMax) setProgress(0, maximum, m_progressValue + 1);
                }
                if (complete) {
                    // The bar counts one step more than the pages: a download that went through fills it.
                    setProgress(0, maximum, maximum);
                    m_remembered = transfer.pages;
                    Escribeconsola(kCrLf + QStringLiteral("DISPOSITIVO PROGRAMADO EN MODO USUARIO") + kCrLf,
                                   QStringLiteral("CAT"));
                    m_downloadFailure.clear();
                    result = -1;
                }
            }
        }
    }
    Controlpuerto(0, QString());
    return result;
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

bool Commlink::findController() {
    qint32 passBaud = m_set.baud;
    for (int pass = 0; pass < 6; ++pass) {
        const int charTime = characterTime(passBaud);
        m_line.setSettings(serialline::settingsFor(passBaud));
        Purgapuerto();
        Escribeconsola(kCrLf + QString::number(pass + 1) + QStringLiteral(":  Revisando a ") +
                           QString::number(passBaud) + QStringLiteral(" Baud  \t"),
                       QStringLiteral("CAT"));
        for (int attempt = 1; attempt <= 15; ++attempt) {
            const QByteArray answer = identifyStep(charTime, 2);
            if (!answer.isEmpty()) {
                m_deviceType = answer.size() > 1 ? HexPad(static_cast<unsigned char>(answer.at(1)), 2) : QString();
                Escribeconsola(kCrLf + kCrLf + QStringLiteral("Programando el Dispositivo ...") + kCrLf,
                               QStringLiteral("CAT"));
                m_set.baud = passBaud;
                return true;
            }
            if (!m_line.isOpen()) {
                failDownloadPort();
                return false;
            }
            Escribeconsola(Hex(attempt) + QStringLiteral("  "), QStringLiteral("CAT"));
            Retardocom(charTime);
        }
        passBaud = ValInt(Mid(kSearchBauds, pass * 8 + 1, 8));
    }
    return false;
}

Commlink::PageResult Commlink::sendPage(const FirmwarePage& page, int charTime) {
    bool ready = false;
    for (int attempt = 0; attempt < kHeaderTries && !ready; ++attempt) {
        Retardocom(5 * charTime);
        if (!sendStep(header(page), 0, 0)) return PageResult::LineFault;
        ready = receiveStep(1, charTime, 40) == QByteArrayLiteral("W");
    }
    if (!ready) return PageResult::NotReady;
    if (!sendStep(page.data, 0, 0)) return PageResult::LineFault;
    const QByteArray sum = receiveStep(1, charTime, 50);
    return sum.size() == 1 && sum.at(0) == sumOf(page.data) ? PageResult::Accepted : PageResult::BadSum;
}
