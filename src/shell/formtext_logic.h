#pragma once
// The text window's behaviour apart from its widgets: its four uses (compiler output, textual-function editor,
// documentation editor, read-only listing), the pick lists of the textual-function editor and the insertion of
// the picked variable, constant or function as a token, and the write-back to the document store.
//
// The box holds lines ended by LF; the application text's CR LF line ends are turned into LF when a text is
// shown and back into CR LF when it is written back. Caret positions count the characters before the caret.
#include <QSize>
#include <QString>
#include <QStringList>

// The window as the logic drives it.
class FormtextView {
public:
    virtual ~FormtextView() = default;
    virtual QString boxText() const = 0;
    virtual void setBoxText(const QString& text) = 0;
    virtual int caret() const = 0;
    virtual void setCaret(int position) = 0;
    virtual void setBoxReadOnly(bool readOnly) = 0;
    virtual void setBoxFontSize(int points) = 0;
    virtual void focusBox() = 0;
    // The status label along the top.
    virtual void setStatus(const QString& text) = 0;
    // Sizes the window (twips) and lays out the label and the box (label flag -1: the box below the label).
    virtual void Dimensiona(int width, int height, int labelFlag) = 0;
    // The main window's client area in twips.
    virtual QSize mainClientTwips() const = 0;
    // Shows the window in front with the focus; a caption "" keeps the caption.
    virtual void Activarventana(const QString& caption) = 0;
    // Pops up the pick list at the mouse position; "-" is a separator line.
    virtual void Muestraopciones(const QStringList& captions) = 0;
    virtual void hideWindow() = 0;
};

class FormtextLogic {
public:
    explicit FormtextLogic(FormtextView& view) : m_view(view) {}

    // "Opciones": inserts the caption of pick-list item pnumIndex; any other word does nothing.
    void AdminTxtmenu(const QString& pstrOpcion, int pnumIndex);
    // Unless pbolInmediato (-1): writes back an edited textual function or document. Then hides the window.
    void Cierratexto(int pbolInmediato);
    // Shows the compiler output read-only.
    void Presentacompila(const QString& pstrCadena);
    // Opens textual function pstrRutina ("COD" nnn, optionally "." and its name) for editing.
    QString Editatextual(const QString& pstrRutina, const QString& pstrTitulo);
    // Opens the documentation text of pstrReferencia for editing.
    QString Editadocumentos(const QString& pstrTitulo, const QString& pstrDocumento, const QString& pstrReferencia);
    // Shows a listing read-only.
    QString Presentalistado(const QString& pstrDocumento, const QString& pstrTitulo);

    // The engines. Functional: "INIC" (option "size;LOCK" or "size;UNLOCK"), "SELVAR" (after "."), "ADDVAR" (the
    // picked caption, "" to cancel), "FINAL". Document: "INIC", "LIST", "FINAL". Other words do nothing.
    void Editorfuncional(const QString& word, const QString& text = QString(), const QString& option = QString());
    void Editordocumento(const QString& word, const QString& text = QString(), const QString& option = QString());

    // The captions a pick list shows: its items after the first character, up to the first empty item, each
    // without its two-character tag; nothing for fewer than two items.
    static QStringList optionCaptions(const QString& list);

    QString Modotexto() const { return m_mode; }
    QString variables() const { return m_variables; }
    QString functions() const { return m_functions; }
    QString constants() const { return m_constants; }

private:
    FormtextView& m_view;
    QString m_mode;
    QString m_loaded;    // the text as loaded (box form)
    QString m_routine;   // textual function being edited
    QString m_document;  // document reference
    QString m_variables;
    QString m_functions;
    QString m_constants;
    QStringList m_shown;  // captions of the pick list last shown
};
