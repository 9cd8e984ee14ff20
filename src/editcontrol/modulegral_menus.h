#pragma once
// The menu-spec and edit-context language and its application to a popup's item arrays.
//
// A menu spec is a text of items between "|": "NN=caption" shows the popup item numbered NN (an empty caption
// keeps its caption; any character before NN, as in "x40=", hides it), "KK[!" entries "!]" fills the list submenu
// of key KK ("KK[!{WW}" entries: each entry a tag of WW - 1 characters, a separator and the caption), "KK:value"
// is a value item. An edit context is a text of "K:value" items and bracketed items "K[value]" that may hold "|".
#include <QString>

#include "ports/popupmenuport.h"

namespace Modulegral {

// "CLS" empties the spec; an entry beginning "+" appends the rest of the entry and "|"; any other entry starts a
// new spec "|" entry "|".
void Armamenu(QString& spec, const QString& entry);
// The same for an edit context, where "CLS" is an ordinary entry.
void Armacontexto(QString& context, const QString& entry);
// The value of a key: "|" key ":" up to the next "|"; for a key ending "[" (a bracketed item), "|" key, one
// character skipped, up to the next "]|". "" when the key or its end marker is missing.
QString Leecontexto(const QString& text, const QString& key);

// Shows the items whose number stands in the spec as "|" number "=" (captioned by a non-empty text up to the
// next "|"), hides the others except item 0, and hides a separator that follows no listed item. An empty spec
// changes nothing.
void Ajustamenu(PopupArray& items, const QString& spec);
// With "|44=" in the spec: the task names of the application become the items of the task list (loaded where
// missing, the rest hidden); with no task the "44" of the spec becomes "XX", which hides the list's parent.
void Cargatareas(PopupArray& items, QString& spec);
// Fills a list submenu from the spec's list of the key's first two characters: entry i captions item i (from
// character w + 1 with the tag width w, the tag its first w - 1 characters), empty entries and those whose filter
// field i + 4 begins "#" are hidden (a filtered list never empties), items after the list are hidden. An absent
// list leaves item 0 (hidden too for a key ending "*").
void Cargasubmenus(PopupArray& items, const QString& spec, const QString& key, const QString& filter);
// The name of the block that holds a record: characters 2 to 4 of its key followed by the key from character 8
// (";EST003TSK001" gives "ESTTSK001", ":EVN001" gives "EVN").
QString Crealimitador(const QString& key);

}  // namespace Modulegral
