#pragma once
// The task editor window (Formedit) as other subsystems reach it: its command words ("PAINT", "LOAD", "SHOW",
// "TASK", "ACTUAL", "SIMULA", "SIMVAL", "SIMLED", "AVISO", "HIGCON", "HIGLIG", "HIGCLS", "CONEX", "INIC") with
// one text argument, answered with a text.
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

#include "ports/port.h"

class EditorPort {
public:
    virtual ~EditorPort() = default;
    // The window's inner width and height in twips (where task windows are placed); empty without a window.
    virtual QSizeF innerSize() const { return {}; }
    virtual QString Controledit(const QString& word, const QString& argument) = 0;
    // The pointer of the editor window (13 arrow with hourglass, 0 default).
    virtual void setMousePointer(int pointer) {}
    // Where the blocks of tasks just made (their keys, ";TSK" nnn, in the order made) are to be stored, in the
    // application view's coordinates: each in sight, off the open task windows where the view has room, nearest to
    // where its record places it, and off the others; where the view has no such room, the editor's next paint moves
    // the view to it. None without an editor window.
    virtual std::vector<std::pair<QString, QPointF>> newBlockPlaces(const QStringList& taskKeys) { return {}; }

    // Without an editor window every word is ignored and answers "".
    static EditorPort& nullImpl();
};

inline EditorPort& editor() { return Port<EditorPort>::get(); }
