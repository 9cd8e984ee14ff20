// The property window's entry, its dispatch of sheet messages, the fixed buttons, closing, timers and the
// window-level utilities.
#include <exception>

#include "editcontrol/moduleedita.h"
#include "platform/busyguard.h"
#include "platform/wait.h"
#include "ports/dialogport.h"
#include "ports/editorport.h"
#include "propsheets/formprop_logic.h"
#include "store/classcore.h"
#include "store/modulegral.h"

// Maps each sheet kind word to the name of the procedure that receives its messages. The procedure
// has to be registered under exactly that name, or Despachahoja's message goes nowhere.
const std::vector<std::pair<QString, QString>>& FormpropLogic::sheetKinds() {
    static const std::vector<std::pair<QString, QString>> kinds{
        {QStringLiteral("ENTRADAS"), QStringLiteral("Opcionesentrada")},
        {QStringLiteral("SALIDAS"), QStringLiteral("Opcionessalida")},
        {QStringLiteral("TAREA"), QStringLiteral("Opcionestarea")},
        {QStringLiteral("APLICA"), QStringLiteral("Opcionesaplica")},
        {QStringLiteral("PERIFERICOS"), QStringLiteral("Opcionesperifericos")},
        {QStringLiteral("COMUNICA"), QStringLiteral("Opcionescomunica")},
        {QStringLiteral("TRAZADO"), QStringLiteral("Opcionestrazado")},
        {QStringLiteral("FUNCION"), QStringLiteral("Opcionesfuncion")},
        {QStringLiteral("IMPORT"), QStringLiteral("Opcionesimporta")},
        {QStringLiteral("DIRLIST"), QStringLiteral("Opcionesdirlist")},
        {QStringLiteral("DISPLAY"), QStringLiteral("Opcionesdisplay")},
        {QStringLiteral("CONSTANTE"), QStringLiteral("Opcionesconstante")},
        {QStringLiteral("TABLAS"), QStringLiteral("Opcionestablas")},
    };
    return kinds;
}

// Starts with page 0 as the visible "General" tab, one hidden menu item and eight empty menus. The
// closing setTimers(nullptr) makes the object's own Qt timers, so m_sheetTimers is set before a
// sheet opens.
FormpropLogic::FormpropLogic(FormpropView* view) : m_view(view) {
    m_tabs[0].caption = QStringLiteral("General");
    m_tabs[0].visible = true;
    m_menuItems.append(sheet::MenuItemState{QStringLiteral("Listas")});
    m_menuItems[0].visible = false;
    for (int i = 0; i < 8; ++i) m_menus << QString();
    setTimers(nullptr);
}

FormpropLogic::~FormpropLogic() = default;

// Changes the source of the sheet's timers. The old source is stopped first, ids 0 to kDelay, so
// that it does not go on ticking for this sheet. A given object is not owned and must outlive its
// use here; nullptr returns to the own timers, which are made once and kept.
void FormpropLogic::setTimers(SheetTimers* timers) {
    if (m_sheetTimers)
        for (int id = 0; id <= SheetTimers::kDelay; ++id) m_sheetTimers->stop(id);
    if (timers) {
        m_sheetTimers = timers;
        return;
    }
    if (!m_ownTimers) m_ownTimers = std::make_unique<QtSheetTimers>([this](int id) { timerTick(id); });
    m_sheetTimers = m_ownTimers.get();
}

// ---- Extension ----------------------------------------------------------------------------------------------------

void FormpropLogic::registerProcedure(const QString& name, Procedure procedure) {
    // An empty procedure removes the entry, after which callProcedure answers false for that name.
    if (procedure) m_procedures[name] = std::move(procedure);
    else m_procedures.erase(name);
}

// Runs a registered procedure and reports an exception as a failure instead of passing it on. The
// answer tells only whether the name was registered: it is true even when the procedure threw.
bool FormpropLogic::callProcedure(const QString& name, const QString& message, const QString& argument) {
    const auto it = m_procedures.find(name);
    if (it == m_procedures.end()) return false;
    // The table may change while the procedure runs: call a copy.
    const Procedure procedure = it->second;
    // While this flag is set, deactivated() does nothing, so a dialog opened by the procedure does
    // not cancel the sheet.
    const BusyGuard inCall(m_inSheetCall);
    try {
        procedure(message, argument);
    } catch (const std::exception& e) {
        Modulegral::Reportefallas(QStringLiteral("Formprop: Sub:%1 - %2").arg(name, QString::fromUtf8(e.what())));
    } catch (...) {
        Modulegral::Reportefallas(QStringLiteral("Formprop: Sub:%1 - 5").arg(name));
    }
    return true;
}

// A kind already in the list gets its manager replaced in place, even by an empty one, and keeps
// its position. An empty manager for a new kind adds nothing.
void FormpropLogic::registerKind(const QString& kind, KindManager manager) {
    for (auto& entry : m_extraKinds) {
        if (entry.first == kind) {
            entry.second = std::move(manager);
            return;
        }
    }
    if (manager) m_extraKinds.emplace_back(kind, std::move(manager));
}

// ---- Opening, dispatch and closing ----------------------------------------------------------------------------------

QString FormpropLogic::Propcontrol(const QString& pstrOpcion, const QString& pstrArgumentos) {
    // A sheet still showing is cancelled first, so that its timers and scans stop.
    if (m_open) Cancelarhoja();
    // Changed only after the cancel above, which still has to send "CANCELA" to the procedure of
    // the old kind.
    m_sheetKind = pstrOpcion;
    // The view is covered before the window shows and "CARGA" fills the sheet; Cubrehoja with
    // "SHOW" lifts the cover.
    Cubrehoja(QStringLiteral("INIC"));
    m_open = true;
    if (m_view) m_view->showWindow();
    Despachahoja(QStringLiteral("CARGA"), pstrArgumentos);
    Ocultacontroles();
    Muestrapagina(0);
    Moduleedita::Fijamodo(QStringLiteral("OCULTA"));
    return {};
}

// Sends a message to the procedure of the current sheet kind. An unknown kind is ignored, and so
// is a kind without a registered procedure, because callProcedure's answer is not used.
void FormpropLogic::Despachahoja(const QString& message, const QString& argument) {
    for (const auto& kind : sheetKinds()) {
        if (kind.first == m_sheetKind) {
            callProcedure(kind.second, message, argument);
            return;
        }
    }
}

// Finishes the pending edits of all value rows, mix rows and grids before it looks for faults, so
// the check sees what the user typed last. The first fault found, value rows before mix rows, is
// shown to the user, and false tells the caller to send the sheet nothing.
bool FormpropLogic::commitEdits() {
    for (int i = 0; i < static_cast<int>(m_values.size()); ++i) valueEditingFinished(i);
    for (int i = 0; i < static_cast<int>(m_mixes.size()); ++i) mixEditingFinished(i);
    // An open cell editor is accepted as by the Enter key.
    for (int i = 0; i < static_cast<int>(m_grids.size()); ++i)
        if (m_grids[i].grid.editor().open) Controlgrd(QStringLiteral("ASIGNA"), i, QString());

    // The added sentence is true because Aplicarhoja and Aceptarhoja run this check before they
    // dispatch "APLICA" or "ACEPTA".
    const auto refuse = [this](const QString& label, const QString& fault) {
        tellRefusal(label, fault + QStringLiteral(" No se aplicó ningún cambio."));
        return false;
    };
    for (const sheet::ValueRow& row : m_values)
        if (const QString fault = row.fault(); !fault.isEmpty()) return refuse(row.label, fault);
    for (const sheet::MixRow& row : m_mixes)
        if (const QString fault = row.fault(); !fault.isEmpty()) return refuse(row.label, fault);
    return true;
}

void FormpropLogic::Aplicarhoja() {
    if (!commitEdits()) return;
    // Taken before the dispatch, so that a sheet which leaves the core text as it was causes no
    // repaint.
    const QString before = core().coreText();
    Despachahoja(QStringLiteral("APLICA"), QString());
    // What the sheet wrote shows in the task windows at once; the window stays open over them.
    if (core().coreText() != before) editor().Controledit(QStringLiteral("PAINT"), QString());
}

// The common end of accepting and cancelling. The message goes out first, while the sheet still
// counts as open. m_open falls before the window hides, so a deactivation caused by the hiding
// finds no open sheet and does not cancel it a second time.
void FormpropLogic::closeSheet(const QString& message) {
    Despachahoja(message, QString());
    Controltim(QStringLiteral("CLOSE"), 0, QString());
    m_open = false;
    if (m_view) m_view->hideWindow();
    editor().Controledit(QStringLiteral("INIC"), QString());
}

void FormpropLogic::Aceptarhoja() {
    // After a refusal the sheet stays open, so the user can correct the row.
    if (!commitEdits()) return;
    closeSheet(QStringLiteral("ACEPTA"));
}

// Skips commitEdits, so a faulty value cannot keep the sheet from closing.
void FormpropLogic::Cancelarhoja() { closeSheet(QStringLiteral("CANCELA")); }

// Words other than "INIC" and "SHOW" change nothing and do not reach the view.
void FormpropLogic::Cubrehoja(const QString& word) {
    if (word == QLatin1String("INIC")) m_covered = true;
    else if (word == QLatin1String("SHOW")) m_covered = false;
    else return;
    if (m_view) m_view->setCovered(m_covered);
}

// ---- Window events ------------------------------------------------------------------------------------------------

void FormpropLogic::fixedButton(const QString& caption) {
    // Any caption but these two cancels the sheet, so a renamed button would end up there too.
    if (caption == QLatin1String("Aplicar")) Aplicarhoja();
    else if (caption == QLatin1String("Aceptar")) Aceptarhoja();
    else Cancelarhoja();
}

void FormpropLogic::tabClicked(int page) {
    Ocultacontroles();
    Muestrapagina(page);
}

// Losing the activation cancels an open sheet, except while a sheet procedure or a refusal message
// is running, since their dialogs take the activation themselves.
void FormpropLogic::deactivated() {
    if (!m_open || m_inSheetCall) return;
    Cancelarhoja();
}

// A kDelay tick ends the wait in Retardoprop; ids from 0 up to but not including kRowTimers are
// processed as row timers, and others are dropped. The busy flag per timer drops a tick that
// arrives while the same timer's last one is still being handled, but lets other timers through.
void FormpropLogic::timerTick(int id) {
    if (id == SheetTimers::kDelay) {
        if (m_delayBusy) return;
        const BusyGuard busy(m_delayBusy);
        m_delayWaiting = false;
        m_sheetTimers->stop(SheetTimers::kDelay);
        return;
    }
    if (id < 0 || id >= SheetTimers::kRowTimers || m_timerBusy[id]) return;
    const BusyGuard busy(m_timerBusy[id]);
    Controltim(QStringLiteral("PROCESA"), id, QString());
}

// ---- Utilities ----------------------------------------------------------------------------------------------------

void FormpropLogic::Retardoprop(int ms) {
    if (ms < 1) return;  // a timer without interval never ticks
    // A wait started inside another re-arms the one delay timer; both end at its next tick.
    m_delayWaiting = true;
    m_sheetTimers->start(SheetTimers::kDelay, ms);
    // Ends when timerTick handles kDelay and clears the flag. If a 500 ms wait is running and a
    // 200 ms one starts 100 ms into it, both end at about 300 ms.
    wait::until([this] { return !m_delayWaiting; }, -1);
    m_sheetTimers->stop(SheetTimers::kDelay);
}

void FormpropLogic::Quitafoco() {
    // The view may be null; the logic then runs without a window.
    if (m_view) m_view->focusSink();
}

void FormpropLogic::Titulohoja(const QString& title) {
    if (m_view) m_view->setCaption(title);
}

// On false the user has already been told the reason, so the caller only has to stop.
bool FormpropLogic::checkFieldText(const QString& label, const QString& text, const QString& extraForbidden) {
    const QString fault = sheet::fieldTextFault(text, extraForbidden);
    if (fault.isEmpty()) return true;
    tellRefusal(label, fault);
    return false;
}

void FormpropLogic::tellRefusal(const QString& label, const QString& fault) {
    // The word's dialog takes the activation: the sheet stays open under it.
    const BusyGuard telling(m_inSheetCall);
    // The label " Tiempo " puts "Tiempo: " before the fault; a label of blanks leaves the fault
    // alone.
    const QString name = label.trimmed();
    dialogs().Presentamensajes(QStringLiteral("TIME=5000"),
                               name.isEmpty() ? fault : name + QStringLiteral(": ") + fault, QStringLiteral("Ok"));
}
