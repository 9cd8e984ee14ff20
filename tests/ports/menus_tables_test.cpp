/*
 * Checks the tables behind the menu bar, the toolbar and the popup menus against values written
 * out by hand. A menu click travels from an array name through Tablamenus(), which gives a table
 * text, to commandKey(), which picks the key for a number out of it. The routes are checked in
 * both directions, so an item missing on either side shows up. Other tests follow submenu names
 * from the top menus down and pin the positions and sizes that fixed item numbers depend on.
 */
#include <gtest/gtest.h>

#include <QSet>

#include <ostream>

#include "ports/menus_tables.h"

// Googletest finds this overload by argument-dependent lookup in the namespace of QString, so it
// has to stay outside the unnamed namespace below. With it a failed comparison shows the quoted
// text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// The key every numbered item of the menu bar leads to.
struct Route {
    // The name given both to Tablamenus() for the table text and to menuArray() for the items.
    const char* array;
    int number;
    const char* key;
};
// The number 213 is left out on purpose: a later test expects it to lead nowhere. A new numbered
// item in one of these arrays needs a row here too, or the reverse check below fails.
const Route kRoutes[] = {
    {"mnvArchivos", 101, "tbnNuevo"},
    {"mnvArchivos", 102, "tbnAbrir"},
    {"mnvArchivos", 103, "tbnGuardar"},
    {"mnvArchivos", 104, "tbnGuardarcomo"},
    {"mnvArchivos", 105, "tbnPrepImpr"},
    {"mnvArchivos", 106, "tbnImprimir"},
    {"mnvArchivos", 107, "tbnCerrar"},
    {"mnvArchivos", 108, "tbnEjemplo"},
    {"mnvArchivos", 109, "tbnPlantilla"},
    {"mnvArchivos", 110, "tbnDownExamp"},
    {"mnvEdiciones", 201, "tbnDeshacer"},
    {"mnvEdiciones", 202, "tbnRecargar"},
    {"mnvEdiciones", 203, "tbnCamblib"},
    {"mnvEdiciones", 204, "tbnDocappl"},
    {"mnvEdiciones", 205, "tbnDocatask"},
    {"mnvEdiciones", 206, "tbnDocstate"},
    {"mnvEdiciones", 207, "tbnPropApp"},
    {"mnvEdiciones", 208, "tbnPropComm"},
    {"mnvEdiciones", 209, "tbnPropPerif"},
    {"mnvEdiciones", 210, "tbnPropTsk"},
    {"mnvEdiciones", 211, "tbnNewTxtFunc"},
    {"mnvEdiciones", 212, "tbnEditEvent"},
    {"mnvEdiciones", 214, "tbnPrototip"},
    {"mnvDepuraciones", 301, "tbnCompilar"},
    {"mnvDepuraciones", 302, "tbnQuemar"},
    {"mnvDepuraciones", 303, "tbnActualizar"},
    {"mnvDepuraciones", 304, "tbnTestKor"},
    {"mnvDepuraciones", 305, "tbnInicKor"},
    {"mnvDepuraciones", 306, "tbnTrazado"},
    {"mnvDepuraciones", 307, "tbnSimular"},
    {"mnvDepuraciones", 308, "tbnProceso"},
    {"mnvHerramientas", 401, "tbnGraficar"},
    {"mnvHerramientas", 402, "tbnGateConf"},
    {"mnvHerramientas", 403, "tbnDevMang"},
    {"mnvHerramientas", 404, "tbnLaddView"},
    {"mnvHerramientas", 405, "tbnCircView"},
    {"mnvHerramientas_A", 421, "tbnInstCH340"},
    {"mnvHerramientas_A", 422, "tbnDesnCH340"},
    {"mnvHerramientas_B", 431, "tbnTimePrg"},
    {"mnvHerramientas_B", 432, "tbnDatePrg"},
    {"mnvOpciones", 501, "tbnDateConn"},
    {"mnvOpciones", 502, "tbnRtsEnab"},
    {"mnvOpciones", 503, "tbnDtrEnab"},
    {"mnvOpciones", 504, "tbnRutaEjemplo"},
    {"mnvOpciones", 505, "tbnEnlaceBreak"},
    {"mnvOpciones", 506, "tbnOpcionTraza"},
    {"mnvAyudas", 701, "tbnAyuda"},
    {"mnvAyudas", 702, "tbnWebSite"},
    {"mnvAyudas", 703, "tbnAcercade"},
};

}  // namespace

// The first loop goes from the written routes to the tables and notes each pair in seen; the
// second goes from the items back to seen. One direction alone would miss an item that was added
// to the menus but not listed here.
TEST(MenuTables, EveryMenuNumberLeadsToItsCommandKey) {
    QSet<QString> seen;
    for (const Route& r : kRoutes) {
        EXPECT_EQ(menus::commandKey(menus::Tablamenus(QLatin1String(r.array)), r.number), QLatin1String(r.key))
            << r.array << " " << r.number;
        // Array name and number are joined, as in "mnvArchivos:101", so a number found in one
        // array cannot vouch for the same number in another.
        seen << QStringLiteral("%1:%2").arg(QLatin1String(r.array)).arg(r.number);
    }
    // Every numbered item of the tabled arrays is one of the routes above, and the numberless ones lead nowhere.
    for (const char* name : {"mnvArchivos", "mnvEdiciones", "mnvDepuraciones", "mnvHerramientas", "mnvHerramientas_A",
                             "mnvHerramientas_B", "mnvOpciones", "mnvAyudas"}) {
        const auto* array = menus::menuArray(QLatin1String(name));
        // ASSERT_NE leaves the test here, before the loop below would follow a null pointer.
        ASSERT_NE(array, nullptr) << name;
        for (const auto& item : array->items) {
            const QString key = menus::commandKey(menus::Tablamenus(QLatin1String(name)), item.number);
            // Number 0 marks an item without a command, for which the lookup has to give an empty
            // text.
            if (item.number == 0) EXPECT_EQ(key, QString()) << name << " " << item.caption;
            else
                EXPECT_TRUE(seen.contains(QStringLiteral("%1:%2").arg(QLatin1String(name)).arg(item.number)))
                    << name << " " << item.number;
        }
    }
}

TEST(MenuTables, NumbersTheTablesDoNotHoldLeadNowhere) {
    const QString files = menus::Tablamenus(QStringLiteral("mnvArchivos"));
    // The numbers probe the matching of "[101=": 10 and 1010 share digits with 101, -101 differs
    // by its sign, 100 and 111 lie just outside 101 to 110, and 213 has the form of another menu's
    // number.
    for (int n : {0, 10, 100, 111, 213, 1010, -101}) EXPECT_EQ(menus::commandKey(files, n), QString()) << n;
    EXPECT_EQ(menus::commandKey(menus::Tablamenus(QStringLiteral("mnvEdiciones")), 213), QString());
    EXPECT_EQ(menus::Tablamenus(QStringLiteral("mnvVentanas")), QString());
    // A malformed table: the key must stand between "=" and a later "]".
    EXPECT_EQ(menus::commandKey(QStringLiteral("[101=]"), 101), QString());
    // The key is there but no "]" closes it, so the result is empty rather than the rest of the
    // text.
    EXPECT_EQ(menus::commandKey(QStringLiteral("[101=tbnNuevo"), 101), QString());
}

TEST(MenuTables, ToolbarButtonsAndTheirDropDownKeys) {
    const auto& buttons = menus::toolbarButtons();
    // The size is asserted first because front() and back() need a list that is not empty.
    ASSERT_EQ(buttons.size(), 26u);
    EXPECT_STREQ(buttons.front().key, "tbnNuevo");
    EXPECT_STREQ(buttons.back().key, "tbnPrueba");
    QStringList arrows;
    for (const auto& b : buttons) {
        // Keys are gathered in toolbar order, so the comparison below checks both which buttons
        // have an arrow and their order.
        if (b.dropDown) arrows << menus::dropDownKey(QLatin1String(b.key));
        const bool separator = QLatin1String(b.key).startsWith(QLatin1String("spr_"));
        // A null tooltip is expected for separators and for tbnPrueba, and for no other button;
        // the equality fails in either direction.
        EXPECT_EQ(b.tooltip == nullptr, separator || QLatin1String(b.key) == QLatin1String("tbnPrueba")) << b.key;
    }
    EXPECT_EQ(arrows, (QStringList{"mnuGuardar", "mnuTrazar", "mnuGraficar", "mnuAyuda"}));
    // The key is worked out for a button without an arrow as well: tbnCompilar is not among the
    // four above.
    EXPECT_EQ(menus::dropDownKey(QStringLiteral("tbnCompilar")), QStringLiteral("mnuCompilar"));
}

TEST(MenuTables, SpecialBlocksOfTheAddBlocksMenu) {
    // Positions 4 and 5 share EST600, so a block name does not lead back to one position. Position
    // 6 and the negative index both give an empty text.
    const char* expected[] = {"EST700", "EST750", "EST800", "EST900", "EST600", "EST600", ""};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(menus::specialBlock(i), QLatin1String(expected[i])) << i;
    EXPECT_EQ(menus::specialBlock(-1), QString());
}

TEST(MenuTables, EveryItemArrayHasAClickRouteAndEverySubmenuExists) {
    QStringList named;
    for (const auto& t : menus::menuBar())
        if (t.items) named << QLatin1String(t.items);
    for (const auto& t : menus::popupMenus()) named << QLatin1String(t.items);
    // The list grows while it is walked, so submenus of submenus are reached too. That is why the
    // loop uses an index and asks for size() each time; the contains() test keeps menus that name
    // each other from going round for ever.
    for (int i = 0; i < named.size(); ++i) {
        const auto* array = menus::menuArray(named.at(i));
        ASSERT_NE(array, nullptr) << named.at(i).toStdString();
        for (const auto& item : array->items)
            if (item.submenu && !named.contains(QLatin1String(item.submenu))) named << QLatin1String(item.submenu);
    }
    for (const QString& name : named) {
        if (name == QLatin1String("mnuTskEdicorFuncs")) continue;  // its items only open their groups
        EXPECT_FALSE(menus::clickRoute(name).owner.isEmpty()) << name.toStdString();
    }
    // The two lookups differ: clickRoute() gives the word for an item array, singleItemRoute() for
    // an entry that is a single item.
    EXPECT_EQ(menus::clickRoute(QStringLiteral("mnuTskEdicorFun_3")).word, QStringLiteral("EdicorFuncs"));
    EXPECT_EQ(menus::singleItemRoute(QStringLiteral("mnuTskEdicorequit")).word, QStringLiteral("Edicorequit"));
}

TEST(MenuTables, PopupTreesKeepTheirDesignNumbers) {
    const auto* task = menus::menuArray(QStringLiteral("mnuTskEdicores"));
    ASSERT_NE(task, nullptr);
    // Sizes are asserted before items are picked by position. Position and number are separate
    // things: the item at position 34 carries number 64, so inserting an item shifts the positions
    // checked here.
    ASSERT_EQ(task->items.size(), 38u);
    EXPECT_EQ(task->items[34].number, 64);
    EXPECT_TRUE(task->items[37].hidden);
    const auto* app = menus::menuArray(QStringLiteral("mnuAppEdicores"));
    ASSERT_EQ(app->items.size(), 24u);
    EXPECT_EQ(app->items[23].number, 44);
    const auto* evn = menus::menuArray(QStringLiteral("mnuEvnEdicores"));
    ASSERT_EQ(evn->items.size(), 25u);
    EXPECT_EQ(evn->items[18].number, 79);
    EXPECT_EQ(menus::menuArray(QStringLiteral("mnuDrwEdiciones"))->items.size(), 16u);
    EXPECT_EQ(menus::menuArray(QStringLiteral("mnvEdiciones"))->items.size(), 22u);
    EXPECT_EQ(menus::menuArray(QStringLiteral("mnvArchivos"))->items.size(), 15u);
}
