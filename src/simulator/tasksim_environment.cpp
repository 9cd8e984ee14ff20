// The task simulator's variable store, its alias map from application references to store names, the edge
// images and the status text published after every pass.
#include <algorithm>
#include <cmath>

#include "platform/basictext.h"
#include "simulator/tasksimulator.h"
#include "store/classcore.h"
#include "store/modulegral.h"

using namespace txt;

namespace {

// A number of the model as C reads it into an integer: a decimal comma reads as a point, the fraction is dropped.
qint32 constantOf(const QString& text) {
    const double v = std::trunc(Val(Replace(text, QStringLiteral(","), QStringLiteral("."))));
    return static_cast<qint32>(std::clamp(v, -2147483648.0, 2147483647.0));
}

bool startsWithDigit(const QString& text) {
    return !text.isEmpty() && text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9');
}

QString two(int n) { return Modulegral::Rellenados(QString::number(n)); }

// The application's variables that no simulated output shows keep a store variable of their own, as the firmware
// keeps them in its memory: the kind's records and the letter of their names (letter and the record's three digits).
struct VariableKind {
    const char* prefix;
    char letter;
};
constexpr VariableKind kVariableKinds[] = {{":OUT", 'O'}, {":MON", 'M'}, {":ATR", 'A'}, {":VRI", 'V'},
                                           {":CMD", 'C'}, {":AJS", 'J'}, {":EVN", 'E'}};

}  // namespace

TaskSimulator::TaskSimulator() : m_runs(1000) {
    m_stateSlots.fill(-1);
    m_timeSlots.fill(-1);
    m_returnSlots.fill(-1);
    m_clockSlots.fill(-1);
    m_pulseSlots.fill(-1);
}

int TaskSimulator::addVariable(const QString& name, qint32 value) {
    const int slot = static_cast<int>(m_values.size());
    m_names.append(name);
    m_values.push_back(value);
    if (!m_slots.contains(name)) m_slots.insert(name, slot);
    return slot;
}

void TaskSimulator::addAlias(const QString& alias, const QString& reference, const QString& value) {
    m_aliases.push_back(Alias{alias, reference, value});
    if (!m_firstAlias.contains(reference)) m_firstAlias.insert(reference, static_cast<int>(m_aliases.size()) - 1);
}

// A listing of items alias "=" reference "=" value joined by "|"; an empty listing adds nothing.
void TaskSimulator::addListing(const QString& listing) {
    if (listing.isEmpty()) return;
    for (const QString& item : listing.split(QLatin1Char('|'))) {
        const qsizetype first = item.indexOf(QLatin1Char('='));
        if (first < 0) continue;  // no reference: no look-up can reach it
        const qsizetype second = item.indexOf(QLatin1Char('='), first + 1);
        if (second < 0) continue;
        addAlias(item.left(first), item.mid(first + 1, second - first - 1), item.mid(second + 1));
    }
}

int TaskSimulator::taskSlot(const char* prefix, int task) const { return slotOf(QLatin1String(prefix) + two(task)); }

void TaskSimulator::Creaentorno(Classcore& core) {
    // A new simulation starts as the firmware starts after power-up: the clocks count from 0.
    m_clock1 = 0;
    m_clock2 = 0;
    m_clock3 = 0;
    m_pulses = 0;
    // The frequency of the controller's cycle, which the firmware takes from the application's first context; the
    // library's runtime accepts 10 to 1000 Hz.
    const QString context = Trim(core.Regpropval(QStringLiteral(":SHD000"), QStringLiteral("1")));
    const double hertz = Val(context);
    m_contextFrequency = context.isEmpty() || hertz < 1 ? 0 : static_cast<int>(std::clamp(hertz, 10.0, 1000.0));
    // Where the commands that the controller clears begin.
    m_clearedFrom = static_cast<int>(RoundEven(Val(core.Regpropval(QStringLiteral(":DVC003"), QStringLiteral("3")))));
    m_aliases.clear();
    m_firstAlias.clear();
    const auto listing = [&core](const char* prefix, const char* mode, const QString& suffix = QString()) {
        return core.Listavariables(QLatin1String(prefix), QLatin1String(mode), 0, 0, QString(), QString(), QString(),
                                   suffix);
    };
    addListing(listing(":SIP", "SV"));
    addListing(listing(":SOT", "SV"));
    QStringList fed;
    m_commands.clear();
    for (const VariableKind& kind : kVariableKinds) {
        const QString keys = listing(kind.prefix, "N");
        if (keys.isEmpty()) continue;
        for (const QString& key : keys.split(QLatin1Char('|'))) {
            if (!Buscaalias(key).isEmpty() || Len(key) != 7) continue;
            const QString name = QLatin1Char(kind.letter) + Mid(key, 5, 3);
            if (fed.contains(name)) continue;
            fed.append(name);
            addAlias(name, key, QStringLiteral("0"));
            if (kind.letter == 'C') m_commands.insert(name, ValInt(Mid(key, 5, 3)));
        }
    }
    addListing(listing(":KTE", "SK"));
    addListing(listing(":PLS", "SE", QStringLiteral("0")));
    addListing(
        QStringLiteral("ACUA=SYS000=0|ACUB=SYS001=0|CK00=CLK000=0|CK01=CLK001=0|CK02=CLK002=0|LDSP=SYS018=0|"
                       "TRUE=NCN001=1"));
    for (int t = 0; t < kTasks; ++t) {
        const QString nn = two(t);
        addAlias(QStringLiteral("SC") + nn, QStringLiteral("SYS") + nn + QLatin1Char('2'), QStringLiteral("0"));
        addAlias(QStringLiteral("LA") + nn, QStringLiteral("SYS") + nn + QLatin1Char('3'), QStringLiteral("0"));
        addAlias(QStringLiteral("LB") + nn, QStringLiteral("SYS") + nn + QLatin1Char('4'), QStringLiteral("0"));
        addAlias(QStringLiteral("LC") + nn, QStringLiteral("SYS") + nn + QLatin1Char('5'), QStringLiteral("0"));
    }

    m_names.clear();
    m_values.clear();
    m_slots.clear();
    addVariable(QStringLiteral("ACUA"), 0);
    addVariable(QStringLiteral("ACUB"), 0);
    addVariable(QStringLiteral("LDSP"), 0);
    addVariable(QStringLiteral("TRUE"), 1);
    for (int t = 0; t < kTasks; ++t) {
        const QString nn = two(t);
        m_stateSlots[static_cast<size_t>(t)] = addVariable(QStringLiteral("ST") + nn, -1);
        m_timeSlots[static_cast<size_t>(t)] = addVariable(QStringLiteral("SC") + nn, 0);
        m_returnSlots[static_cast<size_t>(t)] = addVariable(QStringLiteral("SA") + nn, 0);
        addVariable(QStringLiteral("LA") + nn, 0);
        addVariable(QStringLiteral("LB") + nn, 0);
        addVariable(QStringLiteral("LC") + nn, 0);
    }
    for (int n = 0; n < 8; ++n) addVariable(QStringLiteral("QT") + two(n), 0);
    for (int n = 0; n < 8; ++n) addVariable(QStringLiteral("IN") + two(n), 0);
    for (int n = 0; n < 3; ++n) m_clockSlots[static_cast<size_t>(n)] = addVariable(QStringLiteral("CK") + two(n), 0);
    for (int n = 0; n < 8; ++n) m_pulseSlots[static_cast<size_t>(n)] = addVariable(QStringLiteral("PL") + two(n), 0);
    // The flag of every simulated input (IF and the record's two last digits), set while its value is above its
    // threshold, as the CPU simulator sets the firmware's input flags; the firmware tests inputs by their flag.
    m_inputFlags.clear();
    m_flagNames.clear();
    for (const QString& item : Split(listing(":SIP", "SI"), QStringLiteral("|"))) {
        const QStringList f = item.split(QLatin1Char(';'));  // key, fields 0 to 5
        const QString input = Buscaalias(f.value(1));
        const int value = slotOf(input);
        if (value < 0 || m_flagNames.contains(input)) continue;
        const QString flag = QStringLiteral("IF") + Right(f.value(0), 2);
        if (slotOf(flag) >= 0) continue;
        m_flagNames.insert(input, flag);
        m_inputFlags.push_back({value, addVariable(flag, 0), Val(f.value(3))});
    }
    for (const QString& name : fed) addVariable(name, 0);

    m_previous = m_values;
    m_edges.assign(m_values.size(), 0);
    Actualizaflancos();
}

qint32 TaskSimulator::Leevariable(const QString& name) const {
    if (startsWithDigit(name)) return ValInt(name);
    return valueOf(slotOf(name));
}

void TaskSimulator::Fijavariable(const QString& name, qint32 value) { setValue(slotOf(name), value); }

qint32 TaskSimulator::Leeconstante(const QString& reference) const {
    if (startsWithDigit(reference)) return constantOf(reference);
    const int i = m_firstAlias.value(reference, -1);
    return i < 0 ? 0 : constantOf(m_aliases[static_cast<size_t>(i)].value);
}

QString TaskSimulator::Buscaalias(const QString& reference) const {
    const int i = m_firstAlias.value(reference, -1);
    return i < 0 ? QString() : m_aliases[static_cast<size_t>(i)].alias;
}

QString TaskSimulator::Resuelvenombre(const QString& input) const {
    const QString kind = Left(input, 3);
    // A typed number is the number the build writes, whatever its sign.
    if (kind == QLatin1String("CTE")) return QString::number(constantOf(Mid(input, 8)));
    QString operand = kind == QLatin1String("KTE") ? Mid(input, 8) : Left(input, 6);
    if (operand == QLatin1String("TST000")) return QLatin1String(kStateTime);
    if (operand == QLatin1String("SYS002") || operand == QLatin1String("SYS003") ||
        operand == QLatin1String("SYS004") || operand == QLatin1String("SYS005")) {
        operand = Left(operand, 3) + Right(m_translationTask, 2) + Mid(operand, 6);
    } else if (kind == QLatin1String("TIN") || kind == QLatin1String("TOT")) {
        // A pin belongs to the task that uses it: its key carries that task's suffix.
        operand = QLatin1Char(':') + operand + QStringLiteral("TSK") + Mid(m_translationTask, 4, 3);
    }
    if (startsWithDigit(operand) || operand.startsWith(QLatin1Char('#'))) return QString::number(Leeconstante(operand));
    QString result;
    for (int step = 0; step < 8; ++step) {
        QString alias = Buscaalias(operand);
        // The application's own variables are listed by their keys, ":" and the reference, as the build reads them.
        if (alias.isEmpty() && step == 0) alias = Buscaalias(QLatin1Char(':') + operand);
        if (alias.isEmpty()) break;
        result = alias;
        operand = alias;
    }
    return result;
}

QString TaskSimulator::statusText() const {
    QString text;
    text.reserve(109);
    for (int t = 0; t < kTasks; ++t) {
        const qint32 state = valueOf(m_stateSlots[static_cast<size_t>(t)]);
        const bool entered = state >= 0 && m_runs[static_cast<size_t>(t)].entered;
        const unsigned word = state < 0 ? kNotStarted
                                        : (static_cast<unsigned>(state) & kStateNumber) | (entered ? kEntered : 0u);
        text += QString::asprintf("%03X", word);
    }
    text += QLatin1Char('|');
    text += QString::asprintf("%04X", static_cast<unsigned>(Leevariable(QStringLiteral("LDSP"))) & 0xFFFFu);
    for (int n = 0; n < 8; ++n)
        text += QString::asprintf("%04X", static_cast<unsigned>(Leevariable(QStringLiteral("QT") + two(n))) & 0xFFFFu);
    return text;
}

void TaskSimulator::Publicaestados() {
    if (m_publish) m_publish(statusText());
}

QString TaskSimulator::storeText() const {
    QString text = QStringLiteral("|||||");
    for (qsizetype i = 0; i < m_names.size(); ++i)
        text += m_names.at(i) + QLatin1Char('=') + QString::number(m_values[static_cast<size_t>(i)]) + QLatin1Char('|');
    return text;
}

QString TaskSimulator::aliasText() const {
    QString text;
    for (const Alias& a : m_aliases)
        text += QLatin1Char('|') + a.alias + QLatin1Char('=') + a.reference + QLatin1Char('=') + a.value;
    return text;
}

void TaskSimulator::Actualizaflancos() {
    for (size_t i = 0; i < m_values.size(); ++i) {
        const qint32 v = m_values[i];
        m_edges[i] = v != m_previous[i] && v > 0 ? 1 : 0;
        m_previous[i] = v;
    }
}

int TaskSimulator::Leeflanco(const QString& name) const {
    const int slot = slotOf(name);
    return slot >= 0 && m_edges[static_cast<size_t>(slot)] ? -1 : 0;
}
