/*
 * Keeps the sheet's rows twice over: as one searchable text and as a count per kind. Adding a row
 * takes its index from the count, updates or appends the kind's counter entry, then appends the
 * row entry, while the lookups by alias or index read only the text. Both must change together,
 * since only the count can tell when a kind is full.
 */
#include "propsheets/controlregistry.h"

#include "store/modulegral.h"

namespace {

QString twoDigits(int n) { return Modulegral::Rellenados(QString::number(n)); }

}  // namespace

int ControlRegistry::counterAt(const QString& kind) const {
    if (kind.isEmpty()) return -1;
    // A counter entry opens the text or follows the ";" that ends the entry before it.
    const QString needle = kind + QLatin1Char('=');
    // Searching on after a match skips one inside a longer word: for kind "TXT", "BTXT=01;TXT=02;"
    // matches first at 1, after a "B", then at 8, after a ";", and the answer is 12.
    for (int at = m_text.indexOf(needle); at >= 0; at = m_text.indexOf(needle, at + 1)) {
        if (at == 0 || m_text.at(at - 1) == QLatin1Char(';')) return at + static_cast<int>(needle.size());
    }
    return -1;
}

int ControlRegistry::count(const QString& kind) const { return m_counts.value(kind, 0); }

int ControlRegistry::add(const QString& kind, QString& alias) {
    const int index = count(kind);
    if (index >= kMaxRows) {
        Modulegral::Reportefallas(QStringLiteral("Formprop: Sub:Agregacontrol - 9 - ") + kind);
        return -1;
    }
    // The first "TXT" row appends "TXT=01;" and "00=TXT.alias;"; the second turns the counter into
    // "TXT=02;" and appends "01=TXT.alias;".
    const int at = counterAt(kind);
    // The counter keeps its two digits: after the hundredth row it stays at "99" instead of wrapping to "00".
    if (at >= 0) m_text.replace(at, 2, twoDigits(qMin(index + 1, kMaxRows - 1)));
    else m_text += kind + QStringLiteral("=01;");
    m_counts[kind] = index + 1;
    if (alias.isEmpty()) alias = QStringLiteral("NoAlias");
    m_text += twoDigits(index) + QLatin1Char('=') + kind + QLatin1Char('.') + alias + QLatin1Char(';');
    return index;
}

int ControlRegistry::find(const QString& kind, const QString& alias) const {
    const int at =
        static_cast<int>(m_text.indexOf(QLatin1Char('=') + kind + QLatin1Char('.') + alias + QLatin1Char(';')));
    // The index digits stand just before the matched "=", so a match needs two characters in front
    // of it.
    if (at < 2) return -1;
    bool ok = false;
    const int index = m_text.mid(at - 2, 2).toInt(&ok);
    return ok ? index : -1;
}

QString ControlRegistry::aliasOf(const QString& kind, int index) const {
    if (index < 0 || index >= kMaxRows) return {};
    const QString prefix = twoDigits(index) + QLatin1Char('=') + kind + QLatin1Char('.');
    for (int at = m_text.indexOf(prefix); at >= 0; at = m_text.indexOf(prefix, at + 1)) {
        // A row entry opens the text or follows a ";".
        if (at > 0 && m_text.at(at - 1) != QLatin1Char(';')) continue;
        const int from = at + static_cast<int>(prefix.size());
        const int end = m_text.indexOf(QLatin1Char(';'), from);
        return end < 0 ? m_text.mid(from) : m_text.mid(from, end - from);
    }
    return {};
}
