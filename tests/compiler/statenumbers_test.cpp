// The state numbers of the generated firmware are the ones the CPU simulator's debug link reads back: both come
// from the task's state table, also after a state was removed and another took its number.
#include <QRegularExpression>

#include "compilertest.h"
#include "store/taskstates.h"

namespace {

class StateNumbers : public CompilerTest {};

TEST_F(StateNumbers, TheDefinitionsNumberTheStatesAsTheStateTable) {
    ASSERT_EQ(core.Leerarchivo(testenv::fixture(QStringLiteral("simulator/cruce.Kvr"))), -1);
    // Cuenta, second in its task's state block, carries the number 004. The maneuvers are left out: only the
    // states matter here.
    QString text = core.coreText();
    text.remove(QRegularExpression(QStringLiteral("\r\n<:MNB[^\r]*")));
    setApplication(text.replace(QStringLiteral("EST001TSK000"), QStringLiteral("EST004TSK000")));
    const QString c = code(1);
    ASSERT_FALSE(c.contains(QStringLiteral("ERROR_"))) << c.toStdString();
    const QString defines = definitions(1);

    const QStringList table = taskstates::stateTable(core, 0);
    ASSERT_EQ(table, (QStringList{";EST000TSK000", ";EST004TSK000", ";EST002TSK000", ";EST003TSK000"}));
    const QStringList names{"ESPERA", "CUENTA", "LLENO", "FIN"};
    for (int n = 0; n < names.size(); ++n)
        EXPECT_TRUE(defines.contains(QStringLiteral("#define %1_S1 %2\r\n").arg(names.at(n)).arg(n + 1)))
            << names.at(n).toStdString() << "\n"
            << defines.toStdString();
}

}  // namespace

namespace {

TEST_F(StateNumbers, ATaskWithMoreStatesThanItsStateByteHoldsIsRefused) {
    // The fixture's first task has three ordinary states; the states added follow them in its state block. A
    // state's own number does not count, its place does.
    const struct {
        const char* what;
        int from, to;     // numbers of the states added
        const char* key;  // of the state the build names, "" none
    } cases[] = {
        {"a state numbered 280 is the fourth", 280, 280, ""},
        {"255 states", 3, 254, ""},
        {"256 states: the last has no number", 3, 255, ";EST255TSK000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(core.Leerarchivo(compilerFixture(QStringLiteral("Una.Kvr"))), -1);
        QString added;
        for (int n = c.from; n <= c.to; ++n)
            added += QStringLiteral("<;EST%1TSK000>Extra_%1|5000|450|||||\r\n</EST%1TSK000>\r\n")
                         .arg(n, 3, 10, QLatin1Char('0'));
        QString text = core.coreText();
        ASSERT_EQ(text.count(QStringLiteral("</ESTTSK000>")), 1);
        setApplication(text.replace(QStringLiteral("</ESTTSK000>"), added + QStringLiteral("</ESTTSK000>")));
        const QString e = firstError(Generation::run(cursor, count));
        EXPECT_EQ(e, *c.key ? errorText(c.key, Modulecompila::msg::kStateNumber + QStringLiteral("256")) : QString());
    }
}

}  // namespace
