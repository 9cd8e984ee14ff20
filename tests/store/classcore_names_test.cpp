// Name and reference queries over the application text.
#include "store/storetest.h"

#include "platform/basictext.h"

using txt::InStr;
using txt::Mid;

namespace {

class NameQueries : public StoreTest {};

TEST_F(NameQueries, RevisaVarnomProposesANameThatOccursNowhere) {
    struct Case {
        const char* text;
        const char* name;
        const char* pattern;
        const char* result;
    };
    const Case cases[] = {
        {"<:ROM000>tabla|x\r\n<:ROM001>tabla_1|y", "", "tabla", "tabla_2"},
        {"<:ROM000>t|x", "", "tabla", "tabla"},
        {"<:ROM000>t|x", "  ", "tabla", "tabla"},
        {"<:INP000>Motor|x", "Bomba", "ENTRA", "Bomba"},
        {"<:INP000>Motores|x", "Motor", "ENTRA", "ENTRA"},  // part of a longer name counts as taken
        {"<:INP000>Motor|ENTRA|ENTRA_1", "Motor", "ENTRA", "ENTRA_2"},
    };
    for (const Case& c : cases) {
        setText(QStringLiteral("\r\n") + QString::fromUtf8(c.text));
        EXPECT_EQ(core.RevisaVarnom(QString::fromUtf8(c.name), QString::fromUtf8(c.pattern)),
                  QString::fromUtf8(c.result))
            << c.text << " " << c.name;
    }
    QString all = QStringLiteral("\r\n<X>t|");
    for (int i = 1; i <= 999; ++i) all += QStringLiteral("t_%1|").arg(i);
    setText(all);
    EXPECT_EQ(core.RevisaVarnom(QString(), QStringLiteral("t")), QString());
}

TEST_F(NameQueries, ReplaceTextChangesOneElementOnly) {
    const QString base = lines({"<:INP001>INP001x|INP001", "<:INP002>INP001", "<BLK>INP001", "<:A000>INP001", "</BLK>",
                                "<;EST000TSK001>INP001", "<:B000>INP001", "</EST000TSK001>", "INP001"});
    struct Case {
        const char* title;
        QString result;
    };
    const Case cases[] = {
        // a record line: its own key changes too, nothing outside the line
        {":INP001", lines({"<:Z>Zx|Z", "<:INP002>INP001", "<BLK>INP001", "<:A000>INP001", "</BLK>",
                           "<;EST000TSK001>INP001", "<:B000>INP001", "</EST000TSK001>", "INP001"})},
        // a plain block: its opening line and body, not its closing line
        {"BLK", lines({"<:INP001>INP001x|INP001", "<:INP002>INP001", "<BLK>Z", "<:A000>Z", "</BLK>",
                       "<;EST000TSK001>INP001", "<:B000>INP001", "</EST000TSK001>", "INP001"})},
        // a structural element, closed by its key without the ";"
        {";EST000TSK001", lines({"<:INP001>INP001x|INP001", "<:INP002>INP001", "<BLK>INP001", "<:A000>INP001", "</BLK>",
                                 "<;EST000TSK001>Z", "<:B000>Z", "</EST000TSK001>", "INP001"})},
        {"NONE", base},
        {"", base},
    };
    for (const Case& c : cases) {
        setText(base);
        core.ReplaceText(QString::fromUtf8(c.title), QStringLiteral("INP001"), QStringLiteral("Z"));
        EXPECT_EQ(text(), c.result) << c.title;
    }
    // A block whose closing line is missing changes nothing.
    const QString open = lines({"<BLK>INP001", "<:A000>INP001"});
    setText(open);
    core.ReplaceText(QStringLiteral("BLK"), QStringLiteral("INP001"), QStringLiteral("Z"));
    EXPECT_EQ(text(), open);
    EXPECT_EQ(indicatorFake.calls, QStringList());
}

TEST_F(NameQueries, BuscaelementoVisitsOccurrencesOrLooksInsideOneElement) {
    setText(fixtureCore());
    int indice = 0;
    QList<int> hits;
    while (core.Buscaelemento(QStringLiteral("Marcha"), indice, QString()) == -1) hits << indice;
    EXPECT_EQ(indice, 0);
    EXPECT_EQ(hits.size(), text().count(QStringLiteral("Marcha")));
    EXPECT_EQ(hits.first(), InStr(text(), QStringLiteral("Marcha")));

    int untouched = 55;
    EXPECT_EQ(core.Buscaelemento(QStringLiteral("$Ent1"), untouched, QStringLiteral(";CODRUT001")), -1);
    EXPECT_EQ(untouched, 55);
    EXPECT_EQ(core.Buscaelemento(QStringLiteral("CODRUT001"), untouched, QStringLiteral(";CODRUT001")),
              -1);  // opening line
    EXPECT_EQ(core.Buscaelemento(QStringLiteral("</CODRUT001>"), untouched, QStringLiteral(";CODRUT001")), 0);
    EXPECT_EQ(core.Buscaelemento(QStringLiteral("Marcha"), untouched, QStringLiteral(":TIN001TSK000")), 0);
    EXPECT_EQ(core.Buscaelemento(QStringLiteral("X"), untouched, QStringLiteral(":TIN001TSK000")), -1);
    EXPECT_EQ(core.Buscaelemento(QStringLiteral("Bloque_A"), untouched, QStringLiteral("ESTTSK000")), -1);
    EXPECT_EQ(core.Buscaelemento(QString(), untouched, QStringLiteral("ESTTSK000")), -1);
    EXPECT_EQ(core.Buscaelemento(QString(), untouched, QStringLiteral("NONE")), 0);
    // A missing closing line: the element runs to the end of the text.
    setText(lines({"<BLK>a", "<:A000>b", "<:B000>needle"}));
    EXPECT_EQ(core.Buscaelemento(QStringLiteral("needle"), untouched, QStringLiteral("BLK")), -1);
}

TEST_F(NameQueries, GetRefNameFindsTheRecordThatCarriesAName) {
    setText(fixtureCore());
    struct Case {
        const char* name;
        const char* mode;
        int onlyName;
        const char* result;
    };
    const Case cases[] = {
        {":INP000", "XPR", -1, ":TIN000"},                // a field that is exactly the name
        {":INP000", "XPR", 0, ":TIN000TSK000>Marcha||"},  // key, ">" and the fields before it
        {"FIND=>ROM", "", -1, ":TBL002"},
        {"Marcha", "", 0, ":INP000"},               // the record named exactly so
        {"Marcha", "FINAL", 0, ":INP000>"},         // a field that ends with the name
        {"Estado_", "INIVAR", 0, ";EST000TSK000"},  // a name that begins with it
        {"Est", "INIVAR", 0, "ESTTSK000"},          // a caption line counts as well
        {"T1", "TABVAR", 0, ":ROM000"},             // the name and an index
        {"T1", "", 0, ""},                          // nothing named exactly T1
        {"Nadie", "XPR", 0, ""},
    };
    for (const Case& c : cases) {
        int posicion = -7;
        int start = 0;
        const QString r = core.GetRefName(QString::fromUtf8(c.name), posicion, start, c.onlyName,
                                          QString::fromUtf8(c.mode), QString());
        EXPECT_EQ(r, QString::fromUtf8(c.result)) << c.name << " " << c.mode;
        if (!r.isEmpty()) {
            EXPECT_EQ(Mid(text(), posicion, 3), QStringLiteral("\r\n<")) << c.name;
            EXPECT_GT(start, posicion);
        } else {
            EXPECT_EQ(start, 0);
        }
    }
}

TEST_F(NameQueries, GetRefNameInsideALimitCountsPositionsInTheRegion) {
    setText(fixtureCore());
    int posicion = 0;
    int start = 0;
    EXPECT_EQ(core.GetRefName(QStringLiteral("X"), posicion, start, 0, QString(), QStringLiteral(";TSK001")),
              QStringLiteral(":TIN001TSK001"));
    const int regionStart = InStr(text(), QStringLiteral("\r\n<;TSK001>"));
    EXPECT_EQ(Mid(text(), regionStart + start - 1, 3), QStringLiteral(">X|"));
    EXPECT_EQ(Mid(text(), regionStart + posicion - 1, 3), QStringLiteral("\r\n<"));
    // The start is taken as a position of the application text when the limit is looked for: from the region
    // position the element is found again, from after the element's opening line it is not.
    EXPECT_LT(start, regionStart);
    EXPECT_EQ(core.GetRefName(QStringLiteral("X"), posicion, start, 0, QString(), QStringLiteral(";TSK001")),
              QStringLiteral(":TIN001TSK001"));
    start = regionStart + 5;
    EXPECT_EQ(core.GetRefName(QStringLiteral("X"), posicion, start, 0, QString(), QStringLiteral(";TSK001")),
              QString());
    EXPECT_EQ(start, regionStart + 5);
    // A limit that does not exist, or a name not inside it.
    start = 0;
    EXPECT_EQ(core.GetRefName(QStringLiteral("X"), posicion, start, 0, QString(), QStringLiteral(";TSK009")),
              QString());
    EXPECT_EQ(core.GetRefName(QStringLiteral("Paro"), posicion, start, 0, QString(), QStringLiteral(";TSK001")),
              QString());
    EXPECT_EQ(start, 0);
    // "TABVAR" with a limit looks for the exact name.
    start = 0;
    EXPECT_EQ(
        core.GetRefName(QStringLiteral("T2"), posicion, start, 0, QStringLiteral("TABVAR"), QStringLiteral("ROM")),
        QStringLiteral(":ROM001"));
}

TEST_F(NameQueries, GetRefNameOfARecordAtTheStartOfTheTextIsEmpty) {
    setText(QStringLiteral("<:A000>x|y\r\n<:B000>x|z"));
    int posicion = 0;
    int start = 0;
    EXPECT_EQ(core.GetRefName(QStringLiteral("x"), posicion, start, 0, QString(), QString()), QString());
    EXPECT_EQ(posicion, 1);
    EXPECT_EQ(core.GetRefName(QStringLiteral("x"), posicion, start, 0, QString(), QString()), QStringLiteral(":B000"));
}

TEST_F(NameQueries, ListabloquesListsTheSpecialBlocksWhileTheirNumbersRunOn) {
    setText(fixtureCore());
    EXPECT_EQ(core.Listabloques(QStringLiteral(";EST6##TSK000"), QString(), QString(), QString(), QString()),
              QStringLiteral("EST600.Bloque_A|EST601.Bloque_B"));
    EXPECT_EQ(core.Listabloques(QStringLiteral(";EST6##TSK000"), QStringLiteral("t5"), QString(), QStringLiteral("["),
                                QStringLiteral("]")),
              QStringLiteral("[Bloque_A]|[Bloque_B]"));
    EXPECT_EQ(core.Listabloques(QStringLiteral(";EST6##TSK000"), QStringLiteral("t5"), QStringLiteral(":K:"), QString(),
                                QString()),
              QString());
    EXPECT_EQ(core.Listabloques(QStringLiteral(";EST6##TSK001"), QString(), QString(), QString(), QString()),
              QString());

    setText(lines({"<ESTTSK002>Estados", "<;EST600TSK002>A|1|2|||K||", "</EST600TSK002>", "<;EST601TSK002>B|1|2|||J||",
                   "</EST601TSK002>", "</ESTTSK002>"}));
    EXPECT_EQ(core.Listabloques(QStringLiteral(";EST6##TSK002"), QStringLiteral("t5"), QStringLiteral(":K:"),
                                QStringLiteral("v."), QString()),
              QStringLiteral("v.A"));
}

}  // namespace
