// The task simulator's interpreter: the line program is parsed once into lines with their names resolved to
// store slots and their blocks matched, then every pass walks it task by task as the firmware runs its tasks.
#include <algorithm>

#include "platform/basictext.h"
#include "simulator/tasksimulator.h"
#include "store/modulegral.h"

using namespace txt;

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// Both the mask of the 16-bit arithmetic and the ceiling at which the time counters stop instead
// of wrapping to 0.
constexpr qint32 kMaxWord = 0xFFFF;

// Compares with the ASCII digits, so digits of other scripts, which QChar::isDigit would accept,
// do not count.
bool startsWithDigit(const QString& text) {
    return !text.isEmpty() && text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9');
}

// A number of the program: a digit first, or a minus sign and a digit.
bool isNumber(const QString& text) {
    // "-5" is a number; "-" alone and "+5" are not, and operandOf then looks them up as variable
    // names.
    return startsWithDigit(text) || (text.size() > 1 && text.at(0) == QLatin1Char('-') && startsWithDigit(text.mid(1)));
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
    // "EST002TSK013" gives 2013. The task has at most three digits, so two different pairs cannot
    // share a key.
    return state * 1000 + task;
}

// The words of a line's text between "{" and "}".
QStringList wordsOf(const QString& line) {
    QString text = Mid(line, InStr(line, QStringLiteral("{")));
    text.remove(QLatin1Char('{'));
    text.remove(QLatin1Char('}'));
    return text.split(QLatin1Char(' '));
}

}  // namespace

// The assigning and the plain form of an operator give the same Op, so a caller that must tell
// "+=" from "+" looks at the length of the word, as compileAction does.
TaskSimulator::Op TaskSimulator::opOf(const QString& w) {
    if (w == QLatin1String("=")) return Op::Set;
    if (w == QLatin1String("+=") || w == QLatin1String("+")) return Op::Add;
    if (w == QLatin1String("-=") || w == QLatin1String("-")) return Op::Sub;
    if (w == QLatin1String("or=") || w == QLatin1String("or")) return Op::Or;
    if (w == QLatin1String("an=") || w == QLatin1String("an")) return Op::And;
    if (w == QLatin1String("xr=") || w == QLatin1String("xr")) return Op::Xor;
    if (w == QLatin1String("*=") || w == QLatin1String("*")) return Op::Mul;
    if (w == QLatin1String("/=") || w == QLatin1String("/")) return Op::Div;
    if (w == QLatin1String("%")) return Op::Mod;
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

// Works on 64 bits because an operand may be a literal larger than a word. Cmp::An is a bit test:
// 6 an 3 holds since bit 1 is common, 6 an 1 does not.
bool TaskSimulator::compare(qint64 a, Cmp cmp, qint64 b) {
    switch (cmp) {
    case Cmp::Gt: return a > b;
    case Cmp::Lt: return a < b;
    case Cmp::Ge: return a >= b;
    case Cmp::Le: return a <= b;
    case Cmp::Eq: return a == b;
    case Cmp::Ne: return a != b;
    case Cmp::An: return (a & b) != 0;
    case Cmp::None: break;
    }
    return false;
}

// True is -1 and false is 0, as in Calculaoperacion's condition; an operator that cmpOf does not
// know gives 0.
int TaskSimulator::Evaluacomparacion(qint32 a, const QString& op, qint32 b) {
    return compare(a, cmpOf(op), b) ? -1 : 0;
}

// An "or" link can only raise the result and an "and" link can only lower it, so the caller must
// start it from the first term's value and feed the rest in order.
void TaskSimulator::Combinaresultado(bool& result, bool orLink, bool value) {
    if (orLink && value) result = true;
    else if (!orLink && !value) result = false;
}

// Sums, differences and left shifts wrap, so 3 - 5 is 65534, while products stop at the top: 300 *
// 300 is 65535, not 90000 cut to 16 bits. The operands are masked first; the largest product,
// 65535 * 65535, still fits the 32 unsigned bits.
qint32 TaskSimulator::calculate(qint32 a, Op op, qint32 b) {
    // The firmware's unsigned 16-bit arithmetic, with the library's routines for products and quotients.
    const quint32 ua = static_cast<quint32>(a) & kMaxWord;
    const quint32 ub = static_cast<quint32>(b) & kMaxWord;
    switch (op) {
    case Op::Set: return static_cast<qint32>(ua);
    case Op::Add: return static_cast<qint32>((ua + ub) & kMaxWord);
    case Op::Sub: return static_cast<qint32>((ua - ub) & kMaxWord);
    case Op::Or: return static_cast<qint32>(ua | ub);
    case Op::And: return static_cast<qint32>(ua & ub);
    case Op::Xor: return static_cast<qint32>(ua ^ ub);
    case Op::Mul: return static_cast<qint32>(std::min<quint32>(ua * ub, kMaxWord));
    case Op::Div:
    case Op::Mod:
        // The quotient and the remainder by 0 are 0. The flag only records that it happened;
        // Ejecutaciclo reports it after its passes, once however many divisions there were.
        if (ub == 0) {
            m_divided = true;
            return 0;
        }
        return static_cast<qint32>(op == Op::Div ? ua / ub : ua % ub);
    // Counts of 16 or more are answered here because C++ leaves a shift by the full width of the
    // 32-bit type or more undefined.
    case Op::Shr: return ub >= 16 ? 0 : static_cast<qint32>(ua >> ub);
    case Op::Shl: return ub >= 16 ? 0 : static_cast<qint32>((ua << ub) & kMaxWord);
    case Op::CondSet:
    case Op::None: break;
    }
    return 0;
}

// For "=?" the condition picks a when it is -1 and b otherwise, and the chosen value is returned
// unmasked; any other operator ignores the condition and goes through calculate.
qint32 TaskSimulator::Calculaoperacion(qint32 a, const QString& op, qint32 b, int condition) {
    const Op o = opOf(op);
    if (o == Op::CondSet) return condition == -1 ? a : b;
    return calculate(a, o, b);
}

TaskSimulator::Operand TaskSimulator::operandOf(const QString& text) const {
    Operand o;
    if (isNumber(text)) {
        // As C reads a number next to the firmware's words: one that fits 16 signed bits is a word (-1 is 65535),
        // a larger one keeps its value.
        o.kind = Operand::Kind::Literal;
        o.value = static_cast<qint64>(Val(text));
        // With the mask -1 equals a variable that holds 65535. A literal of 70000 stays above any
        // word, and -40000 stays below any word.
        if (o.value >= -32768 && o.value <= 32767) o.value &= kMaxWord;
    } else if (text == QLatin1String(kStateTime)) {
        o.kind = Operand::Kind::StateTime;
    } else {
        o.slot = slotOf(text);
    }
    return o;
}

// Only the second letter of the prefix is tested, so pass just "ST", "SC" or "SA": for a task
// inside the table any other prefix would get the "SA" slot. The tables are filled by Creaentorno;
// tasks outside them are looked up by name.
int TaskSimulator::taskVariable(const char* prefix, int task) const {
    if (task >= 0 && task < kTasks) {
        const std::array<int, kTasks>& table = prefix[1] == 'T'   ? m_stateSlots
                                               : prefix[1] == 'C' ? m_timeSlots
                                                                  : m_returnSlots;
        return table[static_cast<size_t>(task)];
    }
    return taskSlot(prefix, task);
}

// A task out of range gets a shared scratch record, wiped on each such call, so callers can write
// to the result without testing it and nothing they write lasts. Do not keep that reference across
// another call of run.
TaskSimulator::TaskRun& TaskSimulator::run(int task) {
    static TaskRun none;
    if (task < 0 || task >= static_cast<int>(m_runs.size())) {
        none = TaskRun();
        return none;
    }
    return m_runs[static_cast<size_t>(task)];
}

// The store counts states from 0 and uses -1 for a task not yet started, while the program's lines
// count from 1; hence the + 1 wherever a state is matched with a line.
qint32 TaskSimulator::stateOf(int task) const { return valueOf(taskVariable("ST", task)); }

qint64 TaskSimulator::read(const Operand& operand, int task) const {
    switch (operand.kind) {
    case Operand::Kind::Literal: return operand.value;
    case Operand::Kind::Variable: return valueOf(operand.slot);
    case Operand::Kind::StateTime:
        return task >= 0 && task < static_cast<int>(m_runs.size()) ? m_runs[static_cast<size_t>(task)].stateTime : 0;
    }
    return 0;
}

// Reads the text in braces by position: the target is the first four characters, then a space and
// the operator. The operand therefore starts at column 8 after "=", 9 after "+=" and 10 after
// "or=" or ">>=": in "QT00 += 5" the 5 is character 9. Names become slots here, so runAction
// handles no text.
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
    if (rest == QLatin1String(" = TOGGLE")) {
        a.kind = Action::Kind::Toggle;
        return a;
    }
    const QStringList words = text.split(QLatin1Char(' '));
    const QString op = words.value(1);
    a.op = opOf(op);
    switch (a.op) {
    case Op::Set:
        // "QT00 = LA00 + 3" splits into five words with an operator in the fourth, so it computes
        // LA00 + 3. Text after "=" that does not fit this shape is taken whole as one operand.
        if (words.size() == 5 && opOf(words.value(3)) != Op::None) {
            // An operation of two operands.
            a.kind = Action::Kind::Operation;
            a.a = operandOf(words.value(2));
            a.op = opOf(words.value(3));
            a.b = operandOf(words.value(4));
        } else {
            a.kind = Action::Kind::Assign;
            a.a = operandOf(Mid(text, 8));
        }
        break;
    case Op::Add:
    case Op::Sub:
    case Op::Mul:
    case Op::Div:
        // The plain "+" passes opOf as well, but with it the line assigns nothing, so only the
        // two-character form becomes a calculation.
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
        // "QT00 =? LA00 > 5 1 0" puts 1 into QT00 when LA00 is above 5, otherwise 0.
        a.kind = Action::Kind::Conditional;
        a.a = operandOf(words.value(2));
        a.cmp = cmpOf(words.value(3));
        a.b = operandOf(words.value(4));
        a.x = operandOf(words.value(5));
        a.y = operandOf(words.value(6));
        break;
    case Op::Mod:
    case Op::None: break;
    }
    return a;
}

// The links "OR" and "AN" become terms of their own, so a condition stays a flat list that holds
// reads from left to right. In other elements the first character is skipped and the parentheses
// are dropped, which leaves the name, the operator and perhaps a right side.
TaskSimulator::Term TaskSimulator::compileTerm(const QString& element) const {
    Term t;
    if (element == QLatin1String("OR")) {
        t.kind = Term::Kind::LinkOr;
        return t;
    }
    if (element == QLatin1String("AN")) {
        t.kind = Term::Kind::LinkAnd;
        return t;
    }
    QString term = Mid(element, 2);
    term.remove(QLatin1Char('('));
    term.remove(QLatin1Char(')'));
    // Name, operator and right side, a name that resolved to nothing included.
    const QStringList words = term.split(QLatin1Char(' '));
    const QString name = words.value(0);
    const QString op = words.value(1);
    t.slot = slotOf(name);
    // The word TIME means the time in the state of whichever task evaluates the term, so it has no
    // store slot.
    t.left = name == QLatin1String("TIME") ? Operand{Operand::Kind::StateTime, 0, -1} : operandOf(name);
    if (op == QLatin1String("?ON")) {
        t.kind = Term::Kind::On;
    } else if (op == QLatin1String("?OFF")) {
        t.kind = Term::Kind::Off;
    } else if (op == QLatin1String("?EDGE")) {
        t.kind = Term::Kind::Edge;
    } else if (op == QLatin1String("T>")) {
        t.kind = Term::Kind::Time;
        t.right = operandOf(words.value(2));
    } else if (cmpOf(op) != Cmp::None) {
        t.kind = Term::Kind::Compare;
        t.cmp = cmpOf(op);
        t.right = operandOf(words.value(2));
    }
    return t;
}

// Appends the line's terms to the shared list and keeps only their start and count. Indices stay
// valid when the list grows, where pointers into it would not.
void TaskSimulator::compileCondition(const QString& line, Line& out, int task) {
    QString condition = Mid(line, 18);
    condition.remove(QLatin1Char('{'));
    condition.remove(QLatin1Char('}'));
    out.index = static_cast<int>(m_terms.size());
    for (const QString& element : Split(condition, QStringLiteral(";"))) {
        Term t = compileTerm(element);
        if (t.kind == Term::Kind::Edge) {
            // One detector per name, whatever task or state tests it; the state's time is each task's own.
            QString name = element.mid(1).section(QLatin1Char(' '), 0, 0).remove(QLatin1Char('('));
            if (t.left.kind == Operand::Kind::StateTime) name += QLatin1Char(' ') + QString::number(task);
            // A known name keeps its number and a new one gets the next free number, so the
            // numbers run from 0 without gaps and can index the detector arrays.
            t.detector = m_detectorIds.value(name, static_cast<int>(m_detectorIds.size()));
            m_detectorIds.insert(name, t.detector);
        }
        m_terms.push_back(t);
    }
    out.count = static_cast<int>(m_terms.size()) - out.index;
}

// Parses in two rounds: the first notes where END and CLS lines stand, the second fills one Line
// for each text line and links the blocks. Names are resolved against the store as it is now, so
// Creaentorno has to run before this, and again be followed by this if it rebuilds the store. The
// run records and detectors restart here, but the store's values, task states included, are not
// touched.
void TaskSimulator::setProgram(const QString& program) {
    m_programText = program;
    m_lines.clear();
    m_actions.clear();
    m_terms.clear();
    m_stateLines.clear();
    std::fill(m_runs.begin(), m_runs.end(), TaskRun());
    m_currentTask = 0;
    m_clsLine = -1;
    m_powerUp = -1;
    m_started = false;
    m_passFrequency = kTicksPerSecond;
    m_passesOwed = 0;
    m_detectorIds.clear();

    // The lines after the leading CR LF, each ended by a CR LF.
    QStringList texts;
    const qsizetype first = program.indexOf(kCrLf);
    // Text before the first CR LF and an unfinished last line are both left out: "X", CR LF, "A",
    // CR LF, "B" yields only "A". Without a CR LF there are no lines at all.
    for (qsizetype start = first < 0 ? program.size() : first + 2;;) {
        const qsizetype end = program.indexOf(kCrLf, start);
        if (end < 0) break;
        texts.append(program.mid(start, end - start));
        start = end + 2;
    }
    QHash<QString, int> lastEnd;               // "END" nnn -> its last line
    QHash<QString, std::vector<int>> closing;  // "CLS" nnn -> its lines
    // TSK and SEC lines need to know what comes after them, so the ends are collected before any
    // line is parsed.
    for (int i = 0; i < texts.size(); ++i) {
        const QString head = Left(texts.at(i), 6);
        if (head.startsWith(QLatin1String("END"))) lastEnd.insert(head, i);
        else if (head.startsWith(QLatin1String("CLS"))) closing[head].push_back(i);
    }

    // Sized once, before the loop, because the references to lines taken below would dangle if the
    // vector grew.
    m_lines.resize(static_cast<size_t>(texts.size()));
    // The open sections, blocks and loops, innermost last; a line that ends a state or a task closes those still
    // open there.
    std::vector<int> open;
    // Sends blocks still open to line "at". Where an ELS was met, the opener's jump already points
    // just behind it, so the jump left to fill is that of the ELS, found at jump - 1.
    const auto closeAll = [&](int at) {
        for (int o : open) {
            Line& opener = m_lines[static_cast<size_t>(o)];
            if (opener.jump < 0) opener.jump = at;
            else m_lines[static_cast<size_t>(opener.jump - 1)].jump = at;  // its ELS
        }
        open.clear();
    };
    int task = 0;
    for (int i = 0; i < texts.size(); ++i) {
        const QString& text = texts.at(i);
        const QString kind = Left(text, 3);
        const QString digits = Mid(text, 4, 3);
        Line& l = m_lines[static_cast<size_t>(i)];
        if (kind == QLatin1String("TSK")) {
            closeAll(i);
            l.kind = Line::Kind::Tsk;
            l.task = task = ValInt(digits);
            l.ends = lastEnd.value(QStringLiteral("END") + digits, -1) > i;
        } else if (kind == QLatin1String("FRQ")) {
            l.kind = Line::Kind::Frq;
            const int frequency = ValInt(Mid(text, 4));
            // Belongs to the task of the latest TSK line. A frequency below 1 is ignored, and a
            // task without one gets one tick a pass in Cierraciclo.
            if (frequency >= 1) run(task).frequency = frequency;
        } else if (kind == QLatin1String("RST") || kind == QLatin1String("CLR")) {
            l.kind = Line::Kind::Rst;
            l.slot = slotOf(Mid(text, 5, 4));
        } else if (kind == QLatin1String("SEC")) {
            closeAll(i);
            l.kind = Line::Kind::Sec;
            l.task = ValInt(digits);
            const std::vector<int>& lines = closing.value(QStringLiteral("CLS") + digits);
            // The line numbers were collected in ascending order, which upper_bound needs. A task
            // may have several sections, and each is paired with the first CLS of its number after
            // it.
            const auto next = std::upper_bound(lines.begin(), lines.end(), i);
            l.cls = next == lines.end() ? -1 : *next;
        } else if (kind == QLatin1String("EST")) {
            closeAll(i);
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
            // -1 marks a return: walk then takes the state that Cierraciclo saved in the task's
            // "SA" variable.
            l.target = target == QLatin1String("XXX") ? -1 : ValInt(target);
            compileCondition(text, l, task);
        } else if (kind == QLatin1String("BRK") || kind == QLatin1String("CLS") || kind == QLatin1String("END")) {
            closeAll(i);
            l.kind = kind == QLatin1String("BRK")   ? Line::Kind::Brk
                     : kind == QLatin1String("CLS") ? Line::Kind::Cls
                                                    : Line::Kind::End;
        } else if (kind == QLatin1String("ARR") || kind == QLatin1String("INI") || kind == QLatin1String("FIN")) {
            l.kind = kind == QLatin1String("ARR")   ? Line::Kind::Arr
                     : kind == QLatin1String("INI") ? Line::Kind::Ini
                                                    : Line::Kind::Fin;
            open.push_back(i);
        } else if (kind == QLatin1String("IFC")) {
            l.kind = Line::Kind::Ifc;
            const QStringList w = wordsOf(text);
            Term t;
            t.kind = Term::Kind::Compare;
            t.left = operandOf(w.value(0));
            t.cmp = cmpOf(w.value(1));
            t.right = operandOf(w.value(2));
            l.index = static_cast<int>(m_terms.size());
            m_terms.push_back(t);
            open.push_back(i);
        } else if (kind == QLatin1String("LPU") || kind == QLatin1String("LPD")) {
            // The loop's variable, start, limit and step, kept as an action.
            l.kind = kind == QLatin1String("LPU") ? Line::Kind::Lpu : Line::Kind::Lpd;
            const QStringList w = wordsOf(text);
            Action a;
            a.target = slotOf(w.value(0));
            a.a = operandOf(w.value(1));
            a.b = operandOf(w.value(2));
            a.x = operandOf(w.value(3));
            a.cmp = l.kind == Line::Kind::Lpu ? Cmp::Lt : Cmp::Gt;
            a.op = l.kind == Line::Kind::Lpu ? Op::Add : Op::Sub;
            l.index = static_cast<int>(m_actions.size());
            m_actions.push_back(a);
            open.push_back(i);
        } else if (kind == QLatin1String("ELS")) {
            l.kind = Line::Kind::Els;
            if (!open.empty() && m_lines[static_cast<size_t>(open.back())].kind == Line::Kind::Ifc &&
                m_lines[static_cast<size_t>(open.back())].jump < 0)
                m_lines[static_cast<size_t>(open.back())].jump = i + 1;
        } else if (kind == QLatin1String("ENB")) {
            l.kind = Line::Kind::Enb;
            if (open.empty()) continue;
            Line& opener = m_lines[static_cast<size_t>(open.back())];
            // A loop needs both directions: the opener jumps past the ENB when its test fails, and
            // the ENB keeps the opener's line to go back. Other blocks leave the ENB's own jump
            // negative, which is how walk tells them apart.
            if (opener.kind == Line::Kind::Lpu || opener.kind == Line::Kind::Lpd) {
                opener.jump = i + 1;
                l.jump = open.back();
            } else if (opener.jump < 0) {
                opener.jump = i + 1;
            } else {
                m_lines[static_cast<size_t>(opener.jump - 1)].jump = i + 1;  // its ELS
            }
            open.pop_back();
        } else if (kind == QLatin1String("SEG")) {
            l.kind = Line::Kind::Seg;
        } else if (kind == QLatin1String("BAS")) {
            l.kind = Line::Kind::Bas;
            const int hertz = ValInt(Mid(text, 4));
            if (hertz >= 1) m_passFrequency = hertz;
        }
        // The power-up section opens the program, after its BAS line.
        if (l.kind == Line::Kind::Arr && (i == 0 || (i == 1 && m_lines.front().kind == Line::Kind::Bas))) m_powerUp = i;
    }
    closeAll(static_cast<int>(texts.size()));
    // The detectors start from 0, so a value that is already not 0 the first time it is tested
    // counts as an edge.
    m_detectorNow.assign(static_cast<size_t>(m_detectorIds.size()), 0);
    m_detectorBefore = m_detectorNow;
}

// Each clock variable is on for a single pass. At 100 passes a second the first comes on every
// 10th pass, the second every 100th and the third every 1000th. Below 10 passes a second the
// quotient is 0, and max makes the first clock come on in every pass.
void TaskSimulator::Avanzareloj() {
    // The firmware's clocks count passes of its cycle: a tenth of its frequency for the 100 ms clock and the
    // flashers, the frequency for the second's, ten of those for the 10 s clock.
    for (int slot : m_clockSlots) setValue(slot, 0);
    if (++m_clock1 >= std::max(1, m_passFrequency / 10)) {
        m_clock1 = 0;
        setValue(m_clockSlots[0], kOn);
        m_pulses = (m_pulses + 1) % 256;
        // Each flasher shows one bit of the counter, so flasher i changes every 2^i ticks of the
        // first clock; at a count of 5 flashers 0 and 2 are on. Unlike the clocks they keep their
        // value between ticks.
        for (int i = 0; i < 8; ++i) setValue(m_pulseSlots[static_cast<size_t>(i)], (m_pulses >> i) & 1 ? kOn : 0);
    }
    if (++m_clock2 >= m_passFrequency) {
        m_clock2 = 0;
        setValue(m_clockSlots[1], kOn);
        if (++m_clock3 >= 10) {
            m_clock3 = 0;
            setValue(m_clockSlots[2], kOn);
        }
    }
}

// The order matters: the flags are derived from the values just stored, and the edges are taken
// last so that a change of a flag shows in the same pass.
void TaskSimulator::Leeentradas() {
    const QString list = m_inputSource ? m_inputSource() : QString();
    for (const QString& item : Split(list, QStringLiteral("|"))) {
        // The added "==" guarantees three parts, so an item with only a name does not make at(2)
        // run past the end. The second part is not used.
        const QStringList parts = (item + QStringLiteral("==")).split(QLatin1Char('='));
        setWord(slotOf(parts.at(0)), ValInt(parts.at(2)));
    }
    for (const InputFlag& f : m_inputFlags) setValue(f.flag, valueOf(f.value) > f.threshold ? kFlagOn : 0);
    Actualizaflancos();
}

// Clears what the last pass left before the state's lines run; a SEG line has to ask for seconds
// anew in every pass. The mark of a newly entered state lasts until here, so a status text made
// between passes can show it. The returned key counts from 1: a stored state of 0 in task 2 gives
// "EST001TSK002".
QString TaskSimulator::Entraestado(int task) {
    TaskRun& r = run(task);
    r.pending = false;
    r.entered = false;
    r.seconds = false;
    return QStringLiteral("EST") + three(stateOf(task) + 1) + QStringLiteral("TSK") + three(task);
}

// Ends the task's pass, either by making the noted change of state or by advancing its times.
// Moving from program state 1 to 3 stores 1 in "SA", counted from 1, and 2 in "ST", counted from
// 0. The entry mark then lasts until the next END, so INI blocks run in exactly one pass.
void TaskSimulator::Cierraciclo(int task) {
    TaskRun& r = run(task);
    const int time = taskVariable("SC", task);
    if (r.pending) {
        // The firmware keeps the state it leaves for a return to it.
        setValue(taskVariable("SA", task), stateOf(task) + 1);
        setValue(taskVariable("ST", task), r.target);
        setValue(time, 0);
        r.stateTime = 0;
        r.fraction = 0;
        r.entry = true;
        r.entered = true;
        r.pending = false;
        return;
    }
    r.entry = false;
    // This variable counts passes in the state, whatever the task's frequency; stateTime below
    // counts ticks or seconds.
    if (valueOf(time) < kMaxWord) setValue(time, valueOf(time) + 1);
    if (r.seconds) {
        if (r.pulse && r.stateTime < kMaxWord) ++r.stateTime;
        return;
    }
    // Ticks at the task's frequency over the passes of the cycle.
    r.fraction += r.frequency > 0 ? r.frequency : m_passFrequency;
    // The remainder is carried over, so no time is lost to rounding: a task at 25 Hz in a cycle of
    // 100 adds 25 each pass and gains one tick every fourth. The divisor is never 0, as setProgram
    // takes only BAS values of 1 or more.
    r.stateTime = std::min<qint32>(kMaxWord, r.stateTime + r.fraction / m_passFrequency);
    r.fraction %= m_passFrequency;
}

// Only notes the change. The state stays the same until Cierraciclo, so the remaining lines and
// the FIN blocks still belong to the state being left, and when several transitions hold the last
// one wins.
void TaskSimulator::Cambiaestado(int task, qint32 target) {
    TaskRun& r = run(task);
    r.pending = true;
    r.target = target - 1;
}

int TaskSimulator::Tiempoestado(int task, qint32 limit) const {
    const qint32 time =
        task >= 0 && task < static_cast<int>(m_runs.size()) ? m_runs[static_cast<size_t>(task)].stateTime : 0;
    // The limit itself counts: with a limit of 50 the answer is -1 from a time of 50 on.
    return time >= limit ? -1 : 0;
}

int TaskSimulator::findStateLine(int from, int state, int task) const {
    const auto it = m_stateLines.constFind(state * 1000 + task);
    // A task above 999 would spill into the state's digits: state 1 with task 1002 gives 2002, the
    // key of state 2 and task 2.
    if (it == m_stateLines.cend() || task < 0 || task > 999) return -1;
    const auto next = std::upper_bound(it->begin(), it->end(), from);
    return next == it->end() ? -1 : *next;
}

void TaskSimulator::runAction(const Action& a, int task) {
    switch (a.kind) {
    case Action::Kind::None: break;
    case Action::Kind::Constant: setValue(a.target, a.constant); break;
    case Action::Kind::Toggle: setValue(a.target, valueOf(a.target) == 0 ? kOn : 0); break;
    case Action::Kind::Assign: setWord(a.target, read(a.a, task)); break;
    // Starts from what the target holds now, unlike Operation, which overwrites the target with a
    // result of two other operands.
    case Action::Kind::Calc: setValue(a.target, calculate(valueOf(a.target), a.op, readWord(a.a, task))); break;
    case Action::Kind::Operation: setValue(a.target, calculate(readWord(a.a, task), a.op, readWord(a.b, task))); break;
    case Action::Kind::Conditional:
        setWord(a.target, compare(read(a.a, task), a.cmp, read(a.b, task)) ? read(a.x, task) : read(a.y, task));
        break;
    }
}

bool TaskSimulator::holds(const Term& t, int task) {
    switch (t.kind) {
    // On asks for a value above 0 and Off for exactly 0, so a negative one, such as the -1 of a
    // task not started, is neither.
    case Term::Kind::On: return read(t.left, task) > 0;
    case Term::Kind::Off: return read(t.left, task) == 0;
    case Term::Kind::Edge: {
        // A value that is not 0 and differs from the one the detector saw before this pass.
        const qint64 v = read(t.left, task);
        if (t.detector < 0) return false;
        // What is seen goes to a second array, and runPass makes it the old value only after the
        // walk; otherwise the first condition to test a name would hide the edge from the others
        // in the same pass. A change from 3 to 7 is an edge, one from 7 to 0 is not.
        m_detectorNow[static_cast<size_t>(t.detector)] = v;
        return v != 0 && v != m_detectorBefore[static_cast<size_t>(t.detector)];
    }
    case Term::Kind::Compare: return compare(read(t.left, task), t.cmp, read(t.right, task));
    case Term::Kind::Time: return Tiempoestado(task, static_cast<qint32>(read(t.right, task))) == -1;
    case Term::Kind::LinkOr:
    case Term::Kind::LinkAnd:
    case Term::Kind::False: break;
    }
    return false;
}

bool TaskSimulator::holds(const Line& line, int task) {
    const auto begin = m_terms.begin() + line.index;
    const auto end = begin + line.count;
    // A term the simulator does not know never lets its condition hold.
    if (std::any_of(begin, end, [](const Term& t) { return t.kind == Term::Kind::False; })) return false;
    // As C reads the firmware's condition: groups joined by "and", joined by "or"; a term whose value can no longer
    // change the result is not evaluated (its edge detector does not see it).
    bool held = false;  // a group before held
    bool group = true;  // the group being read holds so far
    for (auto it = begin; it != end; ++it) {
        // For "A and B or C" with A false, B is skipped, the link starts a new group and C
        // decides. With A and B true, held is set and C is not evaluated. A line without terms
        // holds, since group starts true.
        if (it->kind == Term::Kind::LinkOr) {
            held = held || group;
            group = true;
        } else if (it->kind != Term::Kind::LinkAnd && !held && group) {
            group = holds(*it, task);
        }
    }
    return held || group;
}

// Runs lines from i up to "to", and each case has to move i itself. The budget counts lines, so a
// loop that never ends, such as one with a step of 0, only uses up the pass instead of hanging the
// simulator.
void TaskSimulator::walk(size_t i, size_t to, int& budget) {
    const auto jumpTo = [&i, this](int line) { i = line >= 0 ? static_cast<size_t>(line) : m_lines.size(); };
    for (; i < to && budget > 0; --budget) {
        const Line& l = m_lines[i];
        // Taken before the line runs, so on TSK and SEC lines it is still the record of the former
        // task; those cases use l.task instead.
        TaskRun& r = run(m_currentTask);
        switch (l.kind) {
        case Line::Kind::Tsk:
            m_currentTask = l.task;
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
            Entraestado(l.task);
            // Goes straight to the lines of the task's current state, skipping the section's other
            // states. If the program has no such state after this line, the section is left
            // through its CLS.
            const int state = findStateLine(static_cast<int>(i), stateOf(l.task) + 1, l.task);
            i = static_cast<size_t>(state >= 0 ? state : l.cls);
            break;
        }
        case Line::Kind::Mnb:
            runAction(m_actions[static_cast<size_t>(l.index)], m_currentTask);
            ++i;
            break;
        case Line::Kind::Trn:
            if (holds(l, m_currentTask))
                Cambiaestado(m_currentTask, l.target < 0 ? valueOf(taskVariable("SA", m_currentTask)) : l.target);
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
        // Skipped in normal passes; powerUp enters the section by starting on the line after it.
        case Line::Kind::Arr: jumpTo(l.jump); break;
        case Line::Kind::Ini:
            if (r.entry) ++i;
            else jumpTo(l.jump);
            break;
        case Line::Kind::Fin:
            // A change must already be noted when the walk gets here, so the FIN block takes
            // effect only after the transitions that can cause it.
            if (r.pending) ++i;
            else jumpTo(l.jump);
            break;
        case Line::Kind::Ifc:
            if (holds(m_terms[static_cast<size_t>(l.index)], m_currentTask)) ++i;
            else jumpTo(l.jump);
            break;
        case Line::Kind::Els: jumpTo(l.jump); break;
        case Line::Kind::Lpu:
        case Line::Kind::Lpd: {
            const Action& a = m_actions[static_cast<size_t>(l.index)];
            setWord(a.target, read(a.a, m_currentTask));
            // Tested before the body runs, and the limit is left out: LPU from 0 to 3 by 1 runs
            // with 0, 1 and 2, LPD from 3 to 0 with 3, 2 and 1. A start already at the limit runs
            // nothing.
            if (compare(valueOf(a.target), a.cmp, read(a.b, m_currentTask))) ++i;
            else jumpTo(l.jump);
            break;
        }
        case Line::Kind::Enb: {
            if (l.jump < 0) {
                ++i;
                break;
            }
            // The end of a loop: the step, then the loop's test again.
            const Action& a = m_actions[static_cast<size_t>(m_lines[static_cast<size_t>(l.jump)].index)];
            setValue(a.target, calculate(valueOf(a.target), a.op, readWord(a.x, m_currentTask)));
            // Returns to the line after the opener, since running the opener again would set the
            // variable back to its start. The limit and the step are read afresh each round, so
            // the body can change them.
            if (compare(valueOf(a.target), a.cmp, read(a.b, m_currentTask))) i = static_cast<size_t>(l.jump) + 1;
            else ++i;
            break;
        }
        case Line::Kind::Seg:
            r.seconds = true;
            // Keeps the second's clock for Cierraciclo, which adds one to the state's time only in
            // passes where that clock is on.
            r.pulse = valueOf(m_clockSlots[1]) > 0;
            ++i;
            break;
        case Line::Kind::Est:
        case Line::Kind::Frq:
        case Line::Kind::Cls:
        case Line::Kind::Bas:
        case Line::Kind::Other: ++i; break;
        }
    }
}

// Marks the start even if the program has no power-up section. Both Ejecutaciclo and runPass call
// this, and the mark turns every later call into a no-op until setProgram clears it.
void TaskSimulator::powerUp() {
    if (m_started) return;
    m_started = true;
    if (m_powerUp < 0) return;
    int budget = kLinesPerPass;
    const int end = m_lines[static_cast<size_t>(m_powerUp)].jump;
    walk(static_cast<size_t>(m_powerUp) + 1, end > 0 ? static_cast<size_t>(end) : m_lines.size(), budget);
}

// One pass of the controller's cycle over all tasks. The budget is new each time, so a pass cut
// short does not shorten the next, which starts at the first line again.
void TaskSimulator::runPass() {
    if (m_programText.isEmpty()) return;
    powerUp();
    // The clocks advance before the inputs and edges are read: a clock's edge flag rises in the pass in which the
    // clock does, as the edge conditions see it.
    Avanzareloj();
    Leeentradas();
    int budget = kLinesPerPass;
    walk(0, m_lines.size(), budget);
    // The edge detectors keep what they saw for the next pass.
    m_detectorBefore = m_detectorNow;
}

void TaskSimulator::Ejecutaciclo() {
    if (m_programText.isEmpty()) return;
    // Cleared before the power-up section so that a division by 0 there is reported too.
    m_divided = false;
    // The power-up section runs once, before the first pass reads the inputs.
    powerUp();
    // Spreads the passes evenly over the calls and carries the remainder: kTicksPerSecond calls
    // run m_passFrequency passes. At half that rate every second call runs a pass, at double the
    // rate each call runs two.
    for (m_passesOwed += m_passFrequency; m_passesOwed >= kTicksPerSecond; m_passesOwed -= kTicksPerSecond) runPass();
    if (m_divided && m_divisionNote) m_divisionNote();
}
