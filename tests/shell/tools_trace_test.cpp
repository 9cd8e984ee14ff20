#include <gtest/gtest.h>

#include <QMap>

#include <limits>

#include "shell/tools_trace.h"

using tools::TraceInput;

namespace {

// A trace of the open tasks with the given traced-variable counts; device 01, period 200, ten input records.
TraceInput input(const QString& openTasks, std::array<int, 6> counts, QMap<QString, int> registers = {}) {
    TraceInput in;
    in.period = QStringLiteral("200");
    in.device = QStringLiteral("01");
    in.inputRecords = 10;
    in.counts = counts;
    in.openTasks = openTasks;
    in.stateKeys = [](const QString& entry) {
        const QString task = entry.mid(1, 6);
        return QStringLiteral(";EST000%1|;EST001%1").arg(task);
    };
    in.registerCount = [registers](bool eip, int n) {
        return registers.value(QStringLiteral("%1%2").arg(eip ? "EIP" : "EOT").arg(n), 0);
    };
    return in;
}

}  // namespace

TEST(TracePlan, OneTaskWithoutTracedVariables) {
    const auto plan = tools::planTrace(input(QStringLiteral(";TSK000:"), {}));
    EXPECT_EQ(plan.scanList, QStringLiteral("ON;200;01(04)01|03|05|00|0001"));
    EXPECT_EQ(plan.directory, QStringLiteral("S001:04;I000:00;C000:00;A000:00;Q000:00;M000:00;N000:00"));
    EXPECT_EQ(plan.tracedTasks, QStringLiteral("001;TSK000:"));
    EXPECT_EQ(plan.stateKeys, QStringLiteral("|;EST000TSK000|;EST001TSK000"));
    EXPECT_TRUE(plan.fits);
}

TEST(TracePlan, StateRegistersFollowTheHighestOpenTask) {
    struct Case {
        const char* open;
        const char* stateItem;
    };
    const Case cases[] = {
        {";TSK000:", "01(04)01|03|05|00|0001"},         {";TSK001:", "01(04)01|03|05|00|0001"},
        {";TSK000:;TSK003:", "01(08)01|03|05|00|0002"}, {";TSK005:;TSK002:", "01(12)01|03|05|00|0003"},
        {";TSK023:", "01(48)01|03|05|00|0012"},
    };
    for (const auto& c : cases) {
        const auto plan = tools::planTrace(input(QString::fromLatin1(c.open), {}));
        EXPECT_EQ(plan.scanList, QStringLiteral("ON;200;") + QLatin1String(c.stateItem)) << c.open;
        EXPECT_EQ(plan.directory.left(7), QStringLiteral("S001:") + QLatin1String(c.stateItem).mid(3, 2)) << c.open;
    }
}

TEST(TracePlan, InputsFollowTwoStateRegisters) {
    const auto plan = tools::planTrace(input(QStringLiteral(";TSK000:;TSK003:"), {4, 0, 0, 0, 0, 0}));
    EXPECT_EQ(plan.scanList, QStringLiteral("ON;200;01(08)01|03|05|00|0002:09(16)01|03|04|00|0004"));
    EXPECT_EQ(plan.directory, QStringLiteral("S001:08;I009:16;C000:00;A000:00;Q000:00;M000:00;N000:00"));
    // The keys of the second task start after the first task's "|" and two keys.
    EXPECT_EQ(plan.tracedTasks, QStringLiteral("001;TSK000:029;TSK003:"));
}

TEST(TracePlan, EveryGroupInScanOrderWithTheRegisterCountsOfItsTraceRecords) {
    // Commands and set-points read EIP 002..004 (after two inputs), monitors and memories EOT 003..005.
    const QMap<QString, int> regs{{"EIP2", 1}, {"EIP3", 2}, {"EIP4", 2}, {"EOT3", 1},
                                  {"EOT4", 2}, {"EOT5", 2}, {"EIP0", 9}, {"EOT0", 9}};
    const auto plan = tools::planTrace(input(QStringLiteral(";TSK000:"), {2, 3, 2, 1, 1, 2}, regs));
    EXPECT_EQ(plan.scanList, QStringLiteral("ON;200;01(04)01|03|05|00|0001"
                                            ":05(08)01|03|04|00|0002"
                                            ":13(12)01|03|04|0A|0003"
                                            ":25(12)01|03|00|00|0003"
                                            ":37(08)01|03|01|00|0002"
                                            ":45(04)01|03|02|00|0001"
                                            ":49(16)01|03|03|00|0004"));
    EXPECT_EQ(plan.directory, QStringLiteral("S001:04;I005:08;C025:12;A037:08;Q013:12;M045:04;N049:16"));
    EXPECT_TRUE(plan.fits);
}

TEST(TracePlan, UntracedInputsLetCommandsStartAtTheFirstTraceRecord) {
    const QMap<QString, int> regs{{"EIP0", 2}, {"EIP1", 1}};
    const auto plan = tools::planTrace(input(QStringLiteral(";TSK000:"), {0, 0, 1, 1, 0, 0}, regs));
    EXPECT_EQ(plan.directory, QStringLiteral("S001:04;I000:00;C005:08;A013:04;Q000:00;M000:00;N000:00"));
}

TEST(TracePlan, AnImageBeyondTheTwoDigitPositionsDoesNotFit) {
    // 20 inputs take 80 hex digits from position 5; 6 outputs then start at 85 and take 24: both still fit.
    EXPECT_TRUE(tools::planTrace(input(QStringLiteral(";TSK000:"), {20, 6, 0, 0, 0, 0})).fits);
    // A command register after them would start at position 109.
    const QMap<QString, int> regs{{"EIP20", 1}};
    EXPECT_FALSE(tools::planTrace(input(QStringLiteral(";TSK000:"), {20, 6, 1, 0, 0, 0}, regs)).fits);
    // A group longer than 99 hex digits does not fit either.
    EXPECT_FALSE(tools::planTrace(input(QStringLiteral(";TSK000:"), {25, 0, 0, 0, 0, 0})).fits);
}

// Numbers of a damaged application (an open-task entry ";TSK9E9", huge counts) give a plan that does not fit,
// without overflowing on the way.
TEST(TracePlan, DamagedNumbersDoNotFit) {
    const int huge = std::numeric_limits<int>::max();
    const QMap<QString, int> regs{{"EIP0", huge}, {"EIP1", huge}, {"EOT0", huge}};
    const struct {
        const char* open;
        std::array<int, 6> counts;
    } cases[] = {
        {";TSK9E9:", {0, 0, 0, 0, 0, 0}},
        {";TSK9E9:;TSK000:", {1, 1, 0, 0, 0, 0}},
        {";TSK000:", {huge, huge, huge, huge, huge, huge}},
        {";TSK000:", {0, 0, 2, 0, 1, 0}},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(tools::planTrace(input(QLatin1String(c.open), c.counts, regs)).fits) << c.open;
}

TEST(TraceImage, StateBytesChooseTheTasksStateKeys) {
    const QString traced = QStringLiteral("001;TSK000:029;TSK003:");
    const QString keys = QStringLiteral("|;EST000TSK000|;EST001TSK000|;EST000TSK003");
    struct Case {
        const char* image;
        const char* shown;
    };
    const Case cases[] = {
        {"81000000", ";EST000TSK000"},               // 0x81: the first state, top bit ignored
        {"02000081", ";EST001TSK000;EST000TSK003"},  // task 3 in the low byte of the second register
        {"00000000", ""},                            // 0: nothing for that task
        {"03000000", ""},                            // beyond the task's two states: nothing
        {"02000002", ";EST001TSK000"},               // task 3 has one state only
        {"ZZ", ""},                                  // not hex digits
    };
    for (const auto& c : cases)
        EXPECT_EQ(tools::tracedStates(traced, keys, QLatin1String(c.image)), QLatin1String(c.shown)) << c.image;
    EXPECT_EQ(tools::tracedStates(QString(), keys, QStringLiteral("81")), QString());
    // Damaged task numbers and key positions show nothing.
    EXPECT_EQ(tools::tracedStates(QStringLiteral("001;TSK9E9:9E9;TSK003:"), keys, QStringLiteral("81000081")),
              QString());
}

TEST(TraceImage, ValuesLandInTheInputAndOutputImages) {
    const QString dir = QStringLiteral("S001:04;I005:08;C013:04;A000:00;Q017:04;M021:08;N000:00");
    const QString image = QStringLiteral("0081") + QStringLiteral("11112222") + QStringLiteral("3333") +
                          QStringLiteral("4444") + QStringLiteral("55556666");
    QString inputs(32, QLatin1Char('0'));
    QString outputs(36, QLatin1Char('0'));
    tools::copyTracedValues(dir, image, inputs, outputs);
    EXPECT_EQ(inputs, QStringLiteral("111122223333") + QString(20, QLatin1Char('0')));
    EXPECT_EQ(outputs, QStringLiteral("0000") + QStringLiteral("444455556666") + QString(20, QLatin1Char('0')));
}

TEST(SimulatedState, TheSimulatedTasksStateNumberWithoutItsEntryFlag) {
    struct Case {
        const char* task;
        const char* states;
        const char* list;
    };
    const Case cases[] = {
        {"000=;TSK000", "005FFF", ";EST005TSK000"},
        {"001=;TSK001", "005FFF", ";EST0-1TSK001"},  // a task that has not started
        {"002=;TSK002", "000000803", ";EST003TSK002"},
        {"001=;TSK001", "082882", ";EST130TSK001"},  // states from 128 on, entered or not
        {"000=;TSK000", "12CFFF", ";EST300TSK000"},
        {"001=;TSK001", "005", ";EST0-1TSK001"},     // nothing there
        {"001=;TSK001", "0050G1", ";EST0-1TSK001"},  // not hex digits
        {"9E9=;TSK9E9", "005FFF", ";EST0-1TSK9E9"},  // a damaged task number reads nothing either
    };
    for (const auto& c : cases)
        EXPECT_EQ(tools::simulatedStateList(QLatin1String(c.task), QLatin1String(c.states)), QLatin1String(c.list))
            << c.task << " " << c.states;
}

TEST(ClockFrame, SundayFifthOfJanuary2025) {
    const QDateTime now(QDate(2025, 1, 5), QTime(9, 7, 3));
    EXPECT_EQ(tools::clockFrame(QStringLiteral("SND_RTCK"), QStringLiteral("01"), now),
              QStringLiteral("01|10|07|00|04|01,05,01,25,09,07,03,00"));
    EXPECT_EQ(tools::clockFrame(QStringLiteral("FIX_DATE"), QStringLiteral("01"), now),
              QStringLiteral("01|10|07|00|02|01,05,01,25"));
    EXPECT_EQ(tools::clockFrame(QStringLiteral("FIX_HOUR"), QStringLiteral("01"), now),
              QStringLiteral("01|10|07|02|02|09,07,03,00"));
    EXPECT_EQ(tools::clockFrame(QStringLiteral("fix_hour"), QStringLiteral("01"), now), QString());
    // Saturday is day 07 of the week; hours run to 23.
    EXPECT_EQ(tools::clockFrame(QStringLiteral("SND_RTCK"), QStringLiteral("12"),
                                QDateTime(QDate(2031, 12, 27), QTime(23, 59, 58))),
              QStringLiteral("12|10|07|00|04|07,27,12,31,23,59,58,00"));
}
