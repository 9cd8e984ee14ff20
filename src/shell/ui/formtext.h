#pragma once
// The text window: one multi-line box under a status label, showing the compiler output, a listing, or a
// textual function or documentation text being edited. Created once and hidden rather than closed.
#include <QWidget>

#include <functional>

#include "ports/formtextport.h"
#include "shell/formtext_logic.h"

class QLabel;
class QMenu;
class QPlainTextEdit;

class Formtext : public QWidget, public FormtextView, public TextWindowPort {
    Q_OBJECT
public:
    // mainWindow: the window whose client area sizes the compiler output (none: the screen).
    explicit Formtext(QWidget* mainWindow = nullptr);
    ~Formtext() override;

    // Entries (TextWindowPort).
    void Presentacompila(const QString& pstrCadena) override { m_logic.Presentacompila(pstrCadena); }
    QString Editatextual(const QString& pstrRutina, const QString& pstrTitulo) override {
        return m_logic.Editatextual(pstrRutina, pstrTitulo);
    }
    QString Editadocumentos(const QString& pstrTitulo, const QString& pstrDocumento,
                            const QString& pstrReferencia) override {
        return m_logic.Editadocumentos(pstrTitulo, pstrDocumento, pstrReferencia);
    }
    QString Presentalistado(const QString& pstrDocumento, const QString& pstrTitulo) override {
        return m_logic.Presentalistado(pstrDocumento, pstrTitulo);
    }
    void AdminTxtmenu(const QString& pstrOpcion, int pnumIndex) override {
        m_logic.AdminTxtmenu(pstrOpcion, pnumIndex);
    }
    void keepEdits() override;
    void Cierratexto(int pbolInmediato) { m_logic.Cierratexto(pbolInmediato); }
    // Test output: "SHOW" places the window (twips) and shows the message.
    void TxtPrueba(const QString& pstrMode, const QString& pstrMensaje, int pnumPosX, int pnumPosY, int pnumPosW,
                   int pnumPosH);

    // The popup menu whose items show the pick list (the main window's mnuTxtOpcion); without one the window
    // uses a menu of its own. A click on its item n reaches AdminTxtmenu("Opciones", n).
    void setOptionsMenu(QMenu* menu);
    QMenu* optionsMenu() const { return m_menu; }
    // The main window's closing flag: while it answers 0, closing only hides the window.
    void setClosingFlag(std::function<int()> terminar) { m_terminar = std::move(terminar); }

    FormtextLogic& logic() { return m_logic; }
    QPlainTextEdit* box() const { return m_textsalida; }
    QLabel* statusLabel() const { return m_labelstatus; }

    // FormtextView.
    QString boxText() const override;
    void setBoxText(const QString& text) override;
    int caret() const override;
    void setCaret(int position) override;
    void setBoxReadOnly(bool readOnly) override;
    void setBoxFontSize(int points) override;
    void focusBox() override;
    void setStatus(const QString& text) override;
    void Dimensiona(int width, int height, int labelFlag) override;
    QSize mainClientTwips() const override;
    void Activarventana(const QString& caption) override;
    void Muestraopciones(const QStringList& captions) override;
    void hideWindow() override { hide(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FormtextLogic m_logic{*this};
    QWidget* m_main = nullptr;
    QLabel* m_labelstatus = nullptr;
    QPlainTextEdit* m_textsalida = nullptr;
    QMenu* m_menu = nullptr;
    QMenu* m_ownMenu = nullptr;
    std::function<int()> m_terminar;
    bool m_testOutput = false;
};
