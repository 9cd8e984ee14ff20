// The commands of maneuvers and the choices from the menus' lists, picked in the menus the editor's clicks open:
// the maneuver list they leave, their undo points and refusals, and the sheets and editors they open.
#include <gtest/gtest.h>

#include "editcontrol/editcontroltest.h"
#include "platform/basictext.h"

using editcontroltest::ApplicationTest;
using txt::Chr;

namespace {

const QString kPlain = QStringLiteral(":MNB000EST000TSK000");
const QString kComparison = QStringLiteral(":MNB001EST000TSK000");
const QString kOpener = QStringLiteral(":MNB002EST000TSK000");
const QString kBody = QStringLiteral(":MNB003EST000TSK000");
const QString kClosing = QStringLiteral(":MNB004EST000TSK000");
const QString kCall = QStringLiteral(":MNB005EST000TSK000");
const QString kManeuvers = QStringLiteral("MNBEST000TSK000");
const QString kTemplate =
    QStringLiteral("FLG.BHV000.All;VAR.NOQ002.No_Sale;FNC.LET.=;CPL.NAC003.No_Acción;XTN.NOV000.No_Var");

class ManeuverCommands : public ApplicationTest {
protected:
    // Opens the menu of the maneuver's token at piece and picks the visible item numbered number.
    void pick(const QString& key, const QString& piece, int number) {
        pickNumber(number);
        clickManeuver(key, piece);
    }
    // Opens the state's menu and picks the item numbered number.
    void pickInState(const QString& state, int number) {
        pickNumber(number);
        event(QStringLiteral("MNUEST"), QStringLiteral("R:") + state + QStringLiteral("|N:Estado|F:NAME_TITL"));
    }
    // Opens the menu of the maneuver's token at piece and picks the entry with that caption from a list array.
    void choose(const QString& key, const QString& piece, const QString& word, const QString& array,
                const QString& caption) {
        popups.pick = [word, array, caption] {
            const PopupArray& items = Moduleedita::taskPopup().value(array);
            for (int i = 0; i < items.size(); ++i)
                if (items.at(i).visible && items.at(i).caption == caption) editMenus().Menutarea(word, i, QString());
        };
        clickManeuver(key, piece);
    }
    QString actions(const QString& key) { return field(key, 1); }
    QString status() const {
        return indicatorFake.calls.filter(QStringLiteral("Muestraestado"))
            .value(-1 + static_cast<int>(indicatorFake.calls.filter(QStringLiteral("Muestraestado")).size()));
    }
};

TEST_F(ManeuverCommands, AddInsertElseAndRemoveKeepConditionalBlocksPaired) {
    // Added from the state's menu: at the end of its maneuvers, from the template.
    pickInState(QStringLiteral(";EST001TSK000"), 24);
    EXPECT_EQ(keysOf(QStringLiteral("MNBEST001TSK000")), QStringList({":MNB000EST001TSK000"}));
    EXPECT_EQ(actions(QStringLiteral(":MNB000EST001TSK000")), kTemplate);
    EXPECT_EQ(undoPoints(), 1);

    // Inserted in front of the clicked one.
    pick(kBody, QStringLiteral("Motor"), 10);
    const QStringList inserted = keysOf(kManeuvers);
    ASSERT_EQ(inserted.size(), 9);
    EXPECT_EQ(inserted.indexOf(QStringLiteral(":MNB008EST000TSK000")), inserted.indexOf(kBody) - 1);
    EXPECT_EQ(actions(QStringLiteral(":MNB008EST000TSK000")), kTemplate);

    // The else line goes in front of the closing line and shares its link.
    pick(kClosing, QStringLiteral("}"), 20);
    const QStringList withElse = keysOf(kManeuvers);
    ASSERT_EQ(withElse.size(), 10);
    const QString elseLine = withElse.at(withElse.indexOf(kClosing) - 1);
    EXPECT_EQ(actions(elseLine),
              QStringLiteral("FLG.BHV000.All;VAR.NOQ002.No_Sale;FNC.EVL.}else{;CPL.NAC003.No_Acción;XTN.EVL007.1"));
    EXPECT_EQ(undoPoints(), 3);

    // Removing the opener takes its else and closing lines; the lines inside stay.
    pick(kOpener, QStringLiteral("Arranque"), 11);
    const QStringList after = keysOf(kManeuvers);
    EXPECT_FALSE(after.contains(kOpener));
    EXPECT_FALSE(after.contains(kClosing));
    EXPECT_FALSE(after.contains(elseLine));
    EXPECT_TRUE(after.contains(kBody));
    EXPECT_FALSE(text().contains(QLatin1String("XTN.EVL007.1")));
    EXPECT_EQ(undoPoints(), 4);
}

TEST_F(ManeuverCommands, ClipboardMovesAndLocks) {
    // Copying changes nothing: no undo point. Pasting onto a state appends a copy of the copied maneuver.
    pick(kPlain, QStringLiteral("Motor"), 14);
    EXPECT_EQ(undoPoints(), 0);
    EXPECT_TRUE(editor.calls.contains(QStringLiteral("PAINT|")));
    pickInState(QStringLiteral(";EST001TSK000"), 30);
    EXPECT_EQ(actions(QStringLiteral(":MNB000EST001TSK000")), actions(kPlain));
    EXPECT_EQ(undoPoints(), 1);

    // Pasting into another task is refused, with its reason and no undo point.
    pickInState(QStringLiteral(";EST000TSK001"), 30);
    EXPECT_EQ(keysOf(QStringLiteral("MNBEST000TSK001")).size(), 1);
    EXPECT_EQ(undoPoints(), 1);
    EXPECT_TRUE(status().contains(QStringLiteral("No se pegó: la maniobra copiada es de otra tarea")));

    // Cut removes; pasting at a maneuver puts it in front of that one.
    pick(kBody, QStringLiteral("Motor"), 13);
    EXPECT_FALSE(keysOf(kManeuvers).contains(kBody));
    pick(kPlain, QStringLiteral("Motor"), 15);
    const QStringList pasted = keysOf(kManeuvers);
    EXPECT_EQ(actions(pasted.first()), QStringLiteral("FLG.BHV000.All;VAR.TOT000.$Motor;FNC.LET.=;CPL.SON000.$ON;"
                                                      "XTN.NOV000.No_Var"));
    EXPECT_EQ(undoPoints(), 3);

    // Moves: one place down; the first maneuver cannot go up.
    const QString first = pasted.first();
    pick(first, QStringLiteral("Motor"), 17);
    EXPECT_EQ(keysOf(kManeuvers).indexOf(first), 1);
    pick(kPlain, QStringLiteral("Motor"), 16);
    EXPECT_EQ(keysOf(kManeuvers).first(), kPlain);
    const int points = undoPoints();
    indicatorFake.calls.clear();
    pick(kPlain, QStringLiteral("Motor"), 16);
    EXPECT_EQ(keysOf(kManeuvers).first(), kPlain);
    EXPECT_EQ(undoPoints(), points);
    EXPECT_TRUE(status().contains(QStringLiteral("La maniobra no puede subir más en su bloque")));

    // Locks: the flag and back to one blank.
    pick(kPlain, QStringLiteral("Motor"), 18);
    EXPECT_EQ(field(kPlain, 4), QStringLiteral("X"));
    pick(kPlain, QStringLiteral("Motor"), 18);
    EXPECT_EQ(field(kPlain, 4), QStringLiteral(" "));
    EXPECT_EQ(undoPoints(), points + 2);
}

TEST_F(ManeuverCommands, PropertySheetsOfTheCalledFunctionAndOfTheNamedInput) {
    pick(kCall, QStringLiteral("Alfa"), 20);
    EXPECT_EQ(props.calls, QStringList({"FUNCION|:MNB005EST000TSK000"}));
    pick(kPlain, QStringLiteral("$Arranque"), 25);
    EXPECT_EQ(props.calls.last(), QStringLiteral("ENTRADAS|:INP000|Arranque"));
    EXPECT_EQ(undoPoints(), 0);
}

TEST_F(ManeuverCommands, AnArgumentAfterAMessageWithBlanksInItsNameOpensItsOwnValue) {
    // The message's name holds blanks, a parenthesis and a comma; the complement is a zone of its own and its value
    // dialog starts from the complement's value.
    setActions(kCall, QStringLiteral("FLG.BHV000.All;VAR.MSG000.$Hola (00), fin;FNC.ASG.=!Muestra_2 (;CPL.CTE002.5;"
                                     "XTN.NOV000.No_Var"));
    placedDialogs.answers << QStringLiteral("8");
    pick(kCall, QStringLiteral("5)"), 20);
    EXPECT_EQ(placedDialogs.calls.value(placedDialogs.calls.size() - 1),
              QStringLiteral(
                  "VAL|OK_NO_KEEP_WAIT_TIME=20000|Editar Valor del Complemento ...|Aceptar|Cancelar||5|1|0|65535"));
    EXPECT_EQ(actions(kCall), QStringLiteral("FLG.BHV000.All;VAR.MSG000.$Hola (00), fin;FNC.ASG.=!Muestra_2 (;"
                                             "CPL.CTE002.8;XTN.NOV000.No_Var"));
}

TEST_F(ManeuverCommands, ChoicesFromTheMenusLists) {
    // A library function from the variable menu's functions: the maneuver calls it and its sheet opens.
    popups.pick = [] { editMenus().Menutarea(QStringLiteral("EdicorFuncs"), 0, QStringLiteral("Alfa_2;   calcula")); };
    clickManeuver(kPlain, QStringLiteral("Motor"));
    EXPECT_TRUE(actions(kPlain).contains(QStringLiteral("FNC.ASG.=!Alfa_2 (")));
    EXPECT_EQ(props.calls.last(), QStringLiteral("FUNCION|:MNB000EST000TSK000"));

    // An operator: the comparison assignment with its default extensions.
    choose(kBody, QStringLiteral("="), QStringLiteral("Edicorvars"), QStringLiteral("mnuTskEdicorvars"),
           QStringLiteral("=(           Comparación"));
    EXPECT_EQ(actions(kBody),
              QStringLiteral("FLG.BHV000.All;VAR.TOT000.$Motor;FNC.ASG.=(;CPL.NOV000.No_Var;XTN.CPR001.=="
                             ";XTP.CTE002.0;XTQ.CTE002.1;XTR.CTE002.0"));
    // "<" is not taken for "<=": the maneuver opens a block that is closed by a line of its own.
    choose(kComparison, QStringLiteral("="), QStringLiteral("Edicorvars"), QStringLiteral("mnuTskEdicorvars"),
           QStringLiteral("<           Compara_Menor"));
    EXPECT_TRUE(actions(kComparison).contains(QStringLiteral(";FNC.EVL.<;")));
    // On a conditional line the lines of its block follow; the closing line stays a closing line.
    choose(kOpener, QStringLiteral(">"), QStringLiteral("Edicorvars"), QStringLiteral("mnuTskEdicorvars"),
           QStringLiteral(">=        Compara_Mayor_Igual"));
    EXPECT_TRUE(actions(kOpener).contains(QStringLiteral(";FNC.EVL.>=;")));
    EXPECT_TRUE(actions(kClosing).contains(QStringLiteral(";FNC.EVL.};")));

    // A constant by its name, a redirection, an action.
    choose(kCall, QStringLiteral("$Arranque"), QStringLiteral("Edicorvalores"), QStringLiteral("mnuTskEdicorvalores"),
           QStringLiteral("Limite = 250"));
    EXPECT_EQ(actions(kCall).section(QLatin1Char(';'), 3, 3), QStringLiteral("CPL.KTE000.#Limite"));
    const QString plain = QStringLiteral(":MNB007EST000TSK000");
    setActions(plain, QStringLiteral("FLG.BHV000.All;VAR.TOT000.$Motor;FNC.LET.=;CPL.TIN000.$Arranque;XTN.OPC000.__"));
    choose(plain, QStringLiteral("$Arranque"), QStringLiteral("EdicorAcciones"), QStringLiteral("mnuTskEdicorAcciones"),
           QStringLiteral("Reloj_1s"));
    EXPECT_EQ(actions(plain).section(QLatin1Char(';'), 3, 3), QStringLiteral("CPL.CLK001.$Reloj_1s"));
    choose(plain, QStringLiteral("$Reloj_1s"), QStringLiteral("EdicorComplementos"), QStringLiteral("mnuTskEdicoredir"),
           QStringLiteral("Desvio[1]"));
    EXPECT_TRUE(actions(plain).section(QLatin1Char(';'), 3, 3).startsWith(QLatin1String("CPL.RDR000.")));
    choose(plain, QStringLiteral("$Motor"), QStringLiteral("EdicorOpciones"), QStringLiteral("mnuTskEdicorOpciones"),
           QStringLiteral("Acumulador_A"));
    EXPECT_EQ(actions(plain).section(QLatin1Char(';'), 1, 1), QStringLiteral("VAR.SYS000.$Acumulador_A"));

    // Editors: the constants' sheet and the message formats; the macroregister's editor entry changes nothing.
    choose(plain, QStringLiteral("$Desvio"), QStringLiteral("Edicorvalores"), QStringLiteral("mnuTskEdicorvalores"),
           QStringLiteral("Editar Constante ..."));
    EXPECT_TRUE(editing.calls.last().startsWith(QStringLiteral("Editaconstante||0|KTE|Edición de Constantes|||5040|")));
    setActions(kCall, QStringLiteral("FLG.BHV000.All;VAR.MSG000.$Hola;FNC.ASG.=!Muestra_2 (;CPL.TIN000.$Arranque;"
                                     "XTN.NOV000.No_Var"));
    choose(kCall, QStringLiteral("$Hola"), QStringLiteral("Edicorvars"), QStringLiteral("mnuTskEdicorvars"),
           QStringLiteral("Editar Mensajes ..."));
    EXPECT_EQ(props.calls.last(), QStringLiteral("DISPLAY|LCD"));
    const QString before = text();
    choose(plain, QStringLiteral("$Desvio"), QStringLiteral("EdicorMacros"), QStringLiteral("mnuTskEdicormacr"),
           QStringLiteral("Editar Macroregistro ..."));
    EXPECT_EQ(text(), before);
}

TEST_F(ManeuverCommands, ChoicesOnAConditionTokenGoToTheCondition) {
    const QString transition = QStringLiteral(":TRN000EST000TSK000");
    const QString tokens = field(transition, 4);
    const QString shown = conditionText(tokens);
    const auto clickCondition = [&](const QString& piece) {
        event(QStringLiteral("MNUCND"),
              QStringLiteral("R:") + transition + QStringLiteral("|N:") + shown + QStringLiteral("|P:") + tokens +
                  QStringLiteral("|X:100|Y:200|W:1500"),
              QString::number(shown.indexOf(piece) + 1));
    };
    // A macroregister in the argument's list.
    popups.pick = [] {
        const PopupArray& items = Moduleedita::taskPopup().value(QStringLiteral("mnuTskEdicormacr"));
        for (int i = 0; i < items.size(); ++i)
            if (items.at(i).caption == QLatin1String("Decimas_Segundo"))
                editMenus().Menutarea(QStringLiteral("EdicorMacros"), i, QString());
    };
    clickCondition(QStringLiteral("5"));
    EXPECT_TRUE(field(transition, 4).contains(QStringLiteral(";ARG.MCR000.")));
    // A library function picked with a condition's zone changes nothing.
    const QString before = text();
    popups.pick = [] { editMenus().Menutarea(QStringLiteral("EdicorFuncs"), 0, QStringLiteral("Alfa_2;   calcula")); };
    clickCondition(QStringLiteral("Arranque"));
    EXPECT_EQ(text(), before);
    EXPECT_EQ(editor.calls.last(), QStringLiteral("PAINT|"));
}

TEST_F(ManeuverCommands, InputSheetRowIsPassedWithItsFieldSeparators) {
    Moduleedita::Escribecontexto(QStringLiteral("R::MNB000EST000TSK000|T:Entrada_1") + Chr(3) + QStringLiteral("0") +
                                 Chr(3) + QStringLiteral("1|"));
    Moduleedita::Comandotarea(QStringLiteral("Propiedades Entrada"), QString(), QStringLiteral("25"));
    EXPECT_EQ(props.calls, QStringList({"ENTRADAS|Entrada_1|0|1"}));
}

}  // namespace
