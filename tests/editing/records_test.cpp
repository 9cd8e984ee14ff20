// Record insertion and removal: cuts, block bodies, removal cascades of pins, tasks and states.
#include "editingtest.h"

namespace {

using txt::InStr;

class Records : public EditingTest {};

TEST_F(Records, CutsOneRecordLineOrOneWholeBlock) {
    const QString app = lines({"<A>x", "<:REC000>a|b", "<;BLK000>n|", "<DOC000BLK000>", "</DOC000BLK000>", "</BLK000>",
                               "<:REC001>c|d", "</A>"});
    struct Case {
        const char* key;
        const char* lineStart;  // the line whose line feed is given ("" for a position that is no line feed)
        QString result;         // "" when nothing changes
    };
    const Case cases[] = {
        {":REC000", "<:REC000>", lines({"<A>x", "<;BLK000>n|", "<DOC000BLK000>", "</DOC000BLK000>", "</BLK000>", "<:REC001>c|d", "</A>"})},
        {";BLK000", "<;BLK000>", lines({"<A>x", "<:REC000>a|b", "<:REC001>c|d", "</A>"})},
        {";BLK001", "<;BLK000>", QString()},   // no closing line for that key
        {"#REC000", "<:REC000>", QString()},   // neither ":" nor ";"
        {":REC000", "", QString()},            // not at a line feed
    };
    for (const Case& c : cases) {
        setText(app);
        const int at = *c.lineStart ? InStr(app, QString::fromUtf8(c.lineStart)) - 1 : InStr(app, QStringLiteral("a|b"));
        editing.Borraregistro(at, QString::fromUtf8(c.key));
        EXPECT_EQ(text(), c.result.isEmpty() ? app : c.result) << c.key;
    }
    EXPECT_EQ(marks(), 0);  // direct cuts set no indicator
}

TEST_F(Records, CutsNothingWithoutALineEndAfterTheLine) {
    const QString app = lines({"<A>x", "<:REC000>a|b"});
    setText(app);
    editing.Borraregistro(InStr(app, QStringLiteral("<:REC000>")) - 1, QStringLiteral(":REC000"));
    EXPECT_EQ(text(), app);
}

TEST_F(Records, ReplacesTheBodyOfABlock) {
    struct Case {
        QString before;
        const char* body;
        QString after;  // "" when nothing changes
    };
    const Case cases[] = {
        {lines({"<KTE>Constantes", "<:KTE000>a|1", "<:KTE001>b|2", "</KTE>", "<X>"}), "<:KTE000>c|3",
         lines({"<KTE>Constantes", "<:KTE000>c|3", "</KTE>", "<X>"})},
        {lines({"<KTE>Constantes", "<:KTE000>a|1", "</KTE>"}), "", lines({"<KTE>Constantes", "", "</KTE>"})},
        {lines({"<KTE>Constantes", "</KTE>"}), "<:KTE000>c|3\r\n<:KTE001>d|4",
         lines({"<KTE>Constantes", "<:KTE000>c|3", "<:KTE001>d|4", "</KTE>"})},
        {lines({"<ROM>Tablas", "<:ROM000>a|1", "</ROM>"}), "<:KTE000>c|3", QString()},  // no such block
        {lines({"<KTE>Constantes", "<:KTE000>a|1"}), "<:KTE000>c|3", QString()},       // no closing line
    };
    for (const Case& c : cases) {
        setText(c.before);
        core.Reemplazabloque(QString::fromUtf8(c.body), QStringLiteral("KTE"), QStringLiteral("/KTE"));
        EXPECT_EQ(text(), c.after.isEmpty() ? c.before : c.after) << c.body;
    }
    EXPECT_EQ(marks(), 0);
}

TEST_F(Records, RemovingAnOutputPinClearsEveryLinkToIt) {
    setText(linksApp());
    core.Quitarregistro(QStringLiteral(":TOT000TSK000"), QStringLiteral("TOTTSK000"), 0, 0);
    EXPECT_FALSE(has(QStringLiteral(":TOT000TSK000")));
    // The outputs that copied it lose their link; the other task's input pin gets its default name back.
    for (const char* out : {":OUT000", ":OUT002", ":OUT003"}) EXPECT_EQ(fieldOf(QString::fromUtf8(out), 3), QString()) << out;
    EXPECT_EQ(fields(QStringLiteral(":TIN000TSK001")), QStringLiteral("Varinp_1_1|||||Varinp_1_1||"));
    // Operands naming the renamed pin in its task follow it.
    EXPECT_TRUE(has(QStringLiteral("OPR.TIN000.Varinp_1_1;")));
    // The other pins keep their links; the connection block holds nothing about the removed pin.
    EXPECT_EQ(fieldOf(QStringLiteral(":MON000"), 3), QStringLiteral(":TOT001TSK000"));
    EXPECT_TRUE(has(QStringLiteral("<:VRI000>")));
}

TEST_F(Records, RemovingATaskRemovesItsOutputPinsFirst) {
    setText(linksApp());
    core.Quitarregistro(QStringLiteral(";TSK000"), QStringLiteral("TSK"), 0, 0);
    // Nothing names the task or anything of it any more: pins, links, intermediate variable, states.
    EXPECT_FALSE(has(QStringLiteral("TSK000"))) << text().toStdString();
    EXPECT_FALSE(has(QStringLiteral("<:VRI000>")));
    for (const char* var : {":OUT000", ":OUT002", ":OUT003", ":MON000", ":ATR000"})
        EXPECT_EQ(fieldOf(QString::fromUtf8(var), 3), QString()) << var;
    EXPECT_EQ(fieldOf(QStringLiteral(":TIN000TSK001"), 0), QStringLiteral("Varinp_1_1"));
    EXPECT_TRUE(has(QStringLiteral("<;TSK001>AUXILIAR")));
    EXPECT_TRUE(has(QStringLiteral("<TSK>Tareas\r\n<;TSK001>")));
}

TEST_F(Records, RemovingARoutineRemovesItsOutputPins) {
    setText(lines({"<RUT>Rutinas", "<;RUT001>Rutina_1|||||||", "<RINRUT001>Entradas", "<:RIN000RUT001>Ent|||||Ent||",
                   "</RINRUT001>", "<ROTRUT001>Salidas", "<:ROT000RUT001>Sal|||:OUT000||Sal||", "</ROTRUT001>",
                   "</RUT001>", "</RUT>", "<OUT>Salidas|1||1|", "<:OUT000>Motor|1|p=0|:ROT000RUT001|||||", "</OUT>"}));
    EXPECT_EQ(editing.Limpiapines(QStringLiteral(";RUT001")), -1);
    EXPECT_FALSE(has(QStringLiteral("<:ROT000RUT001>")));
    EXPECT_EQ(fieldOf(QStringLiteral(":OUT000"), 3), QString());
    EXPECT_EQ(editing.Limpiapines(QStringLiteral(";RUT001")), 0);  // nothing left
    EXPECT_EQ(editing.Limpiapines(QStringLiteral(";EST000TSK000")), 0);
}

TEST_F(Records, RemovingAStateRemovesItsTransitionsAndEveryOriginLeadingToIt) {
    setText(linksApp());
    core.Quitarestado(QStringLiteral(";EST001TSK000"), QStringLiteral("ESTTSK000"));
    EXPECT_FALSE(has(QStringLiteral("EST001TSK000")));
    // Both origins that entered the state are gone; the one entering another state stays.
    EXPECT_FALSE(has(QStringLiteral("<:ORG000TSK000>")));
    EXPECT_FALSE(has(QStringLiteral("<:ORG001TSK000>")));
    EXPECT_EQ(fieldOf(QStringLiteral(":ORG002TSK000"), 5), QStringLiteral("Tercero"));
    // The transition to the state went, the one to another state stayed; the other task is untouched.
    EXPECT_FALSE(has(QStringLiteral("<:TRN000EST000TSK000>")));
    EXPECT_TRUE(has(QStringLiteral("<:TRN001EST000TSK000>;EST000TSK000|")));
    EXPECT_TRUE(has(QStringLiteral("<:ORG000TSK001>;EST001TSK001|")));
    EXPECT_TRUE(has(QStringLiteral("<:TRN000EST001TSK001>;EST001TSK001|")));
}

TEST_F(Records, RemovingAStateRecordAloneLeavesItsOrigins) {
    setText(linksApp());
    core.Quitarregistro(QStringLiteral(";EST001TSK000"), QStringLiteral("ESTTSK000"), 0, 0);
    EXPECT_FALSE(has(QStringLiteral("<;EST001TSK000>")));
    EXPECT_FALSE(has(QStringLiteral("<:TRN000EST000TSK000>")));
    EXPECT_TRUE(has(QStringLiteral("<:ORG000TSK000>;EST001TSK000|")));
}

TEST_F(Records, RemovingWhatIsMissingOnlyRecalculates) {
    setText(lines({"<INP>Entradas|9||9|", "<:INP000>Marcha|1|p=7|||||||", "</INP>"}));
    core.Quitarregistro(QStringLiteral(":INP005"), QStringLiteral("INP"), 0, 0);
    EXPECT_EQ(text(), lines({"<INP>Entradas|9||9|", "<:INP000>Marcha|1|p=7|||||||", "</INP>"}));
    core.Quitarregistro(QStringLiteral(":INP005"), QStringLiteral("INP"), 0, -1);
    EXPECT_EQ(text(), lines({"<INP>Entradas|1||1|", "<:INP000>Marcha|1|p=0|||||||", "</INP>"}));
}

}  // namespace
