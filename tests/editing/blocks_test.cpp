// Conditional blocks in maneuver lists: link numbers, finding the opener that may take an else line, and
// opening, else and closing lines kept together through edits and removals.
#include "editingtest.h"

#include <QMap>

namespace {

using txt::Item;

QString line(const char* key, const QString& action) { return rec(key, "|" + action, 8); }
QString opener(const char* target, const char* op, int link) {
    return QStringLiteral("FLG.BHV000.All;VAR.%1;FNC.EVL.%2;CPL.CTE002.0;XTN.EVL007.%3")
        .arg(QString::fromUtf8(target), QString::fromUtf8(op))
        .arg(link);
}
QString elseLine(int link) {
    return closingLine(link).replace(QStringLiteral("FNC.EVL.}"), QStringLiteral("FNC.EVL.}else{"));
}
const QString kBody = QStringLiteral("FLG.BHV000.All;VAR.ATR001.$y;FNC.LET.=;CPL.SON000.$ON;XTN.NOV000.No_Var");
// An ordinary maneuver that holds "FNC.EVL." inside another token.
const QString kLookalike = QStringLiteral("FLG.BHV000.All;VAR.ATR002.$z;FNC.LET.=;CPL.CTE004.FNC.EVL.};XTN.OPC000.__");

// State 0: block 1 (with else) around block 10 (with else), then loop block 2.
// State 1: block 3 around block 4, which has an else line. State 2: block 5 without else.
QString blocksApp() {
    return appText({
        QStringLiteral("<MNBEST000TSK000>Maniobras"),
        line(":MNB000EST000TSK000", opener("ATR000.$x", ">", 1)),
        line(":MNB001EST000TSK000", kBody),
        line(":MNB002EST000TSK000", opener("ATR001.$y", "==", 10)),
        line(":MNB003EST000TSK000", kLookalike),
        line(":MNB004EST000TSK000", elseLine(10)),
        line(":MNB005EST000TSK000", kBody),
        line(":MNB006EST000TSK000", closingLine(10)),
        line(":MNB007EST000TSK000", elseLine(1)),
        line(":MNB008EST000TSK000", closingLine(1)),
        line(":MNB009EST000TSK000",
             "FLG.BHV000.All;VAR.ATR003.$i;FNC.EVL.++;CPL.CTE002.0;XTN.EVL007.2;XTP.CTE002.9;XTQ.CTE002.1"),
        line(":MNB010EST000TSK000", closingLine(2)),
        QStringLiteral("</MNBEST000TSK000>"),
        QStringLiteral("<MNBEST001TSK000>Maniobras"),
        line(":MNB000EST001TSK000", opener("ATR000.$x", "<", 3)),
        line(":MNB001EST001TSK000", opener("ATR001.$y", "!=", 4)),
        line(":MNB002EST001TSK000", elseLine(4)),
        line(":MNB003EST001TSK000", closingLine(4)),
        line(":MNB004EST001TSK000", closingLine(3)),
        QStringLiteral("</MNBEST001TSK000>"),
        QStringLiteral("<MNBEST002TSK000>Maniobras"),
        line(":MNB000EST002TSK000", opener("ATR000.$x", "an", 5)),
        line(":MNB001EST002TSK000", kBody),
        line(":MNB002EST002TSK000", closingLine(5)),
        QStringLiteral("</MNBEST002TSK000>"),
    });
}

class Blocks : public EditingTest {
protected:
    Blocks() { setText(blocksApp()); }

    // The operators of the lines holding each block link, in text order.
    QMap<QString, QStringList> blockLines() {
        QMap<QString, QStringList> blocks;
        for (const QString& l : text().split(QStringLiteral("\r\n"))) {
            if (!l.startsWith(QLatin1String("<:MNB"))) continue;
            const QString action = Item(l, 1, QStringLiteral("|"));
            const QString link = Item(action, 4, QStringLiteral(";"));
            if (link.startsWith(QLatin1String("XTN.EVL007.")))
                blocks[link] << Item(action, 2, QStringLiteral(";")).mid(8);
        }
        return blocks;
    }
    // Every block is an opener, at most one else line and a closing line, in this order.
    void expectPaired() {
        const QMap<QString, QStringList> blocks = blockLines();
        for (auto it = blocks.begin(); it != blocks.end(); ++it) {
            const QStringList& ops = it.value();
            const bool shape = (ops.size() == 2 || (ops.size() == 3 && ops.at(1) == QLatin1String("}else{"))) &&
                               !ops.first().startsWith(QLatin1Char('}')) && ops.last() == QLatin1String("}");
            EXPECT_TRUE(shape) << it.key().toStdString() << ": " << ops.join(QLatin1Char(' ')).toStdString();
        }
    }
    int holders(int link) {
        return static_cast<int>(blockLines().value(QStringLiteral("XTN.EVL007.%1").arg(link)).size());
    }
    QString findIf(const char* key, const char* option = "FIND_IF") {
        QString o = QString::fromUtf8(option);
        return core.Admincondicion(o, QString::fromUtf8(key));
    }
};

TEST_F(Blocks, FindsTheOpenerThatMayTakeAnElseLine) {
    expectPaired();
    EXPECT_EQ(findIf(":MNB002EST002TSK000"), QStringLiteral(":MNB000EST002TSK000"));
    EXPECT_EQ(findIf(":MNB008EST000TSK000"), QString());  // the block already has an else line
    EXPECT_EQ(findIf(":MNB010EST000TSK000"), QString());  // a loop
    EXPECT_EQ(findIf(":MNB004EST001TSK000"), QString());  // the walk stops at an inner else line
    EXPECT_EQ(findIf(":MNB003EST001TSK000"), QString());  // has its else line
    EXPECT_EQ(findIf(":MNB001EST002TSK000"), QString());  // not a closing line
    EXPECT_EQ(findIf(":MNB002EST002TSK000", "FIND"), QString());
    EXPECT_EQ(findIf(":MNB009EST002TSK000"), QString());
    EXPECT_EQ(findIf(":TRN000EST002TSK000"), QString());
}

TEST_F(Blocks, RemovingABlockLineTakesItsPartnersOnly) {
    struct Case {
        const char* key;
        QStringList gone;  // the lines removed
    };
    const Case cases[] = {
        // An opener with an else line: the three marker lines go, the body stays (block 10 included).
        {":MNB000EST000TSK000", {":MNB000EST000TSK000", ":MNB007EST000TSK000", ":MNB008EST000TSK000"}},
        // A closing line takes the opener and the else line; an else line goes alone.
        {":MNB006EST000TSK000", {":MNB002EST000TSK000", ":MNB004EST000TSK000", ":MNB006EST000TSK000"}},
        {":MNB004EST000TSK000", {":MNB004EST000TSK000"}},
        {":MNB010EST000TSK000", {":MNB009EST000TSK000", ":MNB010EST000TSK000"}},
        // Ordinary maneuvers go alone, also one holding "FNC.EVL." in another token.
        {":MNB003EST000TSK000", {":MNB003EST000TSK000"}},
        {":MNB001EST000TSK000", {":MNB001EST000TSK000"}},
    };
    for (const Case& c : cases) {
        setText(blocksApp());
        const QString key = QString::fromUtf8(c.key);
        core.Quitamaniobra(key, QStringLiteral("MNB") + key.mid(7));
        for (const QString& l : blocksApp().split(QStringLiteral("\r\n"))) {
            const QString k = l.section(QLatin1Char('>'), 0, 0).mid(1);
            if (!k.startsWith(QLatin1String(":MNB"))) continue;
            EXPECT_EQ(has(QLatin1Char('<') + k + QLatin1Char('>')), !c.gone.contains(k))
                << c.key << " " << k.toStdString();
        }
        expectPaired();
    }
}

TEST_F(Blocks, LeavingTheBlockFamilyRemovesThePartnerLines) {
    // An opener made an assignment: its else and closing lines go, the inner block stays.
    core.Editamaniobra(QStringLiteral(":MNB000EST000TSK000"), QStringLiteral("FNCMNB_02"), QStringLiteral("LET.="),
                       QString(), QString(), QString(), QString(), 0, 0, 0, 0);
    EXPECT_EQ(fieldOf(QStringLiteral(":MNB000EST000TSK000"), 1),
              QStringLiteral("FLG.BHV000.All;VAR.ATR000.$x;FNC.ASG.=;CPL.CTE002.0;XTN.OPC000.__"));
    EXPECT_EQ(holders(1), 0);
    EXPECT_EQ(holders(10), 3);
    expectPaired();
    // A function as target of a closing line dissolves its block too.
    core.Editamaniobra(QStringLiteral(":MNB006EST000TSK000"), QStringLiteral("VARMNB_01"),
                       QStringLiteral("FUN002.Resta_2"), QString(), QString(), QString(), QString(), 0, 0, 0, 0);
    EXPECT_EQ(holders(10), 0);
    EXPECT_TRUE(has(QStringLiteral("<:MNB006EST000TSK000>|FLG.BHV000.All;VAR.NOV000.No_Var;FNC.ASG.=!Resta_2 (")));
    expectPaired();
}

TEST_F(Blocks, ClosingAndElseLinesKeepTheirOperator) {
    const QString before = text();
    core.Editamaniobra(QStringLiteral(":MNB008EST000TSK000"), QStringLiteral("FNCMNB_02"), QStringLiteral("EVL.>"),
                       QString(), QString(), QString(), QString(), 0, 0, 0, 0);
    core.Editamaniobra(QStringLiteral(":MNB007EST000TSK000"), QStringLiteral("FNCMNB_02"), QStringLiteral("EVL.<"),
                       QString(), QString(), QString(), QString(), 0, 0, 0, 0);
    EXPECT_EQ(text(), before);
    expectPaired();
}

TEST_F(Blocks, SynchronisingALinkEditsTheLinesOfThatBlockOnly) {
    core.Sincronizaestructuras(QStringLiteral("XTN.EVL007.1"), QStringLiteral("FLGMNB_00"),
                               QStringLiteral("BHV001.Initializing"));
    for (const char* key : {":MNB000EST000TSK000", ":MNB007EST000TSK000", ":MNB008EST000TSK000"})
        EXPECT_EQ(Item(fieldOf(QString::fromUtf8(key), 1), 0, QStringLiteral(";")),
                  QStringLiteral("FLG.BHV001.Initializing"))
            << key;
    for (const char* key : {":MNB002EST000TSK000", ":MNB004EST000TSK000", ":MNB006EST000TSK000", ":MNB001EST000TSK000"})
        EXPECT_EQ(Item(fieldOf(QString::fromUtf8(key), 1), 0, QStringLiteral(";")), QStringLiteral("FLG.BHV000.All"))
            << key;
    EXPECT_EQ(core.Presentaaccion(fieldOf(QStringLiteral(":MNB008EST000TSK000"), 1)), QStringLiteral("i.}"));
    expectPaired();

    // Synchronising an operator outside the family dissolves the block once: the opener is edited, the rest go.
    core.Sincronizaestructuras(QStringLiteral("XTN.EVL007.10"), QStringLiteral("FNCMNB_02"), QStringLiteral("LET.="));
    EXPECT_EQ(holders(10), 0);
    EXPECT_EQ(Item(fieldOf(QStringLiteral(":MNB002EST000TSK000"), 1), 2, QStringLiteral(";")),
              QStringLiteral("FNC.ASG.="));
    EXPECT_TRUE(has(QStringLiteral("<:MNB005EST000TSK000>")));
    expectPaired();
}

TEST_F(Blocks, OpeningABlockAddsItsClosingLineRightAfterTheOpener) {
    // The body maneuver of state 2 becomes the opener of block 0, the lowest link free in the application.
    const QString body = QStringLiteral(":MNB001EST002TSK000");
    core.Editamaniobra(body, QStringLiteral("FNCMNB_02"), QStringLiteral("EVL.<="), QString(), QString(), QString(),
                       QString(), 0, 0, 0, 0);
    EXPECT_TRUE(has(
        QStringLiteral("<:MNB001EST002TSK000>|FLG.BHV000.All;VAR.ATR001.$y;FNC.EVL.<=;CPL.CTE002.0;XTN.EVL007.0|")));
    EXPECT_TRUE(has(QStringLiteral("<:MNB001EST002TSK000>|") + fieldOf(body, 1) +
                    QStringLiteral("||||||\r\n<:MNB003EST002TSK000>|") + closingLine(0) +
                    QStringLiteral("||||||\r\n<:MNB002EST002TSK000>|")));
    expectPaired();
    QStringList readable;
    for (const char* key : {":MNB000EST002TSK000", ":MNB001EST002TSK000", ":MNB003EST002TSK000", ":MNB002EST002TSK000"})
        readable << core.Presentaaccion(fieldOf(QString::fromUtf8(key), 1));
    EXPECT_EQ(readable, (QStringList{QStringLiteral("a.if($x an 0){"), QStringLiteral("a.if($y <= 0){"),
                                     QStringLiteral("a.}"), QStringLiteral("a.}")}));

    // Another opener operator keeps the block. A closing line made an assignment takes its opener away, and
    // made a loop it closes at the block's end, under the number (and the link) that became free.
    core.Editamaniobra(body, QStringLiteral("FNCMNB_02"), QStringLiteral("EVL.!="), QString(), QString(), QString(),
                       QString(), 0, 0, 0, 0);
    EXPECT_EQ(holders(0), 2);
    core.Editamaniobra(QStringLiteral(":MNB004EST001TSK000"), QStringLiteral("FNCMNB_02"), QStringLiteral("LET.="),
                       QString(), QString(), QString(), QString(), 0, 0, 0, 0);
    core.Editamaniobra(QStringLiteral(":MNB004EST001TSK000"), QStringLiteral("FNCMNB_02"), QStringLiteral("EVL.++"),
                       QString(), QString(), QString(), QString(), 0, 0, 0, 0);
    EXPECT_TRUE(
        has(QStringLiteral("<:MNB004EST001TSK000>|FLG.BHV000.All;VAR.NOQ002.No_Sale;FNC.EVL.++;CPL.NAC003.No_Acción;"
                           "XTN.EVL007.3;XTP.CTE002.1;XTQ.CTE002.1|")));
    EXPECT_TRUE(has(QStringLiteral("|\r\n<:MNB000EST001TSK000>|") + closingLine(3) +
                    QStringLiteral("||||||\r\n</MNBEST001TSK000>")));
    expectPaired();
}

TEST_F(Blocks, LinkNumbersAreWholeTokens) {
    struct Case {
        QStringList links;
        int free;
    };
    QStringList zeroToNine;
    for (int n = 0; n <= 9; ++n) zeroToNine << QString::number(n);
    const Case cases[] = {
        {{}, 0},
        {zeroToNine, 10},
        {{QStringLiteral("0"), QStringLiteral("10")}, 1},  // "...007.1" inside "...007.10" is not link 1
        {{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("21")}, 3},
    };
    for (const Case& c : cases) {
        QStringList l{QStringLiteral("<MNBEST000TSK000>Maniobras")};
        for (const QString& n : c.links) l << rec(":MNB000EST000TSK000", "|" + closingLine(n.toInt()), 8);
        l << QStringLiteral("</MNBEST000TSK000>");
        QString t;
        for (const QString& x : l) t += QStringLiteral("\r\n") + x;
        setText(t);
        EXPECT_EQ(editing.freeBlockLink(), c.free) << c.links.join(QLatin1Char(',')).toStdString();
    }
}

TEST_F(Blocks, ANewBlockIsRefusedWhenNoLinkIsLeft) {
    QString t = QStringLiteral("\r\n<MNBEST000TSK000>Maniobras\r\n") + rec(":MNB000EST000TSK000", "|" + kBody, 8);
    for (int n = 0; n <= 99; ++n) t += QStringLiteral("\r\n") + rec(":MNB001EST000TSK000", "|" + closingLine(n), 8);
    t += QStringLiteral("\r\n</MNBEST000TSK000>");
    setText(t);
    EXPECT_EQ(editing.freeBlockLink(), -1);
    core.Editamaniobra(QStringLiteral(":MNB000EST000TSK000"), QStringLiteral("FNCMNB_02"), QStringLiteral("EVL.>"),
                       QString(), QString(), QString(), QString(), 0, 0, 0, 0);
    EXPECT_EQ(text(), t);
    EXPECT_EQ(marks(), 0);
    EXPECT_EQ(dialogFake.messages(), QStringList{QStringLiteral("No Quedan Enlaces Libres para un Nuevo Bloque... "
                                                                "Quite Algún Bloque Condicional")});
}

}  // namespace
