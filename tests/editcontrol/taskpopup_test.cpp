// The task popup: state and block menus, the loader with its gate, the function groups and the dispatcher of picks.
#include <gtest/gtest.h>

#include "editcontrol/editcontroltest.h"

namespace {

using namespace editcontroltest;

const QStringList kCommonTail{"40=Ver Documentación", "42=Ocultar Tareas", "44=Seleccionar Tarea"};

class TaskPopup : public EditControlTest {
protected:
    TaskPopup() {
        Moduleedita::setCommandObserver([this](const QString& c, const QString& i, const QString& n) {
            lastCommand = c + QLatin1Char('|') + i + QLatin1Char('|') + n;
        });
    }
    QString lastCommand;
    // The state or block menu of an element, as the editor's "MNUEST" asks for it.
    QStringList stateMenu(const char* key) {
        event(QStringLiteral("MNUEST"), QStringLiteral("R:") + QLatin1String(key) + QStringLiteral("|N:x|A:") +
                                            QLatin1String(key) + QStringLiteral("|F:NAME_TITL"));
        return mainItems();
    }
};

TEST_F(TaskPopup, StateAndBlockMenus) {
    struct Case {
        const char* key;
        QStringList items;
    };
    const Case cases[] = {
        // The first state of a task: no removal; with a maneuver: clone.
        {";EST000TSK000", QStringList{"10=Renombrar el Estado", "12=Propiedades del Estado", "20=Agregar Transición",
                                      "24=Agregar Maniobra", "25=Clonar Estado"} +
                              kCommonTail},
        // Another state without maneuvers: removal, no clone.
        {";EST001TSK000", QStringList{"10=Renombrar el Estado", "12=Propiedades del Estado", "20=Agregar Transición",
                                      "24=Agregar Maniobra", "26=Quitar Estado"} +
                              kCommonTail},
        // A reusable block without its maneuver 000 can be removed; with it, not.
        {";EST650TSK000",
         QStringList{"10=Renombrar el Bloque", "20=Quitar Bloque", "24=Agregar Maniobra"} + kCommonTail},
        {";EST651TSK000", QStringList{"10=Renombrar el Bloque", "24=Agregar Maniobra"} + kCommonTail},
        // The fixed blocks show item 10 with a blank caption.
        {";EST700TSK000", QStringList{"10= ", "20=Quitar Bloque", "24=Agregar Maniobra"} + kCommonTail},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stateMenu(c.key), c.items) << c.key;
        EXPECT_EQ(popups.pending, -1);
        EXPECT_EQ(Moduleedita::popupPending(), 0);
    }
    EXPECT_EQ(popups.shown, 5);
    EXPECT_EQ(popups.title, QStringLiteral("mnuTskEdicore"));
    // The inline list (item 60) stays hidden: the specs write "x60=" and hold no "60" list.
    EXPECT_TRUE(listItems(QStringLiteral("mnuTskEdicorvars")).isEmpty());
    EXPECT_EQ(listItems(QStringLiteral("mnuTskEdicortasks")), (QStringList{"PRINCIPAL", "PANEL"}));
    // What was shown is what the main window got.
    EXPECT_EQ(popups.arrays, Moduleedita::taskPopup());
}

TEST_F(TaskPopup, PasteAndDefaultStateMarks) {
    core.Adminedicion(QStringLiteral("MNB.COPIAR"), QStringLiteral(":MNB000EST000TSK000"));
    EXPECT_TRUE(stateMenu(";EST001TSK000").contains(QStringLiteral("30=Pegar Maniobra")));
    EXPECT_TRUE(stateMenu(";EST700TSK000").contains(QStringLiteral("30=Pegar Maniobra")));
    core.Adminedicion(QStringLiteral("TRN.COPIAR"), QStringLiteral(":TRN000EST000TSK000"));
    EXPECT_FALSE(stateMenu(";EST001TSK000").contains(QStringLiteral("30=Pegar Maniobra")));

    const auto ticked = [] {
        return Moduleedita::taskPopup().value(QStringLiteral("mnuTskEdicorlistas")).at(0).checked;
    };
    stateMenu(";EST000TSK001");  // task 1's default state
    EXPECT_TRUE(ticked());
    stateMenu(";EST001TSK000");  // task 0 has none ("SEQ_START")
    EXPECT_FALSE(ticked());
}

TEST_F(TaskPopup, GateAndEmptySpec) {
    // A whole-transition menu (show code 0) after a popup was dismissed shows, every time.
    stateMenu(";EST001TSK000");
    ASSERT_EQ(popups.shown, 1);
    for (int shown = 2; shown <= 3; ++shown) {
        event(QStringLiteral("MNUTRN"), QStringLiteral("R::TRN000EST000TSK000|N:x|P:y"));
        EXPECT_EQ(popups.shown, shown);
        EXPECT_EQ(Moduleedita::popupPending(), 0);
    }
    // One asked for while a popup shows is not shown.
    popups.pick = [&] { event(QStringLiteral("MNUTRN"), QStringLiteral("R::TRN000EST000TSK000|N:x|P:y")); };
    stateMenu(";EST001TSK000");
    EXPECT_EQ(popups.shown, 4);
    EXPECT_EQ(Moduleedita::popupPending(), 0);

    // An empty spec shows nothing.
    Moduleedita::Escribemenu(QStringLiteral("CLS"));
    Moduleedita::Muestramenutarea(2);
    EXPECT_EQ(popups.shown, 4);
}

TEST_F(TaskPopup, FunctionGroups) {
    // Six groups, each opened by one entry "FUNxx", two characters, "_1;", the group's name and "FUNxx", and
    // followed by the group's entries.
    QString list;
    for (int g = 0; g < 6; ++g)
        list += QStringLiteral("FUNxx00_1;Grupo_%1FUNxx|FUN%1%2.Rutina_%1|FUN%1%3.Otra_%1|")
                    .arg(g)
                    .arg(g * 2, 2, 10, QLatin1Char('0'))
                    .arg(g * 2 + 1, 2, 10, QLatin1Char('0'));
    list.chop(1);
    Moduleedita::Escribemenu(QStringLiteral("00:FNCMNB_02|64=Funciones|64[!{07}") + list + QStringLiteral("!]"));
    Moduleedita::Muestramenutarea(2);
    EXPECT_EQ(listItems(QStringLiteral("mnuTskEdicorFuncs")),
              (QStringList{"xxxxxx.Grupo_0", "xxxxxx.Grupo_1", "xxxxxx.Grupo_2", "xxxxxx.Grupo_3", "xxxxxx.Grupo_4",
                           "xxxxxx.Grupo_5"}));
    EXPECT_EQ(listItems(QStringLiteral("mnuTskEdicorFun_2")), (QStringList{"FUN204.Rutina_2", "FUN205.Otra_2"}));
    EXPECT_TRUE(mainItems().contains(QStringLiteral("64=Funciones")));

    // Fewer than 13 pieces leave the groups as they were.
    Moduleedita::Escribemenu(QStringLiteral("64=Funciones|64[!{07}FUNxx00_1;SoloFUNxx|FUN000.Uno!]"));
    Moduleedita::Muestramenutarea(2);
    EXPECT_EQ(listItems(QStringLiteral("mnuTskEdicorFun_2")), (QStringList{"FUN204.Rutina_2", "FUN205.Otra_2"}));
}

TEST_F(TaskPopup, PicksRunAfterThePopupClosedWithTheirCaptionsAndNumbers) {
    struct Case {
        const char* word;
        int index;
        const char* caption;  // passed by the handler (function lists only)
        const char* call;     // the command the executor received, as recorded below
    };
    // Each list filled with two entries of tag "TAG00n"; the main list as the spec shows it.
    Moduleedita::Escribemenu(
        QStringLiteral("10=Renombrar el Estado|40=Ver Documentación|44=Seleccionar Tarea|"
                       "12=Propiedades|34=Bloques|34[!{07}EST700.Energización|EST750.Reinicio!]"));
    for (const char* key : {"21", "22", "23", "27", "60", "61", "62", "63", "71"})
        Moduleedita::Escribemenu(QStringLiteral("+%1[!{07}TAG001.Uno & más|TAG002.Dos!]").arg(QLatin1String(key)));
    const Case cases[] = {
        {"Edicores", 0, "", "Renombrar el Estado||10"},
        {"Edicores", 28, "", "Ver Documentación||40"},
        {"Edicorequit", 0, "", "Ocultar este Menú||"},
        {"Edicorlistas", 0, "", "Propiedades_Estado|Estado por Defecto|"},
        {"Edicorvalores", 1, "", "Seleccion Constantes|Dos|"},
        {"Edicortablas", 0, "", "Seleccion Tablas|Uno & más|"},
        {"EdicorComplementos", 0, "", "Seleccion_Complementos|Uno & más|"},
        {"EdicorMacros", 1, "", "Seleccion_Macros|Dos|"},
        {"Edicorbloques", 1, "", "Selecciona_Bloques|EST750|"},
        {"EdicorAdiciones", 0, "", "Selecciona_Adiciones|Uno & más|"},
        {"Edicortasks", 1, "", "Seleccion_Tarea|1|"},
        {"EdicorAcciones", 1, "", "Seleccion_Acciones|Dos|"},
        {"EdicorFuncs", 3, "Rutina_2;suma", "Selecciona_Funcs|Rutina_2;suma|"},
        {"EdicorItems", 0, "", "Selecciona_Items|Uno & más|"},
        {"EdicorOpciones", 1, "", "Selecciona_Opciones|Dos|"},
        {"Edicorvars", 1, "", "Seleccion_Variables|Dos|"},
        {"Otra", 1, "", ""},
        {"Edicores", 99, "", ""},  // beyond the array
    };
    const QString spec = Moduleedita::menuSpec();
    for (const Case& c : cases) {
        Moduleedita::Escribemenu(spec.mid(1, spec.size() - 2));
        editor.calls.clear();
        bool ranInside = false;
        popups.pick = [&] {
            editMenus().Menutarea(QLatin1String(c.word), c.index, QString::fromUtf8(c.caption));
            ranInside = !editor.calls.isEmpty() || Moduleedita::popupPending() == 0;
        };
        Moduleedita::setPopupPending(0);
        Moduleedita::Muestramenutarea(2);
        EXPECT_FALSE(ranInside) << c.word;  // nothing runs while the popup is open
        EXPECT_EQ(lastCommand, QString::fromUtf8(c.call)) << c.word << " " << c.index;
        lastCommand.clear();
    }
}

}  // namespace
