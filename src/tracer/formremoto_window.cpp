// The gateway window: load, link state, client modes, layouts, the executor behind the buttons and the port
// handling shared with the communications window.
#include "platform/basictext.h"
#include "platform/busyguard.h"
#include "platform/longwork.h"
#include "platform/sharedsettings.h"
#include "ports/commport.h"
#include "ports/dialogport.h"
#include "ports/indicatorport.h"
#include "seriallink/linkclock.h"
#include "store/modulegral.h"
#include "tracer/formremoto_logic.h"
#include "tracer/gatewaytexts.h"

using namespace txt;
using namespace gateway;

namespace {

constexpr int kFirstPortRow = 6;
const QString kWords = QStringLiteral("CONN_GTW:READ_GTW:PCFG_GTW:PSCN_GTW:CHMD_GTW");
// The gateway lines run at 9600 baud; the link takes its speed as speed, lower bound and replacement.
const QString kGatewayBaud = QStringLiteral("9600,1200,9600");


}  // namespace

FormremotoLogic::FormremotoLogic(FormremotoView& view, LinkClock& clock) : m_view(view), m_clock(clock) {
    m_timerrmt = m_clock.makeTimer([this] { m_timerrmt->stop(); });
    layoutScanTable(ctl.scan, Client::ModbusTcp);
}

FormremotoLogic::~FormremotoLogic() {
    m_life->alive = false;
    m_timerrmt.reset();
}

bool FormremotoLogic::waitForEvents() {
    const std::shared_ptr<Life> life = m_life;
    m_clock.waitForEvents();
    return life->alive;
}

QString FormremotoLogic::commcontrol(const QString& word, const QString& argument, QObject* object) {
    return commLink().Commcontrol(word, argument, object);
}

void FormremotoLogic::setStatus(const QString& text) {
    ctl.status = text;
    m_view.changed(RemoteControl::Status);
}

void FormremotoLogic::pointer(bool busy) { m_view.setBusyPointer(busy); }

void FormremotoLogic::message(const QString& text) {
    dialogs().Presentamensajes(QStringLiteral("TIME=3000"), text, QStringLiteral("Ok"), 0, QStringLiteral("CPL"));
}

// The buttons show their link state, and none is usable while a word runs: two words would mix their lines.
void FormremotoLogic::refreshButtons() {
    for (size_t i = 0; i < ctl.buttonEnabled.size(); ++i) ctl.buttonEnabled[i] = m_linkEnabled[i] && !m_life->busy;
    m_view.changed(RemoteControl::Buttons);
}

// The busy flag for the length of a word or a port handler (words nest), shown on the buttons when it is set and
// when it is cleared again; once the window is gone only the flag is cleared.
class FormremotoLogic::BusyWord {
public:
    explicit BusyWord(FormremotoLogic& window) : m_shown{window.m_life, &window}, m_busy(m_shown.life->busy) {
        window.refreshButtons();
    }

private:
    // Destroyed after the guard, so that the buttons show the flag as the guard leaves it.
    struct Shown {
        std::shared_ptr<Life> life;
        FormremotoLogic* window;
        ~Shown() {
            if (life->alive) window->refreshButtons();
        }
    } m_shown;
    BusyGuard m_busy;
};

// ---- Load and showing ----------------------------------------------------------------------------------------------

void FormremotoLogic::Formload() {
    Controlgateway(QStringLiteral("INI_GTW"), QString());
    Tablaparametros(QStringLiteral("INI"));
    Controlbarridos(QStringLiteral("INI"));
    Controlbarridos(QStringLiteral("LOD"), Modulegral::Leeparamremoto());
    commcontrol(QStringLiteral("COMBO_SET"), QStringLiteral("PLOT"), m_view.portBox());
    commcontrol(QStringLiteral("INICIO"));
}

void FormremotoLogic::Controlremoto(const QString&, const QString&) { m_view.showInFront(); }

void FormremotoLogic::closeRequested() {
    // The Velcore client's table packs nothing: the table remembered before is kept then.
    if (clientOf(m_mode) != Client::Velcore) Modulegral::Fijaparamremoto(Controlbarridos(QStringLiteral("GET")));
    m_view.hideWindow();
}

// ---- Link state and client modes -----------------------------------------------------------------------------------

QString FormremotoLogic::Estadoenlace(const QString& word) {
    if (word == QLatin1String("DESCON")) {
        Controlgateway(QStringLiteral("CHMD_GTW"), QStringLiteral("UNLINK"));
        ctl.buttonCaption[0] = gatewaytext::kConnect;
        m_linkEnabled = {m_view.portIndex() >= kFirstPortRow, false, false, false, true};
        refreshButtons();
    } else if (word == QLatin1String("CONNEC")) {
        Controlgateway(QStringLiteral("CHMD_GTW"), QStringLiteral("LINK"));
        ctl.buttonCaption[0] = gatewaytext::kConnected;
        const Client client = clientOf(m_mode);
        m_linkEnabled = {false, true, true, client == Client::Mqtt || client == Client::Velcore, false};
        refreshButtons();
    } else if (word == QLatin1String("STATCN")) {
        return ctl.buttonCaption[0] == gatewaytext::kConnected ? QStringLiteral("OK") : QString();
    }
    return QString();
}

void FormremotoLogic::Modocliente(const QString& modeWord) {
    const QString client = Mid(modeWord, 4);
    QString suffix;
    if (client == QLatin1String("CltVlkr")) {
        ctl.height = ctl.scanTop + ctl.scanHeight + 450;
        Tablaparametros(QStringLiteral("INI"));
        Controlbarridos(QStringLiteral("INI"));
        suffix = QStringLiteral("Gateway Con Velcore");
    } else if (client == QLatin1String("CltModb")) {
        Distribuyegrillas(QStringLiteral("GATE"));
        ctl.height = RemoteControls::kParameterTop + ctl.parameterHeight + 450;
        Tablaparametros(QStringLiteral("INI"));
        suffix = QStringLiteral("Cliente Modbus TCP");
    } else if (client == QLatin1String("CltMqtt")) {
        ctl.height = ctl.scanTop + ctl.scanHeight + 450;
        Tablaparametros(QStringLiteral("INI"));
        Controlbarridos(QStringLiteral("INI"));
        Distribuyegrillas(QStringLiteral("SCAN"));
        suffix = QStringLiteral("Cliente Mqtt IoT");
    }
    ctl.caption = QString::fromUtf8("Módulo Externo de Comunicaciones  [ ") + suffix + QStringLiteral(" ]");
    m_view.changed(RemoteControl::Height);
    m_view.changed(RemoteControl::Caption);
}

void FormremotoLogic::Distribuyegrillas(const QString& word) {
    QString layout = word;
    if (clientOf(m_mode) == Client::Mqtt) layout = QStringLiteral("SCAN");
    if (layout == QLatin1String("GATE")) {
        ctl.parameterHeight = 4940;
        ctl.scanTop = 6000;
        ctl.scanHeight = 2800;
        ctl.scanEdit.visible = false;
        m_view.changed(RemoteControl::ScanEdit);
    } else if (layout == QLatin1String("SCAN")) {
        ctl.parameterHeight = 3000;
        ctl.scanTop = 4060;
        ctl.scanHeight = 4740;
        ctl.parameterEdit.visible = false;
        m_view.changed(RemoteControl::ParameterEdit);
    } else {
        return;
    }
    m_view.changed(RemoteControl::Layout);
}

void FormremotoLogic::Marcoopciones(const QString& word) {
    if (word == QLatin1String("OPEN")) ctl.optionsOpen = true;
    else if (word == QLatin1String("CLOSE")) ctl.optionsOpen = false;
    else return;
    m_view.changed(RemoteControl::Options);
}

// ---- The executor
// ----------------------------------------------------------------------------------------------------

bool FormremotoLogic::portCheck() {
    if (Left(commcontrol(QStringLiteral("ESTADO")), 3) == QLatin1String("COM")) return true;
    message(gatewaytext::kOpenPort);
    return false;
}

bool FormremotoLogic::linkCheck() {
    if (Estadoenlace(QStringLiteral("STATCN")) == QLatin1String("OK")) return true;
    message(gatewaytext::kConnectFirst);
    return false;
}

void FormremotoLogic::buttonClicked(int index) {
    if (index < 0 || index > 4 || !ctl.buttonEnabled[size_t(index)]) return;
    Controlgateway(Mid(kWords, index * 9 + 1, 8), QString());
}

void FormremotoLogic::Controlgateway(const QString& word, const QString& argument) {
    // An exchange with the gateway waits seconds for its lines: none starts inside a long work's wait (a download
    // through the port), which it would hold.
    const bool exchange = word == QLatin1String("CONN_GTW") || word == QLatin1String("READ_GTW") ||
                          word == QLatin1String("PCFG_GTW") || word == QLatin1String("PSCN_GTW");
    if (exchange && workRefuses()) return;
    const std::shared_ptr<Life> life = m_life;
    {
        const BusyWord busy(*this);
        if (word == QLatin1String("INI_GTW")) {
            Marcoopciones(QStringLiteral("CLOSE"));
            Controlgateway(QStringLiteral("CHMD_GTW"), QStringLiteral("ulkCltModb"));
            if (!life->alive) return;
            Estadoenlace(QStringLiteral("DESCON"));
        } else if (word == QLatin1String("CONN_GTW")) {
            if (portCheck()) {
                const QString confirm = dialogs().Confirmaopcion(
                    QStringLiteral("OK_NO_WAIT_TIME=20000"), gatewaytext::kPowerCycle, QStringLiteral("Ok|Cancel|"));
                if (!life->alive) return;
                if (confirm == QLatin1String("OK")) {
                    setStatus(QStringLiteral("CONNECTING"));
                    pointer(true);
                    const QString answer = Transaccion(QStringLiteral("VARNOK?"), 100, 20, 3, 10);
                    if (!life->alive) return;
                    if (Len(answer) >= 13 && answer.startsWith(QLatin1String("CONFIG_"))) {
                        Controlgateway(QStringLiteral("CHMD_GTW"), QStringLiteral("SEL:lnk=") + Mid(answer, 8, 6));
                        if (!life->alive) return;
                        Estadoenlace(QStringLiteral("CONNEC"));
                    }
                    setStatus(answer.isEmpty() ? gatewaytext::kNoAnswer : answer);
                    pointer(false);
                }
            }
        } else if (word == QLatin1String("READ_GTW")) {
            Tablaparametros(QStringLiteral("OUT"));
            if (portCheck() && linkCheck()) {
                bool ok = readParameters();
                if (!life->alive) return;
                if (ok && clientOf(m_mode) == Client::Mqtt) ok = readScanTable();
                if (!life->alive) return;
                if (ok) setStatus(QStringLiteral("READING OK"));
                pointer(false);
            }
        } else if (word == QLatin1String("PCFG_GTW")) {
            if (portCheck() && linkCheck()) writeParameters();
        } else if (word == QLatin1String("PSCN_GTW")) {
            writeScanTable();
        } else if (word == QLatin1String("CHMD_GTW")) {
            if (argument == QLatin1String("LINK")) {
                m_mode = QStringLiteral("lnk") + Mid(m_mode, 4);
            } else if (argument == QLatin1String("UNLINK")) {
                m_mode = QStringLiteral("ulk") + Mid(m_mode, 4);
            } else if (Left(argument, 4) == QLatin1String("SEL:")) {
                m_mode = Mid(argument, 5, 3) + clientName(Mid(argument, 9, 6));
            } else if (!argument.isEmpty()) {
                m_mode = argument;
            } else if (m_mode.startsWith(QLatin1String("ulk"))) {
                const Client client = clientOf(m_mode);
                m_mode = client == Client::ModbusTcp ? QStringLiteral("ulkCltVlkr")
                         : client == Client::Velcore ? QStringLiteral("ulkCltMqtt")
                                                     : QStringLiteral("ulkCltModb");
            }
            Modocliente(m_mode);
        }
        if (!life->alive) return;
        // The pause after a word leaves the gateway time to settle; inside a long work's wait no line went out, and
        // the pause would hold the work.
        if (LongWork::running().isEmpty()) Retardogateway(500);
        if (!life->alive) return;
    }
}

// ---- Port handling
// -----------------------------------------------------------------------------------------------------

int FormremotoLogic::rowOfPort(const QString& name) const {
    if (name.isEmpty()) return kFirstPortRow;
    return int(m_view.portRows().indexOf(name));
}

void FormremotoLogic::comboportFocused() { commcontrol(QStringLiteral("COMBO_TAG"), QStringLiteral("PLOT")); }

void FormremotoLogic::comboportChosen(int row) {
    // While a long work waits the link keeps its port and says why; the window keeps the port it remembers.
    if (commLink().refusePortChoice()) return;
    const std::shared_ptr<Life> life = m_life;
    m_chosenPort = row >= kFirstPortRow ? m_view.portRows().value(row) : QString();
    {
        const BusyWord busy(*this);
        commcontrol(QStringLiteral("COMBO_SEL"), QString::number(row));
        if (!life->alive) return;
    }
    if (row >= kFirstPortRow) {
        Retardogateway(500);
        if (!life->alive) return;
        commcontrol(QStringLiteral("SETBAUD"), kGatewayBaud);
        // A port is there to connect through; the link state itself stays as it was.
        if (Estadoenlace(QStringLiteral("STATCN")).isEmpty()) {
            m_linkEnabled[0] = m_view.portIndex() >= kFirstPortRow;
            refreshButtons();
        }
    }
    if (row < kFirstPortRow) {
        commcontrol(QStringLiteral("COM_CLR"));
        Estadoenlace(QStringLiteral("DESCON"));
    }
}

void FormremotoLogic::activated() {
    // While a long work waits (a download through the port the window opened) the port stays as the work has it.
    if (!LongWork::running().isEmpty()) return;
    if (m_life->busy || Left(commcontrol(QStringLiteral("COM_MODE")), 4) != QLatin1String("PLOT")) return;
    const std::shared_ptr<Life> life = m_life;
    const BusyWord busy(*this);
    // The port held before, by its name; one that is no longer listed is not replaced by another.
    const int row = rowOfPort(m_chosenPort);
    if (row >= kFirstPortRow) {
        commcontrol(QStringLiteral("COMBO_SEL"), QString::number(row));
        if (!life->alive) return;
        Retardogateway(1000);
        if (!life->alive) return;
        commcontrol(QStringLiteral("SETBAUD"), kGatewayBaud);
    }
    Estadoenlace(QStringLiteral("DESCON"));
}

void FormremotoLogic::deactivated() {
    if (!LongWork::running().isEmpty()) return;
    const QString mode = commcontrol(QStringLiteral("COM_MODE"));
    if (m_life->busy || Left(mode, 4) != QLatin1String("PLOT")) return;
    const std::shared_ptr<Life> life = m_life;
    const BusyWord busy(*this);
    m_chosenPort = Mid(mode, 6);
    commcontrol(QStringLiteral("COMBO_SEL"), QStringLiteral("0"));
    if (!life->alive) return;
    Estadoenlace(QStringLiteral("DESCON"));
}
