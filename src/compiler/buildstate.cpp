/*
 * Keeps the working data of a build in one static object that state() hands out by reference, so
 * whoever writes to it changes what all later readers see. ByteList and EdgeDetectors need reset
 * first: before it a list has no entries to set and the detector limit is 0. Tag values come from
 * the store on the first request and from the cache after that, until the cache is emptied.
 */
#define QT_USE_QSTRINGBUILDER  // texts are joined without temporaries

#include "compiler/buildstate.h"

#include "platform/basictext.h"
#include "store/classcore.h"
#include "store/modulegral.h"

using namespace txt;

namespace Modulecompila {

QString BuildError::text() const { return QStringLiteral("ERROR_REF=") + key + QChar(3) + message; }

// ---- Symbol table ----------------------------------------------------------------------------------------------

void SymbolTable::clear() {
    m_entries.clear();
    m_first.clear();
}

void SymbolTable::append(const QString& key, const QString& value) {
    // A repeated key is still added to the entries and shows up in text(), but value() keeps
    // answering with the first one.
    if (!m_first.contains(key)) m_first.insert(key, static_cast<int>(m_entries.size()));
    m_entries.append({key, value});
}

void SymbolTable::appendItems(const QString& items) {
    for (const QString& item : Split(items, QStringLiteral("|"))) {
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        // Drops items without "=" or with an empty key; only the first "=" splits, so "A=B=C"
        // gives key A and value "B=C".
        if (eq <= 0) continue;
        append(item.left(eq), item.mid(eq + 1));
    }
}

// The pointer leads into the entry list, so it must not be kept across an append or a clear.
const QString* SymbolTable::value(const QString& key) const {
    const auto it = m_first.constFind(key);
    return it == m_first.constEnd() ? nullptr : &m_entries.at(it.value()).second;
}

QString SymbolTable::text() const {
    QString t;
    for (const auto& e : m_entries) t += QLatin1Char('|') + e.first + QLatin1Char('=') + e.second;
    return t;
}

// ---- Byte lists ------------------------------------------------------------------------------------------------

void ByteList::reset(int count) {
    m_entries.clear();
    for (int i = 0; i < count; ++i) m_entries << QStringLiteral("0x00");
}

QString ByteList::entry(int index) const {
    return index >= 0 && index < m_entries.size() ? m_entries.at(index) : QString();
}

bool ByteList::setDigits(int index, const QString& digits) {
    if (index < 0 || index >= m_entries.size()) {
        Modulegral::Reportefallas(QStringLiteral("Modulecompila: Func:setDigits - 9 - %1").arg(index));
        return false;
    }
    // Keeps the last two characters of the padded text: "A" becomes "0x0A", and "1FF" loses its
    // first digit and becomes "0xFF".
    m_entries[index] = QStringLiteral("0x") + Right(QStringLiteral("00") + digits, 2);
    return true;
}

QString ByteList::text() const { return m_entries.join(QStringLiteral(", ")); }

// ---- Edge detectors --------------------------------------------------------------------------------------------

void EdgeDetectors::reset(int limit) {
    m_keys.clear();
    m_limit = limit;
}

int EdgeDetectors::allocate(const QString& key, bool& over) {
    int index = static_cast<int>(m_keys.indexOf(key));
    if (index < 0) {
        index = static_cast<int>(m_keys.size());
        m_keys.append(key);
    }
    // The key is stored even beyond the limit, so from then on over is set for known keys too.
    over = m_keys.size() > m_limit;
    return index;
}

QString EdgeDetectors::text() const {
    QString t = ZeroFill(m_keys.size(), 2) + QLatin1Char('|');
    for (qsizetype i = m_keys.size() - 1; i >= 0; --i)
        t += ZeroFill(i, 2) + QLatin1Char(':') + m_keys.at(i) + QLatin1Char('|');
    return t;
}

// ---- Module state ----------------------------------------------------------------------------------------------

BuildState& state() {
    static BuildState s;
    return s;
}

QString tagValue(const QString& tag) {
    QHash<QString, QString>& cache = state().tags;
    const auto it = cache.constFind(tag);
    if (it != cache.constEnd()) return it.value();
    const QString value = core().Ambtag(tag);
    cache.insert(tag, value);
    return value;
}

QString fragment(const QString& tag) { return Mid(tagValue(tag), 5); }

}  // namespace Modulecompila
