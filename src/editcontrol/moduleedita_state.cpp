// The edit state, the open-task list, the record counter, the popup gate, the module's menu spec and edit context
// and the simulated-time clock.
#include "editcontrol/moduleedita.h"

#include <limits>

#include "editcontrol/moduleedita_internal.h"
#include "editcontrol/modulegral_menus.h"
#include "platform/basictext.h"
#include "store/classcore.h"

using namespace txt;

namespace Moduleedita {
namespace {

// One EditState object holds the edit mode, the current state reference, the menu and context
// texts and the simulated clock, and the accessors below read and change it through st(). Menu and
// context entries are written first and then read back by key. The state reference is checked
// against the first open task the core reports. Clock commands change a count, derive the text
// from it and push text and visibility to the registered view.
struct EditState {
    QString mode;
    QString state;
    qint32 clockCount = 0;
    QString clockText = QStringLiteral("0:0:0.0");  // the clock's text until its first computation
    bool clockVisible = false;
    std::function<void(const QString&, bool)> clockView;
    int popupPending = 0;
    DialogPosition dialog;
    QString menuSpec;
    QString editContext;
    ConditionClick conditionClick;
};

// The object is built on first use, and resetState assigns into it, so references handed out by
// dialogPosition, menuSpecText and conditionClick stay valid after a reset.
EditState& st() {
    static EditState s;
    return s;
}

void showClock() {
    if (st().clockView) st().clockView(st().clockText, st().clockVisible);
}

}  // namespace

void Fijamodo(const QString& word) { st().mode = word; }

QString Leemodo() { return st().mode; }

void Fijaestado(const QString& text) {
    // InStr counts from 1 and gives 0 when nothing is found. "R:;EST012TSK001" has EST at 4, the
    // number 012 is below 600, and "EST012TSK001" is stored; a number of 600 or more leaves the
    // old state in place.
    const int p = InStr(text, QStringLiteral("EST"));
    if (p > 0 && Val(Mid(text, p + 3, 3)) < 600) st().state = Mid(text, p);
}

QString Leeestado() { return st().state; }

// Reading can change the state: with "EST012TSK001" stored and TSK002 as first open task, it
// becomes "EST000TSK002".
QString Estadoenfoque() {
    const QString k = Tareasabiertas(1);
    if (k.isEmpty()) st().state.clear();
    else if (Right(st().state, 6) != k) st().state = QStringLiteral("EST000") + k;
    return st().state;
}

// Unlike Estadoenfoque, this drops the state number even when the task is still the same.
void resetCurrentState() {
    const QString k = Tareasabiertas(1);
    if (k.isEmpty()) st().state.clear();
    else st().state = QStringLiteral("EST000") + k;
}

QString Clavetarea(const QString& reference) {
    const QString k = Right(reference, 6);
    return Len(k) == 6 && k.startsWith(QLatin1String("TSK")) ? k : QString();
}

QString Tareasabiertas(int n) { return core().openTasks(n); }

int Cuentaregistros(const QString& prefix) { return core().countRecordLines(prefix); }

DialogPosition& dialogPosition() { return st().dialog; }

int popupPending() { return st().popupPending; }

void setPopupPending(int flag) { st().popupPending = flag; }

// Refuses only when the flag is -1 and showCode is not 2, and that refusal clears the flag, so the
// next request passes.
bool popupGate(int showCode) {
    if (showCode == 2 || st().popupPending != -1) return true;
    st().popupPending = 0;
    return false;
}

// The flag is -1 while the menu is up, which makes popupGate turn away a request made meanwhile;
// the earlier value returns afterwards.
void showPopup(const QString& title, const QMap<QString, PopupArray>& arrays) {
    const int before = st().popupPending;
    st().popupPending = -1;
    popupMenus().popupMenu(title, arrays);
    st().popupPending = before;
}

void Escribemenu(const QString& entry) { Modulegral::Armamenu(st().menuSpec, entry); }

QString Leemenu(const QString& key) { return Modulegral::Leecontexto(st().menuSpec, key); }

void Escribecontexto(const QString& entry) { Modulegral::Armacontexto(st().editContext, entry); }

QString Leeargumento(const QString& key) { return Modulegral::Leecontexto(st().editContext, key); }

QString menuSpec() { return st().menuSpec; }

QString editContext() { return st().editContext; }

QString& menuSpecText() { return st().menuSpec; }

ConditionClick& conditionClick() { return st().conditionClick; }

QString Buscaetiqueta(const QString& caption, const QString& key) {
    const QString& spec = st().menuSpec;
    // For key "34" and the list "|34[!{07}EST700.Name", the width 07 sits at p + 6; the six
    // characters before the dot then give "EST700.Name". An absent list or caption returns the
    // caption unchanged.
    const int p = InStr(spec, QLatin1Char('|') + key + QStringLiteral("[!{"));
    const int width = p > 0 ? ValInt(Mid(spec, p + Len(key) + 4, 2)) : 0;
    const int q = InStr(spec, QLatin1Char('.') + caption, p + 1);
    if (width == 0 || q == 0) return caption;
    return Mid(spec, q - (width - 1), width - 1) + QLatin1Char('.') + caption;
}

void Agregacondicional(const QString& word, const QString& entry, const QString& reference, const QString& extra) {
    if (word == QLatin1String("PRPMNB")) {
        const QString field = core().Regpropval(reference, QStringLiteral("5"));
        if (Mid(field, 2, 3) != QLatin1String("INP")) return;
        // A bar separates context entries, so bars inside the value are stored as Chr(3).
        Escribecontexto(QStringLiteral("+T:") + Replace(field + extra, QStringLiteral("|"), Chr(3)));
        Escribemenu(entry);
    } else if (word == QLatin1String("EVLMNB")) {
        if (!core().Regpropval(reference, QStringLiteral("1")).contains(QLatin1String(";FNC.EVL."))) Escribemenu(entry);
    }
}

QString Textoprevio(const QString& text, const QString& separator) {
    const int p = InStr(text, separator);
    return p < 2 ? QString() : Trim(Left(text, p - 1));
}

void Relojsimulacion(const QString& word) {
    EditState& s = st();
    if (word == QLatin1String("HID_TIM")) {
        s.clockVisible = false;
        showClock();
    } else if (word == QLatin1String("SHW_TIM")) {
        s.clockVisible = true;
        showClock();
    } else if (word == QLatin1String("INI_TIM")) {
        s.clockCount = 0;
        Relojsimulacion(QStringLiteral("CAL_TIM"));
        Relojsimulacion(QStringLiteral("SHW_TIM"));
    } else if (word == QLatin1String("AVZ_TIM")) {
        // The count is in hundredths of a second, as setClockTime shows, so one advance is 20 ms.
        s.clockCount += 2;
        Relojsimulacion(QStringLiteral("CAL_TIM"));
    } else if (word == QLatin1String("CAL_TIM")) {
        // Seconds and hundredths with two digits each: "0:03.08", not "0:3.8", which reads as another time.
        s.clockText = txt::ClockText(s.clockCount);
        showClock();
    }
}

void setClockTime(qint64 us) {
    // 3080000 microseconds give 308 counts. Clamping comes before the cast, so a huge time cannot
    // wrap and a negative one becomes 0.
    st().clockCount = static_cast<qint32>(qBound<qint64>(0, us / 10000, qint64(std::numeric_limits<qint32>::max())));
    Relojsimulacion(QStringLiteral("CAL_TIM"));
}

QString clockText() { return st().clockText; }

bool clockVisible() { return st().clockVisible; }

// The view is not called here; it gets its first values with the next clock command.
void setClockView(std::function<void(const QString&, bool)> view) { st().clockView = std::move(view); }

void resetState() {
    // This also drops the clock view, which must be registered again.
    st() = EditState();
    resetTaskPopup();
    resetAppView();
    setCommandObserver({});
}

}  // namespace Moduleedita
