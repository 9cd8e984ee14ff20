// The task code frame: one task of the application becomes a C state machine (a switch over its states with the
// start case, each state's entry, pass and exit code and its transitions, the default case), with the statements of
// its special blocks filed at their insertion points and the copies of its output pins after every pass; and the
// "#define" lines that number its states.
#define QT_USE_QSTRINGBUILDER  // texts are joined without temporaries

#include <QHash>
#include <functional>

#include "compiler/cnames.h"
#include "compiler/generator.h"
#include "compiler/modulecompila.h"
#include "compiler/sourcelines.h"
#include "editing/modeltime.h"
#include "platform/basictext.h"
#include "platform/dialogvalues.h"
#include "store/classcore.h"
#include "store/modulegral.h"
#include "store/taskstates.h"

using namespace txt;

namespace Modulecompila {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// One record of a walk: its key and fields, views of the application text.
struct Record {
    QStringView key;
    const Classcore::FieldViews& fields;
    int lineEnd;  // position of the CR that ends its line
    QStringView field(int n) const { return n >= 0 && n < fields.size() ? fields.at(n) : QStringView(); }
};

// Visits the records of the key prefix (":MNB") in a block (its first opening after position from) in text order.
// The visitor answers false to stop; walk answers false when it was stopped.
bool walk(QStringView prefix, const QString& block, int from, const std::function<bool(const Record&)>& visit) {
    bool stopped = false;
    core().visitBlockRecords(prefix, block, from, [&](QStringView key, const Classcore::FieldViews& f, int lineEnd) {
        stopped = !visit(Record{key, f, lineEnd});
        return !stopped;
    });
    return !stopped;
}

// The tokens of a transition or origin: its target (field 0) and condition (field 4) joined by ";".
QStringList transitionTokens(const Record& r) {
    const QString joined = r.field(0) + QLatin1Char(';') + r.field(4);
    return joined.split(QLatin1Char(';'));
}

// Whether a text holds the unassigned-operand placeholder "No_Var" in any letter case.
bool holdsNoVar(QStringView text) {
    static constexpr char16_t kWord[] = u"no_var";
    for (qsizetype i = 0; i + 6 <= text.size(); ++i) {
        if ((text.at(i).unicode() | 0x20) != u'n') continue;
        qsizetype k = 1;
        while (k < 6 && text.at(i + k).toLower().unicode() == kWord[k]) ++k;
        if (k == 6) return true;
    }
    return false;
}

// The generation of one task in "CODE" mode.
class TaskCompiler {
public:
    TaskCompiler(const QString& name, const QString& label, int task) : m_name(name), m_label(label), m_task(task) {}

    // The task's block, or the text of its build error.
    QString run();

private:
    bool prepare();
    bool connections();
    bool origins();
    bool startCase();
    bool states();
    bool maneuvers(const Record& st, int number);
    bool transitions(const Record& st);
    void endState(const QString& secondsLine);
    void file(int number, const QStringList& tokens, const QString& s, const QString& key);
    QString finish();

    QString symbol(const QString& code) const;
    QString frag(const char* tag) const { return fragment(QLatin1String(tag)); }
    QString transition(const QString& target) const {
        return frag("$TRANSIC") + QLatin1Char('(') + m_taskId + QStringLiteral(", ") + target + QStringLiteral(");");
    }
    bool fail(QStringView key, const QString& message) {
        m_error = BuildError{key.toString(), message};
        return false;
    }
    // A record whose fields or tokens are fewer than the generator reads.
    bool malformed(QStringView key, int stage) {
        Modulegral::Reportefallas(QStringLiteral("Modulecompila: Func:Compilasecuencia - 9 - %1 - %2 - %3")
                                      .arg(m_stateNumber)
                                      .arg(m_maneuvers + m_transitions)
                                      .arg(stage));
        return fail(key, msg::kIncomplete);
    }

    const QString m_name;
    const QString m_label;
    const int m_task;
    QString m_suffix;
    QString m_taskId;
    QString m_stateList;
    QHash<QString, QString> m_symbols;  // state code -> its symbol
    int m_taskLine = 0;
    double m_frequency = 0;

    QString m_before;
    QString m_reset = kCrLf;
    QString m_machine = kCrLf;
    QString m_after;
    bool m_afterOpen = false;
    QString m_copies;
    QString m_origins;
    QString m_startCase;
    QString m_startDelay;
    bool m_started = false;  // an ordinary state took the start case
    int m_maneuvers = 0;
    int m_transitions = 0;
    bool m_previous = false;

    // The state being compiled.
    int m_stateNumber = 0;
    QString m_entry, m_pass, m_exit;
    int m_entryDepth = 0, m_passDepth = 0, m_exitDepth = 0;

    std::optional<BuildError> m_error;
};

QString TaskCompiler::run() {
    if (prepare() && connections() && origins() && startCase() && states()) return finish();
    return m_error ? m_error->text() : QString();
}

bool TaskCompiler::prepare() {
    Classcore& c = core();
    BuildState& s = state();
    const QString number = ZeroFill(m_task, 3);
    m_suffix = QStringLiteral("TSK") + number;
    const SectionNames names = sectionNames(m_task, m_label);
    m_taskId = names.taskId;
    m_symbols = names.symbols;
    // Where the task's record stands: its blocks are looked for from there.
    m_taskLine = s.taskLines.value(m_task);
    // The state list: code "." name of every state in text order, as the build read the states.
    m_stateList = QStringLiteral("|");
    QStringList codes;
    for (const NamedState& st : s.taskStates.value(m_task)) {
        m_stateList += st.code + QLatin1Char('.') + st.name + QLatin1Char('|');
        codes.append(st.code);
    }
    const QString frequency = c.TaskFrec(m_task);
    m_frequency = static_cast<double>(RoundEven(Val(frequency)));
    s.taskId = m_taskId;
    s.stateList = m_stateList;
    s.stateSymbols = m_symbols;
    s.taskFrequency = m_frequency;
    if (m_frequency < 1 || m_frequency > 32767)
        return fail(QString(QStringLiteral(";TSK") + number), msg::kFrequency + frequency);
    // A state numbered beyond the state byte would run another.
    const QStringList numbered = taskstates::numberedStates(codes);
    if (numbered.size() > taskstates::kMaxNumbered)
        return fail(QString(QLatin1Char(';') + numbered.at(taskstates::kMaxNumbered) + m_suffix),
                    msg::kStateNumber + QString::number(taskstates::kMaxNumbered + 1));
    return true;
}

bool TaskCompiler::connections() {
    return walk(u":CNX", QStringLiteral("CNX") + m_suffix, m_taskLine, [this](const Record& r) {
        if (r.fields.size() < 3 || !r.field(3).startsWith(QLatin1String(":TOT"))) return true;
        const Translation pin = translate({r.field(3).left(7).toString(), QStringLiteral("RDV"), QString(), m_suffix,
                                           QString(), QStringLiteral("0"), QString()});
        if (!pin.found) return fail(r.key, msg::kUntranslatable + r.field(3));
        if (!pin.fault.isEmpty()) return fail(r.key, pin.fault);
        const Translation copy = translate(
            {r.field(5).toString(), QStringLiteral("WRT"), pin.text, m_suffix, QString(), QString(), QString()});
        if (!copy.found || copy.text.isEmpty()) return fail(r.key, msg::kUntranslatable + r.field(5));
        if (!copy.fault.isEmpty()) return fail(r.key, copy.fault);
        m_copies += marked(r.key.toString(), QStringLiteral("    ") + copy.text + QLatin1Char(';') + kCrLf);
        return true;
    });
}

bool TaskCompiler::origins() {
    return walk(u":ORG", QStringLiteral("ORG") + m_suffix, m_taskLine, [this](const Record& r) {
        if (r.field(6) == QLatin1String("X")) return true;
        const QStringList tokens = transitionTokens(r);
        if (tokens.size() <= 7) return true;
        if (r.key.startsWith(QLatin1String(":ORG000"))) {
            m_startDelay = Mid(tokens.at(5), 12);
            return true;
        }
        const qsizetype afterFrom = m_after.size();
        const ConditionResult c = compileCondition(tokens, m_suffix, m_after, m_frequency, m_taskId);
        if (c.fault) return *c.fault == msg::kIncomplete ? malformed(r.key, 7) : fail(r.key, *c.fault);
        if (holdsNoVar(c.line)) return fail(r.key, msg::kUnassigned);
        const QString target = symbol(Left(tokens.at(1), 6));
        if (target.isEmpty()) return fail(r.key, msg::kNoTarget + tokens.at(1));
        const QString key = r.key.toString();
        markTail(m_after, afterFrom, key);
        m_origins += marked(key, c.line + Space(7) + transition(target) + kCrLf);
        return true;
    });
}

bool TaskCompiler::startCase() {
    const QString key = QStringLiteral(":ORG000") + m_suffix;
    const Translation time = translate({QStringLiteral(":TST000"), QStringLiteral("RDV"), m_taskId, m_suffix, QString(),
                                        QStringLiteral("0"), QString()});
    if (!time.found || time.text.isEmpty()) return fail(key, msg::kUntranslatable + QStringLiteral("TST000"));
    const Translation delay = translate({QStringLiteral(":CTI001"), QStringLiteral("RDD"), m_startDelay, m_suffix,
                                         QString(), QStringLiteral("0"), QString()});
    if (!delay.found || delay.text.isEmpty()) return fail(key, msg::kUntranslatable + QStringLiteral("CTI001"));
    // The time in the state stops at its counter's top: a longer delay would never end. The refusal names the
    // longest delay the task takes, at the frequency its ticks were counted at.
    bool number = false;
    if (Trim(delay.text).toDouble(&number) > modeltime::kMaxTicks && number) {
        const qint64 longest = modeltime::longestHundredths(Val(core().TaskFrec(m_task)));
        return fail(
            key, msg::kStartDelay + Trim(delay.text) + QStringLiteral(". Máximo: ") + dlgval::hundredthsText(longest));
    }
    m_startCase = QStringLiteral("    ") + frag("$ESTADO") + QStringLiteral("(SEQ_START_") + m_label +
                  QStringLiteral("):") + kCrLf + QStringLiteral("      if(") + time.text + QStringLiteral(" >= ") +
                  delay.text + QLatin1Char(')') + kCrLf;
    return true;
}

QString TaskCompiler::symbol(const QString& code) const { return m_symbols.value(code); }

bool TaskCompiler::states() {
    BuildState& s = state();
    return walk(u";EST", QStringLiteral("EST") + m_suffix, m_taskLine, [&](const Record& st) {
        const int n = st.key.mid(4, 3).toInt();
        m_stateNumber = n;
        m_entry.clear();
        m_pass.clear();
        m_exit.clear();
        m_entryDepth = m_passDepth = m_exitDepth = 0;
        // Where the state's text begins in each text it writes to.
        const qsizetype resetFrom = m_reset.size();
        const qsizetype powerFrom = s.powerUp.size();
        const qsizetype restartFrom = s.restart.size();
        const qsizetype blocksFrom = s.blockFunctions.size();
        qsizetype machineFrom = m_machine.size();
        qsizetype beforeFrom = m_before.size();
        qsizetype afterFrom = m_after.size();
        const bool ordinary = n != 700 && n != 750 && n != 800 && n != 900 && (n < 600 || n > 699);
        if (n == 800) {
            m_before.clear();
            beforeFrom = 0;
        } else if (n == 900) {
            // Lines that conditions set up before the block stay inside it.
            if (!m_afterOpen) m_after = QStringLiteral("  {") + kCrLf + m_after;
            m_afterOpen = true;
            afterFrom = m_after.size();
        } else if (n >= 600 && n <= 699) {
            const QString name = st.field(0).toString();
            s.blockFunctions += kCrLf + QStringLiteral("void ") +
                                blockFunction(st.key.mid(1, 6).toString(), m_suffix, name) + QStringLiteral("(void){") +
                                kCrLf;
        } else if (ordinary) {
            const QString own = symbol(st.key.mid(1, 6).toString());
            if (!m_startCase.isEmpty()) {
                m_machine +=
                    marked(QLatin1Char(':') + QStringLiteral("ORG000") + m_suffix,
                           m_startCase + Space(9) + transition(own) + kCrLf + QStringLiteral("      break;") + kCrLf);
                m_startCase.clear();
                m_started = true;
                machineFrom = m_machine.size();
            }
            m_machine += QStringLiteral("    ") + frag("$ESTADO") + QLatin1Char('(') + own + QStringLiteral("):") +
                         kCrLf;
        }
        if (!maneuvers(st, n)) return false;
        if (ordinary && n <= 300) {
            if (!transitions(st)) return false;
        }
        if (n >= 600 && n <= 699) s.blockFunctions += QLatin1Char('}') + kCrLf;
        const QString key = st.key.toString();
        markTail(m_reset, resetFrom, key);
        markTail(s.powerUp, powerFrom, key);
        markTail(s.restart, restartFrom, key);
        markTail(s.blockFunctions, blocksFrom, key);
        markTail(m_machine, machineFrom, key);
        markTail(m_before, beforeFrom, key);
        markTail(m_after, afterFrom, key);
        return true;
    });
}

bool TaskCompiler::maneuvers(const Record& st, int number) {
    return walk(u":MNB", QStringLiteral("MNB") + st.key.mid(1), st.lineEnd, [&](const Record& r) {
        if (r.fields.size() < 5) return malformed(r.key, 6);
        if (r.field(4) == QLatin1String("X")) return true;
        if (number <= 300) ++m_maneuvers;
        QStringList tokens = r.field(1).toString().split(QLatin1Char(';'));
        ManeuverContext context{tokens, number, m_suffix, m_taskId, m_reset};
        const qsizetype resetFrom = m_reset.size();
        const Statement st = compileManeuver(context);
        if (st.fault) {
            if (*st.fault == msg::kIncomplete) return malformed(r.key, 6);
            return fail(r.key, *st.fault);
        }
        const QString key = r.key.toString();
        markTail(m_reset, resetFrom, key);
        file(number, tokens, st.text, key);
        if (holdsNoVar(st.text)) return fail(r.key, msg::kUnassigned);
        return true;
    });
}

void TaskCompiler::file(int n, const QStringList& tokens, const QString& s, const QString& key) {
    if (Len(Trim(s)) <= 4) return;
    const QString closed = Replace(s, QStringLiteral("}}}}}"), QStringLiteral("}"));
    const QChar last = s.at(s.size() - 1);
    const QString ended = (last == QLatin1Char('{') || last == QLatin1Char(',') || last == QLatin1Char('}'))
                              ? closed
                              : s + QLatin1Char(';');
    BuildState& b = state();
    if (n >= 600 && n <= 699) {
        b.blockFunctions += marked(key, QStringLiteral("    ") + ended + kCrLf);
    } else if (n == 700) {
        b.powerUp += marked(key, QStringLiteral("    ") + ended + kCrLf);
    } else if (n == 750) {
        b.restart += marked(key, QStringLiteral("    ") + ended + kCrLf);
    } else if (n == 800) {
        m_before += marked(key, kCrLf + QStringLiteral("  ") + ended);
    } else if (n == 900) {
        m_after += marked(key, QStringLiteral("    ") + ended + kCrLf);
    } else {
        const QString behaviour = UCase(Mid(tokens.value(0), 11, 5));
        QString* text = &m_pass;
        int* depth = &m_passDepth;
        QString indent = Space(6);
        if ((behaviour == QLatin1String(".INIT") || m_entryDepth > 0) && m_passDepth == 0 && m_exitDepth == 0) {
            text = &m_entry;
            depth = &m_entryDepth;
            indent = Space(8);
        } else if ((behaviour == QLatin1String(".FINI") || m_exitDepth > 0) && m_entryDepth == 0 && m_passDepth == 0) {
            text = &m_exit;
            depth = &m_exitDepth;
            indent = Space(8);
        }
        const QString family = tokens.value(2);
        if (family.startsWith(QLatin1String("FNC.EVL."))) {
            *text += marked(key, indent + closed + kCrLf);
            if (family == QLatin1String("FNC.EVL.}")) *depth = qMax(0, *depth - 1);
            else if (family != QLatin1String("FNC.EVL.}else{")) ++*depth;
        } else {
            QString body = s;
            if (text != &m_pass) body.replace(kCrLf, kCrLf + QStringLiteral("  "));
            *text += marked(key, indent + body + QLatin1Char(';') + kCrLf);
        }
    }
}

bool TaskCompiler::transitions(const Record& st) {
    // The state's transitions, read once: their times decide the state's time base before any is compiled.
    struct Line {
        QStringView key;
        Classcore::FieldViews fields;
    };
    QList<Line> lines;
    QString block;
    block.reserve(1024);
    walk(u":TRN", QStringLiteral("TRN") + st.key.mid(1), st.lineEnd, [&](const Record& r) {
        lines.append({r.key, r.fields});
        block += QStringLiteral("\r\n<") + r.key + QLatin1Char('>');
        for (qsizetype f = 0; f < r.fields.size(); ++f) block += (f ? QStringLiteral("|") : QString()) + r.fields.at(f);
        return true;
    });
    const TimeBase base = timeBase(block, QStringLiteral("ARG.CTI001"), m_frequency);
    const QString secondsLine = base.seconds ? Space(6) + frag("$BASTIMSEC") + QLatin1Char('(') + frag("$OPRCLK") +
                                                   QStringLiteral("(2));\r\n")
                                             : QString();

    for (const Line& line : lines) {
        const Record r{line.key, line.fields, 0};
        if (r.fields.size() < 7) return malformed(r.key, 7);
        if (r.field(6) == QLatin1String("X")) continue;
        ++m_transitions;
        const QStringList tokens = transitionTokens(r);
        if (tokens.size() < 2) return malformed(r.key, 7);
        const qsizetype afterFrom = m_after.size();
        const ConditionResult c = compileCondition(tokens, m_suffix, m_after, base.factor, m_taskId);
        if (c.fault) return *c.fault == msg::kIncomplete ? malformed(r.key, 7) : fail(r.key, *c.fault);
        if (holdsNoVar(c.line)) return fail(r.key, msg::kUnassigned);
        const QString key = r.key.toString();
        markTail(m_after, afterFrom, key);
        const QString& target = tokens.at(1);
        if (target.startsWith(QLatin1String("DTN"))) {
            m_previous = true;
            m_pass += marked(
                key, c.line + Space(7) + frag("$TRANSAN") + QLatin1Char('(') + m_taskId + QStringLiteral(");") + kCrLf);
        } else {
            const QString to = symbol(target.left(6));
            if (to.isEmpty()) return fail(r.key, msg::kNoTarget + target);
            m_pass += marked(key, c.line + Space(7) + transition(to) + kCrLf);
        }
    }
    endState(secondsLine);
    return true;
}

void TaskCompiler::endState(const QString& secondsLine) {
    if (!m_entry.isEmpty())
        m_entry = QStringLiteral("      if(") + frag("$INICSTD") + QLatin1Char('(') + m_taskId + QStringLiteral(")){") +
                  kCrLf + m_entry + QStringLiteral("      }") + kCrLf;
    if (!m_exit.isEmpty())
        m_exit = QStringLiteral("      if(") + frag("$FINLSTD") + QLatin1Char('(') + m_taskId + QStringLiteral(")){") +
                 kCrLf + m_exit + QStringLiteral("      }") + kCrLf;
    m_machine += m_entry + m_pass + m_exit + secondsLine + QStringLiteral("      break;") + kCrLf;
}

QString TaskCompiler::finish() {
    const QString id = QLatin1Char('(') + m_taskId + QLatin1Char(')');
    m_machine = QStringLiteral("  ") + frag(m_previous ? "$SECANT" : "$SECUEN") + id + kCrLf + QStringLiteral("  {") +
                kCrLf + m_machine.mid(2);
    // The default state is a state record of the task, after the task's own line.
    const QString reference = core().TaskDefl(m_task);
    QString deflt;
    if (reference.startsWith(QLatin1Char(';')) || reference.startsWith(QLatin1Char(':'))) {
        int start = m_taskLine;
        deflt = core().Regpropval(reference, QStringLiteral("0"), QString(), start);
    }
    if (deflt.isEmpty()) deflt = QStringLiteral("SEQ_START");
    // A state of the task has its own symbol.
    QString target = cUpperName(deflt) + QLatin1Char('_') + m_label;
    if (reference == QLatin1Char(';') + Mid(reference, 2, 6) + m_suffix && !symbol(Mid(reference, 2, 6)).isEmpty())
        target = symbol(Mid(reference, 2, 6));
    m_machine += QStringLiteral("    default:") + kCrLf + QStringLiteral("      ") + transition(target) + kCrLf +
                 QStringLiteral("  }") + kCrLf;

    if (Len(m_copies) > 5) m_after += m_copies;
    if (Len(m_after) > 5) {
        // A task without block 900 still gets its after-pass lines in braces of their own.
        if (!m_afterOpen) m_after = QStringLiteral("  {") + kCrLf + m_after;
        m_after += QStringLiteral("  }") + kCrLf;
    } else {
        m_after.clear();
    }

    // A task with an ordinary state enters its first state, though no state has maneuvers or transitions yet: only a
    // task without an ordinary state or other origins has no switch.
    const QString end = frag(m_previous ? "$FINSCR" : "$FINSEC") + id + QLatin1Char(';') + kCrLf;
    if (!m_origins.isEmpty()) m_machine += m_origins + QStringLiteral("      ") + end;
    else if (m_started) m_machine += QStringLiteral("  ") + end;
    else m_machine.clear();

    return QLatin1Char('<') + m_name + QLatin1Char('>') +
           marked(QLatin1Char(';') + m_suffix, m_before + m_reset + m_machine + m_after) + QStringLiteral("</") +
           m_name + QLatin1Char('>') + kCrLf;
}

// The "#define" lines of the task compiled last.
QString definitions(const QString& name, const QString& label) {
    const BuildState& s = state();
    QStringList items = Split(Mid(s.stateList, 2), QStringLiteral("|"));
    if (!items.isEmpty()) items.removeLast();
    QString out = QLatin1Char('<') + name + QLatin1Char('>') + kCrLf;
    out += QStringLiteral("#define ") + s.taskId + QLatin1Char(' ') + Mid(label, 2) + kCrLf;
    out += QStringLiteral("#define SEQ_START_") + label + QStringLiteral(" 0") + kCrLf;
    // The states are numbered as the debug link reads the firmware's state bytes back.
    QStringList codes;
    for (const QString& item : items) codes.append(Left(item, 6));
    const QStringList numbered = taskstates::numberedStates(codes);
    for (qsizetype n = 0; n < numbered.size(); ++n) {
        QString symbol = s.stateSymbols.value(numbered.at(n));
        if (symbol.isEmpty()) symbol = QLatin1Char('_') + label;  // a state without a name
        out += QStringLiteral("#define ") + symbol + QLatin1Char(' ') + QString::number(n + 1) + kCrLf;
    }
    return out + QStringLiteral("</") + name + QLatin1Char('>') + kCrLf;
}

}  // namespace

QString Compilasecuencia(const QString& mode, const QString& name, const QString& label, int& cursor, int& count) {
    if (mode == QLatin1String("CODE")) {
        const int task = cursor++;
        if (task >= count || task < 0) return QString();
        return TaskCompiler(name, label, task).run();
    }
    if (cursor > count) return QString();
    return definitions(name, label);
}

}  // namespace Modulecompila
