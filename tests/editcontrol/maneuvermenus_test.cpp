// The menus of the tokens of a maneuver, opened as the editor's click on the maneuver's text opens them: the zone
// code, the head and command items, and the operand lists of every token and family.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "editcontrol/editcontroltest.h"
#include "platform/basictext.h"

using editcontroltest::ApplicationTest;
using txt::Len;

namespace {

const QString kPlain = QStringLiteral(":MNB000EST000TSK000");       // a.$Motor = $Arranque (with an option slot)
const QString kComparison = QStringLiteral(":MNB001EST000TSK000");  // a.$Motor = ($Arranque >= 5)? 1 : 0
const QString kOpener = QStringLiteral(":MNB002EST000TSK000");      // a.if($Arranque > 5){
const QString kLocked = QStringLiteral(":MNB003EST000TSK000");
const QString kClosing = QStringLiteral(":MNB004EST000TSK000");  // a.}
const QString kCall = QStringLiteral(":MNB005EST000TSK000");     // a.!Alfa_2 ($Motor,$Arranque)
const QString kTemplate = QStringLiteral(":MNB007EST000TSK000");

class ManeuverMenus : public ApplicationTest {
protected:
    QString zone() const { return Moduleedita::Leemenu(QStringLiteral("00")); }
    QStringList numbers() const {
        QStringList out;
        for (const QString& item : mainItems()) out << item.section(QLatin1Char('='), 0, 0);
        return out;
    }
    bool offers(const QString& item) const { return mainItems().contains(item); }
    QStringList vars() const { return listItems(QStringLiteral("mnuTskEdicorvars")); }
};

TEST_F(ManeuverMenus, FlagMenuOffersTheBehavioursOfOrdinaryStatesAndAlwaysInBlocks) {
    clickManeuver(kPlain, 1);
    EXPECT_EQ(
        Moduleedita::menuSpec(),
        QStringLiteral("|00:FLGMNB_00|10=Insertar Maniobra|11=Quitar Maniobra|16=Subir Maniobra|17=Bajar "
                       "Maniobra|18=Bloquear Maniobra||60[!{07}BHV000.All|BHV001.Initializing|BHV002.Finishing!]|"));
    EXPECT_EQ(popups.shown, 1);
    EXPECT_EQ(popups.title, QStringLiteral("mnuTskEdicore"));
    EXPECT_EQ(vars(), QStringList({"BHV000.All", "BHV001.Initializing", "BHV002.Finishing"}));

    clickManeuver(QStringLiteral(":MNB000EST700TSK000"), 2);
    EXPECT_EQ(vars(), QStringList({"BHV000.Always"}));

    // A locked maneuver offers to unlock it; a maneuver in the clipboard adds the paste item.
    core.Adminedicion(QStringLiteral("MNB.COPIAR"), kPlain);
    clickManeuver(kLocked, 1);
    EXPECT_EQ(mainItems(), QStringList({"10=Insertar Maniobra", "11=Quitar Maniobra", "15=Pegar Maniobra",
                                        "16=Subir Maniobra", "17=Bajar Maniobra", "18=Desbloquear Maniobra"}));
}

TEST_F(ManeuverMenus, VariableMenus) {
    // An ordinary target: cut and copy, the functions, special variables, redirections and the commanded inputs
    // with the outputs.
    clickManeuver(kPlain, QStringLiteral("Motor"));
    EXPECT_EQ(zone(), QStringLiteral("VARMNB_01"));
    EXPECT_EQ(specLists(), QStringList({"00", "64", "62", "23", "60"}));
    EXPECT_TRUE(offers(QStringLiteral("13=Cortar Maniobra")));
    EXPECT_FALSE(offers(QStringLiteral("20=Configurar Función")));
    EXPECT_EQ(vars(), QStringList({"TIN001.Pedido", "TOT000.Motor", "TOT001.Aux"}));
    // The functions a maneuver may call, without those hidden from the menus.
    EXPECT_FALSE(Moduleedita::menuSpec().contains(QLatin1String("Interna")));
    EXPECT_TRUE(Moduleedita::menuSpec().contains(QStringLiteral("FUN000.Alfa_2;   calcula")));

    // Inside the target's index: the index value and its operands.
    setActions(kPlain, QStringLiteral("FLG.BHV000.All;VAR.TOT000.$Motor[KTE001.#K1];FNC.LET.=;CPL.TIN000.$Arranque;"
                                      "XTN.OPC000.__"));
    clickManeuver(kPlain, QStringLiteral("K1"));
    EXPECT_EQ(zone(), QStringLiteral("VARMNB~01"));
    EXPECT_TRUE(offers(QStringLiteral("20=Valor del Indice ...")));
    EXPECT_EQ(specLists(), QStringList({"00", "21", "63", "60"}));
    clickManeuver(kPlain, QStringLiteral("="));
    EXPECT_EQ(zone(), QStringLiteral("FNCMNB_02"));

    // A conditional line: no cut, copy, move or lock; blinks and every pin.
    clickManeuver(kOpener, QStringLiteral("Arranque"));
    EXPECT_EQ(zone(), QStringLiteral("VARMNB_01"));
    EXPECT_EQ(numbers(), QStringList({"10", "11", "23", "63", "64", "62"}));
    EXPECT_EQ(vars(), QStringList({"TIN000.Arranque", "TIN001.Pedido", "TOT000.Motor", "TOT001.Aux"}));

    // The closing line of a block opened by a comparison offers its else line, and nothing else but insert and
    // remove.
    clickManeuver(kClosing, 3);
    EXPECT_EQ(mainItems(), QStringList({"10=Insertar Maniobra", "11=Quitar Maniobra", "20=Agregar Else"}));
    setActions(kClosing, QStringLiteral("FLG.BHV000.All;VAR.NOQ002.No_Sale;FNC.EVL.}else{;CPL.NAC003.No_Acción;"
                                        "XTN.EVL007.1"));
    clickManeuver(kClosing, 3);
    EXPECT_EQ(mainItems(), QStringList({"10=Insertar Maniobra", "11=Quitar Maniobra"}));

    // A library call: its function's sheet.
    clickManeuver(kCall, QStringLiteral("Alfa"));
    EXPECT_TRUE(offers(QStringLiteral("20=Configurar Función")));
    // The blank after the name is a separator: it opens the first argument's menu.
    clickManeuver(kCall, QStringLiteral(" ("));
    EXPECT_EQ(zone(), QStringLiteral("VRFMNB_01"));

    // A maneuver without a target opens its variable menu wherever it is clicked.
    for (int position : {1, 4, 12, 20}) {
        clickManeuver(kTemplate, position);
        EXPECT_EQ(zone(), QStringLiteral("VARMNB_01")) << position;
    }
}

TEST_F(ManeuverMenus, OperatorMenuOffersTheFullOrTheReducedOperators) {
    clickManeuver(kPlain, QStringLiteral("="));
    EXPECT_EQ(zone(), QStringLiteral("FNCMNB_02"));
    EXPECT_TRUE(offers(QStringLiteral("14=Copiar Maniobra")));
    // Family (the item's tag), operator, blanks before the caption, caption, and whether the reduced list has it.
    const struct {
        const char* family;
        const char* op;
        int blanks;
        const char* caption;
        bool reduced;
    } operators[] = {
        {"LET", "=", 12, "Asignación", true},           {"ASG", "=(", 11, "Comparación", false},
        {"ASG", "+=", 10, "Incremento", true},          {"ASG", "-=", 11, "Decremento", true},
        {"ASG", "*=", 11, "Multiplicación", false},     {"ASG", "/=", 11, "División", false},
        {"ASG", "or=", 9, "Máscara_Activación", true},  {"ASG", "an=", 8, "Máscara_Borrado", true},
        {"ASG", "xr=", 8, "Conmutación", true},         {"ASG", ">>=", 6, "Rotación_Derecha", false},
        {"ASG", "<<=", 6, "Rotación_Izquierda", false}, {"EVL", ">", 11, "Compara_Mayor", false},
        {"EVL", ">=", 8, "Compara_Mayor_Igual", false}, {"EVL", "<", 11, "Compara_Menor", false},
        {"EVL", "<=", 8, "Compara_Menor_Igual", false}, {"EVL", "==", 8, "Compara_Igual", false},
        {"EVL", "!=", 9, "Compara_Diferente", false},   {"EVL", "an", 9, "Compara_Máscara", true},
        {"EVL", "++", 8, "Ciclo Incremental", false},   {"EVL", "--", 10, "Ciclo Decremental", false},
    };
    QStringList full;
    QStringList reduced;
    QStringList tags;
    for (const auto& o : operators) {
        const QString entry = QLatin1String(o.family) + QLatin1Char('.') + QLatin1String(o.op) +
                              QString(o.blanks, QLatin1Char(' ')) + QString::fromUtf8(o.caption);
        full << entry;
        if (o.reduced) reduced << entry;
    }
    EXPECT_EQ(vars(), full);
    for (const PopupItem& item : Moduleedita::taskPopup().value(QStringLiteral("mnuTskEdicorvars")))
        if (item.visible) tags << item.tag;
    EXPECT_EQ(tags.size(), 20);
    EXPECT_EQ(tags.count(QStringLiteral("ASG")), 10);

    // The fixed controller model gets the reduced list; any other model, or none, the full one.
    setLibrary({{QStringLiteral("$MAXTASK"), QStringLiteral("24")}}, QStringLiteral("KS08QG8"));
    clickManeuver(kPlain, QStringLiteral("="));
    EXPECT_EQ(vars(), reduced);
    setLibrary({{QStringLiteral("$MAXTASK"), QStringLiteral("24")}}, QString());
    clickManeuver(kPlain, QStringLiteral("="));
    EXPECT_EQ(vars(), full);

    // A conditional line's operator: no cut and copy, no move and no lock.
    clickManeuver(kOpener, QStringLiteral(">"));
    EXPECT_EQ(zone(), QStringLiteral("FNCMNB_02"));
    EXPECT_EQ(numbers(), QStringList({"10", "11", "64"}));
}

TEST_F(ManeuverMenus, FunctionArgumentMenusFollowTheKindOfTheArgument) {
    struct Case {
        const char* call;   // the operator token's call
        const char* click;  // clicked piece of the text
        const char* zone;
        QStringList lists;   // the spec's lists in order
        const char* head20;  // the caption of item 20, "" when absent
    };
    const Case cases[] = {
        {"Alfa_2", "$Motor", "VRFMNB_01", {"00", "23", "21", "63", "60"}, "Valor de Salida ..."},
        {"Alfa_2", "$Arranque", "CPLMNB_03", {"00", "21", "22", "63", "23", "60"}, "Valor del Complemento ..."},
        {"Muestra_2", "$Motor", "VRFMNB_01", {"00", "60"}, ""},
        {"Muestra_2", "$Arranque", "CPLMNB_03", {"00", "21", "22", "63", "23", "60"}, "Valor del Complemento ..."},
        {"Guarda_3", "$Motor", "VRFMNB_01", {"00", "21", "63", "23", "60"}, "Valor del Indice ..."},
        {"Pulso_2", "$Motor", "VRFMNB_01", {"00", "63", "23", "60"}, ""},
        {"Pulso_2", "$Arranque", "CPLMNB_03", {"00", "62", "63", "23", "60"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.call) + " " + c.click);
        setActions(kCall, QStringLiteral("FLG.BHV000.All;VAR.TOT000.$Motor;FNC.ASG.=!") + QLatin1String(c.call) +
                              QStringLiteral(" (;CPL.TIN000.$Arranque;XTN.NOV000.No_Var"));
        clickManeuver(kCall, QString::fromUtf8(c.click));
        EXPECT_EQ(zone(), QLatin1String(c.zone));
        EXPECT_EQ(specLists(), c.lists);
        const QString item20 = mainItems().filter(QRegularExpression(QStringLiteral("^20="))).value(0).mid(3);
        EXPECT_EQ(item20, QString::fromUtf8(c.head20));
    }
    // A message target lists the messages, the complement's kind "D" the void entry first.
    setActions(kCall, QStringLiteral("FLG.BHV000.All;VAR.MSG000.$Hola;FNC.ASG.=!Muestra_2 (;CPL.TIN000.$Arranque;"
                                     "XTN.NOV000.No_Var"));
    clickManeuver(kCall, QStringLiteral("$Hola"));
    EXPECT_EQ(vars(), QStringList({"******.Editar Mensajes ...", "MSG000.Hola"}));
    clickManeuver(kCall, QStringLiteral("$Arranque"));
    EXPECT_EQ(zone(), QStringLiteral("CPLMNB_03"));
    EXPECT_EQ(vars().value(0), QStringLiteral("VOD003.Void"));

    // The index of a "G" argument: the index value and no redirections.
    setActions(kCall, QStringLiteral("FLG.BHV000.All;VAR.TOT000.$Motor[KTE001.#K1];FNC.ASG.=!Alfa_2 (;CPL.TIN000."
                                     "$Arranque;XTN.NOV000.No_Var"));
    clickManeuver(kCall, QStringLiteral("K1"));
    EXPECT_EQ(zone(), QStringLiteral("VRFMNB~01"));
    EXPECT_TRUE(offers(QStringLiteral("20=Valor del Indice ...")));
    EXPECT_FALSE(specLists().contains(QStringLiteral("23")));

    // The complement names an input pin: its property row is kept for the input sheet.
    setActions(kCall, QStringLiteral("FLG.BHV000.All;VAR.TOT000.$Motor;FNC.ASG.=!Alfa_2 (;CPL.TIN000.$Arranque;"
                                     "XTN.NOV000.No_Var"));
    clickManeuver(kCall, QStringLiteral("$Arranque"));
    EXPECT_TRUE(offers(QStringLiteral("25=Propiedades Entrada")));
    EXPECT_EQ(Moduleedita::Leeargumento(QStringLiteral("T")), QStringLiteral(":INP000") + QChar(3) + "Arranque");
}

TEST_F(ManeuverMenus, ComplementAndExtensionMenus) {
    // A plain assignment's complement: the output value and every list, in the spec's order.
    clickManeuver(kPlain, QStringLiteral("$Arranque"));
    EXPECT_EQ(zone(), QStringLiteral("CPLMNB_03"));
    EXPECT_TRUE(offers(QStringLiteral("20=Valor de Salida ...")));
    EXPECT_EQ(specLists(), QStringList({"00", "21", "22", "61", "63", "62", "23", "27", "60"}));
    setActions(kPlain, QStringLiteral("FLG.BHV000.All;VAR.TOT000.$Motor;FNC.LET.=;CPL.ROM000.$Tabla[KTE001.#K1];"
                                      "XTN.OPC000.__"));
    clickManeuver(kPlain, QStringLiteral("K1"));
    EXPECT_EQ(zone(), QStringLiteral("CPLMNB~03"));
    EXPECT_TRUE(offers(QStringLiteral("20=Valor del Indice ...")));
    EXPECT_EQ(specLists(), QStringList({"00", "21", "63", "60"}));

    // A comparison assignment: the comparators, then the values and options of its extensions.
    clickManeuver(kComparison, QStringLiteral(">="));
    EXPECT_EQ(zone(), QStringLiteral("XTNMNB_04"));
    EXPECT_EQ(vars(), QStringList({"CPR001.==", "CPR003.>="}));
    clickManeuver(kComparison, QStringLiteral("5)"));
    EXPECT_EQ(zone(), QStringLiteral("XTPMNB_05"));
    EXPECT_TRUE(offers(QStringLiteral("20=Valor de Extensión ...")));
    clickManeuver(kComparison, QStringLiteral("1 :"));
    EXPECT_EQ(zone(), QStringLiteral("XTQMNB_06"));
    EXPECT_TRUE(offers(QStringLiteral("20=Valor Primera Opción ...")));
    clickManeuver(kComparison, Len(maneuverText(kComparison)));
    EXPECT_EQ(zone(), QStringLiteral("XTRMNB_07"));
    EXPECT_TRUE(offers(QStringLiteral("20=Valor Segunda Opción ...")));

    // The fourth extension of any other maneuver opens no popup.
    const int shown = popups.shown;
    setActions(kPlain,
               QStringLiteral("FLG.BHV000.All;VAR.TOT000.$A;FNC.LET.=;CPL.TIN000.$B c d e f;XTN.NOV000.No_Var"));
    clickManeuver(kPlain, Len(maneuverText(kPlain)));
    EXPECT_EQ(Moduleedita::menuSpec(), QString());
    EXPECT_EQ(popups.shown, shown);

    // An option lists the options, its value the extension's operands; a conditional line's fourth token only
    // removes the line.
    setActions(kPlain,
               QStringLiteral("FLG.BHV000.All;VAR.TOT000.$A;FNC.ASG.=;CPL.TIN000.$B;XTN.OPC003.*;XTP.CTE002.2"));
    clickManeuver(kPlain, QStringLiteral("2"));
    EXPECT_EQ(zone(), QStringLiteral("XTPMNB_05"));
    clickManeuver(kPlain, QStringLiteral("*"));
    EXPECT_EQ(zone(), QStringLiteral("XTNMNB_04"));
    EXPECT_EQ(vars(), QStringList({"OPC003.*", "OPC004./"}));
    clickManeuver(kOpener, QStringLiteral("){"));
    EXPECT_EQ(Moduleedita::menuSpec(), QStringLiteral("|00:VARMNB_04|10=Insertar Maniobra|60=Quitar Maniobra||"));

    // A library call: a typed complement only offers its value; a sign argument lists the six symbols.
    setActions(kCall, QStringLiteral("FLG.BHV000.All;VAR.TOT000.$Motor;FNC.ASG.=!Alfa_2 (;CPL.CTE004.7;"
                                     "XTN.NOV000.No_Var"));
    clickManeuver(kCall, QStringLiteral("7"));
    EXPECT_EQ(mainItems(), QStringList({"10=Insertar Maniobra", "11=Quitar Maniobra", "13=Cortar Maniobra",
                                        "14=Copiar Maniobra", "16=Subir Maniobra", "17=Bajar Maniobra",
                                        "18=Bloquear Maniobra", "60=Valor del Complemento ..."}));
    setActions(kCall, QStringLiteral("FLG.BHV000.All;VAR.TOT000.$Motor;FNC.ASG.=!Compara_3 (;CPL.TIN000.$Arranque;"
                                     "XTN.SYB001.'>'"));
    clickManeuver(kCall, QStringLiteral("'>'"));
    EXPECT_EQ(zone(), QStringLiteral("XTNMNB_04"));
    EXPECT_EQ(vars(),
              QStringList({"SYB001.'>'", "SYB002.'>='", "SYB003.'<'", "SYB004.'<='", "SYB005.'=='", "SYB006.'!='"}));
}

TEST_F(ManeuverMenus, PinsListsOfBlocksAndSpecialVariablesOfTheOperatorPanelTask) {
    // A reusable block's pins lists end with the block's arguments; a complement of kind "D" lists the void entry.
    const QString block = QStringLiteral(":MNB000EST651TSK000");
    clickManeuver(block, QStringLiteral("$Arranque"));
    EXPECT_TRUE(Moduleedita::menuSpec().contains(QStringLiteral(
        "TOT001.Aux|AMBXXX.-|AMB000.ARGUM_2[0]|AMB001.ARGUM_3[0]|AMB002.ARGUM_4[0]|AMB003.ARGUM_5[0]!]")));
    setActions(block, QStringLiteral("FLG.BHV000.All;VAR.TOT000.$Motor;FNC.ASG.=!Escala_2 (;CPL.TIN000.$Arranque;"
                                     "XTN.NOV000.No_Var"));
    clickManeuver(block, QStringLiteral("$Arranque"));
    EXPECT_EQ(vars().first(), QStringLiteral("VOD003.Void"));
    EXPECT_EQ(vars().last(), QStringLiteral("AMB003.ARGUM_5[0]"));

    // The special variables of the operator panel's task include its own.
    const QString panel = QStringLiteral(":MNB000EST000TSK001");
    setActions(panel, QStringLiteral("FLG.BHV000.All;VAR.TOT000.$A;FNC.LET.=;CPL.TIN000.$B;XTN.OPC000.__"));
    clickManeuver(panel, QStringLiteral("$B"));
    EXPECT_EQ(listItems(QStringLiteral("mnuTskEdicorOpciones")),
              QStringList({"SYS000.Acumulador_A", "SYS010.Tecla_Hmi"}));
    clickManeuver(kPlain, QStringLiteral("$Arranque"));
    EXPECT_EQ(listItems(QStringLiteral("mnuTskEdicorOpciones")), QStringList({"SYS000.Acumulador_A"}));
}

TEST_F(ManeuverMenus, AClickBeyondTheTokensOrOnAnEmptyListShowsNothing) {
    const int shown = popups.shown;
    event(QStringLiteral("MNUMNB"), QStringLiteral("R:") + kPlain + QStringLiteral("|N:|P:"), QStringLiteral("1"));
    EXPECT_EQ(popups.shown, shown);
    // Twelve separators and more in a comparison assignment fall back to the flag menu.
    setActions(kComparison, QStringLiteral("FLG.BHV000.All;VAR.TOT000.$Motor;FNC.ASG.=(;CPL.TIN000.$Arranque;"
                                           "XTN.CPR003.>=;XTP.CTE002.5;XTQ.CTE002.1;XTR.CTE002.0 a b c d"));
    clickManeuver(kComparison, Len(maneuverText(kComparison)));
    EXPECT_EQ(zone(), QStringLiteral("FLGMNB_00"));
}

}  // namespace
