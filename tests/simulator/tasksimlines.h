#pragma once
// Application and program texts for the task simulator tests: the controller description an application
// carries (simulated inputs and outputs, constants, pulses), applications built around task texts, condition and
// action token lists, and line programs.
#include <QList>
#include <QString>
#include <QStringList>

namespace tasksimtest {

// The interface blocks of an application: eight inputs and outputs, their simulated records (IN00..IN07,
// QT00..QT07), two constants and eight pulse generators, the intermediate variables given.
inline QStringList interfaceLines(const QStringList& intermediates = {}) {
    QStringList l{QStringLiteral("<IFZ>Interfaz"), QStringLiteral("<INP>Entradas|8||8|")};
    for (int i = 0; i < 8; ++i) l << QStringLiteral("<:INP00%1>ENTRA_%2|1|p=%1|||1||I%1|||").arg(i).arg(i + 1);
    l << QStringLiteral("</INP>") << QStringLiteral("<OUT>Salidas|8||8|");
    for (int i = 0; i < 8; ++i) l << QStringLiteral("<:OUT00%1>SALIDA_%2|1|p=%1|||||Q%1|||").arg(i).arg(i + 1);
    l << QStringLiteral("</OUT>") << QStringLiteral("<MON>Monitores|1||1|")
      << QStringLiteral("<:MON000>monitor_1|1|p=0|||monitor_1||") << QStringLiteral("</MON>")
      << QStringLiteral("<VRI>Intermedias|%1||%1|").arg(intermediates.size());
    for (int i = 0; i < intermediates.size(); ++i)
        l << QStringLiteral("<:VRI00%1>%2|1|p=%1|||%2||").arg(i).arg(intermediates.at(i));
    l << QStringLiteral("</VRI>") << QStringLiteral("<PLS>Destellos");
    for (int i = 0; i < 8; ++i) l << QStringLiteral("<:PLS00%1>Destello_%1||%1|0||||").arg(i);
    l << QStringLiteral("</PLS>") << QStringLiteral("<SIP>Entradas Simuladas");
    for (int i = 0; i < 8; ++i) l << QStringLiteral("<:SIP00%1>:INP00%1|0|400||0|1023||IN0%1").arg(i);
    l << QStringLiteral("</SIP>") << QStringLiteral("<SOT>Salidas Simuladas");
    for (int i = 0; i < 8; ++i) l << QStringLiteral("<:SOT00%1>:OUT00%1|0|0|||||QT0%1").arg(i);
    l << QStringLiteral("</SOT>") << QStringLiteral("<KTE>Constantes") << QStringLiteral("<:KTE000>Cero|0|Fix|||||||||")
      << QStringLiteral("<:KTE001>Uno|1|Fix|||||||||") << QStringLiteral("</KTE>") << QStringLiteral("<DVC>Dispositivo")
      << QStringLiteral("<:DVC010>Tareas_Abiertas|||;TSK000:||||") << QStringLiteral("</DVC>")
      << QStringLiteral("</IFZ>");
    return l;
}

// Lines as an application text: every line preceded by CR LF.
inline QString textOf(const QStringList& lines) {
    QString t;
    for (const QString& l : lines) t += QStringLiteral("\r\n") + l;
    return t;
}

// An application: the interface blocks, then the task lines inside the APP block.
inline QString application(const QStringList& taskLines, const QStringList& intermediates = {}) {
    QStringList l{QStringLiteral("<PRG>Programa")};
    l << interfaceLines(intermediates) << QStringLiteral("<APP>Aplicación|||||||") << QStringLiteral("<TSK>Tareas")
      << taskLines << QStringLiteral("</TSK>") << QStringLiteral("</APP>") << QStringLiteral("</PRG>");
    return textOf(l);
}

// The lines of one task: its record, pins, origins and states, each state given as its number, maneuver token
// lists and transition records (target and fields after it, "" for a transition line of the default shape).
struct State {
    int number;
    QStringList maneuvers;    // field 1 of each maneuver; a leading "X|" marks a locked one
    QStringList transitions;  // target ";EST001TSK000" or ";DTN006=Anterior", "|" condition, optional "|X"
};
QStringList taskLines(int task, const QStringList& inputs, const QStringList& outputs, const QStringList& origins,
                      const QList<State>& states);

// Condition and action token lists.
QString onCondition(const QString& pin, const QString& name);
QString timeCondition(const QString& op, const QString& time);
QString letOn(const QString& target);

// The program text from its lines (each ended by CR LF, a CR LF in front).
QString program(const QStringList& lines);
// The lines of a program.
QStringList programLines(const QString& program);

}  // namespace tasksimtest
