#pragma once
// The drawing window "Dibujador" as its logic (the dispatcher, the edit engine, the documentation link) drives it:
// the drawing area and the palette as canvases, the selection frame and the palette highlight, the mouse pointer
// of the drawing area, the title, caption and status boxes, the palette scroll bar and column, and the drawing
// editor's context menu kept in the main window. Geometry is in twips.
#include <QString>
#include <QVector>

#include "drawing/moduledraw_render.h"

class DrawCanvas;

// A rectangle shape laid over a picture box: the selection frame of the drawing area (whose tag carries the
// selected element's frame offsets, size, turn and scale) and the highlight of the chosen palette symbol.
struct ShapeFrame {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    bool visible = false;
    QString tag;
    void move(double l, double t, double w, double h) {
        left = l;
        top = t;
        width = w;
        height = h;
    }
};

// One item of the drawing editor's context menu: its command word (tag), caption ("-" a separator line) and
// visibility.
struct DrawMenuItem {
    QString tag;
    QString caption;
    bool visible = false;
};

// The main window's block menu as the group operations use it: its three items ("Copiar grupo", "Cortar grupo",
// "Pegar grupo") with the tags and visibility set for the next popup, and its own tag, the paste point (x and y in
// six digits joined by ";").
struct BlockMenu {
    QVector<DrawMenuItem> items{3};
    QString tag;
};

// A slider: its range, value and tag.
struct SliderState {
    int min = 0;
    int max = 10;
    int value = 0;
    QString tag;
};

// The value panel (Framevalores): the element it edits (its tag), the number box, the up and down arrows (-1 up,
// 1 down, 0 at rest) and the slider (range 0 to 10 until the first opening; its tag the step, minimum and maximum).
struct ValuePanel {
    bool visible = false;
    QString tag;
    QString text;
    int arrows = 0;
    SliderState slider;
    bool echo = false;  // set while the slider writes its value into the number box
};

// The colour panel (Framecolor): the element it edits, the red, green and blue sliders (0 to 255) and the preview
// colour (&H blue green red).
struct ColorPanel {
    bool visible = false;
    QString tag;
    int red = 0;
    int green = 0;
    int blue = 0;
    qint32 preview = 0xE0E0E0;
};

// The text panel (Frameedit): title, message, the four boxes with their texts and visibility, the read-only right
// box of a list, the panel's size and its buttons' left edges (twips), the box that gets the focus, and the answer
// word ("OK" after accept).
struct TextPanel {
    enum Box { Line, Multi, Left, Right };
    bool visible = false;
    QString title;
    QString message;
    QString texts[4];
    bool shown[4] = {false, false, false, false};
    bool rightReadOnly = false;
    bool selectLine = false;
    double width = 9135;
    double height = 3735;
    double acceptLeft = 6720;
    double cancelLeft = 7920;
    Box focus = Line;
    QString answer;
};

class FormdrawView : public PaletteLayout {
public:
    // Mouse pointer states of the drawing area.
    enum Pointer {
        kDefault = 0,
        kPlacing = 2,     // a palette symbol is chosen and waits to be placed
        kMoving = 5,      // an element or a group is being dragged
        kSizing = 8,      // a corner of the selected element is being dragged
        kSelecting = 10,  // a selection rectangle is being drawn
        kConnecting = 13,
        kSecondEnd = 14
    };

    // The drawing area (Picturedraw) and the palette (Picturemenu).
    virtual DrawCanvas& drawing() = 0;
    virtual DrawCanvas& palette() = 0;
    // The selection frame (Shapeframe) and the palette highlight (Shapemenu).
    virtual ShapeFrame& frame() = 0;
    virtual ShapeFrame& paletteFrame() = 0;

    virtual int pointer() const = 0;
    virtual void setPointer(int pointer) = 0;

    // The title box (Textdrawtitle) and the window caption.
    virtual QString title() const = 0;
    virtual void setTitle(const QString& title) = 0;
    virtual QString caption() const = 0;
    virtual void setCaption(const QString& caption) = 0;
    // Status box 0 "POS", 1 "TOL", 2 "FIL", 3 "MSG".
    virtual void setStatus(int box, const QString& text) = 0;

    // The palette scroll bar's value; reset to its minimum (its change handler then sends SHFT_MENU).
    virtual int paletteScroll() const = 0;
    virtual void resetPaletteScroll() = 0;

    // The context menu's sixteen items, and popping it up at the cursor over the drawing window.
    virtual void loadDrawingMenu(const QVector<DrawMenuItem>& items) = 0;
    virtual void popupDrawingMenu() = 0;

    // The main window's block menu, and popping it up at the cursor over the drawing window with its visible items.
    virtual BlockMenu& blockMenu() = 0;
    virtual void popupBlockMenu() = 0;

    // The three panels of the drawing area.
    virtual ValuePanel& valuePanel() = 0;
    virtual ColorPanel& colorPanel() = 0;
    virtual TextPanel& textPanel() = 0;
    // Shows the text panel as it stands and waits, modal, until the logic hides it (endTextPanel) or the window
    // closes.
    virtual void runTextPanel() = 0;
    virtual void endTextPanel() = 0;

    // Shown, brought to the front, hidden.
    virtual bool isShown() const = 0;
    virtual void showInFront() = 0;
    virtual void hideWindow() = 0;
    // Gives the window's key catcher the focus (so that Esc and Ctrl+Z reach it) unless a text panel is open.
    virtual void focusKeyCatcher() {}
    // Shows what the logic changed (frames, pointer, pictures).
    virtual void refresh() {}
};
