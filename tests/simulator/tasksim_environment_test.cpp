// The variable store and its environment: what a new simulation starts from, how names and constants are read
// and written, the edge images and the status text.
#include "simulator/tasksimtest.h"

using namespace tasksimtest;

namespace {

// Checks the simulator's variables through their names and through the texts it gives out. Each
// test starts from an environment that Creaentorno has just built, so the application text must be
// set before that call. The tests then write variables or supply inputs, call Actualizaflancos
// before reading an edge or Leeentradas before reading a flag, and compare what comes back.
// Publicaestados hands the status text to the publisher set beforehand.
class Environment : public TaskSimTest {
protected:
    Environment() {
        setText(application({}));
        sim.Creaentorno(core);
    }
    TaskSimulator sim;
};

TEST_F(Environment, ANewStoreHoldsTheFixedVariables) {
    const QString store = sim.storeText();
    EXPECT_TRUE(
        store.startsWith(QStringLiteral("|||||ACUA=0|ACUB=0|LDSP=0|TRUE=1|ST00=-1|SC00=0|SA00=0|LA00=0|LB00=0|LC00=0|"
                                        "ST01=-1|")));
    EXPECT_TRUE(store.contains(QStringLiteral("|LC23=0|QT00=0|")));
    EXPECT_TRUE(store.contains(QStringLiteral("|QT07=0|IN00=0|")));
    EXPECT_TRUE(store.contains(QStringLiteral("|IN07=0|CK00=0|CK01=0|CK02=0|PL00=0|")));
    // The ST variables end at index 23, which is why the next test uses ST24 as a name that does
    // not exist.
    EXPECT_FALSE(store.contains(QStringLiteral("ST24")));

    const QString aliases = sim.aliasText();
    EXPECT_TRUE(aliases.startsWith(QStringLiteral("|IN00=:INP000=0|IN01=:INP001=0")));
    EXPECT_TRUE(
        aliases.contains(QStringLiteral("|QT07=:OUT007=0|M000=:MON000=0|KT00=#Cero=0|KT01=#Uno=1|PL00=PLS000=00|")));
    // An entry reads name=alias=value. The SYS numbers fit a stride of ten per index: SC00 is 2,
    // SC07 is 72 and LC23 is 230 + 5.
    EXPECT_TRUE(
        aliases.contains(QStringLiteral("|ACUA=SYS000=0|ACUB=SYS001=0|CK00=CLK000=0|CK01=CLK001=0|CK02=CLK002=0|"
                                        "LDSP=SYS018=0|TRUE=NCN001=1|SC00=SYS002=0|LA00=SYS003=0")));
    EXPECT_TRUE(aliases.endsWith(QStringLiteral("|LC23=SYS235=0")));
}

TEST_F(Environment, ReadingAndWritingNames) {
    // A number is read as its own value, with a half rounded to the even neighbour: 2.5 gives 2
    // and 3.5 gives 4. The text -5, an empty name and unknown names read as 0.
    struct Row {
        const char* name;
        qint32 value;
    } rows[] = {{"123", 123}, {"2.5", 2},  {"3.5", 4}, {"-5", 0},  {"TRUE", 1},
                {"ST05", -1}, {"ST24", 0}, {"", 0},    {"NADA", 0}};
    for (const Row& r : rows) EXPECT_EQ(sim.Leevariable(QString::fromUtf8(r.name)), r.value) << r.name;

    // -70000 needs more than 16 bits and has to come back whole, both as a value and in the
    // store's text.
    sim.Fijavariable(QStringLiteral("ACUB"), -70000);
    sim.Fijavariable(QStringLiteral("ST24"), 5);  // no such variable: lost
    EXPECT_EQ(sim.Leevariable(QStringLiteral("ACUB")), -70000);
    EXPECT_EQ(sim.Leevariable(QStringLiteral("ST24")), 0);
    EXPECT_TRUE(sim.storeText().contains(QStringLiteral("|ACUB=-70000|")));

    EXPECT_EQ(sim.Leeconstante(QStringLiteral("#Uno")), 1);
    EXPECT_EQ(sim.Leeconstante(QStringLiteral("#Otra")), 0);
    EXPECT_EQ(sim.Leeconstante(QStringLiteral("42")), 42);
    EXPECT_EQ(sim.Buscaalias(QStringLiteral(":INP003")), QStringLiteral("IN03"));
    EXPECT_EQ(sim.Buscaalias(QStringLiteral("SYS072")), QStringLiteral("SC07"));
    // The lookup goes from alias to variable name only, so a variable name finds nothing.
    EXPECT_EQ(sim.Buscaalias(QStringLiteral("IN03")), QString());
}

TEST_F(Environment, EdgesFollowChangesToPositiveValues) {
    EXPECT_EQ(sim.Leeflanco(QStringLiteral("ACUA")), 0);
    // An edge reads -1 when the value is above zero and differs from the one at the previous
    // Actualizaflancos: 5 to 7 counts, but a repeated 5, a fall to 0 and a move to -3 do not.
    struct Step {
        qint32 value;
        int edge;
    } steps[] = {{0, 0}, {5, -1}, {5, 0}, {7, -1}, {0, 0}, {-3, 0}, {1, -1}};
    for (const Step& s : steps) {
        sim.Fijavariable(QStringLiteral("ACUA"), s.value);
        sim.Actualizaflancos();
        EXPECT_EQ(sim.Leeflanco(QStringLiteral("ACUA")), s.edge) << s.value;
    }
    EXPECT_EQ(sim.Leeflanco(QStringLiteral("NADA")), 0);
}

TEST_F(Environment, AnInputsFlagIsOnAboveItsThreshold) {
    // The simulated inputs' threshold is 400; input 2's record says 0.
    setText(QString(application({}))
                .replace(QStringLiteral("<:SIP002>:INP002|0|400|"), QStringLiteral("<:SIP002>:INP002|0|0|")));
    // Built again because the constructor's environment came from the text before the replacement.
    sim.Creaentorno(core);
    // The comparison is strict: 400 against 400 stays off and 401 is on, while a threshold of 0
    // lets 1 through but not 0. A flag that is on reads 255.
    const struct {
        const char* inputs;
        const char* flags;
    } cases[] = {
        {"IN00=:INP000=0|IN01=:INP001=400|IN02=:INP002=1", "IF00=0|IF01=0|IF02=255"},
        {"IN00=:INP000=401|IN01=:INP001=1023|IN02=:INP002=0", "IF00=255|IF01=255|IF02=0"},
    };
    for (const auto& c : cases) {
        // The source keeps a reference to c, so Leeentradas has to run within the same round.
        sim.setInputSource([&c] { return QLatin1String(c.inputs); });
        sim.Leeentradas();
        QStringList flags;
        for (const char* name : {"IF00", "IF01", "IF02"})
            flags << QLatin1String(name) + QLatin1Char('=') + QString::number(sim.Leevariable(QLatin1String(name)));
        EXPECT_EQ(flags.join(QLatin1Char('|')), QLatin1String(c.flags)) << c.inputs;
    }
}

TEST_F(Environment, TheStatusTextShowsStatesLedAndOutputs) {
    QStringList published;
    sim.setPublisher([&published](const QString& s) { published << s; });
    sim.Publicaestados();
    ASSERT_EQ(published.size(), 1);
    // Three hex digits for each of 24 states, with -1 as FFF, then a bar and four digits each for
    // LDSP and the eight outputs: 72 + 1 + 36 = 109 characters.
    EXPECT_EQ(published.at(0), QString(72, QLatin1Char('F')) + QLatin1Char('|') + QString(36, QLatin1Char('0')));

    // States from 128 on keep their number.
    sim.Fijavariable(QStringLiteral("ST00"), 133);
    sim.Fijavariable(QStringLiteral("ST01"), 300);
    sim.Fijavariable(QStringLiteral("ST23"), 5);
    sim.Fijavariable(QStringLiteral("LDSP"), 65535);
    sim.Fijavariable(QStringLiteral("QT00"), 400);
    sim.Fijavariable(QStringLiteral("QT07"), -1);
    const QString status = sim.statusText();
    EXPECT_EQ(status.size(), 109);
    // 133 is 085 and 300 is 12C; ST02 is still -1. ST23 begins at 23 * 3 = 69.
    EXPECT_EQ(status.left(9), QStringLiteral("08512CFFF"));
    EXPECT_EQ(status.mid(69, 3), QStringLiteral("005"));
    // LDSP comes first, then QT00 with 400 = 0190. The 24 zeros are QT01 to QT06, and the -1 of
    // QT07 is cut to FFFF.
    EXPECT_EQ(status.mid(72), QStringLiteral("|FFFF0190") + QString(24, QLatin1Char('0')) + QStringLiteral("FFFF"));
}

}  // namespace
