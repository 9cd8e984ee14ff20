/*
 * Gives the settings sheets short calls to the row engine, and helpers to read and merge-write
 * records of "|"-separated fields. Reads go through recordFields, which pads the list; writes go
 * through writeFields, which lets fieldList place each value at its number and then saves the
 * result in the store.
 */
#include "propsheets/sheet_base.h"

#include "platform/basictext.h"
#include "propsheets/formprop_logic.h"
#include "store/classcore.h"

namespace sheet {

void SettingsSheet::add(const QString& kind, const QString& alias, const QString& description) {
    m_p.Agregacontrol(kind, alias, description);
}

QString SettingsSheet::read(const QString& kind, const QString& alias, const QString& request) {
    return m_p.Leecontrol(kind, alias, request);
}

void SettingsSheet::assign(const QString& kind, const QString& alias, const QString& value) {
    m_p.Asignacontrol(kind, alias, value);
}

void SettingsSheet::start(const QString& title) {
    m_p.Cubrehoja(QStringLiteral("SHOW"));
    m_p.Iniciahoja(title);
}

// The padding lets callers use at() up to count - 1 even when the record is short.
QStringList recordFields(const QString& key, int count) {
    QStringList fields = core().Regpropval(key, QStringLiteral("ALL")).split(QLatin1Char('|'));
    while (fields.size() < count) fields << QString();
    return fields;
}

QString at(const QStringList& fields, int n) { return n >= 0 && n < fields.size() ? fields.at(n) : QString(); }

QString fieldList(const QMap<int, QString>& fields) {
    if (fields.isEmpty()) return {};
    // Sized by the highest field number: {2: "9600"} gives "||9600".
    QStringList list(fields.lastKey() + 1, QString());
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        if (it.key() >= 0) list[it.key()] = it.value();
    return list.join(QLatin1Char('|'));
}

void writeFields(const QString& key, const QMap<int, QString>& fields) {
    const QString list = fieldList(fields);
    // A list of empty fields changes nothing.
    if (list.count(QLatin1Char('|')) == list.size()) return;
    core().Regpropsave(key, list);
}

// A search result of -1 counts as a hit.
bool usesDisplay(const QString& block) {
    int position = 0;
    if (core().Buscaelemento(QStringLiteral("=!LcdMsg_1 ("), position, block) == -1) return true;
    // Back to 0 so that the second search begins where the first did.
    position = 0;
    return core().Buscaelemento(QStringLiteral("=!LcdVis_3 ("), position, block) == -1;
}

QString wholeText(const QString& text) { return QString::number(txt::ValInt(text)); }

// 5 gives "005" and so "05"; 300 gives "0012C" and so "2C".
QString hexByte(const QString& text) { return txt::Right(QStringLiteral("00") + txt::Hex(txt::ValInt(text)), 2); }

}  // namespace sheet
