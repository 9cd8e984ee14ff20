// The port list, the port and options menus, the driver installer, the connection search and the port control.
#include "platform/basictext.h"
#include "ports/commandhost.h"
#include "ports/desktopport.h"
#include "ports/dialogport.h"
#include "ports/indicatorport.h"
#include "seriallink/commlink.h"
#include "seriallink/commview.h"
#include "seriallink/linktexts.h"
#include "store/modulegral.h"

using namespace txt;
using namespace linktext;

namespace {

// A candidate entry's port name: a device name or path as written ("ttyUSB0", "/dev/pts/3"), or a port
// number; "" for an entry that is neither (a word, a number below 1).
QString candidateName(const QString& entry) {
    const QString e = Trim(entry);
    if (e.startsWith(QLatin1Char('/')) || e.startsWith(QLatin1String("tty"))) return e;
    const qint64 n = RoundEven(Val(e));
    return n >= 1 ? QString::number(n) : QString();
}

// Names that reach the same device compare equal ("ttyS0" and "/dev/ttyS0").
QString deviceKey(const QString& name) {
    return name.startsWith(QLatin1Char('/')) ? name : QStringLiteral("/dev/") + name;
}

bool isDeviceName(const QString& text) {
    return text.startsWith(QLatin1Char('/')) || text.startsWith(QLatin1String("tty"));
}

// The status line says that a connection search runs while it does, in place of what it said before (the failure of
// the last search among them), and says nothing of it once the search has ended (the outcome follows).
class SearchWord {
public:
    SearchWord() {
        indicators().Muestraprogreso(QStringLiteral("Buscando Puertos ... Espere por Favor"), QStringLiteral("MSG"),
                                     kOwner);
    }
    ~SearchWord() { indicators().clearMessage(kOwner); }
    SearchWord(const SearchWord&) = delete;
    SearchWord& operator=(const SearchWord&) = delete;

private:
    inline static const QString kOwner = QStringLiteral("BUS");
};

}  // namespace

int Commlink::Detectapuertos() {
    bool anyEntry = false;
    for (const QString& e : m_set.candidates) anyEntry = anyEntry || !Trim(e).isEmpty();
    if (!anyEntry) m_set.candidates = Split(kDefaultPorts, QStringLiteral(","));

    m_portList.clear();
    m_rows = QStringList{kCerrado, kEditar, kAgregar, kRevisar, kAuto, kSeparator};
    m_selected = -1;
    m_boxText.clear();
    showPortBox();
    if (m_line.isOpen()) {
        m_line.close();
        forgetPages();
    }

    // The system's ports first, then the candidate entries, each device once.
    QStringList names = m_ports.availablePorts();
    for (const QString& entry : m_set.candidates) {
        const QString name = candidateName(entry);
        if (!name.isEmpty()) names << name;
    }
    QStringList seen;
    for (const QString& name : names) {
        const QString key = deviceKey(name);
        if (seen.contains(key)) continue;
        seen << key;
        m_line.setPortName(name);
        if (m_line.open()) {
            m_rows << QStringLiteral("COM") + name;
            m_portList += QStringLiteral(";COM") + name;
        }
        if (m_line.isOpen()) m_line.close();
    }
    showPortBox();
    m_view.Modeportview(0, QStringLiteral("LST:") + Mid(m_portList, 2));
    m_view.setMirrorRows(QStringList());
    selectRow(0);
    showMirrorRows();
    return int(m_rows.size());
}

void Commlink::showMirrorRows() {
    QStringList mirror = m_rows;
    if (mirror.size() > 4) mirror.replace(4, QStringLiteral(" "));
    m_view.setMirrorRows(mirror);
}

void Commlink::Editalista() {
    const QString answer = Trim(m_view.inputBox(QStringLiteral("Agregue o Quite Puertos de La Lista"),
                                                m_set.candidates.join(QLatin1Char(','))));
    m_set.candidates = Split(answer.isEmpty() ? kDefaultPorts : answer, QStringLiteral(","));
    saveCandidates();
    selectRow(0);
}

void Commlink::Agregaport() {
    const QString answer = Trim(m_view.inputBox(
        QStringLiteral("Digite el Número del Puerto o el Dispositivo a Agregar (por ejemplo /dev/ttyUSB0)"),
        QString()));
    // A number names a port as the list does; on this system a device name or path does too. A device the system
    // does not list is kept in the candidate list, so that the port list finds it again until the user takes it
    // out of the list ("EDITAR").
    QString row;
    if (Val(answer) > 0) {
        row = QStringLiteral("COM") + NumText(Val(answer));
    } else if (isDeviceName(answer)) {
        row = QStringLiteral("COM") + answer;
        bool listed = false;
        for (const QString& entry : m_set.candidates)
            listed = listed || deviceKey(candidateName(entry)) == deviceKey(answer);
        if (!listed) {
            m_set.candidates << answer;
            saveCandidates();
        }
    }
    // The added port is listed wherever the ports are chosen: the port box, the main window's port menu and the
    // mirror box. A port listed already is not listed twice.
    const bool add = !row.isEmpty() && !m_rows.mid(kFixedRows).contains(row);
    if (add) {
        m_rows << row;
        m_portList += QLatin1Char(';') + row;
    }
    showPortBox();
    if (add) m_view.Modeportview(0, QStringLiteral("LST:") + Mid(m_portList, 2));
    selectRow(0);
    if (add) showMirrorRows();
}

QString Commlink::AdminPuerto(const QString& pstrOpcion, int pnumIndex) {
    if (pstrOpcion == QLatin1String("GOT")) {
        m_comboTag = QStringLiteral("PROG");
    } else if (pstrOpcion == QLatin1String("SEL")) {
        if (refusePortChoice()) return QString();
        const QString answer = Commcontrol(QStringLiteral("COMBO_CLICK"), QString::number(pnumIndex));
        if (answer != kCerrado) {
            indicators().Muestraprogreso(
                QStringLiteral("Puerto Serial Conectado a través de  [ ") + m_boxText + QStringLiteral(" ]"),
                QStringLiteral("MSG"), QStringLiteral("CON"));
            m_view.toolWord(QStringLiteral("SND_RTCK"), QString());
        } else if (!m_searchFailure.isEmpty()) {
            // The search of the chosen port found nothing: the status line says what happened.
            indicators().Muestraprogreso(m_searchFailure, QStringLiteral("MSG"), m_searchFailureOwner);
            m_view.toolWord(QStringLiteral("FIN_TRAZADO"), QString());
        } else if (pnumIndex != 3) {
            indicators().Muestraprogreso(QStringLiteral("Puerto Serial Desconectado"), QStringLiteral("MSG"),
                                         QStringLiteral("DES"));
            m_view.toolWord(QStringLiteral("FIN_TRAZADO"), QString());
        }
    } else if (pstrOpcion == QLatin1String("SET")) {
        m_view.Modeportview(pnumIndex > 0 ? pnumIndex : 0, QString());
    }
    return QString();
}

void Commlink::AdminCommenu(const QString& pstrOpcion, int pnumIndex) {
    if (pstrOpcion != QLatin1String("Opciones")) return;
    Instaladriver(commandHost().itemCaption(QStringLiteral("mnuComOpciones"), pnumIndex));
}

// This system has no driver installer to run: the cable's chip is served by the system's own driver.
void Commlink::Instaladriver(const QString& pstrOpcion) {
    const bool port = Left(m_boxText, 3) == QLatin1String("COM");
    if (pstrOpcion == QLatin1String("Iniciar")) {
        m_view.popupOptions();
    } else if (pstrOpcion == QLatin1String("Instalar CH340")) {
        if (port)
            desktop().MsgBox(QStringLiteral("No es Necesario Instalar el Driver...\r\nEl Puerto Ya Está Conectado."));
        else
            dialogs().Presentamensajes(QStringLiteral("TIME=4000"),
                                       QStringLiteral("El Instalador del Driver CH340 no Existe en este Sistema"),
                                       QStringLiteral("Ok"), 0, QString());
    } else if (pstrOpcion == QLatin1String("Desinstalar CH340")) {
        if (port)
            desktop().MsgBox(
                QStringLiteral("Debe Cerrar el Puerto Antes de Desinstalar el Driver.\r\n"
                               "Asegurese de que el cable Esté Desconectado del PC."));
        else
            dialogs().Presentamensajes(QStringLiteral("TIME=4000"),
                                       QStringLiteral("El Instalador del Driver CH340 no Existe en este Sistema"),
                                       QStringLiteral("Ok"), 0, QString());
    }
}

bool Commlink::applyLineSettings(const QString& settingsText) {
    // Pseudo-terminals and some adapters have no control lines: that is no failure of the port.
    m_line.setDtr(m_set.dtr > 0);
    m_line.setRts(m_set.rts > 0);
    m_line.setNoHandshake();
    return m_line.setSettings(settingsText);
}

void Commlink::forgetPages() {
    m_remembered.clear();
    m_rememberedPort.clear();
    m_rememberedDevice.clear();
}

// One row of a search: opens its port with the line settings and probes it; true when something answered.
bool Commlink::openRow(int row, const QString& mode) {
    const QString name = Mid(m_rows.at(row), 4);
    if (m_line.isOpen()) m_line.close();
    m_line.setPortName(name);
    if (!m_line.open()) return false;
    if (m_set.baud < 150) m_set.baud = 9600;
    if (m_set.defaultBaud < 150) m_set.defaultBaud = 9600;
    applyLineSettings(serialline::settingsFor(m_set.defaultBaud));
    if (mode == QLatin1String("COMM")) {
        m_owner = QStringLiteral("PLOT");
        return true;
    }
    if (Left(m_set.bootloaderType, 1) == QLatin1String("1")) {
        if (findProgrammer(QStringLiteral("BUSCA_DIRECTO")) != QLatin1String("Ok")) return false;
        m_owner = QStringLiteral("BOOT");
        return true;
    }
    QString expected = QStringLiteral("61,_");
    QString answer;
    Transaccion(QStringLiteral("11,_"), expected, answer, 0);
    m_programmerFound.clear();
    m_echoMode.clear();
    m_deviceType.clear();
    expected = QStringLiteral("61,_");
    if (Transaccion(QStringLiteral("11,_"), expected, answer, 0)) {
        m_programmerFound = QStringLiteral("1");
        m_owner = QStringLiteral("PROG");
        return true;
    }
    if (findProgrammer(QStringLiteral("BUSCAR")) != QLatin1String("Ok")) return false;
    m_owner = QStringLiteral("FRMW");
    return true;
}

void Commlink::Conectapuerto(int open, const QString& mode) {
    if (open == 0) {
        if (!m_line.isOpen()) return;
        m_line.close();
        forgetPages();
        Escribeconsola(QStringLiteral("El Puerto Serial Ha Sido Desconectado"), QStringLiteral("LIN"));
        selectRow(0);
        AdminPuerto(QStringLiteral("SET"), 0);
        return;
    }
    if (m_rows.size() <= kFixedRows) return;
    m_searchFailure.clear();
    startOperation(QStringLiteral("Buscando Puertos ... Espere por Favor"));
    int first = 0;
    int last = -1;
    const bool all = UCase(m_boxText) == kAuto;
    if (all) {
        first = kFixedRows;
        last = int(m_rows.size()) - 1;
    } else if (m_selected >= kFixedRows) {
        first = last = m_selected;
    } else {
        selectRow(0);
        AdminPuerto(QStringLiteral("SET"), 0);
        return;
    }
    const SearchWord searching;
    // Another port, or the same one opened again, may lead to another device.
    forgetPages();
    bool opened = false;
    int row = first;
    for (; row <= last; ++row) {
        const bool found = openRow(row, mode);
        opened = opened || m_line.isOpen();
        if (found) break;
        if (m_line.isOpen()) m_line.close();
        if (!all) break;
    }
    if (m_line.isOpen() && row <= last) {
        Escribeconsola(QStringLiteral("Conectado a Puerto  COM") + m_line.portName(), QStringLiteral("LIN"));
        selectRowQuiet(row);
        AdminPuerto(QStringLiteral("SET"), row);
        Controlespejo(QStringLiteral("INIC"));
        return;
    }
    // What happened: a port that opened and where nothing answered is no port that could not be connected.
    const bool direct = Left(m_set.bootloaderType, 1) == QLatin1String("1");
    const QString nobody = mode == QLatin1String("COMM") ? QString()
                           : direct ? QStringLiteral("Ningún Controlador Respondió a Ninguna Velocidad")
                                    : QStringLiteral("Ningún Programador ni Controlador Respondió");
    // Each kind of failure speaks on the status line under its own owner, so that one kind follows another there.
    if (opened && !nobody.isEmpty()) {
        m_searchFailureOwner = all ? QStringLiteral("NOA") : direct ? QStringLiteral("NOC") : QStringLiteral("NOP");
        m_searchFailure = (all ? QStringLiteral("Se Abrieron los Puertos, pero ")
                               : QStringLiteral("El Puerto ") + m_rows.at(first) + QStringLiteral(" Se Abrió, pero ")) +
                          nobody;
        Escribeconsola(m_searchFailure, QStringLiteral("LIN"));
        if (!all)
            Escribeconsola(
                QStringLiteral("Revise el Cable y la Alimentación del Controlador, y Elija de Nuevo el Puerto"),
                QString());
    } else {
        m_searchFailureOwner = QStringLiteral("NPC");
        m_searchFailure = QStringLiteral("No se Pudo Conectar al Puerto Serial");
        Escribeconsola(m_searchFailure, QStringLiteral("LIN"));
        if (!all) Escribeconsola(portFailureText(), QString());
    }
    selectRow(0);
    AdminPuerto(QStringLiteral("SET"), 0);
    // The window's download buttons follow the closed port; its other buttons are usable again.
    Commandenable(QStringLiteral("XEHHE"));
    if (row <= last) return;
    if (opened) {
        Escribeconsola(
            QStringLiteral("No se Encuentra el Programador  ...  Intente Prendiendo y Apagando el Programador"),
            QStringLiteral("LIN"));
    } else {
        Escribeconsola(QStringLiteral("No hay Puertos Disponibles"), QStringLiteral("LIN"));
        Escribeconsola(QStringLiteral("Consulte  al Proveedor del P.C."), QString());
    }
    selectRow(0);
    AdminPuerto(QStringLiteral("SET"), 0);
}

int Commlink::Controlpuerto(int open, const QString& settingsText) {
    if (open != -1) return -1;
    int step = 1;
    if (!m_line.isOpen() && !m_line.open()) {
        const int number = m_line.lastError() == LineError::InUse      ? kErrPortInUse
                           : m_line.lastError() == LineError::NotFound ? kErrPortInvalid
                                                                       : kErrPortFailure;
        Modulegral::Reportefallas(QStringLiteral("Formcom: Func:Controlpuerto - %1 - %2").arg(number).arg(step));
        Escribeconsola(portFailureText(), QStringLiteral("LIN"));
        return 0;
    }
    step = 7;
    const QString text = settingsText.isEmpty() ? serialline::settingsFor(m_set.defaultBaud)
                                                : settingsText + QStringLiteral(",n,8,1");
    if (!applyLineSettings(text)) {
        Modulegral::Reportefallas(
            QStringLiteral("Formcom: Func:Controlpuerto - %1 - %2").arg(kErrPortFailure).arg(step));
        Escribeconsola(QStringLiteral("Falla del Puerto Serial ") + m_line.portName(), QStringLiteral("LIN"));
        return 0;
    }
    m_boxText = QStringLiteral("COM") + m_line.portName();
    showPortBox();
    Controlespejo(QStringLiteral("INIC"));
    return -1;
}
