// The window's services: console, buttons, delay, mirror box, link event, display modes, the port box
// handling, the buttons' clicks and the close request.
#include <QMetaObject>

#include "platform/basictext.h"
#include "platform/busyguard.h"
#include "platform/longwork.h"
#include "ports/dialogport.h"
#include "ports/indicatorport.h"
#include "ports/mainwindowport.h"
#include "seriallink/commlink.h"
#include "seriallink/commview.h"
#include "seriallink/linkclock.h"
#include "seriallink/linktexts.h"
#include "store/modulegral.h"

using namespace txt;
using namespace linktext;

namespace {

// Escribeconsola tests this before it appends, so the console may exceed it by the length of one
// text.
constexpr int kConsoleLimit = 25000;

}  // namespace

void Commlink::Formload(QObject* mainWindow) {
    Commcontrol(QStringLiteral("INICIO"), QString());
    Commcontrol(QStringLiteral("LANZA_EVN"), QStringLiteral("Eventos_com"), mainWindow);
}

// The mode only decides what happens to the old text; the new text is then appended in every case.
// m_consolePos keeps the 1-based start of the last text, which BAK cuts off to put another in its
// place: "abc" with INI, then "de" with CAT, gives "abcde" and position 4, and "fg" with BAK keeps
// three characters and gives "abcfg".
void Commlink::Escribeconsola(const QString& text, const QString& mode) {
    if (mode == QLatin1String("INI")) {
        m_console.clear();
    } else if (mode == QLatin1String("BAK")) {
        if (m_consolePos > 1) m_console = Left(m_console, m_consolePos - 1);
        else m_console.clear();
    } else if (mode == QLatin1String("CAT")) {
    } else if (mode == QLatin1String("LIN")) {
        if (!m_console.isEmpty()) m_console += kCrLf + kCrLf;
    } else if (mode == QLatin1String("REP")) {
        // Meant for a one-character text: a repeated "." stays on the same line, while a different
        // last character, or an empty console, gets a line break first.
        if (Right(m_console, 1) != text) m_console += kCrLf;
    } else if (!m_console.isEmpty()) {
        m_console += kCrLf;
    }
    // The whole console is dropped, not its oldest part, and this must come before the position is
    // taken, which then restarts at 1.
    if (m_console.size() > kConsoleLimit) m_console.clear();
    m_consolePos = Len(m_console) + 1;
    m_console += text;
    m_view.consoleChanged(m_console);
}

// Each letter of the pattern acts on the button at its place: E enables, D disables, H follows the
// port box, and another letter leaves the state alone. The answer to "?" uses the same E and D, so
// it can be passed back later to restore the states.
QString Commlink::Commandenable(const QString& pattern) {
    if (Left(pattern, 1) == QLatin1String("?")) {
        QString states;
        for (bool on : m_buttons) states += on ? QLatin1Char('E') : QLatin1Char('D');
        return states;
    }
    const bool port = Left(m_boxText, 3) == QLatin1String("COM");
    for (int i = 0; i < m_buttons.size(); ++i) {
        const QString letter = Mid(pattern, i + 1, 1);
        if (letter == QLatin1String("E")) m_buttons[i] = true;
        else if (letter == QLatin1String("D")) m_buttons[i] = false;
        else if (letter == QLatin1String("H")) m_buttons[i] = port;
    }
    m_view.buttonsChanged(m_buttons);
    return QString();
}

void Commlink::Retardocom(int ms) { m_clock.delay(qBound(0, ms, 32767)); }

// INIC restarts the 300 ms wait, so several choices in quick succession lead to one late copy, of
// the text the box has by then. TIMER stops the timer first, which makes it fire once per INIC.
void Commlink::Controlespejo(const QString& word) {
    if (word == QLatin1String("INIC")) {
        m_timerclone->stop();
        m_timerclone->start(300);
    } else if (word == QLatin1String("TIMER")) {
        m_timerclone->stop();
        if (m_mirror) m_view.setMirrorText(m_boxText);
    }
}

void Commlink::mirrorTick() {
    if (m_mirrorBusy) return;
    const BusyGuard busy(m_mirrorBusy);
    Controlespejo(QStringLiteral("TIMER"));
}

// The direct connection runs the target's method before this returns; Commandcom_Click relies on
// that to have COMPILA handled before the download word. The method is found by name at run time,
// so it must be known to Qt's meta-object system and take one QStringList, or the call fails and
// is reported.
void Commlink::Lanzaevento(const QString& word, const QString& argument, const QString& text) {
    if (!m_eventTarget || m_eventMethod.isEmpty()) return;
    const QStringList event{word, argument, text};
    if (!QMetaObject::invokeMethod(m_eventTarget, m_eventMethod.toLatin1().constData(), Qt::DirectConnection,
                                   Q_ARG(QStringList, event)))
        fail(QStringLiteral("Sub:Lanzaevento"), kErrNoMethod);
}

// PROGRAMA lets only buttons 2 and 3 follow the port box, so they stay disabled unless its text
// starts with "COM". Other modes keep the button states as they are.
void Commlink::Showcomdialog(const QString& mode) {
    m_windowMode = mode;
    if (mode == QLatin1String("ENLACE")) Commandenable(QStringLiteral("DDDDD"));
    else if (mode == QLatin1String("PROGRAMA")) Commandenable(QStringLiteral("DDHHD"));
    m_view.showWindow();
}

void Commlink::showPortBox() { m_view.portBoxChanged(m_rows, m_selected, m_boxText); }

// An index outside the rows becomes -1 with an empty text, which matches no action in
// Comboport_Click. The row is shown before the click is handled, as that may take long.
void Commlink::selectRow(int index) {
    m_selected = index >= 0 && index < m_rows.size() ? index : -1;
    m_boxText = m_selected >= 0 ? m_rows.at(m_selected) : QString();
    showPortBox();
    Comboport_Click();
}

// The refusal is tested only here; selectRow and selectRowQuiet change the row without asking.
void Commlink::chooseRow(int index) {
    if (!refusePortChoice()) selectRow(index);
}

bool Commlink::refusePortChoice() {
    // A choice would close, reopen or search the port under the work (or list the ports again, which closes it), or
    // under the link's own thread, which owns the port during an exchange with the bootloader (a restart among them).
    QString work = LongWork::running();
    // download() holds this flag for its whole length, which covers a download that no long work
    // has announced.
    if (work.isEmpty() && m_lineHeld) work = kProgramando;
    if (work.isEmpty()) return false;
    indicators().Muestraprogreso(work, QStringLiteral("NO_FOCUS"), QStringLiteral(" "));
    // The selection members have not changed yet, so sending them again puts a box that already
    // shows the refused row back to the old one.
    showPortBox();
    if (m_mirror) m_view.setMirrorText(m_boxText);
    return true;
}

// With m_suppress set, Comboport_Click returns at once: the box changes, but no port action runs
// and the mirror is not updated.
void Commlink::selectRowQuiet(int index) {
    const BusyGuard quiet(m_suppress);
    selectRow(index);
}

// Fixed rows are recognised by their text, and rows from index kFixedRows on are ports to connect.
void Commlink::Comboport_Click() {
    if (m_boxBusy || m_suppress) return;
    const BusyGuard busy(m_boxBusy);
    const QString text = m_boxText;
    // Disables buttons 0, 2 and 3; the X leaves 1 and 4 as they were.
    const QString pattern = QStringLiteral("DXDDX");
    if (text == kCerrado) {
        Commandenable(pattern);
        Commcontrol(QStringLiteral("LIBERA"), QString());
    } else if (text == kEditar) {
        Commandenable(pattern);
        Editalista();
    } else if (text == kRevisar) {
        // The status line says that the list is made again, wherever the row was chosen.
        indicators().Muestraprogreso(QStringLiteral("Actualizando la lista de Puertos ... Espere unos Segundos"),
                                     QStringLiteral("MSG"), QStringLiteral("REV"));
        Commandenable(pattern);
        Detectapuertos();
        Retardocom(900);
        indicators().Muestraprogreso(m_rows.size() < kFixedRows + 1
                                         ? QStringLiteral("No Hay Puertos Disponibles")
                                         : QStringLiteral("Lista de Puertos Actualizada, puede Seleccionar uno"),
                                     QStringLiteral("MSG"), QStringLiteral("DET"));
    } else if (text == kAgregar) {
        Commandenable(pattern);
        Agregaport();
    } else if (text == kAuto) {
        if (m_rows.size() < kFixedRows + 1) {
            if (m_view.windowVisible()) {
                Escribeconsola(QStringLiteral("No Hay Puertos Disponibles"), QStringLiteral("LIN"));
            } else {
                m_view.hideWindow();
                dialogs().Presentamensajes(QStringLiteral("TIME=1000"), QStringLiteral("No Hay Puertos Disponibles"),
                                           QStringLiteral("Ok"), 0, QStringLiteral("CPL"));
            }
            // m_boxBusy is still set, so the click inside selectRow returns at once: row 0 is
            // shown without its action.
            selectRow(0);
        } else {
            Commcontrol(QStringLiteral("CONECTA"), QString());
        }
    } else if (text == kSeparator) {
        selectRow(0);
    } else if (m_selected >= kFixedRows) {
        Commcontrol(QStringLiteral("CONECTA"), QString());
    }
    // Read after the branches, since they may have moved the selection.
    if (m_mirror) m_view.setMirrorText(m_boxText);
    Controlespejo(QStringLiteral("INIC"));
}

void Commlink::Commandcom_Click(int index) {
    // The window's own downloads do not start inside another long work (a build, a download, an open): the status
    // line says which.
    const QString work = LongWork::running();
    if (!work.isEmpty() && (index == 2 || index == 3)) {
        indicators().Muestraprogreso(work, QStringLiteral("NO_FOCUS"), QStringLiteral(" "));
        return;
    }
    switch (index) {
    case 0: Commcontrol(QStringLiteral("CONECTA"), QString()); break;
    case 1: Instaladriver(QStringLiteral("Iniciar")); break;
    case 2:
        Lanzaevento(QStringLiteral("COMPILA"), QString(), QString());
        Commcontrol(QStringLiteral("PROGRAMA"), QString());
        break;
    case 3:
        Lanzaevento(QStringLiteral("COMPILA"), QString(), QString());
        Commcontrol(QStringLiteral("ACTUALIZA"), QString());
        break;
    case 4: m_view.Abreadministrador(); break;
    default: break;
    }
}

// False keeps the window from closing. FINALIZA is given before the main window is asked, so it
// has already run when Terminar answers 0.
bool Commlink::queryClose() {
    if (m_view.Administradoractivo() == -1) {
        m_view.hideWindow();
        dialogs().Presentamensajes(QStringLiteral("TIME=3000"),
                                   QStringLiteral("Debe Cerrar Primero el Administrador de Dispositivos"),
                                   QStringLiteral("Ok"), 0, QStringLiteral("CPL"));
        return false;
    }
    Commcontrol(QStringLiteral("FINALIZA"), QString());
    if (mainWindow().Terminar() == 0) {
        m_view.hideWindow();
        return false;
    }
    return true;
}

void Commlink::setProgress(int minimum, int maximum, int value) {
    m_progressMin = minimum;
    m_progressMax = maximum;
    m_progressValue = value;
    m_view.progressChanged(minimum, maximum, value, true);
}

// The bar keeps the range of the previous operation and only goes back to its minimum: 0 to 13 at
// 13 becomes 0 to 13 at 0.
void Commlink::startOperation(const QString& text) {
    Escribeconsola(text, QStringLiteral("INI"));
    setProgress(m_progressMin, m_progressMax, m_progressMin);
}
