// The menus of a condition's elements, as a click on the condition text of a transition opens them.
#include <gtest/gtest.h>

#include "editcontrol/editcontroltest.h"

namespace {

using namespace editcontroltest;

const QString kOneGroup = QStringLiteral("(;OPR.TIN000.Entrada_1;CND.LOG.?;ARG.ONN000.ON;); __");
const QString kTwoGroups = QStringLiteral(
    "(;OPR.TIN000.Arranque;CND.LOG.?;ARG.ONN000.ON;);LNK.LVL000. an;(;OPR.TIN001.Pedido;CND.CMP.>=;ARG.CTE002.12.5;); "
    "__");
const QStringList kPins{"TIN000.Arranque", "TIN001.Pedido", "TOT000.Motor"};
const QStringList kHead{"10=Quitar Transición", "11=Cambiar Destino", "13=Borrar Condición", "14=Copiar Condición"};

class ConditionMenus : public EditControlTest {
protected:
    // A click on the character at position (from 1) of the displayed condition of the transition's token list.
    void click(const QString& transition, const QString& tokens, int position) {
        const QString shown = conditionText(tokens);
        event(QStringLiteral("MNUCND"),
              QStringLiteral("R::%1|N:%2|P:%3|X:3000|Y:2000|W:800").arg(transition, shown, tokens),
              QString::number(position));
    }
    // The position of the offset-th character of the first occurrence of a fragment of the displayed condition.
    int at(const QString& tokens, const QString& fragment, int offset = 0) {
        return static_cast<int>(conditionText(tokens).indexOf(fragment)) + 1 + offset;
    }
    QString zone() { return Moduleedita::Leemenu(QStringLiteral("00")); }
    QStringList vars() { return listItems(QStringLiteral("mnuTskEdicorvars")); }
};

TEST_F(ConditionMenus, TheElementsOfAOneGroupCondition) {
    const QString t = QStringLiteral("TRN000EST000TSK000");
    ASSERT_EQ(conditionText(kOneGroup), QStringLiteral("If (Entrada_1 ? ON) \r\n__"));

    click(t, kOneGroup, 6);  // inside the operand's name
    EXPECT_EQ(zone(), QStringLiteral("OPRTRN_01"));
    EXPECT_EQ(mainItems(), (kHead + QStringList{"16=Bloquear Condición", "23=Redirecciones", "24=Tiempo Estado ...",
                                                "63=Especiales"}));
    EXPECT_EQ(listItems(QStringLiteral("mnuTskEdicorAcciones")),
              (QStringList{"SYS000.Acumulador_A", "SYS002.Pasadas_Estado"}));
    EXPECT_EQ(listItems(QStringLiteral("mnuTskEdicoredir")),
              (QStringList{"******.Editar Redirección ...", "RDR000.Desvio[1]"}));
    EXPECT_EQ(vars(), kPins);
    EXPECT_EQ(Moduleedita::conditionClick().reference, QStringLiteral(":") + t);
    const Moduleedita::DialogPosition& d = Moduleedita::dialogPosition();
    EXPECT_EQ(QStringLiteral("%1|%2|%3").arg(d.x).arg(d.y).arg(d.correction), QStringLiteral("3000|2000|-800"));

    click(t, kOneGroup, 15);  // "?": an input's comparisons end with the mask
    EXPECT_EQ(zone(), QStringLiteral("CNDTRN_02"));
    EXPECT_EQ(mainItems(), (kHead + QStringList{"16=Bloquear Condición", "24=Tiempo Estado ..."}));
    EXPECT_EQ(vars(),
              (QStringList{"CMP.?           Estado Lógico", "CMP.>=        Mayor o igual", "CMP.==        Igual a",
                           "CMP.<=        Menor o igual", "CMP.!=         Diferente", "CMP.>           Mayor que",
                           "CMP.<           Menor que", "CMP.an         Máscara And"}));

    click(t, kOneGroup, 17);  // inside "ON"
    EXPECT_EQ(zone(), QStringLiteral("ARGTRN_03"));
    EXPECT_EQ(mainItems(), (kHead + QStringList{"16=Bloquear Condición", "20=Valor Condición", "21=Valores Constantes",
                                                "22=Tablas Constantes", "23=Redirecciones", "24=Tiempo Estado ...",
                                                "27=Macroregistros", "61=Estados Lógicos", "62=Especiales"}));
    EXPECT_EQ(
        listItems(QStringLiteral("mnuTskEdicorvalores")),
        (QStringList{"******.Editar Constante ...", "KTE000.Limite = 250", "KTE001.K1 = 5", "KTE002.Ajuste = 12.5"}));
    EXPECT_EQ(listItems(QStringLiteral("mnuTskEdicorItems")),
              (QStringList{"ONN000.ON", "OFF001.OFF", "ASC002.Flanco"}));
    EXPECT_EQ(listItems(QStringLiteral("mnuTskEdicormacr")),
              (QStringList{"******.Editar Macroregistro ...", "MCR000.Decimas_Segundo"}));

    // The closing parenthesis, and the blank after it, open the head menu.
    for (int position : {19, 20}) {
        click(t, kOneGroup, position);
        EXPECT_EQ(zone(), QStringLiteral("LNKTRN_00")) << position;
        EXPECT_EQ(Moduleedita::conditionClick().selStart, 3);
        EXPECT_EQ(mainItems(),
                  (kHead + QStringList{"16=Bloquear Condición", "42=Ocultar Tareas", "44=Seleccionar Tarea"}));
    }
    EXPECT_EQ(popups.shown, 5);
}

TEST_F(ConditionMenus, LinksCommandsAndTimes) {
    const QString t = QStringLiteral("TRN000EST000TSK000");
    click(t, kTwoGroups, at(kTwoGroups, QStringLiteral("\nan"), 1));  // the link of the second group
    EXPECT_EQ(zone(), QStringLiteral("LNKTRN_05"));
    EXPECT_EQ(mainItems(),
              (kHead + QStringList{"16=Bloquear Condición", "20=Quitar a la Izquierda", "30=Quitar a la Derecha"}));
    EXPECT_EQ(vars(), (QStringList{"LNK. an", "LNK. or"}));

    click(t, kTwoGroups, at(kTwoGroups, QStringLiteral(">=")));  // a command's comparisons
    EXPECT_EQ(zone(), QStringLiteral("CNDTRN_08"));
    EXPECT_EQ(vars().size(), 11);
    EXPECT_EQ(vars().last(), QStringLiteral("CMP.<x         Menor y Borrar"));

    const QString time = QStringLiteral("(;OPR.TST000.Tiempo;CND.CMP.>=;ARG.CTI001.2.5;); __");
    click(QStringLiteral("TRN000EST001TSK000"), time, at(time, QStringLiteral(">=")));
    EXPECT_EQ(vars().size(), 6);  // no logic state nor mask for a time
    EXPECT_EQ(vars().first(), QStringLiteral("CMP.>=        Mayor o igual"));
    click(QStringLiteral("TRN000EST001TSK000"), time, at(time, QStringLiteral("2.5")));
    EXPECT_EQ(zone(), QStringLiteral("ARGTRN_03"));
    EXPECT_TRUE(mainItems().contains(QStringLiteral("20=Valor Tiempo ...")));
    EXPECT_FALSE(mainItems().contains(QStringLiteral("24=Tiempo Estado ...")));
}

TEST_F(ConditionMenus, PlaceholdersIndexesAndSpecialCases) {
    // The placeholder operand: its comparison and argument open the operand menu; a locked transition.
    const QString none = QStringLiteral("(;OPR.NCN001.Condición;CND.LOG.?;ARG.ONN000.ON;); __");
    for (const QString& fragment : {QStringLiteral("?"), QStringLiteral("ON)")}) {
        click(QStringLiteral("TRN001EST000TSK000"), none, at(none, fragment));
        EXPECT_EQ(zone(), QStringLiteral("OPRTRN_01")) << fragment.toStdString();
        EXPECT_TRUE(mainItems().contains(QStringLiteral("16=Desbloquear Condición")));
    }

    // Inside an array operand's index brackets.
    const QString indexed = QStringLiteral("(;OPR.ROM000.Tabla[CTE004.3];CND.CMP.==;ARG.KTE000.#Limite;); __");
    ASSERT_EQ(conditionText(indexed), QStringLiteral("If (Tabla[3] == #Limite) \r\n__"));
    click(QStringLiteral("TRN001EST001TSK000"), indexed, at(indexed, QStringLiteral("3]")));
    EXPECT_EQ(zone(), QStringLiteral("OPRTRN~01"));
    EXPECT_EQ(mainItems(), (kHead + QStringList{"16=Bloquear Condición", "20=Valor Indicador", "21=Valores Constantes",
                                                "63=Especiales"}));

    // The clipboard holds a transition: every condition menu offers the paste.
    core.Adminedicion(QStringLiteral("TRN.COPIAR"), QStringLiteral(":TRN000EST000TSK000"));
    click(QStringLiteral("TRN000EST000TSK000"), kOneGroup, 6);
    EXPECT_TRUE(mainItems().contains(QStringLiteral("15=Pegar Condición")));

    // The HMI task's special variables include the HMI ones.
    click(QStringLiteral("TRN000EST000TSK001"), kOneGroup, 6);
    EXPECT_EQ(listItems(QStringLiteral("mnuTskEdicorAcciones")),
              (QStringList{"SYS000.Acumulador_A", "SYS002.Pasadas_Estado", "SYS010.Tecla_Hmi"}));

    // An action's argument has no menu.
    const int shown = popups.shown;
    const QString action = QStringLiteral("(;OPR.SON000.ON;CND.LOG.?;ARG.ONN000.ON;); __");
    click(QStringLiteral("TRN000EST002TSK000"), action, at(action, QStringLiteral("ON)")));
    EXPECT_EQ(popups.shown, shown);
    EXPECT_EQ(Moduleedita::menuSpec(), QString());

    // A click beyond the token list is a fault: logged, no menu.
    const QString shortList = QStringLiteral("(;OPR.TIN000.A;CND.LOG.?;ARG.ONN000.B");
    event(QStringLiteral("MNUCND"),
          QStringLiteral("R::TRN000EST000TSK000|N:If (A ? B) \r\nan (C ? D) \r\n__|P:%1|X:0|Y:0|W:0").arg(shortList),
          QStringLiteral("25"));
    EXPECT_EQ(popups.shown, shown);
    EXPECT_TRUE(errorLog().contains(QLatin1String("Formsec: Func:SecControl - 9")));
}

}  // namespace
