/*
 * Both functions search a menu spec as plain text with one-based positions, where 0 means not
 * found: Ajustamenu updates an existing item list in place, Cargasubmenus builds a new list, and
 * neither keeps state between calls.
 */
#include "globaldata/menuspec.h"

#include "platform/basictext.h"

using namespace txt;

namespace Modulegral {

void Ajustamenu(QList<MenuItemSpec>& items, const QString& spec) {
    bool shownSinceSeparator = false;
    for (int i = 0; i < items.size(); ++i) {
        MenuItemSpec& item = items[i];
        if (item.number > 0) {
            const QString find = QLatin1Char('|') + ZeroFill(item.number, 2) + QLatin1Char('=');
            const int at = InStr(spec, find);
            if (at > 0) {
                const int from = at + Len(find);
                const int end = InStr(spec, QStringLiteral("|"), from);
                // The last entry may lack a closing "|"; its caption then runs to the end of the
                // spec.
                item.caption = end == 0 ? Mid(spec, from) : Mid(spec, from, end - from);
            }
            item.visible = at > 0 || i == 0;
        } else if (!item.separator()) {
            item.visible = i == 0;
        }
        // Tested again after the caption is set, so an item whose spec caption is "-" also acts as
        // a separator.
        if (item.separator()) {
            item.visible = shownSinceSeparator;
            shownSinceSeparator = false;
        } else if (item.visible) {
            shownSinceSeparator = true;
        }
    }
}

QList<SubmenuItem> Cargasubmenus(const QString& spec, const QString& key) {
    const QString open = QLatin1Char('|') + key + QStringLiteral("[!");
    const int at = InStr(spec, open);
    if (at == 0) return {};
    int from = at + Len(open);
    const int end = InStr(spec, QStringLiteral("!]|"), from);
    if (end == 0) return {};
    QString list = Mid(spec, from, end - from);
    int width = 0;
    if (list.startsWith(QLatin1Char('{'))) {
        const int close = InStr(list, QStringLiteral("}"));
        if (close > 0) {
            width = ValInt(Mid(list, 2, close - 2));
            list = Mid(list, close + 1);
        }
    }
    QList<SubmenuItem> items;
    for (const QString& entry : list.split(QLatin1Char('|'))) {
        // With width 4 the entry "abc-Name" gives tag "abc" and caption "Name"; character 4 goes
        // into neither.
        if (width > 0) items << SubmenuItem{Mid(entry, width + 1), Left(entry, width - 1)};
        else items << SubmenuItem{entry, QString()};
    }
    return items;
}

}  // namespace Modulegral
