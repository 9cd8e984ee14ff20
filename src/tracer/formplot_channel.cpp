// The plotter's serial channel: every word reaches the communications window's Modbus service; the port box,
// the release and retake of the port, and the baud dialog.
#include "platform/basictext.h"
#include "platform/busyguard.h"
#include "platform/longwork.h"
#include "ports/commport.h"
#include "ports/dialogport.h"
#include "tracer/formplot_logic.h"
#include "tracer/tracertexts.h"

using namespace txt;
using namespace tracer;

namespace {
// Rows 0 to 5 of the port box are its control rows; ports follow.
constexpr int kFirstPortRow = 6;
}  // namespace

QString FormplotLogic::Controlcanal(const QString& word, const QString& argument) {
    CommPort& link = commLink();
    const auto call = [&link](const QString& w, const QString& a, QObject* object = nullptr) {
        return link.Modbuscontrol(w, a, object, QString());
    };
    if (word == QLatin1String("COMBO_SET")) {
        call(word, QStringLiteral("PLOT"), m_view.portBox());
    } else if (word == QLatin1String("COMBO_TAG") || word == QLatin1String("ENVIA")) {
        call(word, argument);
    } else if (word == QLatin1String("COMBO_CLICK")) {
        const std::shared_ptr<Shared> life = m_shared;
        const BusyGuard selecting(life->state.Seleccionpuerto);
        call(QStringLiteral("COMBO_SEL"), argument);
        if (!life->alive) return QString();
        if (Val(argument) > 5) Esperatrz(1000);
    } else if (word == QLatin1String("RECIBE") || word == QLatin1String("COM_MODE") ||
               word == QLatin1String("ESTADO") || word == QLatin1String("CONECTA") ||
               word == QLatin1String("READBAUD")) {
        return call(word, argument);
    } else if (word == QLatin1String("PURGA") || word == QLatin1String("COM_CLR")) {
        call(word, QString());
    } else if (word == QLatin1String("SETBAUD")) {
        call(word, argument + QStringLiteral(",1200,9600"));
    }
    return QString();
}

void FormplotLogic::comboportFocused() { Controlcanal(QStringLiteral("COMBO_TAG"), QStringLiteral("PLOT")); }

void FormplotLogic::comboportChosen(int row) {
    // While a long work waits the link keeps its port and says why; the plotter keeps the port it remembers.
    if (commLink().refusePortChoice()) return;
    // The port is remembered by its row's text, so that coming back opens the same port.
    m_chosenPort = row >= kFirstPortRow ? m_view.portRows().value(row) : QString();
    Controlcanal(QStringLiteral("COMBO_CLICK"), QString::number(row));
    if (row < kFirstPortRow) Controlcanal(QStringLiteral("COM_CLR"));
}

void FormplotLogic::Adminpuertotrz(const QString& word) {
    // While a long work waits (a download through the port the plotter opened) the port stays as the work has it.
    if (!LongWork::running().isEmpty()) return;
    const QString mode = Controlcanal(QStringLiteral("COM_MODE"));
    if (Left(mode, 4) != QLatin1String("PLOT")) return;
    if (word == QLatin1String("CLOSE")) {
        m_chosenPort = Mid(mode, 6);
        Controlcanal(QStringLiteral("COMBO_CLICK"), QStringLiteral("0"));
    } else if (word == QLatin1String("OPEN")) {
        // The port held before, by its name; a port that is no longer listed is not replaced by another one.
        int row = kFirstPortRow;
        if (!m_chosenPort.isEmpty()) row = int(m_view.portRows().indexOf(m_chosenPort));
        if (row >= kFirstPortRow) Controlcanal(QStringLiteral("COMBO_CLICK"), QString::number(row));
    }
}

void FormplotLogic::Editabaudios() {
    if (Val(st.Baudiostrz) < 1200) st.Baudiostrz = QStringLiteral("1200");
    const QString answer = dialogs().Editatexto(QStringLiteral("OK_NO_WAIT_TIME=5000"), tracertext::kBaudPrompt,
                                                QStringLiteral("Aceptar|Cancelar|"), st.Baudiostrz, 0, 0, 0);
    if (!answer.isEmpty() && Val(answer) >= 1200) {
        st.Baudiostrz = Trim(answer);
        Admintrzsettings(QStringLiteral("SAVE_KEY"), QStringLiteral("Trz_Baudios"), st.Baudiostrz);
        Controlcanal(QStringLiteral("SETBAUD"), st.Baudiostrz);
    }
    ctl.lineSettings = st.Baudiostrz + QStringLiteral(",n,8,1");
    m_view.changed(PlotControl::LineSettings, -1);
}
