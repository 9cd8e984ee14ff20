// Services of the editing subsystem that every load runs: the set-point table fit and the device identity.
#include "store/filestest.h"

namespace {

using LoadServices = FilesTest;

// The target length is twice the first number in the head line of the AJS block: "3||1" asks for 2
// * 3 = 6 entries, so "0;1" gains four zeros, while a length of 1 cuts "5;6;7;8" to "5;6". An
// empty entry within the kept length becomes 0, as in "1;;2". A length of 0 or a missing one
// leaves the table as it was.
TEST_F(LoadServices, SetPointTableIsFittedToTwiceTheTotalLength) {
    struct Row {
        const char* group;
        const char* table;
        const char* after;
    } rows[] = {
        {"<AJS>Ajustes|3||1|", "0;1", "0;1;0;0;0;0"},
        {"<AJS>Ajustes|1||1|", "5;6;7;8", "5;6"},
        {"<AJS>Ajustes|2||2|", "1;;2", "1;0;2;0"},
        {"<AJS>Ajustes|0||0|", "1;2;3", "1;2;3"},  // no length: nothing changes
        {"<AJS>Ajustes", "1;2;3", "1;2;3"},
    };
    for (const Row& r : rows) {
        // The list under test replaces X in field 3 of TBL001, the field that Regpropval reads
        // back below.
        setText(
            lines({"<PRG>P", r.group, "</AJS>", "<TBL>T", "<:TBL001>Tbl_Ajustes||FIND=>AJS|X||||", "</TBL>", "</PRG>"})
                .replace(QStringLiteral("|X|"), QLatin1Char('|') + QString::fromUtf8(r.table) + QLatin1Char('|')));
        EXPECT_EQ(
            core.Adminarreglo(QStringLiteral("ADJUST"), QStringLiteral(":AJS000"), QStringLiteral("AJS"), 0, 0, 0),
            QString());
        EXPECT_EQ(core.Regpropval(QStringLiteral(":TBL001"), QStringLiteral("3")), QString::fromUtf8(r.after))
            << r.group << r.table;
    }
    // Without a record marked "FIND=>AJS" nothing is written.
    setText(lines({"<PRG>P", "<AJS>Ajustes|3||1|", "</AJS>", "</PRG>"}));
    core.Adminarreglo(QStringLiteral("ADJUST"), QStringLiteral(":AJS000"), QStringLiteral("AJS"), 0, 0, 0);
    EXPECT_EQ(text(), lines({"<PRG>P", "<AJS>Ajustes|3||1|", "</AJS>", "</PRG>"}));
}

// SELEC takes a stored identity from 1 to 64 as it is and falls back to 2 for anything else, be it
// 0, 70, empty or no number.
TEST_F(LoadServices, DeviceIdentityIsReadRangedAndChosen) {
    const auto app = [](const char* identity) {
        return lines({"<PRG>P", "<DVC>D", "<:DVC003>Mod_Bus|1|9600|0|X||||||", "</DVC>", "</PRG>"})
            .replace(QStringLiteral("|X|"), QLatin1Char('|') + QString::fromUtf8(identity) + QLatin1Char('|'));
    };
    struct Row {
        const char* stored;
        int selected;
    } rows[] = {{"7", 7}, {"64", 64}, {"0", 2}, {"70", 2}, {"", 2}, {"abc", 2}, {"1", 1}};
    for (const Row& r : rows) {
        setText(app(r.stored));
        // Clearing after setText leaves just the calls of AdminIdentidad in the list, which is
        // compared as a whole.
        mainWindowFake.calls.clear();
        core.AdminIdentidad(QStringLiteral("SELEC"), QString());
        EXPECT_EQ(files.identity(), r.selected) << r.stored;
        EXPECT_EQ(mainWindowFake.calls, QStringList{QStringLiteral("Identview(%1,0)").arg(r.selected)}) << r.stored;
        EXPECT_EQ(text(), app(r.stored));  // the record is not rewritten
    }

    // Unlike SELEC, INIC hands the stored 70 to the window unchanged, together with the upper
    // limit 64.
    setText(app("70"));
    mainWindowFake.calls.clear();
    core.AdminIdentidad(QStringLiteral("INIC"), QString());
    EXPECT_EQ(mainWindowFake.calls, QStringList{QStringLiteral("Identview(70,64)")});

    // CHOOSE takes an index counted from 0, so "9" is stored as identity 10. It replaces the 70
    // still in the record and marks the model as changed and as needing a build.
    mainWindowFake.calls.clear();
    core.AdminIdentidad(QStringLiteral("CHOOSE"), QStringLiteral("9"));
    EXPECT_EQ(core.Regpropval(QStringLiteral(":DVC003"), QStringLiteral("4")), QStringLiteral("10"));
    EXPECT_EQ(mainWindowFake.calls, QStringList{QStringLiteral("Identview(10,0)")});
    EXPECT_TRUE(indicatorFake.calls.contains(QStringLiteral("Marcamodificado(SAVE,-1)")));
    EXPECT_TRUE(indicatorFake.calls.contains(QStringLiteral("Marcacompilar(SAVE)")));

    // An unknown word returns an empty string and does not reach the window.
    mainWindowFake.calls.clear();
    EXPECT_EQ(core.AdminIdentidad(QStringLiteral("OTRA"), QStringLiteral("3")), QString());
    EXPECT_TRUE(mainWindowFake.calls.isEmpty());
}

}  // namespace
