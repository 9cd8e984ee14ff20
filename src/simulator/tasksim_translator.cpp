// The task simulator's translator: the task, pin, origin, state, maneuver and transition lines of the application
// text become the line program that the interpreter runs, laid out as the build lays out the firmware's code.
#include "editing/actiontext.h"
#include "editing/modeltime.h"
#include "editing/tokenlist.h"
#include "platform/basictext.h"
#include "simulator/tasksimulator.h"
#include "store/modulegral.h"
#include "store/taskstates.h"

using namespace txt;

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// Block numbers of the special maneuver blocks.
constexpr int kPowerUp = 700;
constexpr int kRestart = 750;
constexpr int kBeforePass = 800;
constexpr int kAfterPass = 900;

QString three(qint64 n) { return Modulegral::Rellenatres(QString::number(n)); }

// The fields of a record line: the text after the key's ">" split at "|".
QStringList fieldsOf(QStringView line) {
    const qsizetype gt = line.indexOf(QLatin1Char('>'));
    return line.mid(gt + 1).toString().split(QLatin1Char('|'));
}

QString field(const QStringList& fields, int n) { return fields.value(n); }

// An operand token of a group whose operand was never chosen (a new condition's placeholder), as the build reads it.
bool isPlaceholder(const QString& token) { return token.startsWith(QLatin1String("OPR.NCN")); }

bool isComparison(const QString& op) {
    static const QStringList ops{QStringLiteral(">="), QStringLiteral("<="), QStringLiteral("=="), QStringLiteral("!="),
                                 QStringLiteral("an"), QStringLiteral(">"),  QStringLiteral("<")};
    return ops.contains(op);
}

// A comparison of a condition as the build writes it: the compare-and-clear operators compare like their plain
// ones (the command is cleared at the end of the pass, noteClears).
QString comparisonOf(const QString& op) {
    if (op == QLatin1String("=x")) return QStringLiteral("==");
    if (op == QLatin1String(">x")) return QStringLiteral(">");
    if (op == QLatin1String("<x")) return QStringLiteral("<");
    return op;
}

// The operator word of an operation token "XTN.OPCnnn." and its symbol, as actions write it; "" for none.
QString operationOf(const QString& token) {
    if (Mid(token, 5, 3) != QLatin1String("OPC")) return QString();
    const QString symbol = Mid(token, 12);
    static const QStringList words{
        QStringLiteral("+"),  QStringLiteral("-"),  QStringLiteral("*"),  QStringLiteral("/"),  QStringLiteral("%"),
        QStringLiteral("or"), QStringLiteral("an"), QStringLiteral("xr"), QStringLiteral("<<"), QStringLiteral(">>")};
    return words.contains(symbol) ? symbol : QString();
}

// The lines of one state of a task while it is read: its maneuvers filed as the build files them (entry, pass and
// exit lines, a conditional block staying in the part it was opened in), its transitions and their times. The
// transitions' conditions are translated once the state is read: its times decide the ticks they count.
struct StateText {
    QString entry, pass, exit;
    int entryDepth = 0, passDepth = 0, exitDepth = 0;
    QStringList times;  // the time constants of its transitions
    struct Transition {
        QString head;  // "TRN{EST" and the target
        QString condition;
        int number;
    };
    QList<Transition> transitions;

    void file(const QStringList& lines, const QString& behaviour, bool structure, int change) {
        QString* text = &pass;
        int* depth = &passDepth;
        if ((behaviour == QLatin1String(".INIT") || entryDepth > 0) && passDepth == 0 && exitDepth == 0) {
            text = &entry;
            depth = &entryDepth;
        } else if ((behaviour == QLatin1String(".FINI") || exitDepth > 0) && entryDepth == 0 && passDepth == 0) {
            text = &exit;
            depth = &exitDepth;
        }
        for (const QString& l : lines) *text += l + kCrLf;
        if (structure) *depth = qMax(0, *depth + change);
    }
};

// A maneuver as the editor shows it, without its behaviour mark and the "$" of its names; a library call reads
// as its function's name and arguments.
QString shown(const QStringList& tokens) {
    QString text = Trim(Mid(actiontext::readable(tokens.join(QLatin1Char(';'))), 3)).remove(QLatin1Char('$'));
    const QString function = actiontext::calledFunction(tokens.value(2));
    const qsizetype open = text.indexOf(QStringLiteral(" ("));
    if (!function.isEmpty() && text.startsWith(QLatin1Char('!')) && open > 0)
        text = function + QLatin1Char('(') + text.mid(open + 2);
    return text;
}

}  // namespace

QString TaskSimulator::Traducecondicion(const QString& tokenList, double factor) const {
    return translateCondition(tokenList, factor).text;
}

TaskSimulator::ConditionLine TaskSimulator::translateCondition(const QString& tokenList, double factor) const {
    const QStringList t = (tokenList + QStringLiteral(";;;;")).split(QLatin1Char(';'));
    ConditionLine out;
    QString& text = out.text;
    // A term the condition language does not read never holds; the first one is told.
    const auto unread = [&out](const QString& token) {
        if (out.leftOut.isEmpty()) out.leftOut = QStringLiteral("Término de Condición Desconocido: ") + Mid(token, 5);
    };
    bool chosen = false;   // some group has an operand
    bool written = false;  // some group is in the text
    qsizetype i = 1;
    while (i < t.size() && t.at(i) != QLatin1String(" __") && !t.at(i).isEmpty()) {
        const QString& operand = t.at(i);
        if (operand.startsWith(QLatin1String("LNK."))) {
            // As the build joins the groups: a link follows a group written and comes before a group with an operand.
            if (written && !isPlaceholder(t.value(i + 2))) {
                // Every spelling of a link that the condition language reads.
                const editing::ConditionLink link = editing::conditionLink(operand);
                if (link == editing::ConditionLink::None) unread(operand);
                const QString word = link == editing::ConditionLink::Or    ? QStringLiteral("OR")
                                     : link == editing::ConditionLink::And ? QStringLiteral("AN")
                                                                           : UCase(Mid(operand, 13, 2));
                text += QStringLiteral(");") + word + QStringLiteral(";(");
            }
            i += 2;
            continue;
        }
        // A group whose operand was never chosen adds nothing, as in the build.
        if (isPlaceholder(operand)) {
            i += 4;
            continue;
        }
        chosen = true;
        written = true;
        const QString op = t.value(i + 1);
        const QString argument = t.value(i + 2);
        if (operand.endsWith(QLatin1String("TST000.Tiempo")) && Mid(argument, 5, 3) == QLatin1String("CTI")) {
            // A time constant in ticks of the state's time, at least one: the firmware's state time reaches its
            // first tick after the pass that entered the state. Any other argument (a variable, a named constant)
            // is compared as it stands, with the ticks themselves, as the build compares it.
            const qint64 ticks = modeltime::ticks(modeltime::seconds(Mid(argument, 12)), factor);
            const QString limit = QString::number(ticks);
            const QString cmp = comparisonOf(Mid(op, 9));
            if (op.startsWith(QLatin1String("CND.CMP.")) && isComparison(cmp) && cmp != QLatin1String(">="))
                text += QStringLiteral("TIME ") + cmp + QLatin1Char(' ') + limit;
            else text += QStringLiteral("TIME T> ") + limit;
        } else if (op.startsWith(QLatin1String("CND.LOG."))) {
            // The logic state is told by the argument's reference; its text is the library's word for it. An input is
            // tested by its flag.
            const QString reference = Mid(argument, 5, 3);
            QString test = Mid(argument, 12);
            if (reference == QLatin1String("ONN")) test = QStringLiteral("ON");
            else if (reference == QLatin1String("OFF")) test = QStringLiteral("OFF");
            else if (reference == QLatin1String("ASC")) test = QStringLiteral("EDGE");
            else if (test != QLatin1String("ON") && test != QLatin1String("OFF") && test != QLatin1String("EDGE"))
                unread(argument);
            text += logicName(nameOf(operand)) + QStringLiteral(" ?") + test;
        } else if (op.startsWith(QLatin1String("CND.CMP.")) && isComparison(comparisonOf(Mid(op, 9)))) {
            text += nameOf(operand) + QLatin1Char(' ') + comparisonOf(Mid(op, 9)) + QLatin1Char(' ') + nameOf(argument);
        } else {
            unread(op);
        }
        i += 4;
    }
    // The build refuses a condition without an operand: the jump would not wait for anything.
    if (!chosen) out.leftOut = QStringLiteral("Falta Asignar Variable");
    return out;
}

void TaskSimulator::noteClears(const QString& tokenList, QStringList& clears) const {
    const QStringList t = tokenList.split(QLatin1Char(';'));
    for (qsizetype i = 1; i + 1 < t.size(); ++i) {
        if (!t.at(i).startsWith(QLatin1String("OPR.")) || !t.at(i + 1).startsWith(QLatin1String("CND.CMP.")) ||
            Mid(t.at(i + 1), 10, 1) != QLatin1String("x"))
            continue;
        const QString name = nameOf(t.at(i));
        const int n = m_commands.value(name, -1) - m_clearedFrom;
        if (m_commands.contains(name) && n >= 0 && n < 16 && !clears.contains(name)) clears << name;
    }
}

QString TaskSimulator::Traducemaniobra(const QString& tokenList, QString& header) const {
    const ManeuverLines m = translateManeuver(tokenList.split(QLatin1Char(';')), 0, header);
    for (const QString& line : m.lines)
        if (line.startsWith(QLatin1String("MNB{"))) return line.mid(4, line.size() - 5);
    return QString();
}

TaskSimulator::ManeuverLines TaskSimulator::translateManeuver(const QStringList& tokens, int state,
                                                              QString& header) const {
    const QStringList t = tokens + QStringList(8, QString());
    const QString& function = t.at(2);
    const QString& complement = t.at(3);
    ManeuverLines out;
    const auto action = [&out](const QString& text) { out.lines << QStringLiteral("MNB{") + text + QLatin1Char('}'); };
    const auto reset = [&header](const QString& target) {
        const QString line = QStringLiteral("RST(") + target + QLatin1Char(')');
        if (!header.contains(line)) header += line + kCrLf;
    };

    static const QStringList compound{
        QStringLiteral("FNC.ASG.+="),  QStringLiteral("FNC.ASG.-="),  QStringLiteral("FNC.ASG.*="),
        QStringLiteral("FNC.ASG./="),  QStringLiteral("FNC.ASG.or="), QStringLiteral("FNC.ASG.an="),
        QStringLiteral("FNC.ASG.xr="), QStringLiteral("FNC.ASG.>>="), QStringLiteral("FNC.ASG.<<=")};
    if (function == QLatin1String("FNC.LET.=")) {
        const QString target = nameOf(t.at(1));
        const QString word = Mid(complement, 5, 3) == QLatin1String("SON")
                                 ? Replace(Mid(complement, 12), QStringLiteral("$"), QString())
                                 : QString();
        // The sign of an output is the polarity of its terminal: its value does not change.
        if (word == QLatin1String("POSITIVE") || word == QLatin1String("NEGATIVE")) return out;
        if (word == QLatin1String("RESET") || word == QLatin1String("TOGGLE") || word == QLatin1String("SET")) {
            action(target + QStringLiteral(" = ") + word);
            return out;
        }
        // Switched on (ON, or while a variable is not 0): off again at the start of the task's next pass, in the
        // states and reusable blocks; a special block's maneuver switches off first.
        if (state <= 699) reset(target);
        if (!word.isEmpty()) {
            action(target + QStringLiteral(" = ") + word);
            return out;
        }
        if (state > 300) action(target + QStringLiteral(" = RESET"));
        action(target + QStringLiteral(" =? ") + logicName(nameOf(complement)) + QStringLiteral(" != 0 1 ") + target);
    } else if (function == QLatin1String("FNC.ASG.=")) {
        const QString operation = operationOf(t.at(4));
        if (operation.isEmpty()) action(nameOf(t.at(1)) + QStringLiteral(" = ") + nameOf(complement));
        else
            action(nameOf(t.at(1)) + QStringLiteral(" = ") + nameOf(complement) + QLatin1Char(' ') + operation +
                   QLatin1Char(' ') + nameOf(t.at(5)));
    } else if (compound.contains(function)) {
        action(nameOf(t.at(1)) + QLatin1Char(' ') + Mid(function, 9) + QLatin1Char(' ') + nameOf(complement));
    } else if (function == QLatin1String("FNC.ASG.=(")) {
        action(nameOf(t.at(1)) + QStringLiteral(" =? ") + nameOf(complement) + QLatin1Char(' ') + Mid(t.at(4), 12) +
               QLatin1Char(' ') + nameOf(t.at(5)) + QLatin1Char(' ') + nameOf(t.at(6)) + QLatin1Char(' ') +
               nameOf(t.at(7)));
    } else if (function.startsWith(QLatin1String("FNC.VIS."))) {
        // A display item writes its value, the controller's LED among them.
        const QString target = nameOf(t.at(1));
        if (!target.isEmpty() && Mid(complement, 5, 3) != QLatin1String("NOV"))
            action(target + QStringLiteral(" = ") + nameOf(complement));
    } else if (function.startsWith(QLatin1String("FNC.EVL."))) {
        const QString op = Mid(function, 9);
        if (op == QLatin1String("}")) {
            out.block = ManeuverLines::Block::Closes;
            out.lines << QStringLiteral("ENB");
        } else if (op == QLatin1String("}else{")) {
            out.block = ManeuverLines::Block::Else;
            out.lines << QStringLiteral("ELS");
        } else if (op == QLatin1String("++") || op == QLatin1String("--")) {
            out.block = ManeuverLines::Block::Opens;
            out.lines << (op == QLatin1String("++") ? QStringLiteral("LPU{") : QStringLiteral("LPD{")) +
                             nameOf(t.at(1)) + QLatin1Char(' ') + nameOf(complement) + QLatin1Char(' ') +
                             nameOf(t.at(5)) + QLatin1Char(' ') + nameOf(t.at(6)) + QLatin1Char('}');
        } else if (isComparison(op)) {
            out.block = ManeuverLines::Block::Opens;
            out.lines << QStringLiteral("IFC{") + nameOf(t.at(1)) + QLatin1Char(' ') + op + QLatin1Char(' ') +
                             nameOf(complement) + QLatin1Char('}');
        }
    } else if (function.startsWith(QLatin1String("FNC.ASG.=!"))) {
        // A library routine: the simulator does not run it.
        out.leftOut = true;
    }
    return out;
}

QString TaskSimulator::Traduceaplicacion(const QString& text) {
    m_taskOutOfRange = -1;
    m_leftOut.clear();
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

    QString program, powerUp, restart;
    QString task, taskName, header, before, sec, states, todos, end, after;
    QStringList clears;
    // The task's ticks to the second: its frequency, or the cycle's when its own is not one the build accepts.
    double frequency = kTicksPerSecond;
    // The task's start: the start origin's time (null without one) and the first ordinary state in the text.
    QString startDelay;
    int firstState = -1;
    int numbered = 0;  // the task's states that the firmware numbers, so far
    // The state or block being read: its number (-1 none), name and program suffix ("" when it is not simulated).
    int stateNumber = -1;
    QString stateName, stateSuffix;
    StateText state;
    // Where the maneuvers of a special block go.
    QString* block = nullptr;
    // A task's program is added at its closing line: a task without one (a hand-edited file) is left out and told,
    // though the build makes it.
    bool taskOpen = false;
    const auto tellUnclosed = [&] {
        if (taskOpen) m_leftOut << QStringLiteral("Tarea %1 (Falta la Línea de Cierre: </TSK%2>)").arg(taskName, task);
        taskOpen = false;
    };
    for (QStringView view : lines) {
        if (view.size() < 5) continue;
        const QString line = view.toString();
        const QStringView head = view.first(5);
        if (head == QLatin1String("<;TSK")) {
            tellUnclosed();
            taskOpen = true;
            task = Mid(line, 6, 3);
            const QStringList f = fieldsOf(view);
            taskName = field(f, 0);
            const qint64 hertz = RoundEven(Val(field(f, 5)));
            const bool valid = hertz >= 1 && hertz <= 32767;
            frequency = valid ? static_cast<double>(hertz)
                              : (m_contextFrequency > 0 ? m_contextFrequency : kTicksPerSecond);
            m_translationTask = QStringLiteral("SEC") + task;
            header = kCrLf + QStringLiteral("TSK") + task + kCrLf;
            if (valid) header += QStringLiteral("FRQ") + QString::number(hertz) + kCrLf;
            sec = QStringLiteral("SEC") + task + kCrLf;
            startDelay = QString();
            firstState = -1;
            numbered = 0;
            before.clear();
            states.clear();
            todos.clear();
            end.clear();
            after.clear();
            stateNumber = -1;
            stateSuffix.clear();
            block = nullptr;
            if (Val(task) >= kTasks && m_taskOutOfRange < 0) m_taskOutOfRange = ValInt(task);
        } else if (head == QLatin1String("<:ORG")) {
            // As the build reads origins, by their number whatever their label: origin 000 is the start, of which
            // only the time of its first comparison counts; every other one leads to its state from any state.
            const QStringList f = fieldsOf(view);
            if (field(f, 6) == QLatin1String("X")) continue;
            const QStringList tokens = (field(f, 0) + QLatin1Char(';') + field(f, 4)).split(QLatin1Char(';'));
            if (tokens.size() <= 7) continue;
            if (Mid(line, 3, 6) == QLatin1String("ORG000")) {
                startDelay = Mid(tokens.at(5), 12);
                continue;
            }
            noteClears(field(f, 4), clears);
            const ConditionLine condition = translateCondition(field(f, 4), frequency);
            if (!condition.leftOut.isEmpty())
                m_leftOut << QStringLiteral("Tarea %1, Origen %2 (%3)")
                                 .arg(taskName, QString::number(ValInt(Mid(line, 6, 3))), condition.leftOut);
            todos += QStringLiteral("TRN{EST") + three(qint64(ValInt(Mid(line, 20, 3))) + 1) + Mid(line, 23, 6) +
                     QStringLiteral(",(") + condition.text + QStringLiteral(")}") + kCrLf;
        } else if (head == QLatin1String("<;EST")) {
            stateNumber = ValInt(Mid(line, 6, 3));
            const bool ordinary = stateNumber != kPowerUp && stateNumber != kRestart && stateNumber != kBeforePass &&
                                  stateNumber != kAfterPass && (stateNumber < 600 || stateNumber > 699);
            if (ordinary && firstState < 0) firstState = stateNumber;
            stateName = field(fieldsOf(view), 0);
            state = StateText();
            stateSuffix.clear();
            block = stateNumber == kPowerUp      ? &powerUp
                    : stateNumber == kRestart    ? &restart
                    : stateNumber == kBeforePass ? &before
                    : stateNumber == kAfterPass  ? &after
                                                 : nullptr;
            // The build refuses a task with more states than its state byte numbers: those beyond are not run.
            if (IsNumeric(Mid(line, 6, 3)) && stateNumber <= 300 && ++numbered == taskstates::kMaxNumbered + 1)
                m_leftOut << QStringLiteral(
                                 "Tarea %1, Estado %2 (Número de Estado Fuera de Rango (Hasta %3 por Tarea): %4)")
                                 .arg(taskName, stateName)
                                 .arg(taskstates::kMaxNumbered)
                                 .arg(taskstates::kMaxNumbered + 1);
            if (stateNumber >= 0 && stateNumber <= 300 && numbered <= taskstates::kMaxNumbered)
                stateSuffix = three(stateNumber + 1) + Mid(line, 9, 6);
        } else if (head == QLatin1String("<:MNB")) {
            // Locked maneuvers are left out, as the build leaves them out of the firmware.
            const QStringList f = fieldsOf(view);
            if (stateNumber < 0 || field(f, 4) == QLatin1String("X")) continue;
            const QStringList tokens = field(f, 1).split(QLatin1Char(';'));
            const ManeuverLines m = translateManeuver(tokens, stateNumber, header);
            if (m.leftOut && (!stateSuffix.isEmpty() || block))
                m_leftOut << QStringLiteral("Tarea %1, Estado %2, Maniobra %3").arg(taskName, stateName, shown(tokens));
            if (!stateSuffix.isEmpty()) {
                const bool structure = m.block != ManeuverLines::Block::None;
                const int change = m.block == ManeuverLines::Block::Opens    ? 1
                                   : m.block == ManeuverLines::Block::Closes ? -1
                                                                             : 0;
                state.file(m.lines, UCase(Mid(tokens.value(0), 11, 5)), structure, change);
            } else if (block) {
                for (const QString& l : m.lines) *block += l + kCrLf;
            }
        } else if (head == QLatin1String("<:TRN")) {
            if (stateSuffix.isEmpty()) continue;
            const QStringList f = fieldsOf(view);
            // Every time of the state's transitions decides how it counts its time, a locked one too.
            const QStringList condition = field(f, 4).split(QLatin1Char(';'));
            for (const QString& token : condition)
                if (token.startsWith(QLatin1String("ARG.CTI001."))) state.times << Mid(token, 12);
            if (field(f, 6) == QLatin1String("X")) continue;
            noteClears(field(f, 4), clears);
            const int number = ValInt(Mid(line, 6, 3));
            if (Mid(line, 23, 15) == QLatin1String("DTN006=Anterior"))
                state.transitions.append({QStringLiteral("TRN{ESTXXX") + Mid(line, 15, 6), field(f, 4), number});
            else
                state.transitions.append(
                    {QStringLiteral("TRN{EST") + three(qint64(ValInt(Mid(line, 26, 3))) + 1) + Mid(line, 29, 6),
                     field(f, 4), number});
        } else if (head == QLatin1String("</EST")) {
            if (!stateSuffix.isEmpty()) {
                // Entry lines, the state's own lines and transitions, exit lines, as the firmware's state case. A state
                // that counts seconds compares its times in seconds.
                const bool seconds = modeltime::countsSeconds(state.times, frequency);
                states += QStringLiteral("EST") + stateSuffix + kCrLf;
                if (!state.entry.isEmpty())
                    states += QStringLiteral("INI") + kCrLf + state.entry + QStringLiteral("ENB") + kCrLf;
                states += state.pass;
                for (const StateText::Transition& t : state.transitions) {
                    const ConditionLine condition = translateCondition(t.condition, seconds ? 1 : frequency);
                    if (!condition.leftOut.isEmpty())
                        m_leftOut << QStringLiteral("Tarea %1, Estado %2, Transición %3 (%4)")
                                         .arg(taskName, stateName, QString::number(t.number), condition.leftOut);
                    states += t.head + QStringLiteral(",(") + condition.text + QStringLiteral(")}") + kCrLf;
                }
                if (!state.exit.isEmpty())
                    states += QStringLiteral("FIN") + kCrLf + state.exit + QStringLiteral("ENB") + kCrLf;
                if (seconds) states += QStringLiteral("SEG") + kCrLf;
                states += QStringLiteral("BRK") + stateSuffix + kCrLf;
            }
            stateNumber = -1;
            stateSuffix.clear();
            block = nullptr;
        } else if (head == QLatin1String("</TSK")) {
            if (!taskOpen || Mid(line, 6, 3) != task) continue;
            taskOpen = false;
            states += QStringLiteral("CLS") + task + kCrLf;
            end += QStringLiteral("END") + task + kCrLf;
            // The start leads to the first ordinary state once the start origin's time has passed, a tick when the
            // task has no start origin, though the state has no maneuvers or transitions yet.
            if (firstState >= 0) {
                const QString suffix = QStringLiteral("TSK") + task;
                const qint64 ticks = modeltime::ticks(modeltime::seconds(startDelay), frequency);
                sec += QStringLiteral("EST000") + suffix + kCrLf + QStringLiteral("TRN{EST") + three(firstState + 1) +
                       suffix + QStringLiteral(",(TIME T> ") + QString::number(ticks) + QStringLiteral(")}") + kCrLf +
                       QStringLiteral("BRK000") + suffix + kCrLf;
            }
            // The reset lines follow the before-pass block, as in the firmware's task section.
            const qsizetype resets = header.indexOf(QStringLiteral("RST("));
            const QString opening = resets < 0 ? header : header.left(resets);
            const QString rst = resets < 0 ? QString() : header.mid(resets);
            program += opening + before + rst + sec + states + todos + end + after;
        }
    }
    tellUnclosed();
    // The commands compared and cleared, cleared at the end of every pass.
    for (const QString& name : clears) program += QStringLiteral("CLR(") + name + QStringLiteral(")") + kCrLf;
    // The power-up blocks of every task, then their restart blocks, before the first pass.
    if (!powerUp.isEmpty() || !restart.isEmpty())
        program = kCrLf + QStringLiteral("ARR") + kCrLf + powerUp + restart + QStringLiteral("ENB") +
                  (program.isEmpty() ? kCrLf : program);
    // The cycle's frequency first.
    if (m_contextFrequency > 0)
        program = kCrLf + QStringLiteral("BAS") + QString::number(m_contextFrequency) +
                  (program.isEmpty() ? kCrLf : program);
    return program;
}
