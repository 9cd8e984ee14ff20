// The serial-link service: its words, the link settings, the purge and the hex reader.
#include "seriallink/commlink.h"

#include "platform/ansicodec.h"
#include "platform/basictext.h"
#include "platform/longwork.h"
#include "platform/settingsstore.h"
#include "ports/indicatorport.h"
#include "seriallink/commview.h"
#include "seriallink/linkclock.h"
#include "seriallink/linktexts.h"
#include "seriallink/modbusmaster.h"
#include "store/classcore.h"
#include "store/modulegral.h"

using namespace txt;
using namespace linktext;

namespace {

const QString kSection = QStringLiteral("Options");

QString setting(const char* key, const QString& deflt) {
    return settingsstore::GetSetting(kSection, QLatin1String(key), deflt);
}
void saveNumber(const char* key, qint64 value) {
    settingsstore::SaveSetting(kSection, QLatin1String(key), Str(double(value)));
}

}  // namespace

Commlink::Commlink(SerialLine& line, PortEnumerator& ports, LinkClock& clock, CommView& view)
    : m_line(line), m_ports(ports), m_clock(clock), m_view(view) {
    m_modbus = std::make_unique<Modbusmaster>(*this);
    m_timerclone = m_clock.makeTimer([this] { mirrorTick(); });
    m_reportTimer = m_clock.makeTimer([this] { showReports(); });
    m_tagReader = [](const QString& name) { return core().Ambtag(name); };
    m_set.candidates = Split(kDefaultPorts, QStringLiteral(","));
    m_set.bootloaderType = kBusquedaAutomatica;
    m_set.firmwareType = kFirmwareExterno;
}

Commlink::~Commlink() {
    // The port comes back from the link's own thread before the link goes.
    stopExchange();
    m_reportTimer.reset();
    m_timerclone.reset();
    m_modbus.reset();
}

QString Commlink::Commcontrol(const QString& pstrOpcion, const QString& pstrArgumento, QObject* pobjControl) {
    return commcontrol(pstrOpcion, pstrArgumento, pobjControl);
}

QString Commlink::commcontrol(const QString& word, const QString& argument, QObject* object) {
    if (word == QLatin1String("INICIO")) {
        // Listing the ports again closes the port, and reading the settings again takes back the baud found: under a
        // long work (a download, a connection search) the window that asks (the gateway window as it loads) gets the
        // list as it stands.
        if (!LongWork::running().isEmpty() || m_lineHeld) {
            showMirrorRows();
            if (m_mirror) m_view.setMirrorText(m_boxText);
            return QString();
        }
        Leeconfiguracion();
        Iniciavalores();
        Detectapuertos();
        return QString();
    }
    // The port the link's own thread owns is neither searched, closed nor chosen from this thread meanwhile.
    if (m_lineHeld && (word == QLatin1String("CONECTA") || word == QLatin1String("LIBERA") ||
                       word == QLatin1String("COMBO_CLICK") || word == QLatin1String("COMBO_SEL")))
        return portStatus();
    if (word == QLatin1String("CONECTA")) {
        // Nothing replaces or closes the application while the search waits for the ports' answers.
        const LongWork searching(kBuscando);
        if (m_linkMode == QLatin1String("BOOT")) {
            // The library's programming method decides what the search probes for: it is taken before the search,
            // or the first search of a run would probe by the method the settings kept from the last run.
            commcontrol(QStringLiteral("FIJATIPO"), tag(QStringLiteral("$TIPOPROG")), nullptr);
            commcontrol(QStringLiteral("FLSHFIN"), tag(QStringLiteral("$FINFLASH")), nullptr);
            commcontrol(QStringLiteral("FLSHINI"), tag(QStringLiteral("$INIFLASH")), nullptr);
            commcontrol(QStringLiteral("PAGESIZE"), tag(QStringLiteral("$PAGFLASH")), nullptr);
            Conectapuerto(-1, QString());
            return portStatus();
        }
        Conectapuerto(-1, QStringLiteral("COMM"));
        return portStatus();
    }
    if (word == QLatin1String("LIBERA")) {
        Conectapuerto(0, QString());
        return portStatus();
    }
    // Inside a download's waits the other windows' traffic neither reaches the line nor takes the bootloader's
    // answers: nothing is sent or received, and the line keeps the baud the download found.
    if (m_lineHeld && (word == QLatin1String("PURGA") || word == QLatin1String("ENVIA") ||
                       word == QLatin1String("RECIBE") || word == QLatin1String("SETBAUD")))
        return QString();
    if (word == QLatin1String("PURGA")) {
        Purgapuerto();
        return QString();
    }
    if (word == QLatin1String("ENVIA")) {
        if (!m_line.isOpen() || m_line.write(ansi::encode(argument)) < 0)
            fail(QStringLiteral("Func:Commcontrol"), kErrPortNotOpen);
        return QString();
    }
    if (word == QLatin1String("TXDCHK")) {
        // The port the link's own thread owns has nothing of this word's queued.
        if (m_lineHeld) return QStringLiteral("0");
        if (!m_line.isOpen()) {
            fail(QStringLiteral("Func:Commcontrol"), kErrPortNotOpen);
            return QString();
        }
        return QString::number(m_line.bytesToWrite());
    }
    if (word == QLatin1String("RECIBE")) {
        if (!m_line.isOpen()) {
            fail(QStringLiteral("Func:Commcontrol"), kErrPortNotOpen);
            return QString();
        }
        // Exactly the characters asked for, so that the next answer stays in the input; a count of 0 or
        // below takes everything waiting.
        const qint32 count = ValInt(argument);
        if (count <= 0) return ansi::decode(m_line.readAll());
        if (m_line.bytesAvailable() < count) return QString();
        return ansi::decode(m_line.read(count));
    }
    if (word == QLatin1String("ESTADO")) return portStatus();
    if (word == QLatin1String("COM_MODE")) {
        return m_owner.isEmpty() ? QStringLiteral("NONE") : m_owner + QStringLiteral(":COM") + m_line.portName();
    }
    if (word == QLatin1String("COM_CLR")) {
        m_owner.clear();
        return QString();
    }
    if (word == QLatin1String("FINALIZA")) {
        Guardaconfiguracion();
        return QString();
    }
    if (word == QLatin1String("SETBAUD")) {
        setBaudRule(argument);
        return QString();
    }
    if (word == QLatin1String("READBAUD")) return Str(m_set.baud);
    if (word == QLatin1String("BREAKSTAT")) return QString::number(m_set.breakWake);
    if (word == QLatin1String("BREAKENAB")) {
        m_set.breakWake = 1;
        return QString();
    }
    if (word == QLatin1String("BREAKDISB")) {
        m_set.breakWake = 0;
        return QString();
    }
    if (word == QLatin1String("FIJATIPO")) {
        setTypes(argument);
        return QString();
    }
    if (word == QLatin1String("FLSHFIN")) {
        m_flashEnd = qint32(Val(QStringLiteral("&H1") + argument) - 65536);
        return QString();
    }
    if (word == QLatin1String("PAGESIZE") || word == QLatin1String("FLSHINI")) return QString();
    if (word == QLatin1String("PROGRAMA") || word == QLatin1String("ACTUALIZA")) return downloadWord(word, argument);
    if (word == QLatin1String("REINICIO")) {
        restart();
        return QString();
    }
    if (word == QLatin1String("COMBO_SET")) {
        if (argument == QLatin1String("PLOT")) {
            m_mirror = object;
            m_view.setMirror(object);
        }
        return QString();
    }
    if (word == QLatin1String("COMBO_CLICK") || word == QLatin1String("COMBO_SEL")) {
        int row = int(RoundEven(Val(argument)));
        if (word == QLatin1String("COMBO_CLICK")) {
            m_linkMode = QStringLiteral("BOOT");
        } else {
            m_linkMode = QStringLiteral("COMM");
            if (row == 4) row = 0;  // the Modbus users never search all ports
        }
        m_searchFailure.clear();
        if ((row > 5 || row == 4) && m_rows.size() > kFixedRows) Showcomdialog(QStringLiteral("ENLACE"));
        selectRow(row > 0 && row < m_rows.size() ? row : 0);
        // After a search that found nothing the window stays with its console until the user closes it.
        if (m_view.windowVisible() && m_searchFailure.isEmpty()) {
            Retardocom(1000);
            m_view.hideWindow();
        }
        Controlespejo(QStringLiteral("INIC"));
        m_view.Habilitacomandos(QStringLiteral("S_COM"));
        return portStatus();
    }
    if (word == QLatin1String("COMBO_TAG")) {
        m_comboTag = argument;
        return QString();
    }
    if (word == QLatin1String("LANZA_EVN")) {
        m_eventMethod = argument;
        m_eventTarget = object;
        return QString();
    }
    return QString();
}

QString Commlink::Modbuscontrol(const QString& pstrOpcion, const QString& pstrArgumento, QObject* pobjControl,
                                const QString& pstrModo) {
    return m_modbus->Modbuscontrol(pstrOpcion, pstrArgumento, pobjControl, pstrModo);
}

void Commlink::setCheckrts(int value) {
    m_set.rts = value;
    m_view.checksChanged(m_set.dtr, m_set.rts);
}

void Commlink::setCheckdtr(int value) {
    m_set.dtr = value;
    m_view.checksChanged(m_set.dtr, m_set.rts);
}

void Commlink::fail(const QString& where, int number) {
    Modulegral::Reportefallas(QStringLiteral("Formcom: ") + where + QStringLiteral(" - ") + QString::number(number));
}

QString Commlink::tag(const QString& name) { return m_tagReader ? m_tagReader(name) : QString(); }

QString Commlink::portStatus() const {
    if (m_selected < kFixedRows || m_selected >= m_rows.size()) return kCerrado;
    return m_rows.at(m_selected);
}

void Commlink::setBaudRule(const QString& argument) {
    const QStringList items = Split(argument, QStringLiteral(","));
    if (items.size() < 3) return;
    m_set.baud = ValInt(items.at(0));
    if (Val(items.at(1)) > m_set.baud) m_set.baud = ValInt(items.at(2));
    m_line.setSettings(serialline::settingsFor(m_set.baud));
}

void Commlink::setTypes(const QString& method) {
    struct Method {
        const char* word;
        const QString& bootloader;
        const QString& firmware;
    };
    static const Method methods[] = {
        {"FLDPROG", kBusquedaAutomatica, kFirmwareExterno}, {"KORPROG", kBusquedaAutomatica, kFirmwareIntegrado},
        {"SERPROG", kBootloaderDirecto, kFirmwareSerial},   {"DIRPROG", kBootloaderDirecto, kFirmwareDirecto},
        {"COREPROG", kBootloaderDirecto, kNucleoIntegrado},
    };
    m_set.bootloaderType = kBusquedaAutomatica;
    m_set.firmwareType = kNingunFirmware;
    for (const Method& m : methods) {
        if (method == QLatin1String(m.word)) {
            m_set.bootloaderType = m.bootloader;
            m_set.firmwareType = m.firmware;
        }
    }
}

// "PROGRAMA" and "ACTUALIZA". Only the micro-bootloader downloads; any other programming method is said so
// on the console. The answer is the port status word after a download that went through, else "ERROR:" and
// the console's failure line, so that the caller can tell the user what happened. A shown window hides after a
// download that went through; after a failure it stays with the console until the user closes it.
QString Commlink::downloadWord(const QString& word, const QString& argument) {
    // Nothing replaces or closes the application while the download waits for the controller.
    const LongWork downloading(kProgramando);
    const bool show = argument == QLatin1String("SHOW");
    if (show) Showcomdialog(QStringLiteral("PROGRAMA"));
    const QString mode = word == QLatin1String("ACTUALIZA") ? QStringLiteral("UPDATE") : QStringLiteral("FULL");
    bool ok = false;
    if (m_set.bootloaderType == kBootloaderDirecto && m_set.firmwareType == kNucleoIntegrado) {
        m_downloadFailure.clear();
        ok = Serialnucleo(mode, QString(), QStringLiteral("FULLPROG")) != 0;
        if (!ok && m_downloadFailure.isEmpty()) m_downloadFailure = QStringLiteral("DISPOSITIVO NO PROGRAMADO");
    } else {
        m_downloadFailure = QStringLiteral("EL MÉTODO DE PROGRAMACIÓN DE LA LIBRERÍA NO DESCARGA POR EL PUERTO SERIAL");
        startOperation(m_downloadFailure + kCrLf);
    }
    const QString answer = ok ? portStatus() : QStringLiteral("ERROR: ") + m_downloadFailure;
    if (show && ok) {
        Retardocom(2000);
        m_view.hideWindow();
    }
    return answer;
}

// "REINICIO": the restart of the bootloader types that have one; its outcome is shown on the console and the
// status line.
void Commlink::restart() {
    if (m_set.bootloaderType != kBootloaderDirecto) return;
    const int ok = m_set.firmwareType == kNucleoIntegrado
                       ? Serialnucleo(QStringLiteral("RESTART"), QString(), QString())
                       : Serialdirecto(QStringLiteral("RESTART"), QString(), QString());
    const QString text = ok ? QStringLiteral("Dispositivo Reiniciado")
                            : QStringLiteral("El Dispositivo no Respondió al Reinicio");
    Escribeconsola(text, QStringLiteral("LIN"));
    indicators().Muestraprogreso(text, QStringLiteral("NO_FOCUS"), QStringLiteral(" "));
}

void Commlink::Leeconfiguracion() {
    m_set.candidates = Split(setting("Lista_Puertos", kDefaultPorts), QStringLiteral(","));
    m_set.baud = ValInt(setting("Baudios_Puerto", QStringLiteral("38400")));
    m_set.defaultBaud = ValInt(setting("Baudios_Default", QStringLiteral("9600")));
    m_set.rts = ValInt(setting("Activar_Rts", QStringLiteral("1")));
    m_set.dtr = ValInt(setting("Activar_Dtr", QStringLiteral("0")));
    m_set.answerTimeout = ValInt(setting("Timeout_Recibe", QStringLiteral("200")));
    m_set.bootloaderType = setting("Tipo_Bootloader", kBusquedaAutomatica);
    m_set.firmwareType = setting("Tipo_Firmware", kFirmwareExterno);
    m_set.breakWake = ValInt(setting("Habilita_Break", QStringLiteral("1")));
    m_view.checksChanged(m_set.dtr, m_set.rts);
}

void Commlink::saveCandidates() {
    settingsstore::SaveSetting(kSection, QStringLiteral("Lista_Puertos"), m_set.candidates.join(QLatin1Char(',')));
}

void Commlink::Guardaconfiguracion() {
    // One write of the file for all of them.
    const settingsstore::Batch batch;
    saveCandidates();
    saveNumber("Baudios_Puerto", m_set.baud);
    saveNumber("Baudios_Default", m_set.defaultBaud);
    saveNumber("Activar_Rts", m_set.rts);
    saveNumber("Activar_Dtr", m_set.dtr);
    saveNumber("Timeout_Recibe", m_set.answerTimeout);
    settingsstore::SaveSetting(kSection, QStringLiteral("Tipo_Bootloader"), m_set.bootloaderType);
    settingsstore::SaveSetting(kSection, QStringLiteral("Tipo_Firmware"), m_set.firmwareType);
    saveNumber("Habilita_Break", m_set.breakWake);
}

// Waits until the output has gone, within its drain limit.
bool Commlink::drainOutput() {
    return m_clock.processUntil([this] { return !m_line.isOpen() || m_line.bytesToWrite() == 0; },
                                serialline::drainLimitMs(m_line));
}

void Commlink::Purgapuerto() {
    if (!m_line.isOpen()) return;
    m_line.readAll();
    drainOutput();
    m_line.readAll();
}

qint32 Commlink::Valorhex(const QString& text, int start, int length) {
    if (Len(text) < start + length - 1) return 0;
    qint32 result = 0;
    const QString digits = Mid(text, start, length);
    for (QChar c : digits) {
        int v = 0;
        if (c >= QLatin1Char('1') && c <= QLatin1Char('9')) v = c.unicode() - '0';
        else if (c >= QLatin1Char('A') && c <= QLatin1Char('F')) v = c.unicode() - 'A' + 10;
        result = qint32(quint32(result) * 16u + quint32(v));
    }
    return result;
}
