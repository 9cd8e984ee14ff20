#pragma once
// The task editor's event procedure (Picturecontrol) without widgets: every mouse event of the canvas, of the task
// windows and their titles and of the summary label arrives as an event word ("DOWN", "MOVE", "MSUP", "DBCK", or
// "LOAD" and "INIC") with a button, a point in canvas twips and a window index. It hovers (pointer, tips, tracking
// text, selection marker), starts, steps and ends the drags that move and size task windows, move blocks, states
// and transition handles and pan the views, hands clicks and context menus to the edit controllers, finishes
// pending connection gestures and toggles simulated inputs. The interaction state is the edit-mode word; every
// event ends with its repaint request ("PINT" or "UPDT").
//
// The procedure is re-entered while it waits (the pause before a context menu, a controller's menu or dialog, a
// connection gesture): what one event decides is kept in its own locals, and the hit record read after a wait is
// the one the latest hover left.
#include <QPointF>
#include <QString>

#include <array>
#include <functional>

#include "taskeditor/rubberbands.h"

class EditorCanvas;

// What the event procedure needs of the editor window around it.
class EditorWindowHost {
public:
    virtual ~EditorWindowHost() = default;
    // The window's own steps of "INIC": maximised, the canvas over the whole window, the status strip placed and
    // shown when the coordinates option is "1".
    virtual void initWindow() {}
    // The summary label: "SHOW" (answers "OK" when shown) and "HIDE".
    virtual QString Presentaresumen(const QString& word, const QString& reference, double x, double y, double width) {
        return {};
    }
    // The status strip's coordinates line and message line.
    virtual void Muestraposicion(double x, double y) {}
    virtual void Muestramensaje(const QString& text) {}
    // Waits while window events go on (the pause before a context menu).
    virtual void pause(int ms);
    // A menu or dialog that a press handed to the controllers took the pointer's moves, and maybe its release: once
    // the events already queued have run (a press that closed the menu among them), the pointer hovers where it rests
    // now, as a move there would, so that the next press acts there.
    virtual void hoverWhereThePointerRests() {}
};

class EditorMouse {
public:
    // Pointer shapes, as the window system numbers them.
    enum Pointer { kDefault = 0, kCross = 2, kText = 3, kSize = 8, kMove = 15 };

    EditorMouse(EditorCanvas& view, EditorWindowHost& host);

    void Picturecontrol(const QString& word, int button, double x, double y, int index);
    // The pointer is at (x, y) in canvas twips (onEditor false: off the editor) after moves that did not reach the
    // editor (a sheet, dialog or window over it, the pointer left it): when it no longer rests on the maneuvers or
    // the condition the selection marker expands, the marker is cleared and the windows drawn again, and the next
    // hover counts as entering its zone. Tips, pointers and the hit record wait for that hover.
    void recheckPointer(bool onEditor, double x, double y);
    // A key pressed on the canvas (surface -1) or on a task window: Escape cancels the pending connection gesture
    // of that view.
    void keyDown(int key, int surface);
    // The mouse wheel turned by `lines` (positive towards the user) with the pointer at (x, y) in canvas twips, on the
    // canvas or on task window `index`: the application view moves as a pan of its background does, kWheelLine a line
    // in whole pixels, within its range (EditorCanvas::panView: down as far as its lowest item shows, or farther where
    // a block shows off the open task windows only there, and up to its top); then the pointer hovers where it is. Not
    // while a drag is under way. The task windows stay where they are.
    void wheel(double lines, double x, double y, int index);
    static constexpr double kWheelLine = 240;

    RubberBands& bands() { return m_bands; }
    const RubberBands& bands() const { return m_bands; }
    // The pointer shapes the hover and the pans chose for the canvas and the task windows.
    int canvasPointer() const { return m_canvasPointer; }
    int windowPointer(int n) const;
    // Zone changes counted by the hover (0 to 32767, then 0 again); shown in the hit-record line.
    int hoverCount() const { return m_hoverCount; }
    void setHoverCount(int count) { m_hoverCount = count; }

    // Task window sizes below these are never written or shown.
    static constexpr double kMinWindowWidth = 1500;
    static constexpr double kMinWindowHeight = 1000;
    // Of a task window's top-left corner, where its move strip lies, this much stays on the canvas.
    static constexpr double kKeptOnCanvas = 400;

private:
    // Runs an event's work; a failure ends it and is logged.
    void guarded(const std::function<void()>& work);
    void dispatch(const QString& word, int button, double x, double y, int index, QString& request);
    void down(int button, double x, double y, int index, QString& request);
    void pressTail(QString& request);
    void release(int button, double x, double y, QString& request);
    void doubleClick(QString& request);
    void repaint(const QString& request);

    // Hover (editormouse_hover.cpp).
    void hover(double x, double y, int index, QString& request);
    // The selection marker a zone sets: the maneuver list of its state for a maneuver, the condition itself for a
    // condition, "" for any other zone.
    static QString markerOf(const QString& kind, const QString& reference);
    // Whether a zone is the box or the title of the state whose maneuvers the selection marker expands.
    bool onExpandedBox(const QString& kind, const QString& reference) const;
    void setPointer(int index, int pointer);

    // Drags (editormouse_drag.cpp).
    bool startDrag(double x, double y, int index);
    void startPan(double x, double y, int index);
    void dragStep(double x, double y);
    void endDrag(double x, double y, QString& request);
    // A task window's geometry as a drag may leave it: at least the minimum size, its corner on the canvas.
    void clampWindow(double& left, double& top, double& width, double& height);
    // Where the state being dragged stands with the pointer at (x, y): its box's top-left corner in its task window,
    // kept within the window's inside as the window shows it now (panned), no closer to its top than
    // EditorCanvas::kStateTop, and where a state may stand in its view (EditorCanvas::statePlace), so that the box,
    // its handle and its start origin's condition stay where the user sees and reaches them.
    QPointF stateDrop(double x, double y);
    // Where the task block being dragged stands with the pointer at (x, y): its body's top-left corner on the canvas,
    // where the view may place it (EditorCanvas::blockDrop), so that its pins, its name and its lines can be read.
    QPointF blockDrop(double x, double y);
    // The view offset of a task window (its content's shift).
    QPointF viewOffset(int task);

    // Clicks, context menus, connections and simulated inputs (editormouse_click.cpp).
    bool finishConnection(QString& request);
    void leftClick(double x, double y, int index, QString& request);
    void contextMenu(double x, double y, int index);
    void simulatedInput(double x, double y, const QString& mode, QString& request);

    EditorCanvas& m_view;
    EditorWindowHost& m_host;
    RubberBands m_bands;
    int m_canvasPointer = kDefault;
    std::array<int, 24> m_windowPointers{};
    int m_hoverCount = 0;
    // Where the press that started the drag or pan under way was.
    QPointF m_press;
    // What the wheel turned short of a whole pixel, in twips.
    double m_wheelRest = 0;
};
