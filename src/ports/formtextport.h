#pragma once
// The text window (Formtext) as other subsystems reach it: the compiler output, a textual function to edit,
// a documentation text to edit and a read-only listing.
#include <QString>

#include "ports/port.h"

class TextWindowPort {
public:
    virtual ~TextWindowPort() = default;
    virtual void Presentacompila(const QString& pstrCadena) = 0;
    virtual QString Editatextual(const QString& pstrRutina, const QString& pstrTitulo) = 0;
    virtual QString Editadocumentos(const QString& pstrTitulo, const QString& pstrDocumento,
                                    const QString& pstrReferencia) = 0;
    virtual QString Presentalistado(const QString& pstrDocumento, const QString& pstrTitulo) = 0;
    // A click on item pnumIndex of the pick list ("Opciones").
    virtual void AdminTxtmenu(const QString& pstrOpcion, int pnumIndex) = 0;
    // Writes a textual function or documentation text being edited back into the application and closes the
    // window; nothing while the window shows no such edit.
    virtual void keepEdits() = 0;

    // Without the text window nothing is shown and nothing is edited.
    static TextWindowPort& nullImpl();
};

inline TextWindowPort& textWindow() { return Port<TextWindowPort>::get(); }
