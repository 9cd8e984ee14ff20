// The connection gesture (start, wait, finish) and the rules that turn its source and target into a link, a
// transition, an origin or a new target.
#include <QEventLoop>
#include <QPointer>

#include <cmath>

#include "platform/basictext.h"
#include "platform/busyguard.h"
#include "platform/wait.h"
#include "ports/desktopport.h"
#include "ports/editorport.h"
#include "store/classcore.h"
#include "store/coretext.h"
#include "store/modulegral.h"

using namespace txt;
using namespace coretext;

namespace {

const QString kCancel = QStringLiteral("{CANCEL_CONEXION}");
const QString kDrivenKinds = QStringLiteral(":ATR:MON:OUT:");

// The default wait: a local event loop that end() quits. An end() that comes before run() (a gesture finished by
// an event handled before the wait began) makes run() return at once.
class EventLoopWait final : public Classcore::ConnectionWait {
public:
    void run() override {
        if (!m_ended) {
            QEventLoop loop;
            m_loop = &loop;
            loop.exec();
            m_loop = nullptr;
        }
        m_ended = false;
    }
    void end() override {
        m_ended = true;
        if (m_loop) m_loop->quit();
    }

private:
    QPointer<QEventLoop> m_loop;
    bool m_ended = false;
};

// Where a condition label lies around its point, as the task editor draws it: from 120 right of the point and
// 280 above it, at most 2000 wide plus its box's margin, one line high with room to spare.
constexpr double kLabelLeft = 120;
constexpr double kLabelAbove = 280;
constexpr double kLabelWidth = 2070;
constexpr double kLabelHeight = 300;
// A state's box from its stored position; where its task window's states begin, below the title strip.
constexpr double kStateWidth = 2000;
constexpr double kStateHeight = 1000;
constexpr double kStatesTop = 400;
// The search for a free place: a grid around the first place, as far as this on each side.
constexpr double kLabelStep = 100;
constexpr int kLabelSteps = 60;

struct Box {
    double left, top, right, bottom;
    bool covers(const Box& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
};

Box labelBox(double x, double y) {
    return {x + kLabelLeft, y - kLabelAbove, x + kLabelLeft + kLabelWidth, y - kLabelAbove + kLabelHeight};
}

// The boxes of a task's states (numbers below 600; the special blocks have a column of their own), from the
// records of its states block in the text.
QList<Box> stateBoxes(const QString& text, const QString& task) {
    QList<Box> boxes;
    const QString open = QStringLiteral("\n<EST") + task + QLatin1Char('>');
    const int from = InStr(text, open);
    if (from == 0) return boxes;
    const int to = InStr(text, QStringLiteral("\r\n</EST") + task + QLatin1Char('>'), from);
    const QString state = QStringLiteral("\n<;EST");
    for (int at = InStr(text, state, from); at > 0 && (to == 0 || at < to); at = InStr(text, state, at + 1)) {
        const QString line = Mid(text, at + 1, InStr(text, QStringLiteral("\r\n"), at + 1) - at - 1);
        // "<;EST" nnn task ">" name "|" x "|" y ...
        if (Mid(line, 9, 6) != task || Val(Mid(line, 6, 3)) >= 600) continue;
        const QStringList f = Mid(line, InStr(line, QStringLiteral(">")) + 1).split(QLatin1Char('|'));
        const double x = Val(f.value(1));
        const double y = Val(f.value(2));
        boxes.append({x, y, x + kStateWidth, y + kStateHeight});
    }
    return boxes;
}

// A new transition's label point ("x|y"): the given one when its label covers no state box of the source's task,
// else the nearest point of a grid around it whose label covers none and stays right of and below the window's
// top left corner; the given one when there is no such point.
QString clearOfStates(const QString& text, const QString& source, const QString& place) {
    const QList<Box> states = stateBoxes(text, Mid(source, 8, 6));
    const double x0 = Val(Item(place, 0, QStringLiteral("|")));
    const double y0 = Val(Item(place, 1, QStringLiteral("|")));
    const auto clear = [&](double x, double y) {
        const Box label = labelBox(x, y);
        for (const Box& state : states)
            if (label.covers(state)) return false;
        return true;
    };
    if (clear(x0, y0)) return place;
    double best = -1;
    double bx = x0;
    double by = y0;
    for (int j = -kLabelSteps; j <= kLabelSteps; ++j) {
        for (int i = -kLabelSteps; i <= kLabelSteps; ++i) {
            const double x = x0 + i * kLabelStep;
            const double y = y0 + j * kLabelStep;
            const double distance = double(i) * i + double(j) * j;
            if ((best >= 0 && distance >= best) || x + kLabelLeft < 0 || y - kLabelAbove < kStatesTop) continue;
            if (!clear(x, y)) continue;
            best = distance;
            bx = x;
            by = y;
        }
    }
    return best < 0 ? place : NumText(bx) + QLatin1Char('|') + NumText(by);
}

// The pointer of the screen and of the editor window while a gesture waits; the default again on every exit.
class WaitPointer {
public:
    WaitPointer() { set(13); }
    ~WaitPointer() { set(0); }
    WaitPointer(const WaitPointer&) = delete;
    WaitPointer& operator=(const WaitPointer&) = delete;

private:
    static void set(int pointer) {
        desktop().setScreenPointer(pointer);
        editor().setMousePointer(pointer);
    }
};

// The connecting flag, -1 for the length of a start and 0 again on every exit.
class ConnectingFlag {
public:
    explicit ConnectingFlag(int& flag) : m_flag(flag) { m_flag = -1; }
    ~ConnectingFlag() { m_flag = 0; }
    ConnectingFlag(const ConnectingFlag&) = delete;
    ConnectingFlag& operator=(const ConnectingFlag&) = delete;

private:
    int& m_flag;
};

bool kindOf(const QString& key, const char* kinds) {
    for (const QString& k : QString::fromLatin1(kinds).split(QLatin1Char(' ')))
        if (key.startsWith(k)) return true;
    return false;
}

enum class Outcome { Made, Refused, Cancelled };

}  // namespace

// ---- Start, status, finish and removal -----------------------------------------------------------------------------

void Classcore::Inicioconexion(const QString& pstrReftitulo, const QString& pstrMensaje, const QString& pstrModo,
                               const QString& pstrComplemento) {
    if (m_gesture.busy) return;
    if (pstrReftitulo.isEmpty()) {
        // No source, no gesture: the status word its caller set for it is taken back.
        if (m_gesture.status == QLatin1String("CONIFZ") || m_gesture.status == QLatin1String("CONEST"))
            m_gesture.status = m_gesture.statusBefore;
        return;
    }
    m_gesture.mode = pstrModo;
    m_gesture.complement = pstrComplemento;
    const BusyGuard busy(m_gesture.busy);
    const ConnectingFlag connecting(m_conectando);
    Motorconexion(QStringLiteral("INIC"), pstrReftitulo, pstrMensaje);
}

QString Classcore::StatusConexion() { return Motorconexion(QStringLiteral("STAT"), QString(), QString()); }

int Classcore::Finalconexion(const QString& pstrReftitulo) {
    const QString answer = Motorconexion(QStringLiteral("CONN"), pstrReftitulo, QString());
    const int result = answer.isEmpty() ? 0 : -1;
    m_gesture.status = result ? QStringLiteral("CONOK") : QStringLiteral("CONFAIL");
    m_conectando = 0;
    return result;
}

int Classcore::Quitarconexion(const QString& pstrReftitulo) {
    Motorconexion(QStringLiteral("DELT"), pstrReftitulo, QString());
    m_conectando = 0;
    return 0;
}

void Classcore::setConnectionStatus(const QString& word) {
    const bool starting = word == QLatin1String("CONIFZ") || word == QLatin1String("CONEST");
    if (m_gesture.busy && starting) return;
    if (starting && m_gesture.status != QLatin1String("CONIFZ") && m_gesture.status != QLatin1String("CONEST"))
        m_gesture.statusBefore = m_gesture.status;
    m_gesture.status = word;
}

void Classcore::cancelConnection() {
    if (!m_gesture.source.isEmpty()) Finalconexion(kCancel);
}

Classcore::ConnectionWait& Classcore::connectionWait() {
    if (m_gesture.wait) return *m_gesture.wait;
    if (!m_gesture.loop) m_gesture.loop = std::make_unique<EventLoopWait>();
    return *m_gesture.loop;
}

// ---- The engine's "INIC": the wait -------------------------------------------------------------------------------

QString Classcore::waitForConnection(const QString& source, const QString& message) {
    if (!m_gesture.source.isEmpty() || source.isEmpty()) return QString();
    m_gesture.source = source;
    {
        const WaitPointer pointer;
        // A command that closes or replaces the application cancels the gesture.
        const wait::EndedBy ending([this] { cancelConnection(); });
        Modulegral::Muestraestado(message, 0, 0xC0FFC0, 0);
        connectionWait().run();
    }
    // A wait that ended without a finish (the program is quitting) leaves no gesture behind.
    if (!m_gesture.source.isEmpty()) {
        m_gesture.source.clear();
        m_gesture.status = QStringLiteral("CONOK");
    }
    return QString();
}

// ---- The engine's "CONN": the rules ------------------------------------------------------------------------------

QString Classcore::connectionRules(const QString& target) {
    const QString source = m_gesture.source;
    const auto recordExists = [&](const QString& key) {
        return !key.isEmpty() && InStr(m_corefile, kLfLt + key + QLatin1Char('>')) > 0;
    };
    const bool exists = recordExists(source);
    const auto link = [&](const char* mode) {
        // A link is written only between records that both exist: a source removed while the gesture waited
        // would leave a link to nothing.
        if (!exists || !recordExists(target)) return Outcome::Refused;
        Enlazaterminal(QLatin1String(mode), source, target);
        return Outcome::Made;
    };
    // A new transition from a state: nothing is added (and the drop is refused) unless the source is a state.
    const auto transition = [&](const QString& name) {
        QString n = name;
        const QString key = QStringLiteral(":TRN000") + Mid(source, 2);
        const QString place = clearOfStates(m_corefile, source, Ubicaetiqueta(source, target, 100, 160));
        const QString added = Agregaregistro(key, Bloquedeclave(key), n, 0, place, 0, QString());
        return added.isEmpty() ? Outcome::Refused : Outcome::Made;
    };

    Outcome outcome = Outcome::Refused;
    if (target.startsWith(QLatin1String(";EST"))) {
        if (m_gesture.mode == QLatin1String("Cambia")) {
            // The transition or origin now leads to the target state: only its field 0 changes.
            if (exists) {
                Regpropsave(source, target);
                outcome = Outcome::Made;
            }
        } else if (source.startsWith(QLatin1String(":ORG"))) {
            const QStringList c = Split(m_gesture.complement + QStringLiteral("|||"), QStringLiteral("|"));
            QString name = field(c, 0);
            const QString added =
                Agregaregistro(source, Bloquedeclave(source), name, 0,
                               target + QLatin1Char('|') + field(c, 1) + QLatin1Char('|') + field(c, 2), 0, QString());
            outcome = added.isEmpty() ? Outcome::Refused : Outcome::Made;
        } else if (target != source) {
            outcome = transition(target);
        }
        // A state dropped on itself writes nothing and is refused.
    } else if (target.startsWith(QLatin1String(":TIN")) && kindOf(source, ":INP :CMD :AJS :EVN :TOT")) {
        outcome = link("ENTRA");
    } else if (kindOf(target, ":OUT :MON :ATR") && source.startsWith(QLatin1String(":TOT"))) {
        outcome = link("SALE");
    } else if (target.startsWith(QLatin1String(":RIN")) && kindOf(source, ":CIN :ROT")) {
        outcome = link("ENTRA");
    } else if (target.startsWith(QLatin1String(":COT")) && source.startsWith(QLatin1String(":ROT"))) {
        outcome = link("SALE");
    } else if (target == kCancel) {
        outcome = Outcome::Cancelled;
    } else if (target.startsWith(QLatin1String(";DTN")) && !source.startsWith(QLatin1String(":ORG"))) {
        // Back to the previous state; a retarget ("Cambia") of a transition has no state to add it to.
        outcome = transition(QStringLiteral(";DTN006=Anterior"));
    }

    QString answer;
    switch (outcome) {
    case Outcome::Made:
        Modulegral::Muestraestado(QStringLiteral("Esta conexión fue Realizada Exitosamente"), 0x601000, 0, 0);
        answer = QStringLiteral("Ok");
        break;
    case Outcome::Cancelled:
        Modulegral::Muestraestado(QStringLiteral("Esta conexión Fue Cancelada"), 0x104000, 0, 0);
        answer = QStringLiteral("Fail");
        break;
    case Outcome::Refused:
        Modulegral::Muestraestado(QStringLiteral("Esta conexión No se Puede Realizar"), 0, 0xC0FFFF, 0);
        answer = QStringLiteral("Fail");
        break;
    }

    // Made, refused or cancelled: the intermediate variables and the connection records follow, and the wait ends.
    Adminintermedias(source, QString(), QString());
    Actualizaconexiones(source, target, QString());
    m_gesture.source.clear();
    if (!source.isEmpty()) connectionWait().end();
    return answer;
}

void Classcore::Enlazaterminal(const QString& mode, const QString& source, const QString& target) {
    const QString& s = source;
    const QString& g = target;
    const QString s0 = Leeregistrobloque(s, Bloquedeclave(s), QStringLiteral("0"));
    if (mode == QLatin1String("ENTRA") && g.startsWith(QLatin1String(":TIN"))) {
        const QStringList f = Split(Leeregistrobloque(g, Bloquedeclave(g), QString()), QStringLiteral("|"));
        const bool follows = field(f, 0) == field(f, 5);
        Escriberegistro(s0 + QStringLiteral("|||||") + (follows ? s0 : QString()), g, QStringLiteral("NAME"), 0, 0);
    }
    if (mode == QLatin1String("SALE") && kindOf(g, ":OUT :MON :ATR")) {
        // The variable leaves what it was linked to: the whole old connection when it was that pin's first
        // variable, else only its link field.
        const QString p = Leeregistrobloque(g, Bloquedeclave(g), QStringLiteral("3"));
        if (p.startsWith(QLatin1String(":TOT"))) {
            const QString x = Enlacepreferido(Primerenlace(p, kDrivenKinds), p, kDrivenKinds);
            if (x == g) Motorconexion(QStringLiteral("DELT"), g, QString());
            else Escriberegistro(QStringLiteral("|||*||"), g, QString(), 0, 0);
            Actualizaconexiones(p, p, QString());
        }
        // The pin takes the name of its preferred variable: outputs, then monitors, then memories, lower first.
        const QString y = Enlacepreferido(Primerenlace(s, kDrivenKinds), g, kDrivenKinds);
        const QString y0 = Leeregistrobloque(y, Bloquedeclave(y), QStringLiteral("0"));
        const QStringList f = Split(Leeregistrobloque(s, Bloquedeclave(s), QString()), QStringLiteral("|"));
        const bool follows = field(f, 0) == field(f, 5);
        Escriberegistro(y0 + QStringLiteral("|||") + y + (follows ? QStringLiteral("||") + y0 : QString()), s,
                        QStringLiteral("NAME:") + s0, 0, 0);
    }
    Escriberegistro(QStringLiteral("|||") + s, g, QString(), 0, 0);
}

QString Classcore::Ubicaetiqueta(const QString& source, const QString& target, double p, double q) {
    const auto centre = [this](const QString& key, double& x, double& y) {
        int start = 0;
        int end = 0;
        const QStringList f = Split(Leeregistro(key, start, end, 0), QStringLiteral("|"));
        x = Val(field(f, 1)) + 1000;
        y = Val(field(f, 2)) + 500;
    };
    double x1 = 0;
    double y1 = 0;
    centre(source, x1, y1);
    double x2 = x1 - 1000;
    double y2 = y1 + 2500;
    if (target != QLatin1String(";DTN")) centre(target, x2, y2);
    const double dx = x2 - x1;
    const double xm = std::floor((x1 - x2) / 2) + x2;
    const double x = std::floor(p * dx / 1000) + xm;
    double y = 0;
    double xr = 0;
    if (y1 > y2) {
        y = std::floor((y1 - y2) / 2) + y2 + q;
        xr = x - 2000;
    } else {
        y = std::floor((y2 - y1) / 2) + y1 - 2 * q + 200;
        xr = x + 1500;
    }
    return NumText(xr - 0.4 * dx) + QLatin1Char('|') + NumText(y);
}
