#pragma once
// The drawing window's behaviour apart from its widgets: the mouse dispatcher that turns presses, moves and
// releases on the drawing area into dispatcher words, the dispatcher that acts on a drawing through the edit
// engine and the palette (placing symbols, selecting, dragging, sizing, the palette words and the context menu),
// the editor commands the window itself sends, the opening of an item's documentation and the window's load and
// close.
#include <QString>
#include <QVector>
#include <functional>

#include "drawing/formdraw_view.h"

namespace Modulegral {
// Loads a drawing menu list (entries "word;caption" joined by "|") into the menu items: item i takes entry i's
// word as tag and its caption and is shown; items without an entry are hidden. An empty list changes nothing.
void Cargamenudibujo(QVector<DrawMenuItem>& items, const QString& list);
// Sets a slider up from a font size text ("12" or size;step;minimum;maximum "12;1;2;24"): a long text gives the
// range and the tag (step;minimum;maximum); the value is the size kept within the range.
void Ajustadeslizador(const QString& text, SliderState& slider);
}  // namespace Modulegral

// What the context menu of a press on the drawing offers.
struct DrawMenuContext {
    // The engine's GET_CONN answer for the point ("" on an empty area).
    QString connection;
    // Fields 1, 6, 19, 24, 26 and 28 of the element under the point ("" on an empty area).
    std::function<QString(int)> field;
    bool gridHidden = false;
    bool canUndo = false;
    bool canPaste = false;
    // 2 a right press on an element, 8 on an empty area.
    int button = 8;
};

class FormdrawLogic {
public:
    // Number of items of the context menu.
    static constexpr int kMenuItems = 16;

    explicit FormdrawLogic(FormdrawView& view);

    // The drawing menu list of a context menu: entries "word;caption" joined by "|".
    static QString drawingMenuList(const DrawMenuContext& context);

    // The window's load: reads the symbol library from the program folder.
    void Formdrawload();
    // Opens the documentation drawing of an item: its documentation text, its reference, its caption and the
    // palette category to show (0: the first).
    QString Editadocumentacion(const QString& pstrDrawref, const QString& pstrAppref, const QString& pstrCaption,
                               int pnumSeltab);
    // The dispatcher: a word, an argument and a point of the drawing area (twips; SEL_MENU carries the category in
    // x). Answers the placed record or the selection (FIND_DWG), the group answer (MOV_GRP), the symbol's tool tip
    // (TOL_LIB), the connection answer (the connection words); "" otherwise.
    QString Controldibujo(const QString& word, const QString& argument, float x, float y);
    // The mouse on the drawing area: "DOWN", "MOVE" or "MSUP" with the button state (1 left, 2 right, sums).
    void Eventodibujo(const QString& word, int button, float x, float y);
    // The editor commands, words beginning "btn" compared exactly; most act on the element under the context
    // menu's anchor. "btnNuevo" and "btnTerminar" take an argument ("btnTerminar" stores the item's link first when
    // it is "FALSE", the window being closed by the user). Other words do nothing.
    void Menudibujo(const QString& pstrOpcion, const QString& pstrArgumentos);
    // The main window's drawing menus: "Ediciones" with the index of the chosen context-menu item, "Bloques" with
    // the index of the chosen block-menu item.
    void AdminDrwmenu(const QString& pstrOpcion, int pnumIndex);

    // The value panel: "OPN" (argument: the element key in its first six characters), "CHG" the number box changed,
    // "SLD" the slider moved, "SCR" an arrow, "CLS" accept (stores the font size), "ESC" cancel.
    void Panelvalores(const QString& word, const QString& argument = QString());
    // The colour panel: "OPN" (argument as above), "CHG" a slider moved, "CLS" accept (stores the colour), "ESC".
    void Panelcolores(const QString& word, const QString& argument = QString());
    // The text panel: "EDITAR" shows the prompt (argument: mode word "LINE", "MULT", "LIST" or "ARRY", ":" and the
    // message; title; defaults of the boxes) and waits, modal, for its answer ("" when cancelled, or while another
    // prompt waits); "TECLAS" a key typed into a box (its code: 27 cancels, 13 accepts a one-line prompt);
    // "ACEPTAR", "CANCELAR" the buttons. Only "EDITAR" answers.
    QString Edittextodibujo(const QString& pstrOpcion, const QString& pstrArgumento = {},
                            const QString& pstrTitulo = {}, const QString& pstrDefault = {},
                            const QString& pstrDefplus = {});

    // Window events.
    void paletteDown(float x, float y);
    QString paletteToolTip(float x, float y);
    void categoryClicked(int index);
    void paletteScrolled();
    void windowMouseMove();
    // Key codes 27 (Esc) and 26 (Ctrl+Z) of the key catcher.
    void keyPressed(int code);
    // The close box: answers true when the window may be destroyed (the program is ending); otherwise the item's
    // link is stored and the window hidden.
    bool closeRequested();

    // The status box of a word ("POS", "TOL", "FIL", "MSG"); other words write nothing.
    void Estadodibujo(const QString& word, const QString& text);
    // Writes the pointer position into "POS": x / 10 and y / 10 as whole numbers.
    void Posicioncursor(float x, float y);

    // The window's tag: the reference of the item whose drawing is open.
    QString tag() const { return m_tag; }
    // The context menu's anchor: x and y (five digits each, ";" between), ";" and the element under the press.
    QString menuAnchor() const { return m_anchor; }
    const QVector<DrawMenuItem>& menuItems() const { return m_menu; }

private:
    QString engine(const QString& opcode, float x = 0, float y = 0, const QString& argument = QString());
    QString palette(const QString& opcode, float x = 0, float y = 0, const QString& argument = QString());
    QString findOnDrawing(const QString& argument, float x, float y);
    void dragFrame(float x, float y);
    void dropFrame(float x, float y);
    void choosePaletteSymbol(float x, float y);
    QString connectionWord(const QString& word, const QString& argument, float x, float y);
    void contextMenu(int button, float x, float y);
    void storeOpenLink();
    void setSliderValue(int value);
    // The anchor's point and element part.
    float anchorX() const;
    float anchorY() const;

    FormdrawView& m_view;
    QString m_tag;
    QString m_anchor;
    QVector<DrawMenuItem> m_menu;
    float m_pressX = 0;
    float m_pressY = 0;
    double m_frameLeft = 0;
    double m_frameTop = 0;
    bool m_paletteGuard = false;
};
