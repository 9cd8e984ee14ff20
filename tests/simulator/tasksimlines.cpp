/*
 * Builds the texts the task simulator tests run on. One function lays out a task as nested tagged
 * blocks, opening and closing each under a key that ends in the task's own key; the small builders
 * return condition and action token lists as plain strings. The last two functions are inverses,
 * joining lines into a program text and splitting it again.
 */
#include "simulator/tasksimlines.h"
#include "platform/basictext.h"

namespace tasksimtest {

namespace {

QString n3(int n) { return txt::ZeroFill(n, 3); }

}  // namespace

QStringList taskLines(int task, const QStringList& inputs, const QStringList& outputs, const QStringList& origins,
                      const QList<State>& states) {
    const QString t = QStringLiteral("TSK") + n3(task);
    // Keys count from zero but displayed names from one: task 0 gives key TSK000 and name TAREA_1.
    QStringList l{QStringLiteral("<;%1>TAREA_%2||3000|1500|Secuencial|50|||SEQ_START||0|Base = 50 Hz|0;0;0;0||")
                      .arg(t)
                      .arg(task + 1),
                  QStringLiteral("<DOC000%1>Documentación").arg(t), QStringLiteral("</DOC000%1>").arg(t),
                  QStringLiteral("<TIN%1>Entradas").arg(t)};
    // Pins are given as name "=" what they are connected to.
    for (int i = 0; i < inputs.size(); ++i) {
        const QString name = txt::Item(inputs.at(i), 0, QStringLiteral("="));
        // The multi-argument arg() substitutes in one pass, so a percent sign in a pin text is not
        // taken for a placeholder.
        l << QStringLiteral("<:TIN%1%2>%3|||%4||%3||")
                 .arg(n3(i), t, name, txt::Item(inputs.at(i), 1, QStringLiteral("=")));
    }
    l << QStringLiteral("</TIN%1>").arg(t) << QStringLiteral("<TOT%1>Salidas").arg(t);
    for (int i = 0; i < outputs.size(); ++i) {
        const QString name = txt::Item(outputs.at(i), 0, QStringLiteral("="));
        l << QStringLiteral("<:TOT%1%2>%3|||%4||%3||")
                 .arg(n3(i), t, name, txt::Item(outputs.at(i), 1, QStringLiteral("=")));
    }
    l << QStringLiteral("</TOT%1>").arg(t) << QStringLiteral("<CNX%1>Conexiones").arg(t)
      << QStringLiteral("</CNX%1>").arg(t) << QStringLiteral("<ORG%1>Orígenes").arg(t);
    for (int i = 0; i < origins.size(); ++i) l << QStringLiteral("<:ORG%1%2>%3").arg(n3(i), t, origins.at(i));
    l << QStringLiteral("</ORG%1>").arg(t) << QStringLiteral("<EST%1>Estados").arg(t);
    for (qsizetype i = 0; i < states.size(); ++i) {
        const State& s = states.at(i);
        // The key comes from the state's own number, not its place in the list, so numbers may
        // have gaps; transition targets must use this key, such as EST002TSK000.
        const QString k = QStringLiteral("EST") + n3(s.number) + t;
        // The list position sets only the third field: 1500, 4000, 6500 and so on.
        l << QStringLiteral("<;%1>Estado_%2|%3|600|||||").arg(k).arg(s.number + 1).arg(1500 + 2500 * i)
          << QStringLiteral("<DOC000%1>").arg(k) << QStringLiteral("</DOC000%1>").arg(k)
          << QStringLiteral("<MNB%1>Maniobras").arg(k);
        for (int m = 0; m < s.maneuvers.size(); ++m) {
            // The "X|" mark moves to a later field: "X|abc" is written as "|abc|||X|||".
            const bool locked = s.maneuvers.at(m).startsWith(QLatin1String("X|"));
            l << QStringLiteral("<:MNB%1%2>|%3|||%4|||")
                     .arg(n3(m), k, locked ? s.maneuvers.at(m).mid(2) : s.maneuvers.at(m),
                          locked ? QStringLiteral("X") : QString());
        }
        l << QStringLiteral("</MNB%1>").arg(k);
        // States numbered above 300 get no TRN block, and transitions given for them are silently
        // dropped.
        if (s.number <= 300) {
            l << QStringLiteral("<TRN%1>Transiciones").arg(k);
            for (int n = 0; n < s.transitions.size(); ++n) {
                // value() yields an empty string for a missing part, so "" still makes a complete
                // record with blank fields. A condition must not contain "|" itself.
                const QStringList p = s.transitions.at(n).split(QLatin1Char('|'));
                l << QStringLiteral("<:TRN%1%2>%3|4800|500||%4||%5||").arg(n3(n), k, p.value(0), p.value(1), p.value(2));
            }
            l << QStringLiteral("</TRN%1>").arg(k);
        }
        l << QStringLiteral("</%1>").arg(k);
    }
    l << QStringLiteral("</EST%1>").arg(t) << QStringLiteral("</%1>").arg(t);
    return l;
}

QString onCondition(const QString& pin, const QString& name) {
    return QStringLiteral("(;OPR.%1.%2;CND.LOG.?;ARG.ONN000.ON;); __").arg(pin, name);
}

QString timeCondition(const QString& op, const QString& time) {
    return QStringLiteral("(;OPR.TST000.Tiempo;CND.CMP.%1;ARG.CTI001.%2;); __").arg(op, time);
}

QString letOn(const QString& target) {
    return QStringLiteral("FLG.BHV000.All;VAR.%1;FNC.LET.=;CPL.SON000.$ON;XTN.NOV000.No_Var").arg(target);
}

QString program(const QStringList& lines) {
    QString p;
    for (const QString& l : lines) p += QStringLiteral("\r\n") + l;
    return p + QStringLiteral("\r\n");
}

// Drops at most one empty piece at each end, so blank lines inside the program survive. A lone CR
// LF, which an empty list produces, comes back as an empty list.
QStringList programLines(const QString& program) {
    QStringList l = program.split(QStringLiteral("\r\n"));
    if (!l.isEmpty() && l.first().isEmpty()) l.removeFirst();
    if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
    return l;
}

}  // namespace tasksimtest
