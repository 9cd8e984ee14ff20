// The undo ring: 32 snapshots of the whole application text, stepped back one at a time, with no redo.
#include <QSet>

#include "ports/editorport.h"
#include "ports/indicatorport.h"
#include "ports/undocontrolport.h"
#include "store/classcore.h"

namespace {

// A snapshot is a copy of its own, exactly as long as the text: sharing the application text would leave the
// copy to the next edit and keep the text's spare capacity in every slot.
QString snapshot(const QString& text) { return QString(text.constData(), text.size()); }

}  // namespace

void Classcore::Deshacerfunc(const QString& pstrOpcion, const QString& pobjBoton) {
    if (pstrOpcion == QLatin1String("RESET")) {
        // Snapshots beyond the new start can no longer be reached: let their texts go.
        for (QString& slot : m_undoSlot) slot.clear();
        m_undoOldest = 0;
        m_undoCurrent = 0;
        m_undoSlot[0] = snapshot(m_corefile);
        undoControls().setControlEnabled(pobjBoton, false);
    } else if (pstrOpcion == QLatin1String("BACK")) {
        if (m_undoSlot[m_undoCurrent] == m_corefile) return;
        m_undoCurrent = (m_undoCurrent + 1) % kUndoSlots;
        if (m_undoCurrent == m_undoOldest) m_undoOldest = (m_undoOldest + 1) % kUndoSlots;
        m_undoSlot[m_undoCurrent] = snapshot(m_corefile);
    } else if (pstrOpcion == QLatin1String("UNDO")) {
        cancelConnection();
        if (m_undoCurrent != m_undoOldest) {
            m_undoCurrent = (m_undoCurrent + kUndoSlots - 1) % kUndoSlots;
            if (!m_undoSlot[m_undoCurrent].isEmpty()) {
                m_corefile = m_undoSlot[m_undoCurrent];
                // The restored text differs from what was saved and from what was last built.
                indicators().Marcamodificado(QStringLiteral("SAVE"), 0);
                indicators().Marcacompilar(QStringLiteral("SAVE"));
                // At least one number, so that an undo back to no task at all empties the caches too.
                LoadTask(qMax(1, countRecordLines(QStringLiteral(";TSK"))));
            }
        }
        Deshacerfunc(QStringLiteral("STATUS"), pobjBoton);
        editor().Controledit(QStringLiteral("LOAD"), QString());
    } else if (pstrOpcion == QLatin1String("STATUS")) {
        undoControls().setControlEnabled(pobjBoton, m_undoCurrent != m_undoOldest);
    }
}

qint64 Classcore::undoRingBytes() const {
    QSet<const QChar*> seen;
    qint64 bytes = 0;
    for (const QString& slot : m_undoSlot) {
        if (slot.isEmpty() || seen.contains(slot.constData())) continue;
        seen.insert(slot.constData());
        bytes += static_cast<qint64>(slot.capacity()) * static_cast<qint64>(sizeof(QChar));
    }
    return bytes;
}
