// The readable text of an action and the token a click on it falls on: every operand of the text, clicked
// anywhere, names the token it was made from.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <initializer_list>

#include "editing/actiontext.h"
#include "platform/basictext.h"

namespace {

using actiontext::countSeparators;
using actiontext::elementIndex;
using actiontext::readable;
using txt::Len;

// The element a click on character position of the readable text of tokens opens, as the maneuver menus find it:
// a call's argument by its place, any other token by the separators before it.
int elementAt(const QString& tokens, int position) {
    const int byPlace = actiontext::callElement(tokens, position);
    if (byPlace >= 0) return byPlace;
    const QString shown = readable(tokens);
    const actiontext::Click click = countSeparators(shown, position);
    QStringList list = (tokens + QString(click.separators + 1, QLatin1Char(';'))).split(QLatin1Char(';'));
    while (list.size() < 5) list << QString();
    return elementIndex(click.separators, list);
}

struct Piece {
    const char* text;  // found in the readable text after the previous piece
    int element;
};

struct Action {
    const char* name;
    const char* tokens;
    const char* shown;
    std::initializer_list<Piece> pieces;
};

TEST(ActionText, EveryCharacterOfAnOperandOpensItsToken) {
    const Action actions[] = {
        {"plain assignment",
         "FLG.BHV000.All;VAR.TOT000.$Motor;FNC.LET.=;CPL.TIN000.$Arranque;XTN.NOV000.No_Var",
         "a.$Motor = $Arranque",
         {{"a.", 0}, {"$Motor", 1}, {"=", 2}, {"$Arranque", 3}}},
        {"comparison assignment",
         "FLG.BHV000.All;VAR.TOT000.$Motor;FNC.ASG.=(;CPL.TIN000.$Nivel;XTN.CPR003.>=;XTP.CTE002.5;XTQ.CTE002.1;XTR."
         "CTE002.0",
         "a.$Motor = ($Nivel >= 5)? 1 : 0",
         {{"$Motor", 1}, {"=", 2}, {"($Nivel", 3}, {">=", 4}, {"5)?", 5}, {"1", 6}, {":", 6}, {"0", 7}}},
        {"conditional line",
         "FLG.BHV000.All;VAR.TIN000.$Nivel;FNC.EVL.>;CPL.CTE002.5;XTN.EVL007.",
         "a.if($Nivel > 5){",
         {{"if($Nivel", 1}, {">", 2}, {"5", 3}}},
        {"loop",
         "FLG.BHV000.All;VAR.TOT000.$I;FNC.EVL.++;CPL.CTE002.0;XTN.EVL008.;XTP.CTE002.10;XTQ.CTE002.1",
         "a.for($I = 0; < 10; + 1){",
         {{"for($I", 1}, {"0;", 3}, {"<", 2}, {"10;", 5}, {"+", 2}, {"1){", 6}}},
        {"library call",
         "FLG.BHV000.All;VAR.TOT000.$Motor;FNC.ASG.=!Alfa_2 (;CPL.TIN000.$Marcha;XTN.NOV000.No_Var",
         "a.!Alfa_2 ($Motor,$Marcha)",
         {{"!Alfa_2", 1}, {" ($Motor", 2}, {",$Marcha)", 3}}},
        {"library call with a message target",
         "FLG.BHV000.All;VAR.MSG001.$Hola;FNC.ASG.=!Beta_2 (;CPL.TIN000.$Marcha;XTN.NOV000.No_Var",
         "a.!Beta_2 ($Hola,$Marcha)",
         {{"!Beta_2", 1}, {" ($Hola", 2}, {",$Marcha)", 3}}},
        // A message's name holds blanks, parentheses and commas: each argument is still a zone of its own, from the
        // " (" or "," before it; the closing ")" is the last argument's.
        {"display message with values",
         "FLG.BHV000.All;VAR.MSG000.$Cuenta (###), total (##);FNC.ASG.=!Mensaje_Valores_5 (;CPL.SYS000.$Acumulador_A;"
         "XTN.TIN000.$Nivel;XTP.CTE002.7;XTQ.ROM000.$Tabla[KTE001.#Uno];XTR.NOV000.No_Var",
         "a.!Mensaje_Valores_5 ($Cuenta (###), total (##),$Acumulador_A,$Nivel,7,$Tabla[#Uno])",
         {{"a.", 0},
          {"!Mensaje_Valores_5", 1},
          {" ($Cuenta (###), total (##)", 2},
          {",$Acumulador_A", 3},
          {",$Nivel", 4},
          {",7", 5},
          {",$Tabla[#Uno])", 6}}},
        // A message as the message editor keeps it fills its 32 cells with blanks; the text shows it without them.
        {"display message of 32 cells with values",
         "FLG.BHV000.All;VAR.MSG001.$Cuenta (####)                   ;FNC.ASG.=!Mensaje_Valores_5 (;CPL.TIN000."
         "$monitor_1;XTN.CTE002.0;XTP.CTE002.0;XTQ.CTE002.0;XTR.NOV000.No_Var",
         "a.!Mensaje_Valores_5 ($Cuenta (####),$monitor_1,0,0,0)",
         {{"!Mensaje_Valores_5", 1}, {" ($Cuenta (####)", 2}, {",$monitor_1", 3}, {",0", 4}, {",0", 5}, {",0)", 6}}},
        {"message",
         "FLG.BHV000.All;VAR.MSG001.Hola mundo;FNC.MSG;CPL.NOV000.No_Var;XTN.NOV000.No_Var",
         "a.Hola mundo",
         {{"a.", 0}, {"Hola", 1}, {"mundo", 1}}},
        {"message of 32 cells",
         "FLG.BHV000.All;VAR.MSG001.Hola mundo                      ;FNC.MSG;CPL.NOV000.No_Var;XTN.NOV000.No_Var",
         "a.Hola mundo",
         {{"Hola", 1}, {"mundo", 1}}},
        {"no target yet",
         "FLG.BHV000.All;VAR.NOQ002.No_Sale;FNC.LET.=;CPL.NAC003.No_Acción;XTN.NOV000.No_Var",
         "a.No_Sale = No_Acción",
         {{"a.", 1}, {"No_Sale", 1}, {"=", 1}, {"No_Acción", 1}}},
        {"display target",
         "FLG.BHV000.All;VAR.VIS000.Pantalla;FNC.VIS.=;CPL.TIN000.$Nivel;XTN.NOV000.No_Var",
         "a.Pantalla = $Nivel",
         {{"Pantalla", 1}, {"=", 3}, {"$Nivel", 3}}},
        {"option",
         "FLG.BHV000.All;VAR.TOT000.$A;FNC.ASG.=;CPL.TIN000.$B;XTN.OPC003.*;XTP.CTE002.2",
         "a.$A = $B * 2",
         {{"$A", 1}, {"$B", 3}, {"*", 4}, {"2", 5}}},
        {"behaviour on initializing",
         "FLG.BHV001.Initializing;VAR.TOT000.$Motor;FNC.LET.=;CPL.SON000.$ON;XTN.NOV000.No_Var",
         "i.$Motor = $ON",
         {{"i.", 0}, {"$Motor", 1}, {"$ON", 3}}},
    };
    for (const Action& a : actions) {
        SCOPED_TRACE(a.name);
        const QString tokens = QString::fromUtf8(a.tokens);
        const QString shown = readable(tokens);
        ASSERT_EQ(shown, QString::fromUtf8(a.shown));
        int from = 0;
        for (const Piece& p : a.pieces) {
            const QString piece = QString::fromUtf8(p.text);
            const int at = static_cast<int>(shown.indexOf(piece, from));
            ASSERT_GE(at, 0) << p.text;
            for (int k = 0; k < piece.size(); ++k)
                EXPECT_EQ(elementAt(tokens, at + k + 1), p.element) << p.text << " character " << k;
            from = at + static_cast<int>(piece.size());
        }
    }
}

TEST(ActionText, ClicksPastACallsTextOpenItsLastArgument) {
    const QString call =
        QStringLiteral("FLG.BHV000.All;VAR.TOT000.$Motor;FNC.ASG.=!Alfa_2 (;CPL.TIN000.$Marcha;XTN.NOV000.No_Var");
    EXPECT_EQ(actiontext::callElement(call, Len(readable(call)) + 1), 3);
    EXPECT_EQ(actiontext::callElement(call, 500), 3);
    // Not by place: another operator, a target not chosen yet, a display item.
    EXPECT_EQ(actiontext::callElement(
                  QStringLiteral("FLG.BHV000.All;VAR.TOT000.$Motor;FNC.LET.=;CPL.TIN000.$Marcha;XTN.NOV000.No_Var"), 5),
              -1);
    EXPECT_EQ(actiontext::callElement(
                  QString(call).replace(QStringLiteral("TOT000.$Motor"), QStringLiteral("NOQ002.No_Sale")), 5),
              -1);
    EXPECT_EQ(actiontext::callElement(
                  QString(call).replace(QStringLiteral("TOT000.$Motor"), QStringLiteral("VIS000.Pantalla")), 5),
              -1);
}

TEST(ActionText, CountsSeparatorsUpToTheClickedCharacter) {
    // 'AOut = In': the mark and the first letter open the flag, the rest of the name the target, the blank and
    // "=" the operator, from the second blank on the complement.
    const QString shown = QStringLiteral("AOut = In");
    const int expected[] = {0, 0, 1, 1, 2, 2, 3, 3, 3};
    for (int position = 1; position <= 9; ++position)
        EXPECT_EQ(countSeparators(shown, position).separators, expected[position - 1]) << position;
    EXPECT_EQ(countSeparators(shown, 0).separators, 0);
    EXPECT_EQ(countSeparators(shown, 50).separators, 3);  // beyond the end: the last character's count

    // Inside the brackets of an index, blanks and commas count like any other separator; "]" ends the index.
    const QString indexed = QStringLiteral("a.Tabla[#K1, 2] = 5");
    EXPECT_FALSE(countSeparators(indexed, 4).insideIndex);
    EXPECT_TRUE(countSeparators(indexed, 9).insideIndex);
    EXPECT_EQ(countSeparators(indexed, 13).separators, 3);
    EXPECT_FALSE(countSeparators(indexed, 15).insideIndex);
    EXPECT_FALSE(countSeparators(indexed, 17).insideIndex);
}

TEST(ActionText, RemapsTheCountsOfComparisonAssignmentsAndLoops) {
    const QStringList comparison = {"FLG.BHV000.All", "VAR.TOT000.$A", "FNC.ASG.=(",   "CPL.TIN000.$B",
                                    "XTN.CPR003.>=",  "XTP.CTE002.5",  "XTQ.CTE002.1", "XTR.CTE002.0"};
    const int byComparison[] = {0, 1, 2, 3, 4, 5, 5, 6, 6, 7, 7, 7, 0, 0};
    for (int n = 0; n < 14; ++n) EXPECT_EQ(elementIndex(n, comparison), byComparison[n]) << n;
    QStringList let = comparison;
    let[2] = QStringLiteral("FNC.LET.=(");
    EXPECT_EQ(elementIndex(6, let), 5);

    const QStringList loop = {"FLG.BHV000.All", "VAR.TOT000.$I", "FNC.EVL.++",  "CPL.CTE002.0",
                              "XTN.EVL008.",    "XTP.CTE002.10", "XTQ.CTE002.1"};
    const int byLoop[] = {0, 1, 3, 3, 2, 5, 2, 6, 6, 6, 6, 0, 0};
    for (int n = 0; n < 13; ++n) EXPECT_EQ(elementIndex(n, loop), byLoop[n]) << n;
    QStringList down = loop;
    down[2] = QStringLiteral("FNC.EVL.--");
    EXPECT_EQ(elementIndex(4, down), 2);

    // A conditional line whose target is still unset keeps its count; an ordinary one opens the target's menu.
    const QStringList open = {"FLG.BHV000.All", "VAR.NOQ002.No_Sale", "FNC.EVL.>", "CPL.CTE002.0", "XTN.EVL007."};
    EXPECT_EQ(elementIndex(3, open), 3);
    QStringList unset = open;
    unset[2] = QStringLiteral("FNC.LET.=");
    EXPECT_EQ(elementIndex(3, unset), 1);
    EXPECT_EQ(elementIndex(0, unset), 1);
}

TEST(ActionText, NamesTheCalledFunction) {
    EXPECT_EQ(actiontext::calledFunction(QStringLiteral("FNC.ASG.=!Alfa_2 (")), QStringLiteral("Alfa"));
    EXPECT_EQ(actiontext::calledFunction(QStringLiteral("FNC.LET.=")), QString());
    EXPECT_EQ(actiontext::calledFunction(QStringLiteral("FNC.ASG.=!")), QString());
}

}  // namespace
