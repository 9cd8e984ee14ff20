// The record lister: every mode against a fixture application, the walk over several blocks, the limits.
#include "store/storetest.h"

#include "platform/basictext.h"

namespace {

// Every test starts from the same fixture text; those that need another layout replace it with
// setText.
class Lister : public StoreTest {
protected:
    Lister() { setText(ansi::readFile(testenv::fixture(QStringLiteral("store/lister_app.txt"))).text); }
};

// One call of Listavariables. The fields follow its argument order except for the start position,
// which the loop sets to 0. An empty separa leaves the mode its own separator: "|" in most rows,
// ":" in K0 and K1.
struct Row {
    const char* format;
    const char* mode;
    int getany;
    const char* separa;
    const char* filtro;
    const char* prefijo;
    const char* sufijo;
    const char* exclusion;
    const char* expected;
};

// Character code 2, the separator that mode F puts between fields when none is given.
const QString kStx = QString(QChar(2));

// Reading a W filter: "03;01;04=:CMD" takes four characters from the first one of field 3 and
// looks them up in ":CMD". INP000 holds :CMD001 there and passes; OUT000 holds :TOT000TSK000 and
// does not. INP001 has a blank field 3 and passes as well, since an empty piece counts as found.
// "37;01;01=RM" tests the first letter of the name, which keeps Reset and Manual.
TEST_F(Lister, EveryModeAgainstTheFixture) {
    // An empty filter does not mean the same in all modes: t5 then lists all three commands, while
    // U lists none. Mode P loses the first character of its result, which is normally the
    // separator; with an empty separator it is the L of "Limite", hence "imite".
    const Row rows[] = {
        {":INP", "B", 0, "", "", "", "", "", "1|2"},
        {":KTE", "C", 0, "", "", "", "", "", ":KTE.Limite=#25|:KTE.Tope=#99"},
        {":INP", "D", 0, "", "", "", "", "", "p=0.1Marcha|p=1.2Paro[2]"},
        {":INP|:OUT", "E", 0, "", "", "", "", "", ":INP000=:CMD001|:OUT000=:TOT000TSK000"},
        {":CMD", "v", 0, "", "", "", "", "", ":CMD000=2|:CMD002=:CMD000"},  // a blank field 3 lists nothing
        {":INP", "F", 0, ",", "POS", "", "", "", "0x0012,0x0034"},
        {":INP", "f", 0, "", "", "", "", "", "3.Marcha|7.Paro[2]"},
        {":INP", "f", 0, ",", "POS", "", "", "", "03,07"},
        {":INP", "G", 0, "", "", "", "", "", "INP000;Marcha;e8|INP001;Paro[2];"},
        {":EVN", "H", 0, "", "", "02,", "", "", "evento_1=#02,00|evento_2=#02,12"},
        {":INP", "I", 0, "", "", "", "", "", ":INP000=#0|:INP001=#1"},
        {":INP", "i", 0, "", "", "", "", "", ":INP000=#Marcha|:INP001=#Paro[2]"},
        {":CMD", "J", 0, "", "G", "", "", "", "CMD000.Reset_2;   Reinicia|CMD001.Auto _ ;   Automático"},
        {":INP", "J", 0, "", "G", "", "", "", "INP001.Paro[2]_1;   Ayuda paro"},  // NO_SHOW is never listed
        {":CMD", "j", 0, "", "", "", "", ";OCULTO", "CMD000.Reset_2;   Reinicia"},
        {":CMD", "j", 0, "", "", "", "", "", "CMD000.Reset_2;   Reinicia|CMD001.Auto _ ;   Automático"},
        {":KTE", "K", 0, "", "", "", "", "", "KTE000.Limite = 25|KTE001.Tope = 99"},
        {":KTE", "K0", 0, "", "", "", "", "", "Limite;25;KTE000:Tope;99;KTE001"},
        {":KTE", "K1", 0, "", "", "", "", "", "Limite;25;Fix;KTE000:Tope;99;Fix;KTE001"},
        {":CMD", "L", 0, "", "", "", "", "", "CMD000.Reset_2|CMD001.Auto _ |CMD002.Manual_0"},
        {":INP", "M", 0, "", "", "", "", "", ":INP000=#1p=0|:INP001=#2p=1"},
        {":INP", "N", 0, "", "", "", "", "", ":INP000|:INP001"},
        {":KTE", "P", 0, "}", "", "", "", "", "Limite|25|Fix|||||||||}Tope|99|Fix|||||||||"},
        {":KTE", "P", 0, "", "", "", "", "", "imite|25|Fix|||||||||Tope|99|Fix|||||||||"},
        {":INP|:OUT", "Q", 0, "", "", "", "", "",
         ":INP000=#m9|:CMD001=:INP000|:INP001=#1|:OUT000=#0|:TOT000TSK000=:OUT000"},
        {":SHD", "R", 0, "|;", "", "", "", "", "Base = 10 Hz;Rapida = 100 Hz"},
        {":INP|:OUT", "S", 0, "", "", "", "", "", ":CMD001=:INP000|:TOT000TSK000=:OUT000"},
        {":INP", "SE", 0, "", "", "", "0", "", "IN00=INP000=:CMD0010|IN01=INP001=0"},
        {":OUT", "SI", 0, "", "", "", "", "", ":OUT000;Motor;1;p=0;:TOT000TSK000;;"},
        {":KTE", "SK", 0, "", "", "", "", "", "KT00=#Limite=25|KT01=#Tope=99"},
        {";ESTTSK000", "ST", 0, "", "600", "", "", "", ";EST000TSK000|;EST001TSK000"},
        {":CMD", "SV", 0, "", "", "", "", "", "TX=Reset=1|=Auto =1|=Manual=1"},
        {";COD", "T", 0, "", "", "", "", "", "R:Suma|R:Nada|R:Vacia"},
        {":CMD", "Tf", 0, "", "", "", "", "", "R:Reset"},
        {":KTE", "Tk", 0, "", "", "", "", "", "R:#Limite|R:#Tope"},
        {";COD", "TF", 0, "", "", "", "", "", "R:Suma(x,y);|R:Vacia();"},
        {":INP", "tb", 0, "", "", "<", ">", "", "<Paro[2]>"},
        {":CMD", "t5", 0, "", ":A:B:", "v.", ";", "", "v.Reset;|v.Manual;"},
        {":CMD", "t5", 0, "", "", "v.", ";", "", "v.Reset;|v.Auto ;|v.Manual;"},
        {":CMD", "tx", 0, "", "", "[", "]", "", "[Reset]|[Auto]|[Manual]"},
        {":CMD", "U", 0, "", "G", "", "", "", "CMD000.Reset|CMD001.Auto "},
        {":CMD", "U", 0, "", "", "", "", "", ""},  // nothing is found in an empty filter
        {":CMD", "V", 0, "", "", "", "", "", ":CMD000=A|:CMD002=B"},
        {":INP|:OUT", "W", 0, "", "03;01;04=:CMD", "", "", "", "INP000.Marcha|INP001.Paro[2]"},
        {":CMD", "W", 0, "", "04;01;01=GX", "", "", "", "CMD000.Reset|CMD001.Auto |CMD002.Manual"},
        {":CMD", "W", 0, "", "37;01;01=RM", "", "", "", "CMD000.Reset|CMD002.Manual"},  // field 37 mod 37 = 0
        {":INP", "Y", 0, "", "", "", "", "", "INP000.Marcha|INP001.Paro"},
        {":INP", "3", 0, "", "", "<", ">", "", " <:CMD001>, <>"},
        {":INP", "36", 0, "", "", "", "", "", " , "},  // the last of the sixteen added fields
        {":INP", "37", 0, "", "", "", "", "", ""},
        {":INP", "", 0, "", "", "", "", "", "INP000.Marcha|INP001.Paro[2]"},
        {":INP", "ZZ", 0, "", "", "", "", "", "INP000.Marcha|INP001.Paro[2]"},
        {":INP", "n", 0, "", "", "", "", "", "INP000.Marcha|INP001.Paro[2]"},  // codes are case-sensitive
    };
    for (const Row& r : rows) {
        // The literals hold accented text such as "Automático", so they are converted as UTF-8 on
        // both sides of the comparison.
        const QString got = core.Listavariables(QString::fromUtf8(r.format), QString::fromUtf8(r.mode), r.getany, 0,
                                                QString::fromUtf8(r.separa), QString::fromUtf8(r.filtro),
                                                QString::fromUtf8(r.prefijo), QString::fromUtf8(r.sufijo),
                                                QString::fromUtf8(r.exclusion));
        // The rows have no index, so format, mode and filter are printed to identify the one that
        // failed. EXPECT lets the remaining rows run.
        EXPECT_EQ(got, QString::fromUtf8(r.expected)) << r.format << " mode " << r.mode << " filter " << r.filtro;
    }
}

TEST_F(Lister, ModeFJoinsEighteenFields) {
    // Eighteen fields need seventeen separators: 3 + 6 + 8. Blank fields keep their place, which
    // puts m9 in the tenth field and leaves eight empty ones at the end.
    const QString expected = QStringLiteral("Motor") + kStx + QStringLiteral("1") + kStx + QStringLiteral("p=0") +
                             kStx + QStringLiteral(":TOT000TSK000") + kStx.repeated(6) + QStringLiteral("m9") +
                             kStx.repeated(8);
    EXPECT_EQ(core.Listavariables(QStringLiteral(":OUT"), QStringLiteral("F")), expected);
}

TEST_F(Lister, BlocksFormatsAndTheWalk) {
    struct Case {
        const char* format;
        int getany;
        const char* expected;
    };
    // Mode N returns bare record keys, so these cases show which lines the walk reaches. Each
    // further block is looked for behind the one before it, which is why ":INP|:INP" lists the
    // inputs once. Records come in text order, not sorted: EST600 stands before EST000. With
    // getany at -1 the prefix no longer has to match, so XYZ000 appears among the commands.
    const Case cases[] = {
        {":CMD", -1, ":CMD000|:CMD001|:CMD002|:XYZ000"},  // every ":" line of the block
        {":ESTTSK000", -1, ":MNB000EST000TSK000"},        // nested blocks are not skipped
        {";ESTTSK000", 0, ";EST600TSK000|;EST000TSK000|;EST001TSK000"},
        {":OUT|:INP", 0, ":OUT000"},                               // INP stands before OUT: looked for after it
        {":OUT|:INP|:CMD", 0, ":OUT000|:CMD000|:CMD001|:CMD002"},  // after a missing block, from the start
        {":FALTA|:INP", 0, ":INP000|:INP001"},
        {":INP|:INP", 0, ":INP000|:INP001"},
        {"|", 0, ""},
        {"", 0, ""},
        {":TSK", 0, ""},  // the task block holds ";TSK" records only
        {":INPX", 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(core.Listavariables(QString::fromUtf8(c.format), QStringLiteral("N"), c.getany),
                  QString::fromUtf8(c.expected))
            << c.format;

    // The first block is looked for after the start position.
    const int afterInputs = txt::InStr(text(), QStringLiteral("</INP>"));
    EXPECT_EQ(core.Listavariables(QStringLiteral(":INP"), QStringLiteral("N"), 0, afterInputs), QString());
    EXPECT_EQ(core.Listavariables(QStringLiteral(":OUT"), QStringLiteral("N"), 0, afterInputs),
              QStringLiteral(":OUT000"));

    // A two-character separator turns every "|" of the result, those inside items included; mode P puts the
    // whole separator in front of each item.
    EXPECT_EQ(core.Listavariables(QStringLiteral(":INP"), QStringLiteral("N"), 0, 0, QStringLiteral("|;")),
              QStringLiteral(":INP000;:INP001"));
    // The leading ";" is what remains of "|;" once mode P has dropped the first character of its
    // result.
    EXPECT_EQ(core.Listavariables(QStringLiteral(":OUT"), QStringLiteral("P"), 0, 0, QStringLiteral("|;")),
              QStringLiteral(";Motor;1;p=0;:TOT000TSK000;;;;;;m9"));
}

TEST_F(Lister, SpecialStateBlocksOfATask) {
    // The last argument names the task whose states are searched. Of the three states of TSK000,
    // EST600 is the one listed here; EST000 and EST001 are left out.
    EXPECT_EQ(core.Listavariables(QStringLiteral(";MAB"), QString(), 0, 0, QString(), QString(), QString(), QString(),
                                  QString(), QStringLiteral("TSK000")),
              QStringLiteral("EST600.Bloque_A"));
    // Followed by a further prefix it is an ordinary format whose first block would be named MAB.
    EXPECT_EQ(core.Listavariables(QStringLiteral(";MAB|:INP"), QStringLiteral("N")), QStringLiteral(":INP000|:INP001"));
}

TEST_F(Lister, CountingRecords) {
    // Two inputs and one output: the count runs over all the blocks named in the format.
    EXPECT_EQ(core.Cantidadvariables(QStringLiteral(":INP|:OUT")), 3);
    // Three and not four: XYZ000 stands in the same block but does not match the prefix.
    EXPECT_EQ(core.Cantidadvariables(QStringLiteral(":CMD")), 3);
    EXPECT_EQ(core.Cantidadvariables(QStringLiteral(";ESTTSK000")), 3);
    EXPECT_EQ(core.Cantidadvariables(QStringLiteral(":FALTA")), 0);
}

TEST_F(Lister, AtMostAThousandRecordsPerBlock) {
    QString t = QStringLiteral("\r\n<VRI>Intermedias");
    // Three digits allow a thousand different numbers, so the last 200 of the 1200 lines repeat
    // 000 to 199. The limit therefore has to show in the number of lines, not in the number of
    // different keys.
    for (int n = 0; n < 1200; ++n) t += QStringLiteral("\r\n<:VRI%1>v|1|p=0").arg(n % 1000, 3, 10, QLatin1Char('0'));
    setText(t + QStringLiteral("\r\n</VRI>\r\n<OUT>x\r\n<:OUT000>o|1\r\n</OUT>"));
    EXPECT_EQ(core.Cantidadvariables(QStringLiteral(":VRI")), 1000);
    // The limit applies to each block by itself, and reaching it does not end the walk: 1000
    // variables plus the one output behind them.
    EXPECT_EQ(core.Cantidadvariables(QStringLiteral(":VRI|:OUT")), 1001);
    // VRI999 is the thousandth line, so finding it once shows that the last record within the
    // limit is still listed.
    EXPECT_EQ(core.Listavariables(QStringLiteral(":VRI"), QStringLiteral("N")).count(QStringLiteral(":VRI999")), 1);
}

TEST_F(Lister, AnUnclosedBlockListsNothing) {
    // With a closing line, mode i would give ":INP000=#A|:INP001=#B". Without one the end of the
    // block is unknown, and both the listing and the count treat the block as having no records.
    setText(QStringLiteral("\r\n<INP>x\r\n<:INP000>A|1\r\n<:INP001>B|1"));
    EXPECT_EQ(core.Listavariables(QStringLiteral(":INP"), QStringLiteral("i")), QString());
    EXPECT_EQ(core.Cantidadvariables(QStringLiteral(":INP")), 0);
}

}  // namespace
