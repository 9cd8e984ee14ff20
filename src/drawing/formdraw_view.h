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

    // Shown, brought to the front, hidden.
    virtual bool isShown() const = 0;
    virtual void showInFront() = 0;
    virtual void hideWindow() = 0;
    // Gives the window's key catcher the focus (so that Esc and Ctrl+Z reach it) unless a text panel is open.
    virtual void focusKeyCatcher() {}
    // Shows what the logic changed (frames, pointer, pictures).
    virtual void refresh() {}
};
