// Renames: the name rule, uniqueness inside a block, pseudonyms, array names, and names carried to references.
#include "editingtest.h"

namespace {

const QString kPrompt = QStringLiteral("Digite el Nombre del Operando");
const QString kInvalid = QStringLiteral("Nombre No Válido... Comience con una Letra y Use Solo Letras, Dígitos y _");
const QString kReserved = QStringLiteral("Nombre Reservado del Lenguaje C... Intente con Otro Nombre");
const QString kRepeated = QStringLiteral("Nombre Repetido... Intente con Otro Nombre");

QString renameApp() {
    QStringList l;
    l << QStringLiteral("<INP>Entradas|3||3|") << rec(":INP000", "Entrada_1|1|p=0|||Entrada_1", 20)
      << rec(":INP001", "Paro|1|p=1|||Paro", 20) << rec(":INP002", "Vieja-1|1|p=2|||Vieja-1", 20)
      << QStringLiteral("</INP>");
    l << QStringLiteral("<ATR>Memorias|9||2|") << rec(":ATR000", "Tabla[8]|8|p=0|||Tabla[8]", 12)
      << rec(":ATR001", "Cuenta|1|p=8|||Cuenta", 12) << QStringLiteral("</ATR>");
    l << QStringLiteral("<TSK>Tareas")
      << QStringLiteral("<;TSK001>PRINCIPAL||100|200|Secuencial|50|||SEQ_START||0|Base|0;0;0;0||");
    l << QStringLiteral("<TINTSK001>Entradas") << rec(":TIN002TSK001", "Pulsador|||||Pulsador", 8)
      << rec(":TIN003TSK001", "Sensor|||:INP001||Rojo", 8) << QStringLiteral("</TINTSK001>");
    l << QStringLiteral("<TOTTSK001>Salidas") << rec(":TOT001TSK001", "Motor|||||Motor", 8)
      << QStringLiteral("</TOTTSK001>");
    l << QStringLiteral("<ESTTSK001>Estados");
    l << stateBlock(QStringLiteral(";EST000TSK001"), QStringLiteral("Estado_1|5000|450|||||"),
                    {rec(":MNB000EST000TSK001",
                         "|FLG.BHV000.All;VAR.TOT001.$Motor;FNC.LET.=;CPL.TIN002.$Pulsador;XTN.NOV000.No_Var", 8)},
                    {rec(":TRN000EST000TSK001", ";EST001TSK001|10|20||" + kNoCondition + "|Estado_2", 9)});
    l << stateBlock(QStringLiteral(";EST001TSK001"), QStringLiteral("Estado_2|5000|2000|||||"), {}, {});
    l << QStringLiteral("</ESTTSK001>") << QStringLiteral("</TSK001>") << QStringLiteral("</TSK>");
    return joinLines(l);
}

class Rename : public EditingTest {
protected:
    Rename() { setText(renameApp()); }
    // Renames through the dialog, which answers answer.
    QString ask(const char* key, const char* name, const QString& answer, const char* format = "", int seudo = 0) {
        dialogFake.answers = QStringList{answer};
        return core.Editanombre(QString::fromUtf8(key), QString::fromUtf8(name), QString::fromUtf8(format), kPrompt,
                                seudo, 0, 0, 0, 0);
    }
    // Renames without a dialog.
    QString force(const char* key, const char* name) {
        return core.Editanombre(QString::fromUtf8(key), QString::fromUtf8(name), QString(), QString(), 0, 0, 0, 0, 0);
    }
};

TEST_F(Rename, FollowsTheNameRule) {
    struct Case {
        const char* answer;
        const char* result;   // the answer of Editanombre
        const char* written;  // field 0 afterwards
        QString message;      // "" for none
    };
    const Case cases[] = {
        {"Motor bomba", "Motor_bomba", "Motor_bomba", ""},
        {"Nivel_2", "Nivel_2", "Nivel_2", ""},
        {"Void", "Void", "Void", ""},  // keywords are lower case
        // A first character that is not a letter: the old name, silently.
        {"1abc", "Entrada_1", "Entrada_1", ""},
        {"_abc", "Entrada_1", "Entrada_1", ""},
        {" abc", "Entrada_1", "Entrada_1", ""},
        {",abc", "Entrada_1", "Entrada_1", ""},
        {"", "Entrada_1", "Entrada_1", ""},           // cancelled
        {"Entrada_1", "Entrada_1", "Entrada_1", ""},  // unchanged
        // Characters that would break a record, a token list or a C name.
        {"a|b", "Entrada_1", "Entrada_1", kInvalid},
        {"a;b", "Entrada_1", "Entrada_1", kInvalid},
        {"a<b", "Entrada_1", "Entrada_1", kInvalid},
        {"a>b", "Entrada_1", "Entrada_1", kInvalid},
        {"a[2]", "Entrada_1", "Entrada_1", kInvalid},
        {"a]b", "Entrada_1", "Entrada_1", kInvalid},
        {"a\r\nb", "Entrada_1", "Entrada_1", kInvalid},
        {"a.b", "Entrada_1", "Entrada_1", kInvalid},
        {"a-b", "Entrada_1", "Entrada_1", kInvalid},
        {"a¿b", "Entrada_1", "Entrada_1", kInvalid},
        // Letters of the file's code page, as Spanish is written; the first one a letter "A" to "Z" or "a" to "z".
        {"Año", "Año", "Año", ""},
        {"Señal_Vigía_Œuvre", "Señal_Vigía_Œuvre", "Señal_Vigía_Œuvre", ""},
        {"Ñandú", "Entrada_1", "Entrada_1", ""},
        {"Aλ", "Entrada_1", "Entrada_1", kInvalid},
        {"Aˆb", "Entrada_1", "Entrada_1", kInvalid},  // the code page's circumflex is a sign, not a letter
        // C keywords.
        {"while", "Entrada_1", "Entrada_1", kReserved},
        {"int", "Entrada_1", "Entrada_1", kReserved},
        // Taken in the block (also as an array's base name); a name of another block is free.
        {"Paro", "", "Entrada_1", kRepeated},
        {"Cuenta", "Cuenta", "Cuenta", ""},
    };
    for (const Case& c : cases) {
        setText(renameApp());
        dialogFake.calls.clear();
        EXPECT_EQ(ask(":INP000", "Entrada_1", QString::fromUtf8(c.answer)), QString::fromUtf8(c.result)) << c.answer;
        EXPECT_EQ(fieldOf(QStringLiteral(":INP000"), 0), QString::fromUtf8(c.written)) << c.answer;
        EXPECT_EQ(dialogFake.messages(), c.message.isEmpty() ? QStringList() : QStringList{c.message}) << c.answer;
        // An input's pseudonym stays.
        EXPECT_EQ(fieldOf(QStringLiteral(":INP000"), 5), QStringLiteral("Entrada_1")) << c.answer;
    }
    // The dialog: the format's words before the mode, the prompt, the captions and the current name.
    EXPECT_EQ(dialogFake.calls.first(),
              QStringLiteral("TXT|_OK_NO_WAIT_TIME=20000|Digite el Nombre del Operando|Aceptar|Cancelar||Entrada_1"));
    setText(renameApp());
    dialogFake.calls.clear();
    ask(":INP000", "Entrada_1", QStringLiteral("Paro"));
    EXPECT_EQ(dialogFake.calls.last(), QStringLiteral("MSG|TIME=3000|") + kRepeated + QStringLiteral("|Ok|0|CPL"));
}

TEST_F(Rename, CarriesTheNameByKindAndFormat) {
    // A task pin's display name follows its name and its tokens follow; a routine pin is renamed on its task pin.
    EXPECT_EQ(ask(":TIN002TSK001", "Pulsador", QStringLiteral("Boton")), QStringLiteral("Boton"));
    EXPECT_EQ(fields(QStringLiteral(":TIN002TSK001")), QStringLiteral("Boton|||||Boton||"));
    EXPECT_EQ(ask(":COT001TSK001", "Motor", QStringLiteral("Bomba")), QStringLiteral("Bomba"));
    EXPECT_EQ(fields(QStringLiteral(":TOT001TSK001")), QStringLiteral("Bomba|||||Bomba||"));
    EXPECT_EQ(fieldOf(QStringLiteral(":MNB000EST000TSK001"), 1),
              QStringLiteral("FLG.BHV000.All;VAR.TOT001.$Bomba;FNC.LET.=;CPL.TIN002.$Boton;XTN.NOV000.No_Var"));
    // A display name of its own stays.
    EXPECT_EQ(ask(":TIN003TSK001", "Sensor", QStringLiteral("Presion")), QStringLiteral("Presion"));
    EXPECT_EQ(fieldOf(QStringLiteral(":TIN003TSK001"), 5), QStringLiteral("Rojo"));

    // A pseudonym: field 5 only, no reference changes.
    EXPECT_EQ(ask(":TIN002TSK001", "Boton", QStringLiteral("Verde"), "", -1), QStringLiteral("Verde"));
    EXPECT_EQ(fields(QStringLiteral(":TIN002TSK001")), QStringLiteral("Boton|||||Verde||"));
    EXPECT_TRUE(fieldOf(QStringLiteral(":MNB000EST000TSK001"), 1).contains(QLatin1String("$Boton")));

    // A state: the fields that named it follow; another state's name is taken.
    EXPECT_EQ(ask(";EST001TSK001", "Estado_2", QStringLiteral("Estado_1")), QString());
    EXPECT_EQ(ask(";EST001TSK001", "Estado_2", QStringLiteral("Llenado")), QStringLiteral("Llenado"));
    EXPECT_EQ(fieldOf(QStringLiteral(":TRN000EST000TSK001"), 5), QStringLiteral("Llenado"));

    // A task: the dialog's case word comes first.
    dialogFake.calls.clear();
    EXPECT_EQ(ask(";TSK001", "PRINCIPAL", QStringLiteral("LLENADO"), "UCAS"), QStringLiteral("LLENADO"));
    EXPECT_TRUE(dialogFake.calls.first().startsWith(QLatin1String("TXT|UCAS_OK_NO_WAIT_TIME=20000|")));
    EXPECT_EQ(fieldOf(QStringLiteral(";TSK001"), 0), QStringLiteral("LLENADO"));
}

TEST_F(Rename, AnArrayKeepsItsLengthSuffix) {
    struct Case {
        const char* answer;
        const char* result;
        const char* written;
        QString message;
    };
    const Case cases[] = {
        {"Nivel", "Nivel[8]", "Nivel[8]", ""},
        {"Tabla", "Tabla[8]", "Tabla[8]", ""},  // the name it has: nothing to do
        {"Cuenta", "", "Tabla[8]", kRepeated},
        {"Nivel[4]", "Tabla[8]", "Tabla[8]", kInvalid},
    };
    for (const Case& c : cases) {
        setText(renameApp());
        dialogFake.calls.clear();
        EXPECT_EQ(ask(":ATR000", "Tabla[8]", QString::fromUtf8(c.answer), "VECT"), QString::fromUtf8(c.result))
            << c.answer;
        EXPECT_EQ(dialogFake.calls.first(), QStringLiteral("TXT|VECT_OK_NO_WAIT_TIME=20000|Digite el Nombre del "
                                                           "Operando|Aceptar|Cancelar||Tabla"));
        EXPECT_EQ(fieldOf(QStringLiteral(":ATR000"), 0), QString::fromUtf8(c.written)) << c.answer;
        EXPECT_EQ(dialogFake.messages(), c.message.isEmpty() ? QStringList() : QStringList{c.message}) << c.answer;
    }
    // Taken as a base name: "Tabla" against "Tabla[8]".
    setText(renameApp());
    EXPECT_EQ(ask(":ATR001", "Cuenta", QStringLiteral("Tabla")), QString());
}

TEST_F(Rename, WithoutADialogTheNameIsGiven) {
    // The name the record has already: nothing is written and nothing is shown.
    EXPECT_EQ(force(":INP000", "Entrada_1"), QStringLiteral("Entrada_1"));
    EXPECT_EQ(text(), renameApp());
    EXPECT_EQ(marks(), 0);
    EXPECT_TRUE(dialogFake.calls.isEmpty());
    // A length suffix may be given; a name a file already holds keeps its form.
    EXPECT_EQ(force(":ATR001", "Cuenta[4]"), QStringLiteral("Cuenta[4]"));
    EXPECT_EQ(force(":INP002", "Vieja-1[4]"), QStringLiteral("Vieja-1[4]"));
    EXPECT_EQ(force(":INP002", "Vieja-1"), QStringLiteral("Vieja-1"));
    // A refused name is answered as given, and nothing is written.
    EXPECT_EQ(force(":INP002", "Otra-1"), QStringLiteral("Otra-1"));
    EXPECT_EQ(fieldOf(QStringLiteral(":INP002"), 0), QStringLiteral("Vieja-1"));
    EXPECT_EQ(force(":ATR001", "Cuenta[x]"), QStringLiteral("Cuenta[x]"));
    EXPECT_EQ(fieldOf(QStringLiteral(":ATR001"), 0), QStringLiteral("Cuenta[4]"));
    EXPECT_EQ(dialogFake.messages(), (QStringList{kInvalid, kInvalid}));
    // A record that does not exist is not written; the name is answered.
    EXPECT_EQ(force(":INP009", "Nuevo"), QStringLiteral("Nuevo"));
}

}  // namespace
