// The undo ring: 32 snapshots of the whole application text, stepped back one at a time, with no redo. A snapshot
// shares with the one before it the pieces of the text that an edit left unchanged. The text the application's file
// holds is kept the same way, so that telling whether the application differs from its file reads little.
#include <QSet>

#include "ports/editorport.h"
#include "ports/indicatorport.h"
#include "ports/loadsaveport.h"
#include "ports/undocontrolport.h"
#include "store/classcore.h"

void Classcore::Deshacerfunc(const QString& pstrOpcion, const QString& pobjBoton) {
    if (pstrOpcion == QLatin1String("RESET")) {
        // Snapshots beyond the new start can no longer be reached: let their texts go.
        for (TextSnapshot& slot : m_undoSlot) slot = TextSnapshot();
        m_undoOldest = 0;
        m_undoCurrent = 0;
        m_undoSlot[0] = TextSnapshot(m_corefile, m_fileText);
        undoControls().setControlEnabled(pobjBoton, false);
    } else if (pstrOpcion == QLatin1String("BACK")) {
        if (m_undoSlot[m_undoCurrent].equals(m_corefile)) return;
        const int previous = m_undoCurrent;
        m_undoCurrent = (m_undoCurrent + 1) % kUndoSlots;
        if (m_undoCurrent == m_undoOldest) m_undoOldest = (m_undoOldest + 1) % kUndoSlots;
        m_undoSlot[m_undoCurrent] = TextSnapshot(m_corefile, m_undoSlot[previous]);
    } else if (pstrOpcion == QLatin1String("UNDO")) {
        cancelConnection();
        if (m_undoCurrent != m_undoOldest) {
            // With no redo, the snapshot stepped back from can no longer be reached: its pieces go.
            m_undoSlot[m_undoCurrent] = TextSnapshot();
            m_undoCurrent = (m_undoCurrent + kUndoSlots - 1) % kUndoSlots;
            if (!m_undoSlot[m_undoCurrent].isEmpty()) {
                m_corefile = m_undoSlot[m_undoCurrent].text();
                // The restored text may be what the file holds; it differs from what was last built.
                indicators().Marcamodificado(snapshotIsFileText() ? QStringLiteral("CLEAR") : QStringLiteral("SAVE"),
                                             0);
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
    QSet<const void*> seen;
    qint64 bytes = 0;
    for (const TextSnapshot& slot : m_undoSlot) bytes += slot.addBytes(seen);
    return bytes;
}

bool Classcore::isFileText() {
    return m_fileKnown && m_fileText.equals(m_corefile) && loadSave().Textodibujos() == m_fileDrawings;
}

bool Classcore::snapshotIsFileText() {
    return m_fileKnown && m_undoSlot[m_undoCurrent].equals(m_fileText) && loadSave().Textodibujos() == m_fileDrawings;
}

void Classcore::keepAsFileText(const QString& drawings) {
    m_fileText = TextSnapshot(m_corefile, m_undoSlot[m_undoCurrent]);
    m_fileDrawings = drawings;
    m_fileKnown = true;
}
