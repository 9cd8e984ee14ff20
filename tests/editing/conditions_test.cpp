// Conditions: the builder (operands, operators, arguments, links, cuts, indexes), transition editing with its
// dialogs, and the readable text of every result.
#include "editingtest.h"

namespace {

const QString kTransition = QStringLiteral(":TRN000EST000TSK000");

// Comparisons used by the tables.
const QString kA = QStringLiteral("(;OPR.TIN000.A;CND.LOG.?;ARG.ONN000.ON;)");
const QString kB = QStringLiteral("(;OPR.TIN002.B;CND.CMP.==;ARG.CTE002.5;)");
const QString kC = QStringLiteral("(;OPR.ATR000.C;CND.CMP.>;ARG.CTE002.1;)");
const QString kAnd = QStringLiteral(";LNK.LVL000. an;");
const QString kOr = QStringLiteral(";LNK.LVL000. or;");
const QString kEnd = QStringLiteral("; __");

QString conditionApp(const QString& condition) {
    return appText(
        {QStringLiteral("<AJS>Setpoints|1||1|"), rec(":AJS000", "Consigna|1|p=0|||KYB", 12), QStringLiteral("</AJS>"),
         QStringLiteral("<TINTSK000>Entradas"), rec(":TIN000TSK000", "Marcha|||:INP000||Marcha", 8),
         rec(":TIN001TSK000", "Orden|||:CMD000||Orden", 8), QStringLiteral("</TINTSK000>"),
         QStringLiteral("<TRNEST000TSK000>Transiciones"),
         rec(":TRN000EST000TSK000", ";EST001TSK000|10|20||" + condition, 9), QStringLiteral("</TRNEST000TSK000>")});
}

class Conditions : public EditingTest {
protected:
    Conditions() { setText(conditionApp(kNoCondition)); }
    QString condition() { return fieldOf(kTransition, 4); }
};

TEST_F(Conditions, BuilderKeepsEachComparisonConsistent) {
    struct Case {
        QString list;
        const char* format;
        const char* value;
        QString result;  // "" when the list stays as it was
        const char* readable;
    };
    const QString a1 = QStringLiteral("(;OPR.TIN000.A;CND.CMP.>=;ARG.KTE000.#Cero;)");
    const Case cases[] = {
        // Operands: a logic pin keeps the logic comparison; a value operand (type KYB) gets "== 0".
        {kNoCondition, "OPRTRN_01", "TIN001.Pulsador", "(;OPR.TIN001.Pulsador;CND.LOG.?;ARG.ONN000.ON;); __",
         "(Pulsador ? ON) \r\n__"},
        {kNoCondition, "OPRTRN_01", "AJS000.Consigna", "(;OPR.AJS000.Consigna;CND.CMP.==;ARG.CTE002.0;); __",
         "(Consigna == 0) \r\n__"},
        // Leaving the state time, a time argument becomes a plain number.
        {"(;OPR.TST000.Tiempo;CND.CMP.>=;ARG.CTI001.0.2;); __", "OPRTRN_01", "TIN000.A",
         "(;OPR.TIN000.A;CND.CMP.>=;ARG.CTE002.0.2;); __", "(A >= 0.2) \r\n__"},
        // Compare-and-clear stands only for operands linked to a command.
        {"(;OPR.TIN001.Orden;CND.CMP.=x;ARG.CTE002.1;); __", "OPRTRN_01", "TIN000.Marcha",
         "(;OPR.TIN000.Marcha;CND.CMP.==;ARG.CTE002.1;); __", "(Marcha == 1) \r\n__"},
        {"(;OPR.TIN001.Orden;CND.CMP.>x;ARG.CTE002.1;); __", "OPRTRN_01", "TIN000.Marcha",
         "(;OPR.TIN000.Marcha;CND.CMP.>;ARG.CTE002.1;); __", "(Marcha > 1) \r\n__"},
        {"(;OPR.TIN000.Marcha;CND.CMP.=x;ARG.CTE002.1;); __", "OPRTRN_01", "TIN001.Orden",
         "(;OPR.TIN001.Orden;CND.CMP.=x;ARG.CTE002.1;); __", "(Orden =x 1) \r\n__"},
        // Operators.
        {kA + kEnd, "CNDTRN_02", "CMP.>=", a1 + kEnd, "(A >= #Cero) \r\n__"},
        {a1 + kEnd, "CNDTRN_02", "CMP.?", kA + kEnd, "(A ? ON) \r\n__"},
        {"(;OPR.TIN000.A;CND.CMP.==;ARG.OFF001.OFF;); __", "CNDTRN_02", "CMP.?",
         "(;OPR.TIN000.A;CND.LOG.?;ARG.OFF001.OFF;); __", "(A ? OFF) \r\n__"},
        {a1 + kEnd, "CNDTRN_02", "CMP.!=", "(;OPR.TIN000.A;CND.CMP.!=;ARG.KTE000.#Cero;); __", "(A != #Cero) \r\n__"},
        {a1 + kEnd, "CNDTRN_02", "LOG.?", "", "(A >= #Cero) \r\n__"},  // another family: nothing changes
        // Arguments: a number on a logic test compares; a logic state on a comparison tests.
        {kA + kEnd, "ARGTRN_03", "CTE002.5", "(;OPR.TIN000.A;CND.CMP.==;ARG.CTE002.5;); __", "(A == 5) \r\n__"},
        {kC + kEnd, "ARGTRN_03", "OFF001.OFF", "(;OPR.ATR000.C;CND.LOG.?;ARG.OFF001.OFF;); __", "(C ? OFF) \r\n__"},
        {kA + kEnd, "ARGTRN_03", "ATR000.C", "(;OPR.TIN000.A;CND.CMP.==;ARG.ATR000.C;); __", "(A == C) \r\n__"},
        {kA + kEnd, "ARGTRN_03", "KTE005.#Tres", "(;OPR.TIN000.A;CND.CMP.==;ARG.KTE005.#Tres;); __",
         "(A == #Tres) \r\n__"},
        // A time takes the state time as operand; a time edited again keeps its operator.
        {kA + kEnd, "ARGTRN_03", "CTI001.1.5", "(;OPR.TST000.Tiempo;CND.CMP.>=;ARG.CTI001.1.5;); __",
         "(Tiempo >= 1.5) \r\n__"},
        {"(;OPR.TST000.Tiempo;CND.CMP.<=;ARG.CTI001.2;); __", "ARGTRN_03", "CTI001.3",
         "(;OPR.TST000.Tiempo;CND.CMP.<=;ARG.CTI001.3;); __", "(Tiempo <= 3) \r\n__"},
        // Links: a link chosen on the end token adds an empty comparison; on a link it only changes the word.
        {kNoCondition, "LNKTRN_05", "LNK. an", kNoCondition.chopped(4) + kAnd + kNoCondition,
         "(Condición ? ON) \r\nan (Condición ? ON) \r\n__"},
        {kA + kAnd + kB + kEnd, "LNKTRN_05", "LNK. or", kA + kOr + kB + kEnd, "(A ? ON) \r\nor (B == 5) \r\n__"},
        // Cuts: the comparison on the left or on the right of a link goes with the link.
        {kA + kAnd + kB + kEnd, "LNKTRN_05", "CLSIZQ", kB + kEnd, "(B == 5) \r\n__"},
        {kA + kAnd + kB + kEnd, "LNKTRN_05", "CLSDER", kA + kEnd, "(A ? ON) \r\n__"},
        {kA + kAnd + kB + kOr + kC + kEnd, "LNKTRN_11", "CLSDER", kA + kAnd + kB + kEnd,
         "(A ? ON) \r\nan (B == 5) \r\n__"},
        {kA + kAnd + kB + kOr + kC + kEnd, "LNKTRN_05", "CLSDER", kA + kOr + kC + kEnd,
         "(A ? ON) \r\nor (C > 1) \r\n__"},
        {kA + kAnd + kB + kOr + kC + kEnd, "LNKTRN_11", "CLSIZQ", kA + kAnd + kC + kEnd,
         "(A ? ON) \r\nan (C > 1) \r\n__"},
        {kA + kAnd + kB + kOr + kC + kEnd, "LNKTRN_05", "CLSIZQ", kB + kOr + kC + kEnd,
         "(B == 5) \r\nor (C > 1) \r\n__"},
        {kA + kEnd, "LNKTRN_05", "CLSDER", "", "(A ? ON) \r\n__"},                              // one comparison
        {kA + kAnd + kB + kEnd, "LNKTRN_11", "CLSIZQ", "", "(A ? ON) \r\nan (B == 5) \r\n__"},  // the end token
        // Indexes: "~" changes only the index; an array element offered as index changes nothing.
        {"(;OPR.ATR001.Arr[KTE000.#Cero];CND.CMP.==;ARG.CTE002.0;); __", "OPRTRN~01", "CTE002.5",
         "(;OPR.ATR001.Arr[CTE002.5];CND.CMP.==;ARG.CTE002.0;); __", "(Arr[5] == 0) \r\n__"},
        {"(;OPR.ATR001.Arr[KTE000.#Cero];CND.CMP.==;ARG.CTE002.0;); __", "OPRTRN~01", "ATR002.Brr[KTE000.#Cero]", "",
         "(Arr[#Cero] == 0) \r\n__"},
        {"(;OPR.TIN000.A;CND.CMP.==;ARG.ATR001.Arr[KTE000.#Cero];); __", "ARGTRN~03", "KTE005.#Tres",
         "(;OPR.TIN000.A;CND.CMP.==;ARG.ATR001.Arr[KTE005.#Tres];); __", "(A == Arr[#Tres]) \r\n__"},
        // An array chosen by its name gets the zero index, whatever its length.
        {kNoCondition, "OPRTRN_01", "ATR001.Arr[16]", "(;OPR.ATR001.Arr[KTE000.#Cero];CND.LOG.?;ARG.ONN000.ON;); __",
         "(Arr[#Cero] ? ON) \r\n__"},
        {kNoCondition, "OPRTRN_01", "ATR001.Arr[128]", "(;OPR.ATR001.Arr[KTE000.#Cero];CND.LOG.?;ARG.ONN000.ON;); __",
         "(Arr[#Cero] ? ON) \r\n__"},
        {kNoCondition, "OPRTRN_01", "ATR001.Arr[]", "(;OPR.ATR001.Arr[KTE000.#Cero];CND.LOG.?;ARG.ONN000.ON;); __",
         "(Arr[#Cero] ? ON) \r\n__"},
        // A position beyond the list, or an unknown element kind, changes nothing.
        {kNoCondition, "OPRTRN_11", "TIN000.A", "", "(Condición ? ON) \r\n__"},
        {kNoCondition, "XYZTRN_01", "TIN000.A", "", "(Condición ? ON) \r\n__"},
    };
    for (const Case& c : cases) {
        const QString built =
            editing.Armacondicion(c.list, QString::fromUtf8(c.format), QString::fromUtf8(c.value), kTransition);
        const QString expected = c.result.isEmpty() ? c.list : c.result;
        EXPECT_EQ(built, expected) << c.format << " " << c.value << " on " << c.list.toStdString();
        EXPECT_EQ(core.Presentacondiciones(built), QString::fromUtf8(c.readable)) << c.format << " " << c.value;
    }
}

TEST_F(Conditions, ReadableTextFollowsTheTokens) {
    struct Case {
        QString list;
        const char* readable;
    };
    const Case cases[] = {
        {QString(), ""},
        {kNoCondition, "(Condición ? ON) \r\n__"},
        {"(;OPR.TST000.Tiempo;CND.CMP.>=;ARG.CTI001.0.2;); __", "(Tiempo >= 0.2) \r\n__"},
        {kA + kEnd + ";(;OPR.TIN009.Z", "(A ? ON) \r\n__"},  // after the end token nothing shows
        {kA + kAnd + kB, "(A ? ON) \r\nan (B == 5) \r\n"},   // no end token, no "__"
        {"(;OPR.TIN000.A;CND.CMP.an;ARG.CTE002.12;); __", "(A an 12) \r\n__"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(core.Presentacondiciones(c.list), QString::fromUtf8(c.readable)) << c.list.toStdString();
}

TEST_F(Conditions, EditingATimeAsksTheTimeDialogAndStoresADecimalPoint) {
    dialogFake.answers << QStringLiteral("1,5");
    core.Editatransicion(kTransition, QStringLiteral("TIM:ARGTRN_03;CTI001"), QStringLiteral("0,2"),
                         QStringLiteral("Tiempo"), QStringLiteral("1|0|60"), 100, 200, 0, 0);
    EXPECT_EQ(dialogFake.calls, QStringList{QStringLiteral("TIM|OK_NO_ESC_KEEP_WAIT_TIME=20000|Tiempo|Aceptar|Cancelar|"
                                                           "Reponer|0.2|1|0|60")});
    EXPECT_EQ(condition(), QStringLiteral("(;OPR.TST000.Tiempo;CND.CMP.>=;ARG.CTI001.1.5;); __"));
    EXPECT_EQ(core.Presentacondiciones(condition()), QStringLiteral("(Tiempo >= 1.5) \r\n__"));
    // The write marks the application modified (without an undo point) and in need of a compile.
    EXPECT_TRUE(indicatorFake.calls.contains(QStringLiteral("Marcamodificado(SAVE,0)")));
    EXPECT_TRUE(indicatorFake.needsCompile);
}

TEST_F(Conditions, ATimeAnsweredAsTheConditionHoldsItIsLeftAsStored) {
    const struct {
        const char* stored;   // the argument
        const char* answer;   // the time dialog's
        const char* written;  // nullptr: nothing written
    } cases[] = {
        {"ARG.CTI001.0.2", "0.2", nullptr},
        {"ARG.CTI001.0.20", "0.2", nullptr},
        {"ARG.CTI001.90", "1:30", nullptr},
        {"ARG.CTI001.1:5", "1:5", nullptr},
        {"ARG.CTI001.0:30:00", "30:0", nullptr},
        {"ARG.CTI001.20:00:00", "17:59:59.99",
         nullptr},  // a time longer than the dialog's fields, shown as the longest
        {"ARG.CTI001.0.2", "0.21", "ARG.CTI001.0.21"},
        {"ARG.CTI001.90", "1:31", "ARG.CTI001.1:31"},
        // An argument that holds no time becomes the time answered.
        {"ARG.CTE002.1", "1", "ARG.CTI001.1"},
        {"ARG.ONN000.ON", "1", "ARG.CTI001.1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        setText(conditionApp(QStringLiteral("(;OPR.TST000.Tiempo;CND.CMP.<=;") + QLatin1String(c.stored) +
                             QStringLiteral(";); __")));
        const QString before = text();
        indicatorFake.calls.clear();
        dialogFake.answers = QStringList{QString::fromUtf8(c.answer)};
        core.Editatransicion(kTransition, QStringLiteral("TIM:ARGTRN_03;CTI001"), QStringLiteral("1"),
                             QStringLiteral("Tiempo"), QString(), 0, 0, 0, -1);
        if (c.written) {
            EXPECT_EQ(txt::Item(condition(), 3, QStringLiteral(";")), QString::fromUtf8(c.written));
        } else {
            EXPECT_EQ(text(), before);
            EXPECT_EQ(marks(), 0);
        }
    }
}

TEST_F(Conditions, ANumberAnsweredAsTheConditionHoldsItIsLeftAsStored) {
    const struct {
        const char* stored;   // the comparison's operand and argument
        const char* format;   // the element the value dialog edits
        const char* answer;   // the value dialog's
        const char* written;  // the comparison afterwards; nullptr: nothing written
    } cases[] = {
        {"OPR.AJS000.Consigna;CND.CMP.>=;ARG.CTE002.250", "ARGTRN_03", "250", nullptr},
        {"OPR.AJS000.Consigna;CND.CMP.>=;ARG.CTE002.12,5", "ARGTRN_03", "12.5", nullptr},
        {"OPR.AJS000.Consigna;CND.CMP.>=;ARG.CTE002.-5", "ARGTRN_03", "-5", nullptr},
        {"OPR.AJS000.Consigna;CND.CMP.>=;ARG.CTE002.&HFF", "ARGTRN_03", "255", nullptr},
        {"OPR.AJS000.Consigna;CND.CMP.>=;ARG.KTE000.#Limite", "ARGTRN_03", "250", nullptr},
        {"OPR.AJS000.Consigna;CND.CMP.>=;ARG.KTE009.#Nada", "ARGTRN_03", "0", nullptr},
        {"OPR.AJS000.Consigna[KTE001.#K1];CND.CMP.>=;ARG.CTE002.1", "OPRTRN~01", "5", nullptr},
        {"OPR.AJS000.Consigna[CTE004.3];CND.CMP.>=;ARG.CTE002.1", "OPRTRN~01", "3", nullptr},
        // Another number is written; the constant's value given as a number in its place.
        {"OPR.AJS000.Consigna;CND.CMP.>=;ARG.KTE000.#Limite", "ARGTRN_03", "251",
         "OPR.AJS000.Consigna;CND.CMP.>=;ARG.CTE002.251"},
        {"OPR.AJS000.Consigna[KTE001.#K1];CND.CMP.>=;ARG.CTE002.1", "OPRTRN~01", "6",
         "OPR.AJS000.Consigna[CTE002.6];CND.CMP.>=;ARG.CTE002.1"},
        // An element that holds no number takes the number answered: the argument, not the index it names.
        {"OPR.AJS000.Consigna;CND.CMP.>=;ARG.AJS000.$Consigna[KTE001.#K1]", "ARGTRN_03", "5",
         "OPR.AJS000.Consigna;CND.CMP.>=;ARG.CTE002.5"},
        {"OPR.TIN000.Marcha;CND.LOG.?;ARG.ONN000.ON", "ARGTRN_03", "0", "OPR.TIN000.Marcha;CND.CMP.==;ARG.CTE002.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " " + c.format + " " + c.answer);
        setText(conditionApp(QStringLiteral("(;") + QLatin1String(c.stored) + QStringLiteral(";); __")) +
                appText({QStringLiteral("<KTE>Constantes"), rec(":KTE000", "Limite|250|Fix", 12),
                         rec(":KTE001", "K1|5|Fix", 12), QStringLiteral("</KTE>")}));
        const QString before = text();
        indicatorFake.calls.clear();
        dialogFake.answers = QStringList{QString::fromUtf8(c.answer)};
        core.Editatransicion(kTransition, QLatin1String(c.format) + QStringLiteral(";CTE002"), QStringLiteral("1"),
                             QStringLiteral("Valor"), QStringLiteral("1|0|65535"), 0, 0, 0, -1);
        if (c.written) {
            EXPECT_EQ(condition(), QStringLiteral("(;") + QLatin1String(c.written) + QStringLiteral(";); __"));
        } else {
            EXPECT_EQ(text(), before);
            EXPECT_EQ(marks(), 0);
        }
    }
}

TEST_F(Conditions, DialogAnswersAndDefaults) {
    struct Case {
        const char* format;
        const char* value;
        const char* answer;  // nullptr: the dialog is left without an answer
        int conserva;
        const char* dialog;    // the recorded dialog call
        const char* argument;  // the stored argument token; nullptr: nothing written
    };
    const Case cases[] = {
        {"ARGTRN_03;CTE002", "3", "2,5", 0, "VAL|OK_NO_KEEP_WAIT_TIME=20000|Valor|Aceptar|Cancelar||3|1|0|100",
         "ARG.CTE002.2.5"},
        {"ARGTRN_03;CTE002", "7,5", nullptr, 0, "VAL|OK_NO_KEEP_WAIT_TIME=20000|Valor|Aceptar|Cancelar||7.5|1|0|100",
         "ARG.CTE002.7.5"},
        {"ARGTRN_03;CTE002", "7", nullptr, -1, "VAL|OK_NO_KEEP_WAIT_TIME=20000|Valor|Aceptar|Cancelar||7|1|0|100",
         nullptr},
        {"TIM:ARGTRN_03;CTI001", "x", nullptr, 0,
         "TIM|OK_NO_ESC_KEEP_WAIT_TIME=20000|Valor|Aceptar|Cancelar|Reponer|1|1|0|100", "ARG.CTI001.1"},
        {"ARGTRN_03;******", "3", "4", 0, "VAL|OK_NO_KEEP_WAIT_TIME=20000|Valor|Aceptar|Cancelar||3|1|0|100", "ARG.4"},
        {"ARGTRN_03", "3", "KTE005.Tres", 0, "VAL|OK_NO_KEEP_WAIT_TIME=20000|Valor|Aceptar|Cancelar||3|1|0|100",
         "ARG.KTE005.#Tres"},
    };
    for (const Case& c : cases) {
        setText(conditionApp(kNoCondition));
        dialogFake.calls.clear();
        dialogFake.answers.clear();
        if (c.answer) dialogFake.answers << QString::fromUtf8(c.answer);
        core.Editatransicion(kTransition, QString::fromUtf8(c.format), QString::fromUtf8(c.value),
                             QStringLiteral("Valor"), QStringLiteral("1|0|100"), 0, 0, 0, c.conserva);
        EXPECT_EQ(dialogFake.calls, QStringList{QString::fromUtf8(c.dialog)}) << c.format;
        if (c.argument)
            EXPECT_EQ(txt::Item(condition(), 3, QStringLiteral(";")), QString::fromUtf8(c.argument)) << c.format;
        else EXPECT_EQ(text(), conditionApp(kNoCondition)) << c.format;
    }
}

TEST_F(Conditions, EditingWithoutADialogUsesTheTextAsGiven) {
    core.Editatransicion(kTransition, QStringLiteral("ARGTRN_03"), QStringLiteral("KTE005.Tres"), QString(), QString(),
                         0, 0, 0, 0);
    EXPECT_TRUE(dialogFake.calls.isEmpty());
    EXPECT_EQ(condition(), QStringLiteral("(;OPR.NCN001.Condición;CND.CMP.==;ARG.KTE005.#Tres;); __"));
    core.Editatransicion(kTransition, QStringLiteral("LNKTRN_05"), QStringLiteral("LNK. or"), QString(), QString(), 0,
                         0, 0, 0);
    EXPECT_EQ(core.Presentacondiciones(condition()),
              QStringLiteral("(Condición == #Tres) \r\nor (Condición ? ON) \r\n__"));
}

TEST_F(Conditions, NothingIsWrittenWithoutAnAnswerOrACondition) {
    const QString before = text();
    core.Editatransicion(kTransition, QStringLiteral("ARGTRN_03"), QString(), QString(), QString(), 0, 0, 0, 0);
    core.Editatransicion(QStringLiteral(":TRN005EST000TSK000"), QStringLiteral("ARGTRN_03"), QStringLiteral("CTE002.1"),
                         QString(), QString(), 0, 0, 0, 0);
    EXPECT_EQ(text(), before);
    EXPECT_EQ(marks(), 0);
    // A position beyond the list writes the condition back as it was.
    core.Editatransicion(kTransition, QStringLiteral("ARGTRN_11"), QStringLiteral("CTE002.1"), QString(), QString(), 0,
                         0, 0, 0);
    EXPECT_EQ(text(), before);
    EXPECT_EQ(marks(), 1);
}

}  // namespace

namespace {

// Every prefix of a list, at every position and with every element kind, builds and reads without failing;
// the builder never makes a list longer than one empty comparison more.
TEST_F(Conditions, TruncatedListsAreHandled) {
    const QString full = kA + kAnd + QStringLiteral("(;OPR.ATR001.Arr[KTE000.#Cero];CND.CMP.=x;ARG.CTI001.0.2;)") +
                         kEnd;
    const char* kinds[] = {"OPRTRN_", "OPRTRN~", "CNDTRN_", "ARGTRN_", "ARGTRN~", "LNKTRN_"};
    const char* values[] = {"TIN000.A", "CMP.>", "CMP.?", "CTI001.1", "CLSDER", "CLSIZQ", "LNK. or", "ATR001.Arr[", ""};
    for (int cut = 0; cut <= full.size(); cut += 3) {
        const QString list = full.left(cut);
        core.Presentacondiciones(list);
        for (const char* kind : kinds)
            for (int e = 0; e <= 13; ++e)
                for (const char* value : values) {
                    const QString format = QString::fromUtf8(kind) +
                                           QStringLiteral("%1").arg(e, 2, 10, QLatin1Char('0'));
                    const QString built = editing.Armacondicion(list, format, QString::fromUtf8(value), kTransition);
                    EXPECT_LE(built.count(QLatin1Char(';')), list.count(QLatin1Char(';')) + 6) << format.toStdString();
                    core.Presentacondiciones(built);
                }
    }
}

}  // namespace
