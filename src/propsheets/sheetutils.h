#pragma once
// Small operations the row engine, the row kinds and the sheets share: unique numbered names, in-place edits of
// ";"-separated lists, the text in front of a key, filling a combo's list and the popup menu's items, and the
// check of a text that a sheet is about to write into a record field.
#include <QList>
#include <QString>
#include <QStringList>

namespace sheet {

// A name that the list does not contain: prefix, joiner and 1..999 (zero-filled to width digits when width is
// 2 or more); a prefix "{$}" + name answers the name itself when the list does not contain it. "" when all
// 999 are taken.
QString Nombreunico(const QString& lista, const QString& prefijo, int ancho, const QString& union_);

// Edits a ";"-separated list in place: "ADD" appends a unique name made from the item, "INS" inserts one at the
// index, "DEL" removes the element at the index and answers it, "PLC" inserts the item itself at the index of
// the list split at the delimiter. Other commands answer "" and change nothing.
QString Modificalista(const QString& comando, QString& lista, const QString& item, int indice, int ancho,
                      const QString& delimitador);

// The 6 characters in front of the first occurrence of the key; "" when it does not occur or stands within the
// first 6 characters.
QString Textoprevio(const QString& texto, const QString& clave);

// What a combo shows: its items, the selected item (-1: none) and its text.
struct ComboState {
    QStringList items;
    int index = -1;
    QString text;

    // Selects item i when the list has it (its text becomes the combo's text); false otherwise.
    bool select(int i);
    // Shows a text; the item equal to it becomes the selected one (none when no item equals it).
    void setText(const QString& t);
};
// The combo filled with the ";"-separated items (empty items included; an empty text adds none), then showing
// the text when it is not "", else with item i selected (item 0 when i is out of range; none when empty).
ComboState Llenacombo(const QString& items, int indice, const QString& texto);

// One item of the popup menu.
struct MenuItemState {
    QString caption;
    bool visible = true;
    bool enabled = true;
    bool checked = false;
    bool separator() const { return caption == QLatin1String("-"); }
};
// Fills the popup's items from the ";"-separated captions and flags (1 hides, 2 disables, 4 checks); items
// beyond the captions are hidden; with no captions only item 0 is shown. Items are added as needed and kept.
void Llenamenu(QList<MenuItemState>& items, const QString& captions, const QString& flags);

// What a sheet checks before it writes a text into a record field: "" when the text may be written, else the
// message that refuses it. A field never takes "|", a line break or a lone "*" (which would clear the field);
// extraForbidden lists further characters the field's own form reserves (";" in lists, "," in tables).
QString fieldTextFault(const QString& text, const QString& extraForbidden = QString());

}  // namespace sheet
