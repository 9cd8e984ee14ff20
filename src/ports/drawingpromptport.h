#pragma once
// The drawing window's text panel as the drawing logic reaches it: a prompt with a title, a message and one of four
// box layouts that keeps its caller waiting, modal, until the user accepts or cancels.
#include <QString>

#include "ports/port.h"

class DrawingPromptPort {
public:
    virtual ~DrawingPromptPort() = default;
    // "EDITAR" with the prompt argument (mode word "LINE", "MULT", "LIST" or "ARRY", ":" and the message), the title
    // and the defaults of the boxes: answers the accepted text, "" when cancelled.
    virtual QString Edittextodibujo(const QString& pstrOpcion, const QString& pstrArgumento, const QString& pstrTitulo,
                                    const QString& pstrDefault, const QString& pstrDefplus) = 0;

    // Without the drawing window every prompt is cancelled.
    static DrawingPromptPort& nullImpl();
};

inline DrawingPromptPort& drawingPrompts() { return Port<DrawingPromptPort>::get(); }
