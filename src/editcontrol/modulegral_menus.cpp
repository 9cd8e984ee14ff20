// The menu-spec and edit-context language.
#include "editcontrol/modulegral_menus.h"

#include <new>

#include "platform/basictext.h"
#include "store/classcore.h"
#include "store/modulegral.h"

using namespace txt;

namespace Modulegral {

// Builds and reads the bar-separated texts behind the popups and applies them to the item arrays.
// Armamenu and Armacontexto assemble a text, Leecontexto looks a value up in it, and the remaining
// functions caption, show or hide popup items from it. Cargatareas may alter the spec, so it has
// to run before Ajustamenu reads the same spec.
void Armamenu(QString& spec, const QString& entry) {
    if (entry == QLatin1String("CLS")) spec.clear();
    else Armacontexto(spec, entry);
}

void Armacontexto(QString& context, const QString& entry) {
    if (entry.startsWith(QLatin1Char('+'))) context += entry.mid(1) + QLatin1Char('|');
    else context = QLatin1Char('|') + entry + QLatin1Char('|');
}

QString Leecontexto(const QString& text, const QString& key) {
    const bool bracketed = key.endsWith(QLatin1Char('['));
    const int p = InStr(text, QLatin1Char('|') + key + (bracketed ? QString() : QStringLiteral(":")));
    if (p == 0) return QString();
    // Skips the bar, the key and one more character: in "|R::EST003|" key "R" is found at 1, so
    // the value starts at 4 and reads ":EST003".
    const int start = p + Len(key) + 2;
    const int end = InStr(text, bracketed ? QStringLiteral("]|") : QStringLiteral("|"), start);
    return end == 0 ? QString() : Mid(text, start, end - start);
}

void Ajustamenu(PopupArray& items, const QString& spec) {
    if (spec.isEmpty()) return;
    // Items hidden by an earlier spec must come back first, since the loop below only hides.
    for (PopupItem& item : items) item.visible = true;
    int listed = 0;  // listed items since the last separator
    for (int i = 0; i < items.size(); ++i) {
        PopupItem& item = items[i];
        if (item.separator()) {
            if (listed == 0) item.visible = false;
            listed = 0;
            continue;
        }
        const int p = InStr(spec, QLatin1Char('|') + QString::number(item.number) + QLatin1Char('='));
        if (p == 0) {
            // Item 0 stays visible when unlisted but is not counted, so a separator right after it
            // is still hidden.
            if (i != 0) item.visible = false;
            continue;
        }
        ++listed;
        // The 4 covers the bar, two digits and "=", so item numbers need two digits. In "|44=|"
        // the end equals p + 4 and the old caption stays.
        const int end = InStr(spec, QStringLiteral("|"), p + 4);
        if (end > p + 4) item.caption = Mid(spec, p + 4, end - p - 4);
    }
}

namespace {

PopupItem& loadedItem(PopupArray& items, int index) {
    while (items.size() <= index) items.append(PopupItem{});
    return items[index];
}

void hideFrom(PopupArray& items, int first) {
    for (int i = qMax(first, 0); i < items.size(); ++i) items[i].visible = false;
}

}  // namespace

void Cargatareas(PopupArray& items, QString& spec) {
    const int p = InStr(spec, QStringLiteral("|44="));
    if (p == 0) return;
    const QString names = core().Tasklist();
    if (Trim(Replace(names, QStringLiteral("|"), QString())).isEmpty()) {
        spec.replace(p, 2, QStringLiteral("XX"));  // positions p + 1 and p + 2 (1-based)
        return;
    }
    int k = 0;
    for (const QString& name : Split(names, QStringLiteral("|"))) {
        // Skipped without advancing k, so empty names leave no gaps among the items.
        if (name.isEmpty()) continue;
        PopupItem& item = loadedItem(items, k++);
        item.caption = name;
        item.visible = true;
    }
    hideFrom(items, k);
}

void Cargasubmenus(PopupArray& items, const QString& spec, const QString& key, const QString& filter) {
    try {
        int count = 0;
        const int p = InStr(spec, QLatin1Char('|') + Left(key, 2) + QStringLiteral("[!"));
        if (p == 0) {
            // With 0 item 0 is hidden as well; with 1 it keeps its present state.
            count = key.endsWith(QLatin1Char('*')) ? 0 : 1;
        } else {
            const int s = p + 5;
            int width = 0;
            int start = s;
            // With "{04}" the tag is the first 3 characters of an entry and the caption starts at
            // its character 5.
            if (Mid(spec, s, 1) == QLatin1String("{") && Mid(spec, s + 3, 1) == QLatin1String("}")) {
                width = ValInt(Mid(spec, s + 1, 2));
                start = s + 4;
            }
            const int end = InStr(spec, QStringLiteral("!]|"), start);
            QString list = end > start ? Mid(spec, start, end - start) : QString();
            // An empty or unterminated list becomes one empty entry per loaded item: 5 items give
            // 4 bars and so 5 entries.
            if (list.isEmpty()) list = String(qMax(static_cast<int>(items.size()) - 1, 0), QLatin1Char('|'));
            const QStringList entries = list.split(QLatin1Char('|'));
            const QStringList fields =
                (filter + String(static_cast<int>(entries.size()) + 4, QLatin1Char('|'))).split(QLatin1Char('|'));
            const bool filtered = !filter.isEmpty();
            int shown = 0;
            for (int i = 0; i < entries.size(); ++i) {
                PopupItem& item = loadedItem(items, i);
                item.visible = true;
                const QString& entry = entries.at(i);
                if (!entry.isEmpty() && !fields.value(i + 4).startsWith(QLatin1Char('#'))) {
                    item.caption = Mid(entry, width + 1);
                    if (width > 1) item.tag = Left(entry, width - 1);
                    ++shown;
                } else if (filtered && i == 0) {
                    // The 1000 marks item 0 as kept only as a fallback; a later shown entry lifts
                    // the count above it, and item 0 is then hidden.
                    shown = 1000;
                } else {
                    item.visible = false;
                }
            }
            if (filtered && shown > 1000) items[0].visible = false;
            count = static_cast<int>(entries.size());
        }
        hideFrom(items, count);
    } catch (const std::bad_alloc&) {
        Reportefallas(QStringLiteral("Sub Cargasubmenus"));
    }
}

QString Crealimitador(const QString& key) { return Mid(key, 2, 3) + Mid(key, 8); }

}  // namespace Modulegral
