// Record insertion and removal: cuts, block bodies, removal cascades of pins, tasks and states.
#include "editingtest.h"

namespace {

using txt::InStr;

class Records : public EditingTest {};

// The first character of the key decides how much goes: ":" cuts a single line, while ";" cuts
// through to the closing line built from the same key, nested blocks included. That is why
// ";BLK001" given at the line of BLK000 changes nothing: the text has no "</BLK001>".
TEST_F(Records, CutsOneRecordLineOrOneWholeBlock) {
    const QString app = lines({"<A>x", "<:REC000>a|b", "<;BLK000>n|", "<DOC000BLK000>", "</DOC000BLK000>", "</BLK000>",
                               "<:REC001>c|d", "</A>"});
    struct Case {
        const char* key;
        const char* lineStart;  // the line whose line feed is given ("" for a position that is no line feed)
        QString result;         // "" when nothing changes
    };
    const Case cases[] = {
        {":REC000", "<:REC000>",
         lines({"<A>x", "<;BLK000>n|", "<DOC000BLK000>", "</DOC000BLK000>", "</BLK000>", "<:REC001>c|d", "</A>"})},
        {";BLK000", "<;BLK000>", lines({"<A>x", "<:REC000>a|b", "<:REC001>c|d", "</A>"})},
        {";BLK001", "<;BLK000>", QString()},  // no closing line for that key
        {"#REC000", "<:REC000>", QString()},  // neither ":" nor ";"
        {":REC000", "", QString()},           // not at a line feed
    };
    for (const Case& c : cases) {
        setText(app);
        // One less than the start of the line is the line feed in front of it, the position
        // Borraregistro expects. The position of "a|b" lies inside a record and has to be refused,
        // even though the key given with it exists.
        const int at = *c.lineStart ? InStr(app, QString::fromUtf8(c.lineStart)) - 1
                                    : InStr(app, QStringLiteral("a|b"));
        editing.Borraregistro(at, QString::fromUtf8(c.key));
        EXPECT_EQ(text(), c.result.isEmpty() ? app : c.result) << c.key;
    }
    EXPECT_EQ(marks(), 0);  // direct cuts set no indicator
}

// The record is the last line of the text, so no line end marks where the cut would stop, and the
// text has to stay whole.
TEST_F(Records, CutsNothingWithoutALineEndAfterTheLine) {
    const QString app = lines({"<A>x", "<:REC000>a|b"});
    setText(app);
    editing.Borraregistro(InStr(app, QStringLiteral("<:REC000>")) - 1, QStringLiteral(":REC000"));
    EXPECT_EQ(text(), app);
}

// The head line and the closing line stay, and what stands between them is exchanged as a whole,
// however many records it held. An empty body still leaves one empty line between the two. Without
// both lines the text is left alone.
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
        {lines({"<KTE>Constantes", "<:KTE000>a|1"}), "<:KTE000>c|3", QString()},        // no closing line
    };
    for (const Case& c : cases) {
        setText(c.before);
        // The block names go in without angle brackets, and the closing one carries its slash.
        core.Reemplazabloque(QString::fromUtf8(c.body), QStringLiteral("KTE"), QStringLiteral("/KTE"));
        EXPECT_EQ(text(), c.after.isEmpty() ? c.before : c.after) << c.body;
    }
    EXPECT_EQ(marks(), 0);
}

// Removing a pin has to free whatever it fed before its line goes, or other records would keep a
// key that no longer exists. The search for the bare key covers the whole text, so it also catches
// leftovers in field 3 of a variable or in a connection record.
TEST_F(Records, RemovingAnOutputPinClearsEveryLinkToIt) {
    setText(linksApp());
    core.Quitarregistro(QStringLiteral(":TOT000TSK000"), QStringLiteral("TOTTSK000"), 0, 0);
    EXPECT_FALSE(has(QStringLiteral(":TOT000TSK000")));
    // The outputs that copied it lose their link; the other task's input pin gets its default name back.
    for (const char* out : {":OUT000", ":OUT002", ":OUT003"})
        EXPECT_EQ(fieldOf(QString::fromUtf8(out), 3), QString()) << out;
    // A default name is made of the pin number plus one and the number of its task: TIN000TSK001
    // gives Varinp_1_1.
    EXPECT_EQ(fields(QStringLiteral(":TIN000TSK001")), QStringLiteral("Varinp_1_1|||||Varinp_1_1||"));
    // Operands naming the renamed pin in its task follow it.
    EXPECT_TRUE(has(QStringLiteral("OPR.TIN000.Varinp_1_1;")));
    // The other pins keep their links; the connection block holds nothing about the removed pin.
    EXPECT_EQ(fieldOf(QStringLiteral(":MON000"), 3), QStringLiteral(":TOT001TSK000"));
    // VRI000 stays here but goes when the whole task is removed in the next test, so dropping one
    // pin must not sweep up the intermediate variables of its siblings.
    EXPECT_TRUE(has(QStringLiteral("<:VRI000>")));
}

// Links into a task come from outside its block, so cutting the block alone would leave variables
// and pins of other tasks pointing at nothing. The output pins therefore go through their own
// removal first, which frees the variables and gives the input pin of TSK001 its default name.
TEST_F(Records, RemovingATaskRemovesItsOutputPinsFirst) {
    setText(linksApp());
    core.Quitarregistro(QStringLiteral(";TSK000"), QStringLiteral("TSK"), 0, 0);
    // Nothing names the task or anything of it any more: pins, links, intermediate variable, states.
    EXPECT_FALSE(has(QStringLiteral("TSK000"))) << text().toStdString();
    // The intermediate variable stands in the VRI block, outside the task, and has to be removed
    // separately.
    EXPECT_FALSE(has(QStringLiteral("<:VRI000>")));
    for (const char* var : {":OUT000", ":OUT002", ":OUT003", ":MON000", ":ATR000"})
        EXPECT_EQ(fieldOf(QString::fromUtf8(var), 3), QString()) << var;
    EXPECT_EQ(fieldOf(QStringLiteral(":TIN000TSK001"), 0), QStringLiteral("Varinp_1_1"));
    EXPECT_TRUE(has(QStringLiteral("<;TSK001>AUXILIAR")));
    // TSK001 moves up to the first place in the block but keeps its number, since keys are not
    // renumbered after a removal.
    EXPECT_TRUE(has(QStringLiteral("<TSK>Tareas\r\n<;TSK001>")));
}

// Limpiapines answers -1 when it removed output pins and 0 when it found none to remove. Here the
// routine itself is not removed, so the second call meets the same routine without its output pin.
// A state key gives 0 as well.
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

// Quitarestado works on the whole task: it takes the state with everything inside it, then the
// transitions and origins elsewhere that lead to it. Targets are compared by their full key, so
// EST001TSK001, which has the same state number in another task, keeps its origin and transition.
TEST_F(Records, RemovingAStateRemovesItsTransitionsAndEveryOriginLeadingToIt) {
    setText(linksApp());
    core.Quitarestado(QStringLiteral(";EST001TSK000"), QStringLiteral("ESTTSK000"));
    EXPECT_FALSE(has(QStringLiteral("EST001TSK000")));
    // Both origins that entered the state are gone; the one entering another state stays.
    EXPECT_FALSE(has(QStringLiteral("<:ORG000TSK000>")));
    EXPECT_FALSE(has(QStringLiteral("<:ORG001TSK000>")));
    // The name in field 5 shows that ORG002 is still the same record and was not renumbered into
    // the gap left by the two removed origins.
    EXPECT_EQ(fieldOf(QStringLiteral(":ORG002TSK000"), 5), QStringLiteral("Tercero"));
    // The transition to the state went, the one to another state stayed; the other task is untouched.
    EXPECT_FALSE(has(QStringLiteral("<:TRN000EST000TSK000>")));
    EXPECT_TRUE(has(QStringLiteral("<:TRN001EST000TSK000>;EST000TSK000|")));
    EXPECT_TRUE(has(QStringLiteral("<:ORG000TSK001>;EST001TSK001|")));
    EXPECT_TRUE(has(QStringLiteral("<:TRN000EST001TSK001>;EST001TSK001|")));
}

// Quitarregistro clears the transitions to a state but not the origins, which go on naming the
// removed key. Clearing the origins is a step of Quitarestado, so the two calls are not
// interchangeable for states.
TEST_F(Records, RemovingAStateRecordAloneLeavesItsOrigins) {
    setText(linksApp());
    core.Quitarregistro(QStringLiteral(";EST001TSK000"), QStringLiteral("ESTTSK000"), 0, 0);
    EXPECT_FALSE(has(QStringLiteral("<;EST001TSK000>")));
    EXPECT_FALSE(has(QStringLiteral("<:TRN000EST000TSK000>")));
    EXPECT_TRUE(has(QStringLiteral("<:ORG000TSK000>;EST001TSK000|")));
}

// The head line and the position are wrong on purpose, so that a recalculation shows in the text.
TEST_F(Records, RemovingWhatIsMissingOnlyRecalculates) {
    setText(lines({"<INP>Entradas|9||9|", "<:INP000>Marcha|1|p=7|||||||", "</INP>"}));
    core.Quitarregistro(QStringLiteral(":INP005"), QStringLiteral("INP"), 0, 0);
    // With 0 as the last argument nothing is recounted, and the stale 9 and p=7 stay.
    EXPECT_EQ(text(), lines({"<INP>Entradas|9||9|", "<:INP000>Marcha|1|p=7|||||||", "</INP>"}));
    // With -1 the block is recounted although no record was removed: one record of size 1 gives
    // "1||1", and its position starts again at 0.
    core.Quitarregistro(QStringLiteral(":INP005"), QStringLiteral("INP"), 0, -1);
    EXPECT_EQ(text(), lines({"<INP>Entradas|1||1|", "<:INP000>Marcha|1|p=0|||||||", "</INP>"}));
}

}  // namespace

namespace {

// Fixture for insertions; its helpers let a test check separately which key a new record got and
// where its line landed, since the two need not agree.
class Additions : public EditingTest {
protected:
    // Returns the key under which the record was added, which can differ from the key passed in.
    // An empty complement leaves the contents to the template of the kind, and actualiza set to -1
    // asks for a recount.
    QString add(const char* key, const char* block, const char* mode = "", const char* complement = "",
                int actualiza = 0) {
        // Agregaregistro writes the default name back through this argument; the helper drops it,
        // and tests that need it call the method directly.
        QString name;
        return core.Agregaregistro(QString::fromUtf8(key), QString::fromUtf8(block), name, 0,
                                   QString::fromUtf8(complement), actualiza, QString::fromUtf8(mode));
    }
    // The keys of the record lines in text order.
    QStringList keys() {
        // Block heads and closing lines are skipped because no ":" or ";" follows their "<". From
        // "<:TIN002TSK000>Varinp_3_0" the part before ">" is taken and its "<" dropped, which
        // leaves ":TIN002TSK000".
        QStringList k;
        for (const QString& l : text().split(QStringLiteral("\r\n")))
            if (l.startsWith(QLatin1String("<:")) || l.startsWith(QLatin1String("<;")))
                k << l.section(QLatin1Char('>'), 0, 0).mid(1);
        return k;
    }
};

// The number in the key passed in is a proposal. In the block of EST001 the numbers 000 and 002
// are taken, so the record gets 001, yet its line goes to the end, behind 002. The order of the
// lines therefore says nothing about the order of the numbers.
TEST_F(Additions, AddsAtTheEndOfTheBlockUnderTheFirstFreeNumber) {
    setText(lines({"<MNBEST000TSK000>Maniobras", "</MNBEST000TSK000>", "<MNBEST001TSK000>Maniobras",
                   "<:MNB000EST001TSK000>|x||||||", "<:MNB002EST001TSK000>|y||||||", "</MNBEST001TSK000>"}));
    QString name;
    EXPECT_EQ(core.Agregaregistro(QStringLiteral(":MNB000EST000TSK000"), QStringLiteral("MNBEST000TSK000"), name, 0,
                                  QString(), 0),
              QStringLiteral(":MNB000EST000TSK000"));
    EXPECT_EQ(name, QStringLiteral("No_Salida_1"));  // the default name comes back, though a maneuver has none
    EXPECT_EQ(fields(QStringLiteral(":MNB000EST000TSK000")), QLatin1Char('|') + kNoAction + QStringLiteral("||||||"));
    EXPECT_EQ(add(":MNB000EST001TSK000", "MNBEST001TSK000"), QStringLiteral(":MNB001EST001TSK000"));
    EXPECT_EQ(keys(), (QStringList{QStringLiteral(":MNB000EST000TSK000"), QStringLiteral(":MNB000EST001TSK000"),
                                   QStringLiteral(":MNB002EST001TSK000"), QStringLiteral(":MNB001EST001TSK000")}));
    EXPECT_EQ(marks(), 2);
    // A missing block adds nothing; a kind without a template adds nothing but answers its key.
    const QString before = text();
    // An empty answer means that the block was not found. The DVC case below answers its key
    // without writing a line, so a key in return is no proof that a record exists.
    EXPECT_EQ(add(":MNB000EST009TSK000", "MNBEST009TSK000"), QString());
    setText(lines({"<DVC>Ajustes", "</DVC>"}));
    EXPECT_EQ(add(":DVC000", "DVC"), QStringLiteral(":DVC000"));
    EXPECT_EQ(text(), lines({"<DVC>Ajustes", "</DVC>"}));
}

// INSERT puts the new line in front of the reference record and CLOSE puts it behind. In both
// modes the key passed in is the reference, and the new record takes the first free number: with
// 000, 001 and 003 in use, that is 002.
TEST_F(Additions, InsertsInFrontOfOrAfterAReferenceRecord) {
    const QString pins = lines({"<TINTSK000>Entradas", "<:TIN000TSK000>A|||||A||", "<:TIN001TSK000>B|||||B||",
                                "<:TIN003TSK000>C|||||C||", "</TINTSK000>"});
    setText(pins);
    EXPECT_EQ(add(":TIN003TSK000", "TINTSK000", "INSERT"), QStringLiteral(":TIN002TSK000"));
    EXPECT_EQ(keys(), (QStringList{QStringLiteral(":TIN000TSK000"), QStringLiteral(":TIN001TSK000"),
                                   QStringLiteral(":TIN002TSK000"), QStringLiteral(":TIN003TSK000")}));
    EXPECT_EQ(fields(QStringLiteral(":TIN002TSK000")), QStringLiteral("Varinp_3_0|||||Varinp_3_0||"));

    const QString maneuvers = lines({"<MNBEST000TSK000>Maniobras", "<:MNB000EST000TSK000>|a||||||",
                                     "<:MNB001EST000TSK000>|b||||||", "</MNBEST000TSK000>", "<X>"});
    setText(maneuvers);
    // The complement "c" becomes field 1 of the new maneuver, in place of the default action.
    EXPECT_EQ(add(":MNB000EST000TSK000", "MNBEST000TSK000", "CLOSE", "c"), QStringLiteral(":MNB002EST000TSK000"));
    EXPECT_EQ(keys(), (QStringList{QStringLiteral(":MNB000EST000TSK000"), QStringLiteral(":MNB002EST000TSK000"),
                                   QStringLiteral(":MNB001EST000TSK000")}));
    setText(maneuvers);
    // Behind the last record the new line still has to land in front of the closing line of the
    // block.
    add(":MNB001EST000TSK000", "MNBEST000TSK000", "CLOSE", "c");
    EXPECT_TRUE(
        has(QStringLiteral("<:MNB001EST000TSK000>|b||||||\r\n<:MNB002EST000TSK000>|c||||||\r\n</MNBEST000TSK000>")));
    // A reference that is not in the block: the record goes to the block's end.
    setText(maneuvers);
    add(":MNB007EST000TSK000", "MNBEST000TSK000", "INSERT", "c");
    EXPECT_TRUE(has(QStringLiteral("<:MNB002EST000TSK000>|c||||||\r\n</MNBEST000TSK000>")));
}

// The pin and its variable name each other: field 3 of the pin holds :VRI000, and fields 0 and 5
// of VRI000 hold the key of the pin. An input pin gets no such variable, which is checked first,
// while the VRI block is still empty.
TEST_F(Additions, ANewOutputPinGetsItsIntermediateVariable) {
    setText(lines({"<VRI>Intermedias|0||0|", "</VRI>", "<TINTSK002>Entradas", "</TINTSK002>", "<TOTTSK002>Salidas",
                   "</TOTTSK002>"}));
    EXPECT_EQ(add(":TIN000TSK002", "TINTSK002"), QStringLiteral(":TIN000TSK002"));
    EXPECT_FALSE(has(QStringLiteral("<:VRI")));
    EXPECT_EQ(add(":TOT000TSK002", "TOTTSK002"), QStringLiteral(":TOT000TSK002"));
    EXPECT_EQ(fields(QStringLiteral(":TOT000TSK002")), QStringLiteral("Vorout_1_2|||:VRI000||Vorout_1_2||"));
    EXPECT_EQ(fields(QStringLiteral(":VRI000")), QStringLiteral(":TOT000TSK002|1|p=0|||:TOT000TSK002||"));
    EXPECT_TRUE(has(QStringLiteral("<VRI>Intermedias|1||1|")));
    // A second time for the same pin makes nothing.
    EXPECT_EQ(editing.Adminintermedias(QStringLiteral(":TOT000TSK002"), QString(), QString()), QString());
    EXPECT_FALSE(has(QStringLiteral("<:VRI001>")));
}

// The positions add up the sizes of the records in front: MON000 takes four registers from p=0, so
// MON001 starts at p=4. The head line then shows 5 registers in 2 records, replacing the stale
// "1||1".
TEST_F(Additions, RecalculatesPositionsWhenAsked) {
    setText(lines({"<MON>Monitores|1||1|", "<:MON000>Nivel[4]|4|p=0|||Nivel[4]||||||", "</MON>"}));
    EXPECT_EQ(add(":MON000", "MON", "", "", -1), QStringLiteral(":MON001"));
    EXPECT_EQ(text(), lines({"<MON>Monitores|5||2|", "<:MON000>Nivel[4]|4|p=0|||Nivel[4]||||||",
                             "<:MON001>monitor_2|1|p=4|||monitor_2||||||", "</MON>"}));
}

// There are two ways to make room. ARRAY adds a record under a new key and places its line in
// front of the reference, so existing keys keep their contents. The other mode keeps the keys in
// order and moves the contents up by one, so from CMD003 on a key stands for different contents
// than before.
TEST_F(Additions, InsertsAnArrayVariableInFrontOfTheClickedOne) {
    QStringList l{QStringLiteral("<CMD>Comandos|6||6|")};
    // Each variable has size 1 and its own number as position, so a shift by one shows at once in
    // field 2.
    for (int n = 0; n <= 5; ++n)
        l << rec(QStringLiteral(":CMD00%1").arg(n).toUtf8().constData(), QStringLiteral("C%1|1|p=%1|||C%1").arg(n), 12);
    l << QStringLiteral("</CMD>");
    QString app;
    for (const QString& x : l) app += QStringLiteral("\r\n") + x;
    setText(app);
    QString name;
    EXPECT_EQ(core.Insertaregistro(QStringLiteral(":CMD003"), QStringLiteral("CMD"), name, 0, QString(), -1,
                                   QStringLiteral("ARRAY")),
              QStringLiteral(":CMD006"));
    EXPECT_EQ(keys(), (QStringList{QStringLiteral(":CMD000"), QStringLiteral(":CMD001"), QStringLiteral(":CMD002"),
                                   QStringLiteral(":CMD006"), QStringLiteral(":CMD003"), QStringLiteral(":CMD004"),
                                   QStringLiteral(":CMD005")}));
    // Every key keeps its number; the register positions follow the order of the lines.
    EXPECT_EQ(fieldOf(QStringLiteral(":CMD006"), 2), QStringLiteral("p=3"));
    // Numbers 000 to 005 are taken, so the new record is CMD006. Its line comes fourth and gets
    // p=3, which pushes CMD003 to p=4.
    EXPECT_EQ(fieldOf(QStringLiteral(":CMD003"), 2), QStringLiteral("p=4"));
    EXPECT_TRUE(has(QStringLiteral("<CMD>Comandos|7||7|")));

    // Any other mode shifts the contents up from the reference's number.
    setText(app);
    // The first call left a name in this variable; clearing it gives the second call the same
    // start.
    name.clear();
    EXPECT_EQ(core.Insertaregistro(QStringLiteral(":CMD003"), QStringLiteral("CMD"), name, 0, QString(), 0, QString()),
              QString());
    QStringList names;
    // The record added at the end is number 006, hence the name comando_7. Its contents end up in
    // CMD003, while C3, C4 and C5 move to CMD004, CMD005 and CMD006.
    for (int n = 0; n <= 6; ++n) names << fieldOf(QStringLiteral(":CMD00%1").arg(n), 0);
    EXPECT_EQ(names, (QStringList{QStringLiteral("C0"), QStringLiteral("C1"), QStringLiteral("C2"),
                                  QStringLiteral("comando_7"), QStringLiteral("C3"), QStringLiteral("C4"),
                                  QStringLiteral("C5")}));
}

// The block is written anew and not just thinned out. Before the removal the record for ATR000 was
// the third, CNX002 with the name Connect_3; with both records of TOT000 gone it becomes CNX000
// and Connect_1.
TEST_F(Additions, RemovalRebuildsTheConnectionRecordsOfTheOwner) {
    setText(linksApp());
    core.Quitarregistro(QStringLiteral(":TOT000TSK000"), QStringLiteral("TOTTSK000"), 0, 0);
    EXPECT_TRUE(
        has(QStringLiteral("<CNXTSK000>Conexiones\r\n<:CNX000TSK000>Connect_1|||:TOT001TSK000||:ATR000||\r\n"
                           "</CNXTSK000>")));
}

}  // namespace
