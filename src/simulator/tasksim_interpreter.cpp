// The task simulator's interpreter: the line program is parsed once into lines with their names resolved to
// store slots, then every pass walks it task by task.
#include <algorithm>

#include "platform/basictext.h"
#include "simulator/tasksimulator.h"
#include "store/modulegral.h"

using namespace txt;

namespace {

const QString kCrLf = QStringLiteral("\r\n");
constexpr qint32 kOn = 65535;

bool startsWithDigit(const QString& text) {
    return !text.isEmpty() && text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9');
}

QString three(int n) { return Modulegral::Rellenatres(QString::number(n)); }

// A program line "EST" sss "TSK" nnn as one key; -1 for any other text.
int stateKeyOf(const QString& line) {
    if (line.size() != 12 || Mid(line, 7, 3) != QLatin1String("TSK")) return -1;
    bool okState = false;
    bool okTask = false;
    const int state = Mid(line, 4, 3).toInt(&okState);
    const int task = Mid(line, 10, 3).toInt(&okTask);
    if (!okState || !okTask || state < 0 || task < 0) return -1;
    return state * 1000 + task;
}

}  // namespace

TaskSimulator::Op TaskSimulator::opOf(const QString& w) {
    if (w == QLatin1String("=")) return Op::Set;
    if (w == QLatin1String("+=") || w == QLatin1String("+")) return Op::Add;
    if (w == QLatin1String("-=") || w == QLatin1String("-")) return Op::Sub;
    if (w == QLatin1String("or=") || w == QLatin1String("or")) return Op::Or;
    if (w == QLatin1String("an=") || w == QLatin1String("an")) return Op::And;
    if (w == QLatin1String("xr=") || w == QLatin1String("xr")) return Op::Xor;
    if (w == QLatin1String("*=") || w == QLatin1String("*")) return Op::Mul;
    if (w == QLatin1String("/=") || w == QLatin1String("/")) return Op::Div;
    if (w == QLatin1String(">>=") || w == QLatin1String(">>")) return Op::Shr;
    if (w == QLatin1String("<<=") || w == QLatin1String("<<")) return Op::Shl;
    if (w == QLatin1String("=?")) return Op::CondSet;
    return Op::None;
}

TaskSimulator::Cmp TaskSimulator::cmpOf(const QString& w) {
    if (w == QLatin1String(">")) return Cmp::Gt;
    if (w == QLatin1String("<")) return Cmp::Lt;
    if (w == QLatin1String(">=")) return Cmp::Ge;
    if (w == QLatin1String("<=")) return Cmp::Le;
    if (w == QLatin1String("==")) return Cmp::Eq;
    if (w == QLatin1String("!=")) return Cmp::Ne;
    if (w == QLatin1String("an")) return Cmp::An;
    return Cmp::None;
}

bool TaskSimulator::compare(qint32 a, Cmp cmp, qint32 b) {
    switch (cmp) {
    case Cmp::Gt: return a > b;
    case Cmp::Lt: return a < b;
    case Cmp::Ge: return a >= b;
    case Cmp::Le: return a <= b;
    case Cmp::Eq: return a == b;
    case Cmp::Ne: return a != b;
    case Cmp::An: return (a & b) > 0;
    case Cmp::None: break;
    }
    return false;
}

int TaskSimulator::Evaluacomparacion(qint32 a, const QString& op, qint32 b) {
    return compare(a, cmpOf(op), b) ? -1 : 0;
}

void TaskSimulator::Combinaresultado(bool& result, bool orLink, bool value) {
    if (orLink && value) result = true;
    else if (!orLink && !value) result = false;
}

qint32 TaskSimulator::calculate(qint32 a, Op op, qint32 b) {
    // Sums, differences, products and shifts wrap around in 32 bits, as the values do.
    const quint32 ua = static_cast<quint32>(a);
    const quint32 ub = static_cast<quint32>(b);
    switch (op) {
    case Op::Set: return a;
    case Op::Add: return static_cast<qint32>(ua + ub);
    case Op::Sub: return static_cast<qint32>(ua - ub);
    case Op::Or: return a | b;
    case Op::And: return a & b;
    case Op::Xor: return a ^ b;
    case Op::Mul: return static_cast<qint32>(ua * ub);
    case Op::Div:
        if (b == 0) {
            m_divided = true;
            return 0;
        }
        if (b == -1) return static_cast<qint32>(0u - ua);
        return a / b;
    case Op::Shr:
        if (b < 0 || b > 31) return a < 0 ? -1 : 0;
        return a >> b;
    case Op::Shl:
        if (b < 0 || b > 31) return 0;
        return static_cast<qint32>(ua << b);
    case Op::CondSet:
    case Op::None: break;
    }
    return 0;
}

qint32 TaskSimulator::Calculaoperacion(qint32 a, const QString& op, qint32 b, int condition) {
    const Op o = opOf(op);
    if (o == Op::CondSet) return condition == -1 ? a : b;
    return calculate(a, o, b);
}

TaskSimulator::Operand TaskSimulator::operandOf(const QString& text) const {
    Operand o;
    if (startsWithDigit(text)) {
        o.kind = Operand::Kind::Literal;
        o.value = ValInt(text);
    } else {
        o.slot = slotOf(text);
    }
    return o;
}

int TaskSimulator::taskVariable(const char* prefix, int task) const {
    if (task >= 0 && task < kTasks) {
        const std::array<int, kTasks>& table = prefix[1] == 'T'   ? m_stateSlots
                                               : prefix[1] == 'C' ? m_timeSlots
                                                                  : m_returnSlots;
        return table[static_cast<size_t>(task)];
    }
    return taskSlot(prefix, task);
}

qint32 TaskSimulator::read(const Operand& operand, int task) const {
    switch (operand.kind) {
    case Operand::Kind::Literal: return operand.value;
    case Operand::Kind::Variable: return valueOf(operand.slot);
    case Operand::Kind::Time: return valueOf(taskVariable("SC", task));
    }
    return 0;
}

TaskSimulator::Action TaskSimulator::compileAction(const QString& line) const {
    QString text = Mid(line, InStr(line, QStringLiteral("{")));
    text.remove(QLatin1Char('{'));
    text.remove(QLatin1Char('}'));
    Action a;
    a.target = slotOf(Left(text, 4));
    const QString rest = Mid(text, 5);
    if (rest == QLatin1String(" = ON") || rest == QLatin1String(" = SET")) {
        a.kind = Action::Kind::Constant;
        a.constant = kOn;
        return a;
    }
    if (rest == QLatin1String(" = RESET")) {
        a.kind = Action::Kind::Constant;
        return a;
    }
    const QStringList words = text.split(QLatin1Char(' '));
    const QString op = words.value(1);
    a.op = opOf(op);
    switch (a.op) {
    case Op::Set:
        a.kind = Action::Kind::Assign;
        a.a = operandOf(Mid(text, 8));
        break;
    case Op::Add:
    case Op::Sub:
    case Op::Mul:
    case Op::Div:
        a.kind = op.size() == 2 ? Action::Kind::Calc : Action::Kind::None;
        a.a = operandOf(Mid(text, 9));
        break;
    case Op::Or:
    case Op::And:
    case Op::Xor:
    case Op::Shr:
    case Op::Shl:
        a.kind = op.size() == 3 ? Action::Kind::Calc : Action::Kind::None;
        a.a = operandOf(Mid(text, 10));
        break;
    case Op::CondSet:
        a.kind = Action::Kind::Conditional;
        a.a = operandOf(words.value(2));
        a.cmp = cmpOf(words.value(3));
        a.b = operandOf(words.value(4));
        a.x = operandOf(words.value(5));
        a.y = operandOf(words.value(6));
        break;
    case Op::None: break;
    }
    return a;
}

void TaskSimulator::compileCondition(const QString& line, Line& out) {
    QString condition = Mid(line, 18);
    condition.remove(QLatin1Char('{'));
    condition.remove(QLatin1Char('}'));
    out.index = static_cast<int>(m_terms.size());
    for (const QString& element : Split(condition, QStringLiteral(";"))) {
        Term t;
        if (element == QLatin1String("OR")) {
            t.kind = Term::Kind::LinkOr;
        } else if (element == QLatin1String("AN")) {
            t.kind = Term::Kind::LinkAnd;
        } else {
            QString term = Mid(element, 2);
            term.remove(QLatin1Char('('));
            term.remove(QLatin1Char(')'));
            const QString name = Left(term, 4);
            const QString op = Item(term, 1, QStringLiteral(" "));
            t.slot = slotOf(name);
            t.left = name == QLatin1String("TIME") ? Operand{Operand::Kind::Time, 0, -1} : operandOf(name);
            if (op == QLatin1String("?ON")) {
                t.kind = Term::Kind::On;
            } else if (op == QLatin1String("?OFF")) {
                t.kind = Term::Kind::Off;
            } else if (op == QLatin1String("?EDGE")) {
                t.kind = Term::Kind::Edge;
            } else if (op == QLatin1String("T>")) {
                t.kind = Term::Kind::Time;
                t.right = operandOf(Mid(term, 9));
            } else if (cmpOf(op) != Cmp::None) {
                t.kind = Term::Kind::Compare;
                t.cmp = cmpOf(op);
                t.right = operandOf(Mid(term, op.size() == 1 ? 8 : 9));
            }
        }
        m_terms.push_back(t);
    }
    out.count = static_cast<int>(m_terms.size()) - out.index;
}

void TaskSimulator::setProgram(const QString& program) {
    m_programText = program;
    m_lines.clear();
    m_actions.clear();
    m_terms.clear();
    m_stateLines.clear();
    std::fill(m_entryValues.begin(), m_entryValues.end(), 0);
    m_currentTask = 0;
    m_clsLine = -1;

    // The lines after the leading CR LF, each ended by a CR LF.
    QStringList texts;
    const qsizetype first = program.indexOf(kCrLf);
    for (qsizetype start = first < 0 ? program.size() : first + 2;;) {
        const qsizetype end = program.indexOf(kCrLf, start);
        if (end < 0) break;
        texts.append(program.mid(start, end - start));
        start = end + 2;
    }
    QHash<QString, int> lastEnd;               // "END" nnn -> its last line
    QHash<QString, std::vector<int>> closing;  // "CLS" nnn -> its lines
    for (int i = 0; i < texts.size(); ++i) {
        const QString head = Left(texts.at(i), 6);
        if (head.startsWith(QLatin1String("END"))) lastEnd.insert(head, i);
        else if (head.startsWith(QLatin1String("CLS"))) closing[head].push_back(i);
    }

    m_lines.resize(static_cast<size_t>(texts.size()));
    for (int i = 0; i < texts.size(); ++i) {
        const QString& text = texts.at(i);
        const QString kind = Left(text, 3);
        const QString digits = Mid(text, 4, 3);
        Line& l = m_lines[static_cast<size_t>(i)];
        if (kind == QLatin1String("TSK")) {
            l.kind = Line::Kind::Tsk;
            l.ends = lastEnd.value(QStringLiteral("END") + digits, -1) > i;
        } else if (kind == QLatin1String("RST")) {
            l.kind = Line::Kind::Rst;
            l.slot = slotOf(Mid(text, 5, 4));
        } else if (kind == QLatin1String("SEC")) {
            l.kind = Line::Kind::Sec;
            l.task = ValInt(digits);
            const std::vector<int>& lines = closing.value(QStringLiteral("CLS") + digits);
            const auto next = std::upper_bound(lines.begin(), lines.end(), i);
            l.cls = next == lines.end() ? -1 : *next;
        } else if (kind == QLatin1String("EST")) {
            l.kind = Line::Kind::Est;
            l.stateKey = stateKeyOf(text);
            if (l.stateKey >= 0) m_stateLines[l.stateKey].push_back(i);
        } else if (kind == QLatin1String("MNB")) {
            l.kind = Line::Kind::Mnb;
            l.index = static_cast<int>(m_actions.size());
            m_actions.push_back(compileAction(text));
        } else if (kind == QLatin1String("TRN")) {
            l.kind = Line::Kind::Trn;
            const QString target = Mid(text, 8, 3);
            l.target = target == QLatin1String("XXX") ? -1 : ValInt(target);
            compileCondition(text, l);
        } else if (kind == QLatin1String("BRK")) {
            l.kind = Line::Kind::Brk;
        } else if (kind == QLatin1String("CLS")) {
            l.kind = Line::Kind::Cls;
        } else if (kind == QLatin1String("END")) {
            l.kind = Line::Kind::End;
        }
    }
}

void TaskSimulator::Avanzareloj() {
    for (int slot : m_clockSlots) setValue(slot, 0);
    if (++m_clock1 == m_timeBase / 10) {
        m_clock1 = 0;
        setValue(m_clockSlots[0], kOn);
        m_pulses = (m_pulses + 1) % 256;
        for (int i = 0; i < 8; ++i) setValue(m_pulseSlots[static_cast<size_t>(i)], (m_pulses >> i) & 1 ? kOn : 0);
    }
    if (++m_clock2 == m_timeBase) {
        m_clock2 = 0;
        setValue(m_clockSlots[1], kOn);
        if (++m_clock3 == 10) {
            m_clock3 = 0;
            setValue(m_clockSlots[2], kOn);
        }
    }
}

void TaskSimulator::Leeentradas() {
    const QString list = m_inputSource ? m_inputSource() : QString();
    for (const QString& item : Split(list, QStringLiteral("|"))) {
        const QStringList parts = (item + QStringLiteral("==")).split(QLatin1Char('='));
        Fijavariable(parts.at(0), ValInt(parts.at(2)));
    }
    Actualizaflancos();
}

qint32 TaskSimulator::enterState(int task) {
    const int stateSlot = taskVariable("ST", task);
    const qint32 v = valueOf(stateSlot);
    if (v > 127) {
        if (task >= 0 && task < static_cast<int>(m_entryValues.size())) m_entryValues[static_cast<size_t>(task)] = v;
        setValue(taskVariable("SC", task), 0);
    }
    setValue(stateSlot, v % 128);
    return valueOf(stateSlot);
}

QString TaskSimulator::Entraestado(int task) {
    return QStringLiteral("EST") + three(enterState(task) + 1) + QStringLiteral("TSK") + three(task);
}

void TaskSimulator::Cierraciclo(int task) {
    const qint32 v = valueOf(taskVariable("ST", task));
    const qint32 entry =
        task >= 0 && task < static_cast<int>(m_entryValues.size()) ? m_entryValues[static_cast<size_t>(task)] : 0;
    if (v > 127 && v != entry) setValue(taskVariable("SA", task), calculate(entry, Op::Add, 1));
    const int time = taskVariable("SC", task);
    setValue(time, calculate(valueOf(time), Op::Add, 1));
}

void TaskSimulator::Cambiaestado(int task, qint32 target) {
    setValue(taskVariable("ST", task), static_cast<qint32>((static_cast<quint32>(target) - 1u) | 0x80u));
}

int TaskSimulator::Tiempoestado(int task, qint32 limit) const {
    return valueOf(taskVariable("SC", task)) >= limit ? -1 : 0;
}

int TaskSimulator::findStateLine(int from, int state, int task) const {
    const auto it = m_stateLines.constFind(state * 1000 + task);
    if (it == m_stateLines.cend() || task < 0 || task > 999) return -1;
    const auto next = std::upper_bound(it->begin(), it->end(), from);
    return next == it->end() ? -1 : *next;
}

void TaskSimulator::runAction(const Action& a, int task) {
    switch (a.kind) {
    case Action::Kind::None: break;
    case Action::Kind::Constant: setValue(a.target, a.constant); break;
    case Action::Kind::Assign: setValue(a.target, read(a.a, task)); break;
    case Action::Kind::Calc: setValue(a.target, calculate(valueOf(a.target), a.op, read(a.a, task))); break;
    case Action::Kind::Conditional:
        setValue(a.target, compare(read(a.a, task), a.cmp, read(a.b, task)) ? read(a.x, task) : read(a.y, task));
        break;
    }
}

bool TaskSimulator::holds(const Line& line, int task) const {
    bool result = true;
    bool orLink = false;
    for (int i = line.index; i < line.index + line.count; ++i) {
        const Term& t = m_terms[static_cast<size_t>(i)];
        bool value = false;
        switch (t.kind) {
        case Term::Kind::LinkOr: orLink = true; continue;
        case Term::Kind::LinkAnd: orLink = false; continue;
        case Term::Kind::On: value = read(t.left, task) > 0; break;
        case Term::Kind::Off: value = read(t.left, task) == 0; break;
        case Term::Kind::Edge: value = t.slot >= 0 && m_edges[static_cast<size_t>(t.slot)]; break;
        case Term::Kind::Compare: value = compare(read(t.left, task), t.cmp, read(t.right, task)); break;
        case Term::Kind::Time: value = Tiempoestado(task, read(t.right, task)) == -1; break;
        case Term::Kind::False: break;
        }
        Combinaresultado(result, orLink, value);
    }
    return result;
}

void TaskSimulator::Ejecutaciclo() {
    if (m_programText.isEmpty()) return;
    m_divided = false;
    Avanzareloj();
    Leeentradas();
    size_t i = 0;
    for (int handled = 0; i < m_lines.size() && handled < kLinesPerPass; ++handled) {
        const Line& l = m_lines[i];
        switch (l.kind) {
        case Line::Kind::Tsk:
            if (l.ends) ++i;
            else i = m_lines.size();
            break;
        case Line::Kind::Rst:
            setValue(l.slot, 0);
            ++i;
            break;
        case Line::Kind::Sec: {
            m_currentTask = l.task;
            m_clsLine = l.cls;
            if (l.cls < 0) {
                i = m_lines.size();
                break;
            }
            const int state = findStateLine(static_cast<int>(i), enterState(l.task) + 1, l.task);
            i = static_cast<size_t>(state >= 0 ? state : l.cls);
            break;
        }
        case Line::Kind::Mnb:
            runAction(m_actions[static_cast<size_t>(l.index)], m_currentTask);
            ++i;
            break;
        case Line::Kind::Trn:
            if (holds(l, m_currentTask))
                Cambiaestado(m_currentTask,
                             l.target < 0 ? valueOf(taskVariable("SA", m_currentTask)) : static_cast<qint32>(l.target));
            ++i;
            break;
        case Line::Kind::Brk:
            if (m_clsLine >= 0) i = static_cast<size_t>(m_clsLine);
            else ++i;
            break;
        case Line::Kind::End:
            Cierraciclo(m_currentTask);
            ++i;
            break;
        case Line::Kind::Est:
        case Line::Kind::Cls:
        case Line::Kind::Other: ++i; break;
        }
    }
    if (m_divided && m_divisionNote) m_divisionNote();
}
