/*
 * Works on the texts the sheets pass around: ";"-separated lists, numbered names, a combo's state
 * and the menu's items. Modificalista splits a list, changes its parts and joins them again, and
 * asks Nombreunico for a free name when it adds or inserts. Llenacombo goes through ComboState's
 * own select and setText, so that index and text change together. The functions keep no state
 * between calls.
 */
#include "propsheets/sheetutils.h"

#include "platform/basictext.h"
#include "propsheets/sheetlayout.h"

namespace sheet {

namespace {

const QString kSemicolon = QStringLiteral(";");

// A list split at its delimiter: an empty list is one empty element.
QStringList elements(const QString& list, const QString& delimiter) {
    // An empty delimiter would make split() cut the list into its single characters; here the list
    // stays whole.
    if (delimiter.isEmpty()) return {list};
    return list.split(delimiter);
}

}  // namespace

QString Nombreunico(const QString& lista, const QString& prefijo, int ancho, const QString& union_) {
    QString prefix = prefijo;
    if (txt::Left(prefix, 3) == QLatin1String("{$}")) {
        const QString name = txt::Mid(prefix, 4);
        // contains() looks for the text anywhere in the list, so "T1" counts as taken while the
        // list holds "T10".
        if (!lista.contains(name)) return name;
        prefix = name;
    }
    for (int n = 1; n <= 999; ++n) {
        // Width 3 turns 7 into "0000007" and keeps the last three characters, "007".
        const QString digits = ancho < 2 ? QString::number(n)
                                         : txt::Right(QStringLiteral("000000") + QString::number(n), ancho);
        const QString candidate = prefix + union_ + digits;
        if (!lista.contains(candidate)) return candidate;
    }
    return {};
}

QString Modificalista(const QString& comando, QString& lista, const QString& item, int indice, int ancho,
                      const QString& delimitador) {
    if (comando == QLatin1String("ADD")) {
        const QString name = Nombreunico(lista, item, ancho, QString());
        // The ";" goes in front even of a first entry: an empty list becomes ";T1", where element
        // 0 is empty and the entry stands at index 1.
        lista += kSemicolon + name + delimitador;
        return name + delimitador;
    }
    if (comando == QLatin1String("INS")) {
        const QString entry = Nombreunico(lista, item, ancho, QString()) + delimitador;
        QStringList parts = elements(lista, kSemicolon);
        // The index must be that of an existing element; otherwise the list stays as it is, and
        // the entry is answered all the same.
        if (indice >= 0 && indice < parts.size()) {
            parts.insert(indice, entry);
            lista = parts.join(kSemicolon);
        }
        return entry;
    }
    if (comando == QLatin1String("DEL")) {
        QStringList parts = elements(lista, kSemicolon);
        if (indice < 0 || indice >= parts.size()) return {};
        const QString removed = parts.takeAt(indice);
        // Taking element 0 from "a;;b" leaves ";b", which the loops below cut to "b".
        QString rest = parts.join(kSemicolon);
        // No empty elements at the start or the end.
        int from = 0;
        while (from < rest.size() && rest.at(from) == QLatin1Char(';')) ++from;
        int to = static_cast<int>(rest.size());
        while (to > from && rest.at(to - 1) == QLatin1Char(';')) --to;
        lista = rest.mid(from, to - from);
        return removed;
    }
    if (comando == QLatin1String("PLC")) {
        QStringList parts = elements(lista, delimitador);
        if (indice >= 0 && indice < parts.size()) {
            parts.insert(indice, item);
            lista = parts.join(delimitador);
        }
        return {};
    }
    return {};
}

QString Textoprevio(const QString& texto, const QString& clave) {
    const int at = txt::InStr(texto, clave);
    // Positions count from 1: a key at 7 has exactly the characters 1 to 6 in front of it.
    if (at <= 6) return {};
    return txt::Mid(texto, at - 6, 6);
}

bool ComboState::select(int i) {
    if (i < 0 || i >= items.size()) return false;
    index = i;
    text = items.at(i);
    return true;
}

void ComboState::setText(const QString& t) {
    text = t;
    index = static_cast<int>(items.indexOf(t));
}

ComboState Llenacombo(const QString& items, int indice, const QString& texto) {
    ComboState c;
    if (!items.isEmpty()) c.items = items.split(kSemicolon);
    // On an empty list the index stays -1, as select(0) fails there.
    if (indice < 0 || indice >= c.items.size()) indice = 0;
    if (!texto.isEmpty()) c.setText(texto);
    else c.select(indice);
    return c;
}

void Llenamenu(QList<MenuItemState>& items, const QString& captions, const QString& flags) {
    if (items.isEmpty()) items.append(MenuItemState{QStringLiteral("Listas")});
    if (captions.isEmpty()) {
        for (int k = 0; k < items.size(); ++k) items[k].visible = k == 0;
        return;
    }
    const QStringList names = captions.split(kSemicolon);
    while (items.size() < names.size()) items.append(MenuItemState{});
    // One more ";" per caption gives every name an element, so that short or empty flags read as
    // empty texts and at(k) stays in range.
    const QStringList bits = (flags + QString(names.size(), QLatin1Char(';'))).split(kSemicolon);
    for (int k = 0; k < names.size(); ++k) {
        MenuItemState& item = items[k];
        item = MenuItemState{names.at(k)};
        // The values add up: 6 disables and checks.
        const int f = whole(number(bits.at(k)));
        if (f & 1) item.visible = false;
        if (f & 2) item.enabled = false;
        if (f & 4) item.checked = true;
    }
    for (int k = static_cast<int>(names.size()); k < items.size(); ++k) items[k].visible = false;
}

QString fieldTextFault(const QString& text, const QString& extraForbidden) {
    if (text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')))
        return QStringLiteral("El texto no puede contener saltos de línea.");
    if (text.contains(QLatin1Char('|'))) return QStringLiteral("El texto no puede contener el carácter \"|\".");
    for (const QChar c : extraForbidden) {
        if (text.contains(c)) return QStringLiteral("El texto no puede contener el carácter \"%1\".").arg(c);
    }
    if (text == QLatin1String("*")) return QStringLiteral("El texto no puede ser un \"*\" solo.");
    return {};
}

}  // namespace sheet
