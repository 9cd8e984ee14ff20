// The operand translator: its function class by operand class matrix, its lookups, indexes and times, and a check
// that the shipped library answers every mode and kind the generator asks for.
#include "compilertest.h"

namespace {

using Modulecompila::state;
using namespace txt;

QString tr(const QString& code, const QString& mode, const QString& argument = QString(),
           const QString& suffix = QStringLiteral("TSK000"), const QString& variant = QString(),
           const QString& deflt = QStringLiteral("0"), const QString& second = QString()) {
    QString base;
    QString klass;
    return Modulecompila::Resuelveoperando(code, mode, argument, base, klass, suffix, variant, deflt, second);
}

class Translator : public CompilerTest {
protected:
    // The shipped template with tags of every class added to its library, and one operand of every operand class.
    void openMatrix() {
        open(QString());
        Classcore::LibraryTexts lib = core.libraryTexts();
        const QString tags = testenv::lines(
            {"<:$FNCXAC>ACC:fa", "<:$FNCXFN>FNC:ff", "<:$FNCXAR>ARG:fr", "<:$FNCXPR>PRM:fp", "<:$FNCXCP>CPL:fc",
             "<:$FNCLVS>CPL:fv", "<:$FNCXOP>OPR:", "<:$FNCXLG>LOG:", "<:$FNCXCM>CMP:", "<:$FNCXZZ>ZZZ:fz",
             "<:$OPRQPL>ACC:op", "<:$OPRQCT>CTE:", "<:$OPRQKT>KTE:", "<:$OPRQTI>CTI:", "<:$OPRQVL>VLR:ov",
             "<:$OPRQAS>ASC:oa"});
        lib.amb.replace(QStringLiteral("\r\n</AMB>"), tags + QStringLiteral("\r\n</AMB>"));
        core.setLibraryTexts(lib);
        prepare();
        for (const auto& [key, value] : std::initializer_list<std::pair<const char*, const char*>>{{":QPL001", "#7"},
                                                                                                   {":SYS099", "#m_s"},
                                                                                                   {":QCT001", "#0"},
                                                                                                   {":QKT001", "#4,5"},
                                                                                                   {":QTI001", "#0"},
                                                                                                   {":QVL001", "#9"},
                                                                                                   {":QAS001", "#3"},
                                                                                                   {":QNO001", "#5"}})
            state().symbols.append(QLatin1String(key), QLatin1String(value));
    }
};

TEST_F(Translator, FunctionClassByOperandClass) {
    openMatrix();
    const QString br = QStringLiteral("\r\n") + QString(8, QLatin1Char(' '));
    // Operands: plain accessor, special (SYS), literal, named constant, time, value, edge, no template.
    const char* const operands[] = {":QPL001", ":SYS099", ":QCT001", ":QKT001",
                                    ":QTI001", ":QVL001", ":QAS001", ":QNO001"};
    const struct {
        const char* mode;
        const char* argument;
        const char* variant;
        QStringList expected;
    } rows[] = {
        {"XAC", "a", "", {"fa(7)", "fa(m_s)", "fa(0)", "fa(4,5)", "fa(0)", "fa(9)", "fa(3)", "fa(5)"}},
        {"XFN",
         "",
         "",
         {"ff(op(7))", "ff(m_s)", "ff((0))", "ff((4,5))", "ff((0))", "ff(ov(9))", "ff(oa(3))", "ff((5))"}},
        {"XFN",
         "a",
         "",
         {"if(a)" + br + "ff(op(7))", "if(a)" + br + "ff(m_s)", "if(a)" + br + "ff((0))", "if(a)" + br + "ff((4,5))",
          "if(a)" + br + "ff((0))", "if(a)" + br + "ff(ov(9))", "if(a)" + br + "ff(oa(3))", "if(a)" + br + "ff((5))"}},
        {"XAR",
         "a",
         "",
         {"fr(7, a)", "fr(m_s, a)", "fr(0, a)", "fr(4,5, a)", "fr(0, a)", "fr(9, a)", "fr(3, a)", "fr(5, a)"}},
        {"XPR",
         "a",
         "",
         {"fp(op(7), a)", "fp(m_s, a)", "fp((0), a)", "fp((4,5), a)", "fp((0), a)", "fp(ov(9), a)", "fp(oa(3), a)",
          "fp((5), a)"}},
        {"XCP",
         "a",
         "",
         {"fc(op(7), a)", "fc(m_s, a)", "fc(, a)", "fc(4,5, a)", "fc(a)", "fc(ov(9), a)", "fc(oa(3), a)", "fc(a)"}},
        {"XCP",
         "a",
         "3",
         {"fc(op(7), a, 3)", "fc(m_s, a, 3)", "fc(, a, 3)", "fc(4,5, a, 3)", "fc(a, 3)", "fc(ov(9), a, 3)",
          "fc(oa(3), a, 3)", "fc(a, 3)"}},
        {"LVS",
         "a",
         "12",
         {"fv_2(op(7), a)", "fv_2(m_s, a)", "fv_2(, a)", "fv_2(4,5, a)", "fv_2(a)", "fv_2(ov(9), a)", "fv_2(oa(3), a)",
          "fv_2(a)"}},
        {"XOP", "12", "", {"op(7)", "m_s", "12", "4.5", "600", "ov(12)", "oa(3)", "(5)"}},
        {"XLG", "a", "", {"opa", "m_sa", "a", "a", "a", "ova", "oa(0, a)", "a"}},
        {"XCM", "a", "", {"op(7, a)", "m_s(m_s, a)", "(0, a)", "(4,5, a)", "(0, a)", "ov(9, a)", "oa(3, a)", "(5, a)"}},
        {"XZZ", "a", "", {"", "", "", "", "", "", "", ""}},
        {"RDX", "", "", {"(7)", "(0)", "(0)", "(4)", "(0)", "(9)", "(3)", "(5)"}},
    };
    for (const auto& row : rows) {
        for (int i = 0; i < 8; ++i) {
            SCOPED_TRACE(QStringLiteral("%1 %2 %3")
                             .arg(QLatin1String(row.mode), QLatin1String(operands[i]), QLatin1String(row.variant))
                             .toStdString());
            EXPECT_EQ(tr(QLatin1String(operands[i]), QLatin1String(row.mode), QLatin1String(row.argument),
                         QStringLiteral("TSK000"), QLatin1String(row.variant)),
                      row.expected.at(i));
        }
    }
}

TEST_F(Translator, ClassAndBaseOutputsAreLeftForAnOperandThatIsNotListed) {
    openMatrix();
    QString base = QStringLiteral("b");
    QString klass = QStringLiteral("k");
    EXPECT_EQ(Modulecompila::Resuelveoperando(QStringLiteral(":QPL009"), QStringLiteral("XAC"), QString(), base, klass,
                                              QStringLiteral("TSK000"), QString(), QStringLiteral("0")),
              QStringLiteral("0"));
    EXPECT_EQ(base, QStringLiteral("b"));
    EXPECT_EQ(klass, QStringLiteral("k"));
    EXPECT_EQ(Modulecompila::Resuelveoperando(QStringLiteral(":QPL001"), QStringLiteral("XAC"), QString(), base, klass,
                                              QStringLiteral("TSK000"), QStringLiteral("$= + 2"), QStringLiteral("0")),
              QStringLiteral("fa(7 + 2)"));
    EXPECT_EQ(base, QStringLiteral("7 + 2"));
    EXPECT_EQ(klass, QStringLiteral("ACC"));
}

TEST_F(Translator, LookupsIndexesAndTimes) {
    open(QStringLiteral("Dos.Kvr"));
    // The multiply macros count the ticks of the task being compiled.
    state().taskFrequency = 100;
    const struct {
        const char* code;
        const char* mode;
        const char* argument;
        const char* suffix;
        const char* variant;
        const char* second;
        const char* expected;
    } cases[] = {
        // Inputs read by variant: measured, averaged, detection; their logic state in RDD.
        {":INP001", "RDV", "", "TSK000", "", "", "m_med(1)"},
        {":INP001", "RDV", "", "TSK000", "1", "", "m_prm(1)"},
        {":INP001", "RDV", "", "TSK000", "3", "", "m_det(1)"},
        {":INP001", "RDV", "", "TSK000", "4", "", "m_inp(1)"},
        {":INP001", "RDD", "", "TSK000", "", "", "m_inp(1)"},
        // Pins follow their aliases; "CIN" reads as "TIN"; an unknown pin answers the default.
        {":TIN000", "RDV", "", "TSK000", "", "", "m_med(3)"},
        {":CIN000", "RDV", "", "TSK000", "", "", "m_med(3)"},
        {":TIN000", "RDV", "", "TSK001", "", "", "m_vri(0)"},
        {":TIN005", "RDV", "", "TSK000", "", "", "0"},
        // A value ending "(#TSK#)" reads the task number.
        {":TST000", "RDV", "", "TSK007", "", "", "m_tiempo(7)"},
        {":SYS003", "RDV", "", "TSK002", "", "", "m_loca(2)"},
        // Named constants and literals.
        {":KTE002", "RDV", "#Ganancia", "TSK000", "", "", "2.5"},
        {":CTE002", "RDV", "17", "TSK000", "", "", "17"},
        {":CTE004", "RDV", "CTE004.33", "TSK000", "", "", "33"},
        // Times in ticks of the task (100 Hz), or at a factor.
        {":CTI001", "RDV", "0:1,5", "TSK000", "", "", "150"},
        {":CTI001", "RDV", "1:02:03", "TSK000", "1", "", "3723"},
        {":CTI001", "RDV", "0.001", "TSK000", "", "", "1"},
        {":CTI001", "RDV", "0.25", "TSK001", "0", "", "1"},
        {":CTI001", "RDV", "2", "TSK001", "", "", "100"},
        // Indexes: in the argument, in the second text, with a constant or a variable.
        {":ROM000", "RDV", "tabla_1[KTE002.#Ganancia]", "TSK000", "", "", "m_rom(0 + 2.5)"},
        {":ROM000", "RDV", "tabla_1[CMD000.$Reponer]", "TSK000", "", "", "m_rom(0 + m_cmd(0))"},
        {":ROM000", "WRT", "5", "TSK000", "", "tabla_1[CTE002.3]", "ESCRIBE(m_rom(0 + 3), 5)"},
        // Multiply macros: a number times ticks, or a call of the library routine.
        {":MCR000", "RDV", "Decimas[CTE002.7]", "TSK000", "", "", "70"},
        {":MCR001", "RDV", "Segundos[CMD000.$Reponer]", "TSK000", "", "", "aritmMul_(m_cmd(0), 100)"},
        // Maneuver pointers complete their open parenthesis.
        {":AMB001", "RDV", "ARGUM_2[CTE002.4]", "TSK000", "", "", "m_manbrptr1(0 + 4)"},
        {":AMB001", "WRT", "9", "TSK000", "", "ARGUM_2[CTE002.4]", "ESCRIBE(m_manbrptr1(0 + 4), 9)"},
        // Edge detectors on a logic test.
        {":ASC002", "LOG", "m_inp(7)", "TSK000", "", "", "m_flanco(0, m_inp(7))"},
        {":ASC002", "LOG", "m_inp(6)", "TSK000", "", "", "m_flanco(1, m_inp(6))"},
        {":ASC002", "LOG", "m_inp(7)", "TSK000", "", "", "m_flanco(0, m_inp(7))"},
        // Commands the controller can clear.
        {":CMD000", "RDX", "", "TSK000", "", "", "(0)"},
        {":SYB006", "RDV", "", "TSK000", "", "", "(6)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3")
                         .arg(QLatin1String(c.code), QLatin1String(c.mode), QLatin1String(c.argument))
                         .toStdString());
        EXPECT_EQ(tr(QLatin1String(c.code), QLatin1String(c.mode), QLatin1String(c.argument), QLatin1String(c.suffix),
                     QLatin1String(c.variant), QStringLiteral("0"), QLatin1String(c.second)),
                  QLatin1String(c.expected));
    }
    EXPECT_EQ(Modulecompila::namedValues(), QStringLiteral("<:$FUNCMUL>Ok"));
    EXPECT_EQ(Modulecompila::detectorTable(), QStringLiteral("02|01:m_inp(6)|00:m_inp(7)|"));
}

// The shipped library answers every function mode and operand kind the generator asks for.
TEST_F(Translator, TheShippedLibraryHasEveryGeneratorTag) {
    open(QStringLiteral("Dos.Kvr"));
    const QStringList classes = {QStringLiteral("ACC"), QStringLiteral("FNC"), QStringLiteral("ARG"),
                                 QStringLiteral("PRM"), QStringLiteral("CPL"), QStringLiteral("OPR"),
                                 QStringLiteral("LOG"), QStringLiteral("CMP")};
    for (const char* mode : {"RDD", "WRT", "SET", "RST", "TOG", "POS", "NEG", "MSG", "VIS", "LOG"}) {
        SCOPED_TRACE(mode);
        EXPECT_TRUE(classes.contains(Left(core.Ambtag(QStringLiteral("$FNC") + QLatin1String(mode)), 3)));
    }
    // "RDX" reads the clear index only while no function template of that mode stands in its way.
    EXPECT_FALSE(classes.contains(Left(core.Ambtag(QStringLiteral("$FNCRDX")), 3)));
    // A reset is called without a value, which an argument class would leave dangling.
    EXPECT_NE(Left(core.Ambtag(QStringLiteral("$FNCRST")), 3), QStringLiteral("ARG"));

    QStringList kinds = {QStringLiteral("MED"), QStringLiteral("PRM"), QStringLiteral("DET"), QStringLiteral("INP"),
                         QStringLiteral("CNS"), QStringLiteral("RDR"), QStringLiteral("EVN"), QStringLiteral("AJS"),
                         QStringLiteral("ATR"), QStringLiteral("MSG")};
    for (const QString& entry : Split(Modulecompila::symbolListText(), QStringLiteral("|"))) {
        const QString kind = Mid(entry, 2, 3);
        // Definitions end a lookup; aliases lead to them.
        if (entry.contains(QLatin1String("=#")) && kind != QLatin1String("SYS") && kind != QLatin1String("AGM") &&
            !kinds.contains(kind))
            kinds << kind;
    }
    for (const QString& kind : kinds) {
        SCOPED_TRACE(kind.toStdString());
        EXPECT_FALSE(core.Ambtag(QStringLiteral("$OPR") + kind).isEmpty());
    }
    for (const char* tag :
         {"$ESTADO", "$TRANSIC", "$TRANSAN", "$INICSTD", "$FINLSTD", "$SECUEN", "$SECANT", "$FINSEC", "$FINSCR",
          "$BASTIMSEC", "$OPRCLK", "$OPRCMF", "$DEFASC", "$DEFPWC", "$DEFPWT", "$DEFDIG", "$IFZOUT", "$RSTASC"}) {
        SCOPED_TRACE(tag);
        EXPECT_GT(Len(core.Ambtag(QLatin1String(tag))), 4);
    }
    EXPECT_GT(Val(core.Ambtag(QStringLiteral("$CANTASC"))), 0);

    // Every operand of the build's symbol list translates in the reading and writing modes.
    for (const QString& entry : Split(Modulecompila::symbolListText(), QStringLiteral("|"))) {
        const QString code = Left(entry, 7);
        if (code.isEmpty() || code.startsWith(QLatin1String(":KTE.")) || !entry.contains(QLatin1String("=#"))) continue;
        const QString suffix = Mid(entry, 8, 3) == QLatin1String("TSK") ? Mid(entry, 8, 6) : QStringLiteral("TSK000");
        for (const char* mode : {"RDV", "RDD", "WRT", "SET", "RST", "TOG", "POS", "NEG"}) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(code, QLatin1String(mode)).toStdString());
            EXPECT_NE(tr(code, QLatin1String(mode), QStringLiteral("1"), suffix, QString(), QString()), QString());
        }
    }
    // The logic tests: on, off and an edge.
    EXPECT_EQ(tr(QStringLiteral(":ONN000"), QStringLiteral("LOG"), QStringLiteral("v")), QStringLiteral("v"));
    EXPECT_EQ(tr(QStringLiteral(":OFF001"), QStringLiteral("LOG"), QStringLiteral("v")), QStringLiteral("!v"));
    EXPECT_EQ(tr(QStringLiteral(":ASC002"), QStringLiteral("LOG"), QStringLiteral("v")),
              QStringLiteral("m_flanco(0, v)"));

    // The fixed operands and the lists the templates receive.
    EXPECT_EQ(tr(QStringLiteral(":TST000"), QStringLiteral("RDV"), QString(), QStringLiteral("TSK001")),
              QStringLiteral("m_tiempo(1)"));
    EXPECT_EQ(tr(QStringLiteral(":CTI001"), QStringLiteral("RDD"), QStringLiteral("3")), QStringLiteral("300"));
    EXPECT_EQ(tr(QStringLiteral(":CTE002"), QStringLiteral("RDV"), QStringLiteral("5")), QStringLiteral("5"));
    EXPECT_EQ(tr(QStringLiteral(":CTE004"), QStringLiteral("RDV"), QStringLiteral("CTE004.6")), QStringLiteral("6"));
    EXPECT_EQ(Split(Modulecompila::generatedList(QStringLiteral("$LISTFIL")), QStringLiteral(",")).size(), 8);
    EXPECT_EQ(Split(Modulecompila::generatedList(QStringLiteral("$LISTTBL")), QStringLiteral(",")).size(), 8);
    // The state time base's seconds clock is the one-second clock.
    EXPECT_EQ(core.Regpropval(QStringLiteral(":CLK001"), QStringLiteral("ALL")), QStringLiteral("Reloj_1s||2|||||"));
}

}  // namespace
