// Textual functions: created under a name that follows the name rule, opened in the text window, removed unless
// a maneuver calls them.
#include "editingtest.h"

namespace {

// Everything behind the name in a function's header line. It starts with the separator, so the
// name can be put directly in front as field 0. The creation test compares the whole text, so a
// new function must be written with exactly these fields.
const QString kFields = QStringLiteral("|void|void||VOD003.$Void|VOD003.$Void|VOD003.$Void|VOD003.$Void||||||||");

// Builds the four lines of one function: the opening tag with its fields, the C heading, the
// closing brace and the end tag. The name goes into both the record and the heading, so ("005",
// "Media_movil") gives "<;COD005>Media_movil|void|..." and "void Media_movil(void){".
QStringList function(const char* number, const char* name) {
    const QString n = QString::fromUtf8(number);
    const QString f = QString::fromUtf8(name);
    return {QStringLiteral("<;COD") + n + QLatin1Char('>') + f + kFields,
            QStringLiteral("void ") + f + QStringLiteral("(void){"), QStringLiteral("}"),
            QStringLiteral("</COD") + n + QLatin1Char('>')};
}

// Functions 000, 003 and 004; a maneuver of state 1 of task 2 calls function 004.
QString textualApp() {
    QStringList l{QStringLiteral("<COD>Funciones")};
    // The gap after 000 matters: a new function is expected as 005, one past the highest number,
    // not as 001, the first free one.
    l << function("000", "Principal") << function("003", "Filtro") << function("004", "Promedio");
    l << QStringLiteral("</COD>") << QStringLiteral("<TSK>Tareas")
      << QStringLiteral("<;TSK002>LLENADO||100|200|Secuencial|50|||SEQ_START||0|Base|0;0;0;0||")
      << QStringLiteral("<ESTTSK002>Estados");
    // The token CPL.COD004.$Promedio is the call that blocks the removal of function 004. The
    // refusal message names this state, Espera, and its task, LLENADO.
    l << stateBlock(
        QStringLiteral(";EST001TSK002"), QStringLiteral("Espera|5000|450|||||"),
        {rec(":MNB000EST001TSK002",
             "|FLG.BHV000.All;VAR.ATR000.$x;FNC.ASG.=!Llama_1 (;CPL.COD004.$Promedio;XTN.NOV000.No_Var", 8)},
        {});
    l << QStringLiteral("</ESTTSK002>") << QStringLiteral("</TSK002>") << QStringLiteral("</TSK>");
    return joinLines(l);
}

class Textual : public EditingTest {
protected:
    Textual() { setText(textualApp()); }
    // Runs a creation whose name dialog gets the given answer.
    void add(const QString& answer) {
        dialogFake.answers = QStringList{answer};
        core.EditaTextuales(QStringLiteral("AGREGA"), QString(), QString());
    }
    FakeTextWindow textFake;
    // Declared after the fake it points to, so it is destroyed before it.
    PortGuard<TextWindowPort> textGuard{&textFake};
};

TEST_F(Textual, AddsAFunctionAtTheEndOfItsBlock) {
    add(QStringLiteral("Media movil"));
    QString expected = textualApp();
    // The ">" in the searched text makes it match only the end of the whole block, not an end tag
    // such as "</COD000>". The new lines therefore land behind function 004.
    expected.insert(expected.indexOf(QStringLiteral("\r\n</COD>")), joinLines(function("005", "Media_movil")));
    EXPECT_EQ(text(), expected);
    EXPECT_EQ(
        dialogFake.calls,
        (QStringList{QStringLiteral("TXT|OK_NO_WAIT_TIME=20000|Digite el Nombre de la Función Textual|"
                                    "Aceptar|Cancelar||"),
                     QStringLiteral("MSG|TIME=2000|Ha Sido Creada la Función Textual \r\n\r\nMedia_movil|Ok|200|")}));
    EXPECT_GT(marks(), 0);
}

TEST_F(Textual, RefusesANameOutsideTheRuleOrTaken) {
    struct Case {
        const char* answer;
        QString message;  // "" for none
    };
    // An empty or blank answer ends silently, while a refused name gives one message. "Filtro" is
    // taken by function 003.
    const Case cases[] = {
        {"", ""},
        {"   ", ""},
        {"3x", "Nombre No Válido... Comience con una Letra y Use Solo Letras, Dígitos y _"},
        {"a|b", "Nombre No Válido... Comience con una Letra y Use Solo Letras, Dígitos y _"},
        {"for", "Nombre Reservado del Lenguaje C... Intente con Otro Nombre"},
        {"Filtro", "Nombre Repetido... Intente con Otro Nombre"},
    };
    for (const Case& c : cases) {
        setText(textualApp());
        dialogFake.calls.clear();
        add(QString::fromUtf8(c.answer));
        EXPECT_EQ(text(), textualApp()) << c.answer;
        EXPECT_EQ(dialogFake.messages(), c.message.isEmpty() ? QStringList() : QStringList{c.message}) << c.answer;
    }
    // Blanks around the name are left out.
    setText(textualApp());
    // A rename refuses a leading blank, but here it is trimmed before the name rule applies.
    add(QStringLiteral(" Suma "));
    EXPECT_TRUE(has(QStringLiteral("<;COD005>Suma|void|")));
    // Without a block of textual functions nothing is made.
    setText(lines({"<TSK>Tareas", "</TSK>"}));
    add(QStringLiteral("Suma"));
    EXPECT_EQ(text(), lines({"<TSK>Tareas", "</TSK>"}));
}

TEST_F(Textual, OpensAFunctionInTheTextWindow) {
    // The reference joins key and name with a dot. The window receives it whole, and its title
    // shows only the name.
    core.EditaTextuales(QStringLiteral("EDITA"), QStringLiteral("COD003.Filtro"), QString());
    EXPECT_EQ(textFake.calls, QStringList{QStringLiteral("COD003.Filtro|Código de la Función Textual  Filtro")});
    // An unknown command word opens nothing, so the count stays at one.
    core.EditaTextuales(QStringLiteral("OTRA"), QStringLiteral("COD003.Filtro"), QString());
    EXPECT_EQ(textFake.calls.size(), 1);
    EXPECT_EQ(text(), textualApp());
}

TEST_F(Textual, RemovesAFunctionThatIsNotTheFirstAndNotCalled) {
    struct Case {
        const char* reference;
        bool removed;
        QString message;
    };
    // COD009 is not in the text, so that request changes nothing and shows no message.
    const Case cases[] = {
        {"COD003.Filtro", true, QStringLiteral("Ha Sido Borrada la Función Textual \r\n\r\nFiltro")},
        {"COD000.Principal", false, QStringLiteral("No se Puede Borrar\r\nLa Primera Función Textual ")},
        {"COD004.Promedio", false,
         QStringLiteral("No se Puede Borrar la Función Textual Promedio\r\nLa Usa una Maniobra de Espera en la Tarea "
                        "LLENADO")},
        {"COD009.Otra", false, QString()},
    };
    for (const Case& c : cases) {
        setText(textualApp());
        dialogFake.calls.clear();
        core.EditaTextuales(QStringLiteral("SUPRIME"), QString::fromUtf8(c.reference), QString());
        QString expected = textualApp();
        // Takes out all four lines of function 003 together; the other functions keep their
        // numbers.
        if (c.removed) expected.remove(joinLines(function("003", "Filtro")));
        EXPECT_EQ(text(), expected) << c.reference;
        EXPECT_EQ(dialogFake.messages(), c.message.isEmpty() ? QStringList() : QStringList{c.message}) << c.reference;
    }
    // The removal itself sets no indicator.
    EXPECT_EQ(marks(), 0);
}

}  // namespace
