/*
 * Answers the link words from three numbers held in memory, without touching a port. The
 * constructor loads them from the settings, the break words and the box setters change them, and
 * FINALIZA alone writes them back. A change made after the last FINALIZA is therefore lost.
 */
#include "seriallink/commstandin.h"

#include <algorithm>

#include "platform/basictext.h"
#include "platform/settingsstore.h"

namespace {

const QString kOptions = QStringLiteral("Options");

// A stored number (leading blanks ignored, no number reads as 0), within 16 bits.
int stored(const char* key, const char* deflt) {
    const qint32 v = txt::ValInt(settingsstore::GetSetting(kOptions, QLatin1String(key), QLatin1String(deflt)));
    return std::clamp<qint32>(v, -32768, 32767);
}

// A box is ticked (1) or not (0).
int box(int value) { return value > 0 ? 1 : 0; }

void store(const char* key, int value) {
    settingsstore::SaveSetting(kOptions, QLatin1String(key), QStringLiteral(" ") + QString::number(value));
}

}  // namespace

// Only the boxes are reduced to 1 or 0, a negative setting reading as 0. The break number stays as
// stored, so a setting of 3 makes BREAKSTAT answer "3" until a break word sets it.
CommStandIn::CommStandIn()
    : m_rts(box(stored("Activar_Rts", "1"))),
      m_dtr(box(stored("Activar_Dtr", "0"))),
      m_break(stored("Habilita_Break", "1")) {}

QString CommStandIn::Commcontrol(const QString& word, const QString&, QObject*) {
    if (word == QLatin1String("ESTADO")) return QStringLiteral("CERRADO");
    if (word == QLatin1String("BREAKSTAT")) return QString::number(m_break);
    if (word == QLatin1String("BREAKENAB")) m_break = 1;
    else if (word == QLatin1String("BREAKDISB")) m_break = 0;
    else if (word == QLatin1String("FINALIZA")) {
        store("Activar_Rts", m_rts);
        store("Activar_Dtr", m_dtr);
        store("Habilita_Break", m_break);
    }
    return QString();
}

QString CommStandIn::Modbuscontrol(const QString& word, const QString&, QObject*, const QString&) {
    return word == QLatin1String("ESTADO") ? QStringLiteral("CERRADO") : QString();
}
