#pragma once
// Menu specs and edit contexts applied to the events window's own menu items: "|"-separated texts that a window
// builds for its next popup menu and its last clicked element. A menu spec holds "nn=caption" items (a popup item
// shows while its number stands there) and submenu lists "nn[!{ww}" items "!]"; an edit context holds "key:value"
// entries. Building and reading them (Armamenu, Armacontexto, Leecontexto, Crealimitador) is the language of
// editcontrol/modulegral_menus.h.
#include <QList>
#include <QString>
#include <QStringList>

#include "editcontrol/modulegral_menus.h"

namespace Modulegral {

// One item of a popup menu's item array.
struct MenuItemSpec {
    int number = 0;   // help-context number; 0 for separators and items without one
    QString caption;  // "-" shows a separator line
    bool visible = true;
    bool separator() const { return caption == QLatin1String("-"); }
};
// Shows the items whose number stands in the spec as "|" two digits "=" (captioned with the text up to the next
// "|") and hides the others, item 0 excepted; a separator shows only after a visible item since the previous one.
void Ajustamenu(QList<MenuItemSpec>& items, const QString& spec);

// One item of a submenu filled from a spec list.
struct SubmenuItem {
    QString caption;
    QString tag;
};
// The list between "|" key "[!" and "!]|" split at "|"; with "{ww}" after "[!" each item's caption is the entry
// from character ww + 1 on and its tag the first ww - 1 characters. Empty when the spec holds no such list.
QList<SubmenuItem> Cargasubmenus(const QString& spec, const QString& key);

}  // namespace Modulegral
