/*
 * Turns plain data into the texts a live trace, the task simulation and the clock commands
 * exchange with the controller, and keeps no state between calls. planTrace lays the task states
 * and the six variable groups end to end in one image, writing the same layout twice: as scan
 * items for the request and as a directory for reading the answer. tracedStates and
 * copyTracedValues later take an image apart by that plan, so the character offsets in all three
 * must change together. Positions count from 1, and one register takes four hex digits.
 */
#include "shell/tools_trace.h"

#include "platform/basictext.h"

using namespace txt;

namespace tools {

namespace {

struct Group {
    char letter;
    int countIndex;    // index into TraceInput::counts
    // Null for 'Q' alone, whose tail depends on the application's input records and is built in
    // planTrace.
    const char* tail;  // request tail after the device
};

// Scan order of the variable groups after the task states, with their directory letters and register tails.
constexpr Group kGroups[] = {
    {'I', 0, "|03|04|00|"}, {'Q', 1, nullptr},      {'C', 2, "|03|00|00|"},
    {'A', 3, "|03|01|00|"}, {'M', 4, "|03|02|00|"}, {'N', 5, "|03|03|00|"},
};

// Entry letters of the image directory in their order; each entry is 8 characters ("X000:00;").
const QString kDirectoryLetters = QStringLiteral("SICAQMN");

// Counts from 0, so the entry starts at character 8 * n + 1 of the directory: 'C' is 2 and starts
// at 17.
int directoryEntry(char letter) { return static_cast<int>(kDirectoryLetters.indexOf(QLatin1Char(letter))); }

QString two(qint64 v) { return ZeroFill(v, 2); }

}  // namespace

TracePlan planTrace(const TraceInput& in) {
    TracePlan plan;
    const QString& list = in.openTasks;

    // Numbers of a damaged setting may be huge: the plan is computed in 64 bits and then does not fit.
    qint64 highest = 0;
    for (int i = 1; i <= Len(list); i += 8) highest = qMax<qint64>(highest, ValInt(Mid(list, i + 4, 3)));

    // Each entry gets the position of the "|" before its keys, not of the first key. With two
    // 13-character keys in the first task, stateKeys grows to 28 characters and the second task is
    // entered as 029.
    for (int i = 1; i <= Len(list); i += 8) {
        const QString entry = Mid(list, i, 8);
        const QString keys = in.stateKeys ? in.stateKeys(entry) : QString();
        plan.tracedTasks += ZeroFill(Len(plan.stateKeys) + 1, 3) + entry;
        plan.stateKeys += QLatin1Char('|') + keys;
    }

    // Every task from 0 to the highest open one has a state byte, two to a register. Highest task
    // 5 gives 3 registers, 12 characters, and the first group starts at 13.
    const qint64 registers = highest / 2 + 1;
    qint64 position = 4 * registers + 1;
    // The state item's length has two digits too.
    if (4 * registers > 99) plan.fits = false;
    plan.directory = QStringLiteral("S001:") + two(4 * registers) +
                     QStringLiteral(";I000:00;C000:00;A000:00;Q000:00;M000:00;N000:00");
    plan.scanList = QStringLiteral("ON;") + in.period + QStringLiteral(";01(") + two(4 * registers) + QLatin1Char(')') +
                    in.device + QStringLiteral("|03|05|00|00") + two(registers);

    // Trace records are read one after the other: EIP from after the inputs through commands into set-points,
    // EOT from after the outputs through monitors into memories.
    // Trace records have three-digit numbers: none is read beyond 999.
    constexpr int kLastRecord = 999;
    // Record numbers start at 0, so the first command record has the number of inputs. A count
    // above 999 starts at 1000 and reads nothing.
    int nextEip = qBound(0, in.counts[0], kLastRecord + 1);
    int nextEot = qBound(0, in.counts[1], kLastRecord + 1);
    for (const Group& g : kGroups) {
        const int count = in.counts[g.countIndex];
        if (count <= 0) continue;
        qint64 length = 0;
        if (g.letter == 'I' || g.letter == 'Q') {
            length = 4 * qint64(count);
        } else {
            const bool eip = g.letter == 'C' || g.letter == 'A';
            // A reference, so that set-points go on where commands stopped and memories where
            // monitors stopped. This relies on C preceding A and M preceding N in kGroups.
            int& next = eip ? nextEip : nextEot;
            qint64 registersOfGroup = 0;
            for (int k = 0; k < count && next <= kLastRecord; ++k)
                registersOfGroup += in.registerCount ? in.registerCount(eip, next++) : 0;
            length = 4 * registersOfGroup;
        }
        // The plan is still completed when it does not fit; fits alone tells the caller.
        if (position > 99 || length > 99) plan.fits = false;

        // Points at the three position digits. Three inputs after a 12-character state item turn
        // "I000:00" into "I013:12", and the scan item begins ":13(12)" and ends in 0003 registers.
        const int at = 8 * directoryEntry(g.letter) + 2;
        plan.directory = Left(plan.directory, at - 1) + ZeroFill(position, 3) + QLatin1Char(':') + two(length) +
                         Mid(plan.directory, at + 6);

        const QString tail = g.letter == 'Q' ? QStringLiteral("|03|04|") + HexPad(in.inputRecords, 2) + QLatin1Char('|')
                                             : QLatin1String(g.tail);
        plan.scanList += QLatin1Char(':') + two(position) + QLatin1Char('(') + two(length) + QLatin1Char(')') +
                         in.device + tail + ZeroFill(length / 4, 4);
        position += length;
    }
    return plan;
}

QString tracedStates(const QString& tracedTasks, const QString& stateKeys, const QString& image) {
    QString shown;
    for (int e = 1; e <= Len(tracedTasks); e += 11) {
        const qint64 task = ValInt(Mid(tracedTasks, e + 7, 3));
        // Two hex digits per task, task 3 at character 7. The top bit is masked off, leaving state
        // numbers 1 to 127.
        const int b = ValInt(QStringLiteral("&H") + Mid(image, SaturateInt(2 * task + 1), 2)) & 0x7F;
        if (b <= 0) continue;
        const qint64 p = ValInt(Mid(tracedTasks, e, 3));
        // The task's keys end where the next traced task's keys begin.
        const int nextEntry = e + 11;
        const qint64 end = nextEntry <= Len(tracedTasks) ? ValInt(Mid(tracedTasks, nextEntry, 3)) : Len(stateKeys) + 1;
        // Keys are 13 characters plus a "|". With p = 1, state 2 starts at 16 and ends just before
        // a next task entered as 029; state 3 would run past it and is skipped.
        const qint64 from = (b - 1) * 14 + p + 1;
        if (from + 13 > end || from < 1) continue;
        shown += Mid(stateKeys, SaturateInt(from), 13);
    }
    return shown;
}

void copyTracedValues(const QString& directory, const QString& image, QString& inputs, QString& outputs) {
    const auto copy = [&](const char* letters, int start, QString& target) {
        int o = start;
        for (const char* l = letters; *l; ++l) {
            const int at = 8 * directoryEntry(*l) + 1;
            const int p = ValInt(Mid(directory, at + 1, 3));
            // Position 000 marks a group that is not traced. It takes no room in the target, so
            // the next group moves up to its place.
            if (p <= 0) continue;
            const int len = qMax(0, ValInt(Mid(directory, at + 5, 2)));
            // Overwrites len characters in place and keeps what follows them.
            target = Left(target, o - 1) + Mid(image, p, len) + Mid(target, SaturateInt(qint64(o) + len));
            o = SaturateInt(qint64(o) + len);
        }
    };
    copy("ICA", 1, inputs);
    copy("QMN", 5, outputs);
}

QString simulatedStateList(const QString& simulatedTask, const QString& states) {
    const qint64 task = ValInt(Left(simulatedTask, 3));
    // Task 3 reads characters 10 to 12. Digits "805" lose bit 11 and give ";EST005TSK003".
    const QString digits = Mid(states, SaturateInt(3 * task + 1), 3);
    bool ok = false;
    const int word = digits.size() == 3 ? digits.toInt(&ok, 16) : 0;
    if (!ok || word == 0xFFF) return QStringLiteral(";EST0-1") + Mid(simulatedTask, 6);
    return QStringLiteral(";EST") + ZeroFill(word & 0x7FF, 3) + Mid(simulatedTask, 6);
}

QString clockFrame(const QString& word, const QString& device, const QDateTime& now) {
    const QDate d = now.date();
    const QTime t = now.time();
    // Qt numbers Monday 1 to Sunday 7; the remainder makes Sunday 01, Monday 02 and Saturday 07.
    const QString date =
        QStringList{two(d.dayOfWeek() % 7 + 1), two(d.day()), two(d.month()), two(d.year() % 100)}.join(
            QLatin1Char(','));
    const QString time =
        QStringList{two(t.hour()), two(t.minute()), two(t.second()), QStringLiteral("00")}.join(QLatin1Char(','));
    if (word == QLatin1String("FIX_HOUR")) return device + QStringLiteral("|10|07|02|02|") + time;
    if (word == QLatin1String("FIX_DATE")) return device + QStringLiteral("|10|07|00|02|") + date;
    if (word == QLatin1String("SND_RTCK"))
        return device + QStringLiteral("|10|07|00|04|") + date + QLatin1Char(',') + time;
    return QString();
}

}  // namespace tools
