#pragma once
// Menu specs and edit contexts: "|"-separated texts that a window builds for its next popup menu and its last
// clicked element. A menu spec holds "nn=caption" items (a popup item shows while its number stands there) and
// submenu lists "nn[!{ww}" items "!]"; an edit context holds "key:value" entries.
#include <QList>
#include <QString>
#include <QStringList>

namespace Modulegral {

// An entry beginning "+" appends the rest of the entry and "|"; "CLS" empties the spec; any other entry starts
// a new spec "|" entry "|".
void Armamenu(QString& spec, const QString& entry);
// The same rule for an edit context.
void Armacontexto(QString& context, const QString& entry);
// The value after "|" key ":" up to the next "|"; "" when the key is absent.
QString Leecontexto(const QString& context, const QString& key);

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

// Characters 2 to 4 of a key joined to its text from character 8 on (":EVT003" gives "EVT").
QString Crealimitador(const QString& key);

}  // namespace Modulegral
