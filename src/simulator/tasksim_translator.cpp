// The task simulator's translator: the task, pin, origin, state, maneuver and transition lines of the application
// text become the line program that the interpreter runs.
#include <cmath>

#include "platform/basictext.h"
#include "simulator/tasksimulator.h"
#include "store/modulegral.h"

using namespace txt;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString three(qint64 n) { return Modulegral::Rellenatres(QString::number(n)); }

// The fields of a record line: the text after the key's ">" split at "|".
QStringList fieldsOf(QStringView line) {
    const qsizetype gt = line.indexOf(QLatin1Char('>'));
    return line.mid(gt + 1).toString().split(QLatin1Char('|'));
}

QString field(const QStringList& fields, int n) { return fields.value(n); }

// A time of the model, seconds or minutes and seconds or hours, minutes and seconds joined by ":", in seconds.
double seconds(const QString& text) {
    double value = 0;
    for (const QString& part : text.split(QLatin1Char(':'))) value = value * 60 + Val(part);
    return value;
}

bool isComparison(const QString& op) {
    static const QStringList ops{QStringLiteral(">="), QStringLiteral("<="), QStringLiteral("=="), QStringLiteral("!="),
                                 QStringLiteral("an"), QStringLiteral(">"),  QStringLiteral("<")};
    return ops.contains(op);
}

}  // namespace

QString TaskSimulator::Traducecondicion(const QString& tokenList) const {
    const QStringList t = (tokenList + QStringLiteral(";;;;")).split(QLatin1Char(';'));
    const auto name = [this](const QString& token) { return Resuelvenombre(Mid(token, 5)); };
    QString out;
    qsizetype i = 1;
    while (i < t.size() && t.at(i) != QLatin1String(" __") && !t.at(i).isEmpty()) {
        const QString& operand = t.at(i);
        if (operand.startsWith(QLatin1String("LNK."))) {
            out += QStringLiteral(");") + UCase(Mid(operand, 13, 2)) + QStringLiteral(";(");
            i += 2;
            continue;
        }
        const QString op = t.value(i + 1);
        const QString argument = t.value(i + 2);
        if (operand.endsWith(QLatin1String("TST000.Tiempo"))) {
            // Passes: the time in seconds times the time base, whole passes.
            const double passes = std::floor(seconds(Mid(argument, 12)) * m_timeBase + 1e-9);
            const QString limit = NumText(passes);
            const QString cmp = Mid(op, 9);
            if (op.startsWith(QLatin1String("CND.CMP.")) && isComparison(cmp) && cmp != QLatin1String(">="))
                out += QStringLiteral("TIME ") + cmp + QLatin1Char(' ') + limit;
            else out += QStringLiteral("TIME T> ") + limit;
        } else if (op == QLatin1String("CND.LOG.?")) {
            // The logic state is told by the argument's reference; its text is the library's word for it.
            const QString reference = Mid(argument, 5, 3);
            QString test = Mid(argument, 12);
            if (reference == QLatin1String("ONN")) test = QStringLiteral("ON");
            else if (reference == QLatin1String("OFF")) test = QStringLiteral("OFF");
            else if (reference == QLatin1String("ASC")) test = QStringLiteral("EDGE");
            out += name(operand) + QStringLiteral(" ?") + test;
        } else if (op.startsWith(QLatin1String("CND.CMP.")) && isComparison(Mid(op, 9))) {
            out += name(operand) + QLatin1Char(' ') + Mid(op, 9) + QLatin1Char(' ') + name(argument);
        }
        i += 4;
    }
    return out;
}

QString TaskSimulator::Traducemaniobra(const QString& tokenList, QString& header) const {
    const QStringList t = (tokenList + QStringLiteral(";;;;;;;")).split(QLatin1Char(';'));
    const auto name = [this](const QString& token) { return Resuelvenombre(Mid(token, 5)); };
    static const QStringList assignments{QStringLiteral("FNC.ASG.="),   QStringLiteral("FNC.ASG.+="),
                                         QStringLiteral("FNC.ASG.-="),  QStringLiteral("FNC.ASG.*="),
                                         QStringLiteral("FNC.ASG./="),  QStringLiteral("FNC.ASG.or="),
                                         QStringLiteral("FNC.ASG.an="), QStringLiteral("FNC.ASG.xr="),
                                         QStringLiteral("FNC.ASG.>>="), QStringLiteral("FNC.ASG.<<=")};
    QString action;
    for (qsizetype i = 0; i < t.size() && !t.at(i).isEmpty(); i += 5) {
        const QString function = t.value(i + 2);
        const QString complement = t.value(i + 3);
        if (function == QLatin1String("FNC.LET.=")) {
            const QString target = name(t.value(i + 1));
            const QString value = Mid(complement, 5, 3) == QLatin1String("SON")
                                      ? Replace(Mid(complement, 12), QStringLiteral("$"), QString())
                                      : name(complement);
            action = target + QStringLiteral(" = ") + value;
            const QString kind = Left(value, 2);
            const QString reset = QStringLiteral("RST(") + target + QLatin1Char(')');
            if ((value == QLatin1String("ON") || kind == QLatin1String("PL") || kind == QLatin1String("CK")) &&
                !header.contains(reset))
                header += reset + kCrLf;
        } else if (assignments.contains(function)) {
            action = name(t.value(i + 1)) + QLatin1Char(' ') + Mid(function, 9) + QLatin1Char(' ') + name(complement);
        } else if (function == QLatin1String("FNC.ASG.=(")) {
            action = name(t.value(i + 1)) + QStringLiteral(" =? ") + name(complement) + QLatin1Char(' ') +
                     Mid(t.value(i + 4), 12) + QLatin1Char(' ') + name(t.value(i + 5)) + QLatin1Char(' ') +
                     name(t.value(i + 6)) + QLatin1Char(' ') + name(t.value(i + 7));
        }
    }
    return action;
}

QString TaskSimulator::Traduceaplicacion(const QString& text) {
    m_taskOutOfRange = -1;
    // Lines: every text that a CR LF follows.
    std::vector<QStringView> lines;
    for (qsizetype start = 0;;) {
        const qsizetype end = text.indexOf(kCrLf, start);
        if (end < 0) break;
        lines.push_back(QStringView(text).mid(start, end - start));
        start = end + 2;
    }

    // Task pins first, so that a pin may follow a pin of a task further down: "|", what the pin is connected to,
    // "=", the pin's own key, "=0".
    for (QStringView line : lines) {
        if (!line.startsWith(QLatin1String("<:TIN")) && !line.startsWith(QLatin1String("<:TOT"))) continue;
        const qsizetype gt = line.indexOf(QLatin1Char('>'));
        if (gt < 0) continue;
        addAlias(field(fieldsOf(line), 3), line.mid(1, gt - 1).toString(), QStringLiteral("0"));
    }

    QString program;
    QString task, header, sec, states, todos, end, stateSuffix;
    bool skipping = false;  // inside a state that is not simulated
    for (QStringView view : lines) {
        if (view.size() < 5) continue;
        const QString line = view.toString();
        const QStringView head = view.first(5);
        if (head == QLatin1String("<;TSK")) {
            m_timeBase = 20;
            task = Mid(line, 6, 3);
            m_translationTask = QStringLiteral("SEC") + task;
            header = kCrLf + QStringLiteral("TSK") + task + kCrLf;
            sec = QStringLiteral("SEC") + task + kCrLf;
            states.clear();
            todos.clear();
            end.clear();
            stateSuffix.clear();
            skipping = false;
            if (Val(task) >= kTasks && m_taskOutOfRange < 0) m_taskOutOfRange = ValInt(task);
        } else if (head == QLatin1String("<:ORG")) {
            const QStringList f = fieldsOf(view);
            if (field(f, 6) == QLatin1String("X")) continue;
            const QString suffix = Mid(line, 23, 6);
            const QString condition = QStringLiteral(",(") + Traducecondicion(field(f, 4)) + QStringLiteral(")}");
            if (field(f, 5) == QLatin1String("Inicio")) {
                sec += QStringLiteral("EST000") + suffix + kCrLf + QStringLiteral("TRN{EST001") + suffix + condition +
                       kCrLf + QStringLiteral("BRK000") + suffix + kCrLf;
            } else if (field(f, 5) == QLatin1String("Todos")) {
                todos += QStringLiteral("TRN{EST") + three(qint64(ValInt(Mid(line, 20, 3))) + 1) + suffix + condition +
                         kCrLf;
            }
        } else if (head == QLatin1String("<;EST")) {
            const double number = Val(Mid(line, 6, 3));
            skipping = number > 300;
            if (!skipping) {
                stateSuffix = three(static_cast<qint64>(number) + 1) + Mid(line, 9, 6);
                states += QStringLiteral("EST") + stateSuffix + kCrLf;
            }
        } else if (head == QLatin1String("<:MNB")) {
            // Locked maneuvers are left out, as the build leaves them out of the firmware.
            if (skipping || stateSuffix.isEmpty() || field(fieldsOf(view), 4) == QLatin1String("X")) continue;
            states += QStringLiteral("MNB{") + Traducemaniobra(field(fieldsOf(view), 1), header) + QLatin1Char('}') +
                      kCrLf;
        } else if (head == QLatin1String("<:TRN")) {
            if (skipping || stateSuffix.isEmpty()) continue;
            const QStringList f = fieldsOf(view);
            if (field(f, 6) == QLatin1String("X")) continue;
            const QString condition = QStringLiteral(",(") + Traducecondicion(field(f, 4)) + QStringLiteral(")}");
            if (Mid(line, 23, 15) == QLatin1String("DTN006=Anterior"))
                states += QStringLiteral("TRN{ESTXXX") + Mid(line, 15, 6) + condition + kCrLf;
            else
                states += QStringLiteral("TRN{EST") + three(qint64(ValInt(Mid(line, 26, 3))) + 1) + Mid(line, 29, 6) +
                          condition + kCrLf;
        } else if (head == QLatin1String("</EST")) {
            if (!stateSuffix.isEmpty()) states += QStringLiteral("BRK") + stateSuffix + kCrLf;
            stateSuffix.clear();
            skipping = false;
        } else if (head == QLatin1String("</TSK")) {
            if (task.isEmpty() || Mid(line, 6, 3) != task) continue;
            states += QStringLiteral("CLS") + task + kCrLf;
            end += QStringLiteral("END") + task + kCrLf;
            program += header + sec + states + todos + end;
        }
    }
    return program;
}
