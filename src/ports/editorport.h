#pragma once
// The task editor window (Formedit) as other subsystems reach it: its command words ("PAINT", "LOAD", "SHOW",
// "TASK", "ACTUAL", "SIMULA", "SIMVAL", "SIMLED", "AVISO", "HIGCON", "HIGLIG", "HIGCLS", "CONEX", "INIC") with
// one text argument, answered with a text.
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <optional>

#include "ports/port.h"

class EditorPort {
public:
    virtual ~EditorPort() = default;
    // The window's inner width and height in twips (where task windows are placed); empty without a window.
    virtual QSizeF innerSize() const { return {}; }
    virtual QString Controledit(const QString& word, const QString& argument) = 0;
    // The pointer of the editor window (13 arrow with hourglass, 0 default).
    virtual void setMousePointer(int pointer) {}
    // Where the block of a task just made (its key, ";TSK" nnn) is to be stored, in the application view's
    // coordinates: in sight, off the open task windows where the view has room, nearest to where its record places
    // it. None without an editor window.
    virtual std::optional<QPointF> newBlockPlace(const QString& taskKey) const { return std::nullopt; }

    // Without an editor window every word is ignored and answers "".
    static EditorPort& nullImpl();
};

inline EditorPort& editor() { return Port<EditorPort>::get(); }
