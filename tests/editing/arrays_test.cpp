// Arrays of variables, the set-points' initial-value table kept in step with them, and the sheets of constants,
// value tables and redirections.
#include "editingtest.h"

namespace {

// Drives the editing core through array operations on a small application text and checks the
// rewritten records, the dialogs asked for and the property sheets opened. An operation word goes
// through array() to Adminarreglo, which works on the text loaded by setText; results are read
// back from that text by field. Fakes stand in for dialogs and sheets: tests queue answers before
// a call and compare the recorded calls after it. Set-point positions count elements, while their
// table holds two entries per element, so most expected values rest on position times two.
const QString kLength = QStringLiteral("VAL|OK_NO_WAIT_TIME=20000|Digite la Longitud del Vector|Aceptar|Cancelar||");
// The numbers of each call are appended to these prefixes: the proposed value, a 1, then the
// lowest and highest value. With 2|1|2|128 the dialog proposes 2 within 2 to 128.
const QString kValue = QStringLiteral("VAL|OK_NO_WAIT_TIME=20000|Digite el Valor Iniciaal|Aceptar|Cancelar||");

// Memories Cuenta, Nivel, Total; set-points Minimo[3] at 0, Medio[2] at 3, Limite[4] at 5 and Maximo at 9 with
// their table (the initial value of Medio is 300).
QString arraysApp(const char* table = "0;0;0;0;0;0;1;44;0;0;0;0;0;0;0;0;0;0;0;0") {
    // Each position is the sum of the lengths before it, and the group line carries that total and
    // the record count: 3+2+4+1 gives Ajustes|10||4|. Keep these in step when adding a variable,
    // and give the table two entries per element, here 20.
    return lines({"<ATR>Memorias|3||3|", "<:ATR000>Cuenta|1|p=0|||Cuenta||||||", "<:ATR001>Nivel|1|p=1|||Nivel||||||",
                  "<:ATR002>Total|1|p=2|||Total||||||", "</ATR>", "<AJS>Ajustes|10||4|",
                  "<:AJS000>Minimo[3]|3|p=0|||Minimo[3]||||||", "<:AJS001>Medio[2]|2|p=3|||Medio[2]||||||",
                  "<:AJS002>Limite[4]|4|p=5|||Limite[4]||||||", "<:AJS003>Maximo|1|p=9|||Maximo||||||", "</AJS>",
                  "<TBL>Tablas", "<:TBL001>Tbl_Ajustes||FIND=>AJS|TABLE||||", "</TBL>"})
        .replace(QStringLiteral("TABLE"), QString::fromUtf8(table));
}

class Arrays : public EditingTest {
protected:
    Arrays() { setText(arraysApp()); }
    // The key picks the record, and the name must be the one it has at that moment, brackets
    // included. ADD_ITEM passes its element count in the name's place. The tests expect text back
    // just from GETVAL; the other words answer with an empty string.
    QString array(const char* word, const char* key, const char* name, float corrX = 0) {
        return core.Adminarreglo(QString::fromUtf8(word), QString::fromUtf8(key), QString::fromUtf8(name), 0, 0, corrX);
    }
    QString table() { return fieldOf(QStringLiteral(":TBL001"), 3); }
    // Name, length and position of a variable.
    QString variable(const char* key) {
        const QString f = fields(QString::fromUtf8(key));
        return f.section(QLatin1Char('|'), 0, 2);
    }
    // Must stay declared before the guard that receives its address: members are destroyed in
    // reverse order, so the guard goes first and never outlives the fake.
    FakeProperties propFake;
    PortGuard<PropPort> propGuard{&propFake};
};

TEST_F(Arrays, AVariableBecomesAnArrayChangesItsLengthAndBecomesAScalarAgain) {
    struct Step {
        const char* word;
        const char* name;
        const char* answer;  // "" cancels
        QString dialog;      // the dialog shown, "" for none
        const char* nivel;   // name, length and position of Nivel afterwards
        const char* total;
    };
    // The steps share one text, so each starts from what the previous one left and their order
    // matters. Total follows Nivel: at position 1 with 8 elements it moves to 1+8=9, with 4 to 5,
    // and as a scalar back to 2. The answer 1 lies under the minimum of 2 and changes nothing.
    const Step steps[] = {
        {"ARRAY", "Nivel", "", kLength + "2|1|2|128", "Nivel|1|p=1", "Total|1|p=2"},
        {"ARRAY", "Nivel", "1", kLength + "2|1|2|128", "Nivel|1|p=1", "Total|1|p=2"},
        {"ARRAY", "Nivel", "8", kLength + "2|1|2|128", "Nivel[8]|8|p=1", "Total|1|p=9"},
        {"REDIM", "Nivel[8]", "8", kLength + "8|1|2|128", "Nivel[8]|8|p=1", "Total|1|p=9"},
        {"REDIM", "Nivel[8]", "4", kLength + "8|1|2|128", "Nivel[4]|4|p=1", "Total|1|p=5"},
        {"REDIM", "Nivel[4]", "", kLength + "4|1|2|128", "Nivel[4]|4|p=1", "Total|1|p=5"},
        {"SCALAR", "Nivel[4]", "", "", "Nivel|1|p=1", "Total|1|p=2"},
        {"REDIM", "Nivel", "", "", "Nivel|1|p=1", "Total|1|p=2"},  // a scalar: no dialog
    };
    for (const Step& s : steps) {
        dialogFake.calls.clear();
        // Replacing the whole list keeps an answer that a step without a dialog did not use from
        // reaching the next step.
        dialogFake.answers = QStringList{QString::fromUtf8(s.answer)};
        EXPECT_EQ(array(s.word, ":ATR001", s.name), QString());
        EXPECT_EQ(dialogFake.calls, s.dialog.isEmpty() ? QStringList() : QStringList{s.dialog}) << s.word << s.answer;
        EXPECT_EQ(variable(":ATR001"), QString::fromUtf8(s.nivel)) << s.word << s.answer;
        EXPECT_EQ(variable(":ATR002"), QString::fromUtf8(s.total)) << s.word << s.answer;
        // An interface variable's pseudonym stays.
        EXPECT_EQ(fieldOf(QStringLiteral(":ATR001"), 5), QStringLiteral("Nivel"));
    }
    EXPECT_TRUE(dialogFake.messages().isEmpty());
    int start = 0;
    int end = 0;
    // The group line must be back at 3 elements in 3 records once Nivel is a scalar again.
    EXPECT_EQ(core.Leepropgrupo(QStringLiteral("ATR"), QStringLiteral("ALL"), start, end),
              QStringLiteral("Memorias|3||3|"));
}

TEST_F(Arrays, RedimensioningToTheSameLengthChangesNothing) {
    array("ARRAY", ":ATR001", "Nivel");  // cancelled: the positions are recounted
    dialogFake.answers = QStringList{QStringLiteral("8")};
    array("ARRAY", ":ATR001", "Nivel");
    // Taken after the array exists, so the comparison covers the REDIM alone.
    const QString arrayed = text();
    const int before = marks();
    dialogFake.answers = QStringList{QStringLiteral("8")};
    array("REDIM", ":ATR001", "Nivel[8]");
    EXPECT_EQ(text(), arrayed);
    EXPECT_EQ(marks(), before);
    EXPECT_TRUE(dialogFake.messages().isEmpty());
}

TEST_F(Arrays, InitialValuesAreTwoBytesPerElement) {
    // Medio starts at position 3, so its value is in entries 6 and 7, high byte first:
    // 1*256+44=300.
    EXPECT_EQ(array("GETVAL", ":AJS001", "Medio[2]"), QStringLiteral("300"));
    // Position 9 reads entries 18 and 19, the last pair of the table.
    EXPECT_EQ(array("GETVAL", ":AJS003", "Maximo"), QStringLiteral("0"));
    dialogFake.answers = QStringList{QStringLiteral("1000")};
    EXPECT_EQ(array("VALUE", ":AJS001", "Medio[2]"), QString());
    EXPECT_EQ(dialogFake.calls, QStringList{kValue + QStringLiteral("300|1|0|65535")});
    // 1000 is 3*256+232. Just the first element of Medio[2] is written; the pair of its second
    // element, entries 8 and 9, stays 0;0.
    EXPECT_EQ(table(), QStringLiteral("0;0;0;0;0;0;3;232;0;0;0;0;0;0;0;0;0;0;0;0"));
    EXPECT_EQ(array("GETVAL", ":AJS001", "Medio[2]"), QStringLiteral("1000"));
    // Cancelled: nothing is written.
    array("VALUE", ":AJS001", "Medio[2]");
    EXPECT_EQ(table(), QStringLiteral("0;0;0;0;0;0;3;232;0;0;0;0;0;0;0;0;0;0;0;0"));
    // Accepted as it started, also from entries written otherwise: nothing is written.
    for (const char* stored : {"0;0;0;0;0;0;1;44;0;0", "0;0;0;0;0;0;01;044;0;0"}) {
        setText(arraysApp(stored));
        const QString before = text();
        const int marked = marks();
        dialogFake.answers = QStringList{QStringLiteral("300")};
        array("VALUE", ":AJS001", "Medio[2]");
        EXPECT_EQ(text(), before) << stored;
        EXPECT_EQ(marks(), marked) << stored;
    }

    // A table too short for the variable, or no table record: no dialog, no value.
    for (const QString& app : {arraysApp("0;0;0;0;0;0;1"), arraysApp().remove(QStringLiteral("FIND=>AJS"))}) {
        setText(app);
        dialogFake.calls.clear();
        // An empty answer, unlike "0", tells a missing value from a stored zero.
        EXPECT_EQ(array("GETVAL", ":AJS001", "Medio[2]"), QString());
        array("VALUE", ":AJS001", "Medio[2]");
        EXPECT_TRUE(dialogFake.calls.isEmpty());
        EXPECT_EQ(text(), app);
    }
}

TEST_F(Arrays, TheSetPointTableGrowsAndShrinksWithTheSetPoints) {
    struct Case {
        const char* position;
        const char* count;  // elements added (negative: removed)
        float offset;
        const char* before;
        const char* after;
    };
    // Entries are inserted or removed at (position + offset) * 2, so offset 1 means behind the
    // element. In the first case two elements add four zeros at index 2, between 0;5 and 0;9; in
    // the second, index 2 loses the pair 0;9.
    const Case cases[] = {
        {"0", "2", 1, "0;5;0;9", "0;5;0;0;0;0;0;9"},
        {"1", "-1", 0, "0;5;0;9;1;2", "0;5;1;2"},
        {"0", "1", 0, "7;8", "0;0;7;8"},
        {"2", "1", 0, "7;8", "7;8;;"},  // beyond the table: the new entries stay empty
        {"0", "0", 0, "7;8", "7;8"},
        {"0", "-1", 0, "7;8", "7;8"},  // no more entries than the element's: the list stays
    };
    for (const Case& c : cases) {
        setText(lines({"<AJS>Ajustes|1||1|", "<:AJS000>X|1|p=POS|||X||||||", "</AJS>", "<TBL>Tablas",
                       "<:TBL001>Tbl_Ajustes||FIND=>AJS|TABLE||||", "</TBL>"})
                    .replace(QStringLiteral("POS"), QString::fromUtf8(c.position))
                    .replace(QStringLiteral("TABLE"), QString::fromUtf8(c.before)));
        EXPECT_EQ(array("ADD_ITEM", ":AJS000", c.count, c.offset), QString());
        EXPECT_EQ(table(), QString::fromUtf8(c.after)) << c.position << " " << c.count << " " << c.before;
    }
    // Only the set-points have such a table.
    setText(lines(
        {"<ATR>M|1||1|", "<:ATR000>X|1|p=0||||||||", "</ATR>", "<TBL>T", "<:TBL001>T||FIND=>ATR|7;8||||", "</TBL>"}));
    // The table is marked for ATR and would be long enough, so the group alone decides that it
    // stays as it is.
    array("ADD_ITEM", ":ATR000", "1");
    EXPECT_EQ(fieldOf(QStringLiteral(":TBL001"), 3), QStringLiteral("7;8"));
}

TEST_F(Arrays, OpensTheTableSheetOfASetPointArray) {
    array("EDIT", ":AJS002", "Limite[4]");
    // After the name and key come the length 4, the position 5 and the key of the table record the
    // sheet works on.
    EXPECT_EQ(propFake.calls, QStringList{QStringLiteral("TABLAS|AJS|Limite[4]|:AJS002|4|5|:TBL001")});
}

TEST_F(Arrays, OpensTheSheetsOfConstantsTablesAndRedirections) {
    const QString app = lines({"<INP>E|2||2|", "<:INP000>Marcha|1|p=0||||||||", "<:INP001>Paro|1|p=1||||||||", "</INP>",
                               "<OUT>S|1||1|", "<:OUT001>Motor|1|p=0||||||||", "</OUT>", "<ROM>Tablas|8||2|",
                               "<:ROM000>Curva[4]|4|p=0||0;0;0;0|||||||", "<:ROM001>Otra[4]|4|p=4||1;2;3;4|||||||",
                               "</ROM>", "<RDR>Redirecciones|2||1|", "<:RDR000>Dir_1[2]|2|p=0||0;0|||||||", "</RDR>",
                               "<TBL>Tablas", "<:TBL002>Tbl_Rom|Titulo ROM|FIND=>ROM|1;2;3||||",
                               "<:TBL003>Tbl_Rdr|Titulo RDR|FIND=>RDR|INP000;OUT001||||",
                               "<:TBL004>Tbl_Rdi|x|FIND=>RDI|7;8||||", "</TBL>"});
    setText(app);
    const auto open = [this](const char* kind, const char* message) {
        core.Editaconstante(QString(), 0, QString::fromUtf8(kind), QString::fromUtf8(message), QString(), QString(), 0,
                            0, 0);
    };
    // Two KTE calls that differ just in their message yield a single CONSTANTE| below, and the
    // unknown kind OTRA yields nothing.
    open("KTE", "Edición de Constantes");
    open("KTE", "");
    open("ROM", "Edición de Tablas (Edita con Click_Derecho)");
    open("RDR", "Edita Redirecciones ( ... con Click_Derecho)");
    open("OTRA", "x");
    // Each variable is listed as name;length;position;key. The redirection sheet gets its targets
    // twice, as names (Marcha;Motor) and as keys (INP000;OUT001), then the 7;8 and the key of the
    // separate RDI table, and the inputs and outputs to choose from.
    EXPECT_EQ(
        propFake.calls,
        (QStringList{QStringLiteral("CONSTANTE|"),
                     QStringLiteral("TABLAS|ROM|Tablas_ROM|:TBL002|2|Titulo ROM|1;2;3|:Curva[4];4;0;ROM000:Otra[4];"
                                    "4;4;ROM001|||||#"),
                     QStringLiteral("TABLAS|RDR|Redirecciones|:TBL003|1|Titulo RDR|Marcha;Motor|:Dir_1[2];2;0;"
                                    "RDR000|INP000;OUT001|7;8|;INP000.Marcha;INP001.Paro;OUT001.Motor;;;;|"
                                    ":TBL004|%")}));
    // Without value tables or redirections no sheet opens.
    setText(lines({"<ROM>Tablas|0||0|", "</ROM>", "<TBL>Tablas", "<:TBL002>Tbl_Rom|T|FIND=>ROM|||||", "</TBL>"}));
    // Drops the three sheets recorded above, which would otherwise hide whether these calls open
    // one.
    propFake.calls.clear();
    open("ROM", "Edición de Tablas (Edita con Click_Derecho)");
    // Here the RDR group is absent altogether, while the ROM group exists but holds no records.
    open("RDR", "Edita Redirecciones ( ... con Click_Derecho)");
    EXPECT_TRUE(propFake.calls.isEmpty());
    EXPECT_EQ(marks(), 0);
}

}  // namespace
