#pragma once
// The main window's command tables: the toolbar buttons, the menu bar with the numbers its command items carry,
// the tables that map those numbers to command keys, and the trees of the popup menus the main window keeps
// (its own and those of other windows).
#include <QString>

#include <vector>

namespace menus {

// ---- Toolbar ------------------------------------------------------------------------------------------------------
struct ToolbarButton {
    const char* key;
    const char* tooltip;  // nullptr for a separator (its key starts with "spr_") and for "tbnPrueba"
    bool dropDown;        // carries a drop-down arrow
    int image;            // position of its first picture in the toolbar's image list (0 for a separator)
};
// The buttons left to right.
const std::vector<ToolbarButton>& toolbarButtons();
// The key the drop-down arrow of a button sends: "mnu" and the key from its fourth character on.
QString dropDownKey(const QString& buttonKey);
// Pointer positions over the toolbar are measured on a reference toolbar, whatever the pixels of the one shown:
// the pointer over a button or separator stands at that item's centre there, in twips from its left edge; over
// anything else it stands past the reference toolbar's end. On the reference toolbar buttons are 345 twips wide,
// 195 more with a drop-down arrow, separators 120, and the buttons without an action (print, clipboard, test)
// take no room; the port hint's band (2600 to 4000 twips) lies over the connection and download buttons.
int referencePointer(const QString& key);

// ---- Menus --------------------------------------------------------------------------------------------------------
// One item of a menu array. number 0: no help-context number (separators, submenu titles without one).
struct MenuItem {
    const char* caption;  // "-" a separator (shown as a line without text)
    int number = 0;
    bool disabled = false;
    bool checked = false;           // starts ticked
    const char* submenu = nullptr;  // the item array of the submenu this item opens
    bool hidden = false;
    bool checkable = false;  // carries a tick mark (ticked or not); every ticked item does
};
struct MenuArray {
    const char* name;  // item array ("mnvArchivos", "mnuTskEdicores"...)
    std::vector<MenuItem> items;
};
struct MenuTitle {
    const char* name;     // the title control ("mnvArchivo", "mnuTskEdicore"...)
    const char* caption;  // "" for the hidden popup titles
    int number;
    const char* items;  // its item array, or nullptr
    const char* word;   // the word its title click sends to the router ("Archivo"...), or nullptr
};

// The menu bar's titles, left to right.
const std::vector<MenuTitle>& menuBar();
// The hidden popup titles: the main window's own five and those kept for other windows.
const std::vector<MenuTitle>& popupMenus();
// Every item array, by name; nullptr for an unknown name.
const MenuArray* menuArray(const QString& name);
// The word the main window's click handler of an item array passes on ("Archivos", "Edicion_A", "Edicores"...),
// and the owner it reaches: "Adminmenu", "Menuguardar", "Menuherramientas", "Menureloj", "Menudepuracion",
// "Menuayuda", "Menuaplicacion", "Menutarea", "AdminEvnmenu", "AdminDrwmenu", "AdminPltmenu", "AdminCommenu",
// "AdminTxtmenu", "AdminPuerto", "AdminIdentidad". Empty for arrays without a handler.
struct ClickRoute {
    QString owner;
    QString word;
};
ClickRoute clickRoute(const QString& arrayName);
// Single items with their own handlers ("mnuAppEdicorequit"...): owner and word.
ClickRoute singleItemRoute(const QString& itemName);

// ---- Menu-number tables -------------------------------------------------------------------------------------------
// The table of an item array ("[101=tbnNuevo]..."), "" for an array without one.
QString Tablamenus(const QString& arrayName);
// The command key that a table gives a three-digit number, "" when the table does not hold it.
QString commandKey(const QString& table, int number);

// The index of the item of an item array that runs a command key (through the array's menu-number table) or that
// opens the submenu array of that name; -1 when there is none.
int itemIndex(const QString& arrayName, const QString& keyOrSubmenu);
// The index of the item of an item array that carries a number; -1 when there is none.
int itemIndexOfNumber(const QString& arrayName, int number);

// The special block key of item index of "Agregar Bloques" ("EST700" ...), "" for the separator and beyond.
QString specialBlock(int index);

}  // namespace menus
