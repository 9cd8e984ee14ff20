#pragma once
// Generates a large, realistic application text (the PRG block with its markers, CR LF lines) for benchmarks:
// the variable blocks, constants, tables, messages and textual functions of an application, and 24 tasks with
// pins, connections, an origin, the four special maneuver blocks and many ordinary states, each state with its
// documentation, maneuvers and transitions.
//
//   appgen::applicationOfSize(1 << 20)   // about 1 MB: the smallest number of states per task that reaches it
//   appgen::application(40)              // 24 tasks of 40 ordinary states each
//   appgen::application(2, {32, 3})      // 24 tasks of 32 input and 32 output pins, their blocks three in a row
//   appgen::largestView()                // the same, its pins linked by the editor's gesture
//   appgen::crowdedView()                // six tasks of eight pins a side, their blocks over the input column
//   appgen::spreadView()                 // 24 tasks of 32 pins a side, three in a row, every pin linked
//
// Keys follow the usual numbering: task t is ";TSK" t (000..023), its state s is ";EST" s "TSK" t, the
// maneuvers of that state ":MNB" m "EST" s "TSK" t and its transitions ":TRN" n "EST" s "TSK" t.
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <utility>
#include <vector>

#include "ports/port.h"
#include "store/classcore.h"

namespace appgen {

inline QString n3(int n) { return QString::number(n).rightJustified(3, QLatin1Char('0')); }

// The task blocks of the application view: pins input and as many output pins per task, eight each linked to a
// variable in the text (three output pins to one output), more unlinked (or, everyPin, each pin n counted over the
// tasks linked to variable n % 128 of its column: several output pins drive one variable); the blocks in rows of
// perRow, apart as a user places them, or (perRow 0) in rows of six that overlap; `tasks` tasks.
struct Blocks {
    int pins = 8;
    int perRow = 0;
    int tasks = 24;
    bool everyPin = false;
};
inline QString taskId(int task) { return QStringLiteral("TSK") + n3(task); }
inline QString stateKey(int task, int state) { return QStringLiteral(";EST") + n3(state) + taskId(task); }

namespace detail {

inline void line(QString& out, const QString& l) {
    out += QStringLiteral("\r\n");
    out += l;
}

// A variable block of `count` records of one kind, recounted (lengths and offsets filled in).
inline void variables(QString& out, const QString& kind, const QString& caption, const QString& stem, int count,
                      bool wide) {
    line(out, QStringLiteral("<%1>%2|%3||%4|").arg(kind, caption).arg(count).arg(count));
    for (int i = 0; i < count; ++i) {
        const QString name = stem + QLatin1Char('_') + QString::number(i + 1);
        if (wide) line(out, QStringLiteral("<:%1%2>%3|1|p=%4|||||||||||||||||").arg(kind, n3(i), name).arg(i));
        else line(out, QStringLiteral("<:%1%2>%3|1|p=%4|||%3||||||").arg(kind, n3(i), name).arg(i));
    }
    line(out, QStringLiteral("</%1>").arg(kind));
}

inline QString condition(int task, int pin) {
    return QStringLiteral(
               "(;OPR.TIN%1.Varinp_%2_%3;CND.LOG.?;ARG.ONN000.ON;;LNK.AND.Y;OPR.TST000.Tiempo;CND.CMP.>=;"
               "ARG.CTI001.0.5;); __")
        .arg(n3(pin))
        .arg(pin + 1)
        .arg(task);
}

inline QString action(int task, int pin, int target) {
    return QStringLiteral("FLG.BHV000.All;VAR.TOT%1.$Vorout_%2_%3;FNC.LET.=;CPL.TIN%4.$Varinp_%5_%3;XTN.NOV000.No_Var")
        .arg(n3(target))
        .arg(target + 1)
        .arg(task)
        .arg(n3(pin))
        .arg(pin + 1);
}

inline void state(QString& out, int task, int num, const QString& name, int x, int y, int states) {
    const QString k = QStringLiteral("EST") + n3(num) + taskId(task);
    line(out, QStringLiteral("<;%1>%2|%3|%4|||||").arg(k, name).arg(x).arg(y));
    line(out, QStringLiteral("<DOC000%1>").arg(k));
    if (num <= 300) {
        line(out, QStringLiteral("TL$=Dibujo del %1").arg(name));
        line(out, QStringLiteral("DO$=DRW%1").arg(n3((task * 7 + num) % 1000)));
    }
    line(out, QStringLiteral("</DOC000%1>").arg(k));
    line(out, QStringLiteral("<MNB%1>Maniobras").arg(k));
    for (int m = 0; m < 3; ++m)
        line(out, QStringLiteral("<:MNB%1%2>|%3||||||").arg(n3(m), k, action(task, (num + m) % 8, (num + m + 1) % 8)));
    line(out, QStringLiteral("</MNB%1>").arg(k));
    if (num <= 300) {
        line(out, QStringLiteral("<TRN%1>Transiciones").arg(k));
        for (int t = 0; t < 2; ++t)
            line(out, QStringLiteral("<:TRN%1%2>%3|%4|%5||%6||||")
                          .arg(n3(t), k, stateKey(task, (num + t + 1) % states))
                          .arg(x + 800)
                          .arg(y + 300 * t)
                          .arg(condition(task, (num + t) % 8)));
        line(out, QStringLiteral("</TRN%1>").arg(k));
    }
    line(out, QStringLiteral("</%1>").arg(k));
}

// Variable v (0 to 127) of the input column (64 inputs, 32 commands, 32 set-points) or of the output column (64
// outputs, 32 monitors, 32 memories).
inline QString columnVariable(int v, bool input) {
    const char* const kinds[] = {input ? ":INP" : ":OUT", input ? ":CMD" : ":MON", input ? ":AJS" : ":ATR"};
    return v < 64 ? QLatin1String(kinds[0]) + n3(v) : QLatin1String(kinds[v < 96 ? 1 : 2]) + n3((v - 64) % 32);
}

// The variable that pin p of a task links to in the text: with eight pins an input or an output of 64; with more,
// none (largestView links them), but with every pin linked.
inline QString pinLink(int task, int p, const Blocks& blocks, bool input) {
    if (blocks.everyPin) return columnVariable((task * blocks.pins + p) % 128, input);
    if (blocks.pins != 8) return QString();
    return (input ? QStringLiteral(":INP") : QStringLiteral(":OUT")) + n3((task * 8 + p) % 64);
}

inline void task(QString& out, int task, int states, const Blocks& blocks) {
    const QString t = taskId(task);
    const int height = blocks.pins * 250 + 350;
    const int x = blocks.perRow > 0 ? 5000 + 7000 * (task % blocks.perRow) : 600 + 1200 * (task % 6);
    const int y = blocks.perRow > 0 ? 600 + (height + 1200) * (task / blocks.perRow) : 600 + 900 * (task / 6);
    line(out, QStringLiteral("<;%1>TAREA_%2||%3|%4|Secuencial|50||3000;2000;10000;7000|SEQ_START||0|Base = 10 Hz|"
                             "1;1;1;1||")
                  .arg(t)
                  .arg(task + 1)
                  .arg(x)
                  .arg(y));
    line(out, QStringLiteral("<DOC000%1>Documentación").arg(t));
    line(out, QStringLiteral("Control de la estación %1.").arg(task + 1));
    line(out, QStringLiteral("</DOC000%1>").arg(t));
    line(out, QStringLiteral("<TIN%1>Entradas").arg(t));
    for (int p = 0; p < blocks.pins; ++p) {
        const QString name = QStringLiteral("Varinp_%1_%2").arg(p + 1).arg(task);
        line(out, QStringLiteral("<:TIN%1%2>%3|||%4||%3||").arg(n3(p), t, name, pinLink(task, p, blocks, true)));
    }
    line(out, QStringLiteral("</TIN%1>").arg(t));
    line(out, QStringLiteral("<TOT%1>Salidas").arg(t));
    for (int p = 0; p < blocks.pins; ++p) {
        const QString name = QStringLiteral("Vorout_%1_%2").arg(p + 1).arg(task);
        line(out, QStringLiteral("<:TOT%1%2>%3|||%4||%3||").arg(n3(p), t, name, pinLink(task, p, blocks, false)));
    }
    line(out, QStringLiteral("</TOT%1>").arg(t));
    line(out, QStringLiteral("<CNX%1>Conexiones").arg(t));
    for (int c = 0; c < 4; ++c)
        line(out, QStringLiteral("<:CNX%1%2>Connect_%3|||:TOT%4%5||||").arg(n3(c), t).arg(c + 1).arg(n3(c), t));
    line(out, QStringLiteral("</CNX%1>").arg(t));
    line(out, QStringLiteral("<ORG%1>Orígenes").arg(t));
    line(out, QStringLiteral("<:ORG000%1>%2|6000|1200||(;OPR.TST000.Tiempo;CND.CMP.>=;ARG.CTI001.0.2;); __|Inicio|||")
                  .arg(t, stateKey(task, 0)));
    line(out, QStringLiteral("</ORG%1>").arg(t));
    line(out, QStringLiteral("<EST%1>Estados").arg(t));
    state(out, task, 700, QStringLiteral("Maniobras_Encendido"), 150, 200, states);
    state(out, task, 750, QStringLiteral("Maniobras_Iniciales"), 150, 1600, states);
    state(out, task, 800, QStringLiteral("Maniobras_Previas"), 150, 3000, states);
    state(out, task, 900, QStringLiteral("Maniobras_Posteriores"), 150, 4400, states);
    for (int s = 0; s < states; ++s)
        state(out, task, s, QStringLiteral("Estado_%1").arg(s + 1), 2000 + 2500 * (s % 6), 450 + 1500 * (s / 6),
              states);
    line(out, QStringLiteral("</EST%1>").arg(t));
    line(out, QStringLiteral("<;COD%1>ENTRA_1").arg(t));
    line(out, QStringLiteral("void ENTRA_1(void){"));
    line(out, QStringLiteral("v.$Vorout_1_%1 = v.$Varinp_1_%1 && !v.$Varinp_2_%1;").arg(task));
    line(out, QStringLiteral("}"));
    line(out, QStringLiteral("</COD%1>").arg(t));
    line(out, QStringLiteral("</%1>").arg(t));
}

}  // namespace detail

// 24 tasks of `statesPerTask` ordinary states (at most 300) around the application-wide blocks.
inline QString application(int statesPerTask, const Blocks& blocks = {}) {
    using detail::line;
    QString out;
    out.reserve(1 << 21);
    line(out, QStringLiteral("<PRG>Aplicación de banco de pruebas"));
    line(out, QStringLiteral("<IFZ>Interfaz"));
    line(out, QStringLiteral("<:DVC003>Comunicación|1|9600|0|1||||"));
    line(out, QStringLiteral("<:DVC010>Tareas abiertas|0|0|;TSK000:;TSK001:|||||"));
    line(out, QStringLiteral("<:SHD000>Base|10|||||||"));
    line(out, QStringLiteral("</IFZ>"));
    detail::variables(out, QStringLiteral("INP"), QStringLiteral("Entradas"), QStringLiteral("ENTRA"), 64, true);
    detail::variables(out, QStringLiteral("OUT"), QStringLiteral("Salidas"), QStringLiteral("SALIDA"), 64, true);
    detail::variables(out, QStringLiteral("CMD"), QStringLiteral("Comandos"), QStringLiteral("comando"), 32, false);
    detail::variables(out, QStringLiteral("AJS"), QStringLiteral("Ajustes"), QStringLiteral("setpoint"), 32, false);
    detail::variables(out, QStringLiteral("MON"), QStringLiteral("Monitores"), QStringLiteral("monitor"), 32, false);
    detail::variables(out, QStringLiteral("ATR"), QStringLiteral("Memorias"), QStringLiteral("memoria"), 32, false);
    detail::variables(out, QStringLiteral("EVN"), QStringLiteral("Eventos"), QStringLiteral("evento"), 16, false);
    detail::variables(out, QStringLiteral("VRI"), QStringLiteral("Intermedias"), QStringLiteral("inter"), 64, false);
    line(out, QStringLiteral("<ROM>Tablas|16|64|"));
    for (int i = 0; i < 16; ++i)
        line(out, QStringLiteral("<:ROM%1>tabla_%2[4]|4|p=%3||0;10;20;30|||||||").arg(n3(i)).arg(i + 1).arg(4 * i));
    line(out, QStringLiteral("</ROM>"));
    line(out, QStringLiteral("<KTE>Constantes"));
    for (int i = 0; i < 32; ++i)
        line(out, QStringLiteral("<:KTE%1>Constante_%2|%3|Fix|||||||||").arg(n3(i)).arg(i + 1).arg(i * 10));
    line(out, QStringLiteral("</KTE>"));
    line(out, QStringLiteral("<MSG>Mensajes"));
    for (int i = 0; i < 32; ++i)
        line(out, QStringLiteral("<:MSG%1>[%2] Nivel (####) Caudal (###)|plantilla_|%3|||||")
                      .arg(n3(i), n3(i).right(2))
                      .arg(i));
    line(out, QStringLiteral("</MSG>"));
    line(out, QStringLiteral("<TBL>Reservas"));
    line(out, QStringLiteral("<:TBL002>Tablas|128||0;0;0;0|||R|FIND=>ROM|"));
    line(out, QStringLiteral("</TBL>"));
    line(out, QStringLiteral("<COD>Funciones"));
    for (int i = 0; i < 8; ++i) {
        line(out,
             QStringLiteral("<;COD%1>Funcion_%2|void|void||VOD003.$Void|VOD003.$Void|VOD003.$Void|VOD003.$Void||||||||")
                 .arg(n3(i))
                 .arg(i + 1));
        line(out, QStringLiteral("void Funcion_%1(void){").arg(i + 1));
        line(out, QStringLiteral("v.$inter_%1 = k.$Constante_%1 + 1;").arg(i + 1));
        line(out, QStringLiteral("}"));
        line(out, QStringLiteral("</COD%1>").arg(n3(i)));
    }
    line(out, QStringLiteral("</COD>"));
    line(out, QStringLiteral("<TSK>Tareas"));
    for (int t = 0; t < blocks.tasks; ++t) detail::task(out, t, statesPerTask, blocks);
    line(out, QStringLiteral("</TSK>"));
    line(out, QStringLiteral("<EIP>Trazado de entradas"));
    line(out, QStringLiteral("</EIP>"));
    line(out, QStringLiteral("<EOT>Trazado de salidas"));
    line(out, QStringLiteral("</EOT>"));
    line(out, QStringLiteral("<:APP000>Aplicación|") + QString(31, QLatin1Char('|')));
    line(out, QStringLiteral("<DOC000APP>"));
    line(out, QStringLiteral("Aplicación generada para medir."));
    line(out, QStringLiteral("</DOC000APP>"));
    line(out, QStringLiteral("</PRG>"));
    return out;
}

// The drop of a connection gesture, on its target at once (the editor's gesture without the mouse).
class DropOn final : public Classcore::ConnectionWait {
public:
    DropOn(Classcore& core, QString target) : m_core(core), m_target(std::move(target)) {}
    void run() override { m_core.Finalconexion(m_target); }
    void end() override {}

private:
    Classcore& m_core;
    QString m_target;
};

namespace detail {

inline QString inputPin(int task, int p) { return QStringLiteral(":TIN") + n3(p) + taskId(task); }
inline QString outputPin(int task, int p) { return QStringLiteral(":TOT") + n3(p) + taskId(task); }

}  // namespace detail

// Links as a user makes them, each by the editor's gesture from its source (a variable's or a pin's connection point)
// to its target: the source and the target.
using Links = std::vector<std::pair<QString, QString>>;

inline QString linkedByGesture(const QString& text, const Links& links) {
    Classcore core;
    core.setCoreText(text);
    PortGuard<Classcore> guard(&core);
    for (const auto& [source, target] : links) {
        DropOn drop(core, target);
        core.setConnectionWait(&drop);
        core.Inicioconexion(source, QString(), QString(), QString());
        core.setConnectionWait(nullptr);
    }
    return core.coreText();
}

// Pins linked to variables, the first `linked` of each block's input and output pins: input pin n (counted over the
// tasks) to variable n % 128 of the input column (a variable to many pins), and the variables of the output column each
// from an output pin of its own (the gesture gives a variable one pin), spread evenly over the output pins.
inline Links pinsToVariables(const Blocks& blocks, int linked) {
    Links links;
    const int pins = 24 * blocks.pins;
    const int apart = std::max(1, pins / 128);
    for (int n = 0; n < pins; ++n) {
        const int task = n / blocks.pins;
        const int p = n % blocks.pins;
        if (p >= linked) continue;
        links.emplace_back(detail::columnVariable(n % 128, true), detail::inputPin(task, p));
        if (n % apart == 0 && n / apart < 128)
            links.emplace_back(detail::outputPin(task, p), detail::columnVariable(n / apart, false));
    }
    return links;
}

// The largest application view a user draws: 24 tasks of 32 input and 32 output pins, their blocks three in a row on
// a large screen, the first `linked` pins of each block linked by the gesture (all: 768 links into the tasks, 128 out
// of them).
inline QString largestView(int linked = 32) {
    const Blocks blocks{32, 3};
    return linkedByGesture(application(2, blocks), pinsToVariables(blocks, linked));
}

// A crowded view: six tasks of eight input and eight output pins, each linked to a variable, their blocks in a row over
// the input column, overlapping (96 links, most with an end under a block).
inline QString crowdedView() { return application(2, Blocks{8, 0, 6}); }

// A spread view: 24 tasks of 32 input and 32 output pins, their blocks three in a row, every pin linked in the text
// (1,536 links, six output pins to each variable of the output column).
inline QString spreadView() { return application(2, Blocks{32, 3, 24, true}); }

// The smallest application of the shape above that holds at least `bytes` characters.
inline QString applicationOfSize(qsizetype bytes) {
    // The size grows linearly with the states per task: estimate, then step up to the target.
    const qsizetype one = application(1).size();
    const qsizetype perState = qMax<qsizetype>(application(2).size() - one, 1);
    int states = qBound(1, static_cast<int>((bytes - one + perState - 1) / perState) + 1, 300);
    while (states > 1 && application(states - 1).size() >= bytes) --states;
    QString t = application(states);
    while (t.size() < bytes && states < 300) t = application(++states);
    return t;
}

// The application as the shipped library builds it: conditions close their first group, connections name the
// variable they copy to, textual functions write a special variable and read the two constants that the library's
// own constants take the place of at the load, and inputs and outputs wrap onto the controller's eight.
inline QString buildable(QString t) {
    t.replace(QStringLiteral(";;LNK.AND.Y;"), QStringLiteral(";);LNK.LVL000. an;(;"));
    t.replace(QRegularExpression(
                  QStringLiteral("(<:CNX\\d{3}TSK\\d{3}>Connect_\\d+\\|\\|\\|:TOT\\d{3}TSK\\d{3})\\|\\|\\|\\|")),
              QStringLiteral("\\1||:MON000||"));
    t.replace(QRegularExpression(QStringLiteral("v\\.\\$inter_\\d+")), QStringLiteral("v.$Acumulador_A"));
    t.replace(QStringLiteral("k.$Constante_1 "), QStringLiteral("k.$Cero "));
    t.replace(QStringLiteral("k.$Constante_2 "), QStringLiteral("k.$Uno "));
    static const QRegularExpression io(QStringLiteral("(?<!<)(:INP|:OUT|\\.INP|\\.OUT)0([0-9]{2})"));
    QString kept;
    qsizetype last = 0;
    for (auto it = io.globalMatch(t); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        kept += t.mid(last, m.capturedStart() - last) + m.captured(1) + QStringLiteral("00") +
                QString::number(m.captured(2).toInt() % 8);
        last = m.capturedEnd();
    }
    return kept + t.mid(last);
}

// The application with all 24 task windows open and the settings the application view reads, as every
// application has them.
inline QString withAllWindowsOpen(QString text) {
    QString open;
    for (int t = 0; t < 24; ++t) open += QStringLiteral(";TSK") + n3(t) + QLatin1Char(':');
    text.replace(QStringLiteral("<:DVC010>Tareas abiertas|0|0|;TSK000:;TSK001:|"),
                 QStringLiteral("<:DVC010>Tareas abiertas|0|0|") + open + QLatin1Char('|'));
    text.replace(QStringLiteral("<:DVC003>"), QStringLiteral("<:DVC000>Dispositivo||||||||TSK000||\r\n"
                                                             "<:DVC009>Eventos|0|||||||\r\n"
                                                             "<:DVC011>Aplicación|0|0||||||\r\n<:DVC003>"));
    return text;
}

// One application object holding the 1 MB text, made on first use and shared by a benchmark program.
inline Classcore& megabyteApplication() {
    static Classcore core;
    static const bool loaded = [] {
        core.setCoreText(applicationOfSize(1 << 20));
        return true;
    }();
    (void)loaded;
    return core;
}

}  // namespace appgen
