#pragma once
// The task editor window (Formedit): the canvas of the application view with up to 24 task windows on it, the
// simulated-time clock, the summary label and the status strip. Its drawing lives in EditorCanvas; the window
// blits the retained pictures, places its widgets from the surfaces' geometry after every command word and
// forwards its mouse events, converted to canvas twips, to Picturecontrol.
#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "ports/editorport.h"
#include "taskeditor/editorcanvas.h"
#include "taskeditor/editormouse.h"

class QFrame;
class QLabel;
class QLineEdit;

class Formedit : public QWidget, public EditorPort, private EditorWindowHost {
    Q_OBJECT
public:
    explicit Formedit(QWidget* parent = nullptr);
    ~Formedit() override;
    QSizeF innerSize() const override;

    // The command words of the other subsystems ("SHOW", "LOAD", "INIC" and those of EditorCanvas).
    QString Controledit(const QString& word, const QString& argument) override;

    void setMousePointer(int pointer) override;
    std::vector<std::pair<QString, QPointF>> newBlockPlaces(const QStringList& taskKeys) override;

    // The editor's event procedure (EditorMouse): "LOAD" refreshes the task caches and re-initialises the view
    // like "INIC" (maximised window, canvas over the whole window, status strip, every task window hidden, then a
    // repaint and the edit mode "EDIT"); the control events arrive as "DOWN", "MOVE", "MSUP" and "DBCK" with a
    // button and a point in canvas twips. The widgets follow the view after every event.
    void Picturecontrol(const QString& word, int button, double x, double y, int index);
    // A key pressed on the canvas (index -1) or on task window index.
    void keyDown(int key, int index);
    // The mouse wheel turned by `angle` (Qt's eighths of a degree) over the canvas or task window index, the pointer at
    // (x, y) in canvas twips: the application view moves (EditorMouse::wheel).
    void wheel(int angle, double x, double y, int index);
    // Once the events under way are handled: tells the event procedure where the pointer is now (on the editor or
    // off it), so that a widened box it no longer rests on goes back to rest. Asked for when the pointer enters or
    // leaves the editor and when a sheet, dialog or window that kept the editor's moves away closes.
    void recheckPointerSoon();
    // After a move of the pointer (global, on the screen) over the editor: a tip that shows names the element now under
    // the pointer, or goes where that element has none. Qt would show another widget's tip only once the pointer
    // rests, and would leave the last one showing where no widget has a tip.
    void followTip(const QPoint& global);
    // "SHOW" shows the summary of the task reference's documentation drawing at (x, y) and answers "OK" (""
    // when there is none); "HIDE" hides it.
    QString Presentaresumen(const QString& word, const QString& reference, double x, double y, double width) override;
    // The status strip's coordinates line and message line.
    void Muestraposicion(double x, double y) override;
    void Muestramensaje(const QString& text) override;

    EditorCanvas& view() { return m_view; }
    EditorMouse& mouse() { return m_mouse; }
    // The waits of the event procedure (the pause before a context menu); tests replace them.
    void setPause(std::function<void(int)> pause) { m_pause = std::move(pause); }
    // The rubber bands' widgets: the single outline and the group outlines created so far.
    QWidget* singleBand() const { return m_single; }
    const std::vector<QWidget*>& groupBands() const { return m_group; }
    QWidget* canvasWidget() const { return m_canvasWidget; }
    QWidget* taskWindow(int n) const { return m_taskWidgets.at(static_cast<size_t>(n)); }
    // The widget of the editor's overlay: the parts of a hovered state's widened box that reach past its window.
    QWidget* overlay() const { return m_overlay; }
    // The states the task windows show, on the screen: the part of each state box within its window.
    std::vector<QRect> shownStates();
    // The application view's input and output columns on the screen, as far as the canvas shows them; empty for a
    // column it does not show.
    std::array<QRect, 2> shownColumns() const;
    QLabel* taskTitle(int n) const { return m_titles.at(static_cast<size_t>(n)); }
    QLineEdit* clock() const { return m_clock; }
    QLabel* summaryLabel() const { return m_resume; }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Where the pointer rests: in canvas twips, with the index of the window its widget hands events over with.
    struct PointerPlace {
        double x = 0;
        double y = 0;
        int index = 0;
    };
    void initWindow() override;
    void pause(int ms) override;
    void hoverWhereThePointerRests() override;
    // The place of the pointer as the widget under it hands it over; none when it is off the editor.
    std::optional<PointerPlace> pointerPlace();
    void recheckPointer();
    void sync();
    void syncBands();
    void placeCanvas();
    void placeClock();

    EditorCanvas m_view;
    EditorMouse m_mouse;
    std::function<void(int)> m_pause;
    QWidget* m_single = nullptr;
    std::vector<QWidget*> m_group;
    QWidget* m_canvasWidget = nullptr;
    std::array<QWidget*, EditorCanvas::kWindows> m_taskWidgets{};
    QWidget* m_overlay = nullptr;
    std::array<QLabel*, EditorCanvas::kWindows> m_titles{};
    QLineEdit* m_clock = nullptr;
    QFrame* m_status = nullptr;
    QLineEdit* m_position = nullptr;
    QLineEdit* m_message = nullptr;
    QLabel* m_resume = nullptr;
    int m_syncedPaint = -1;
    bool m_maximizing = false;
    bool m_recheckQueued = false;
    bool m_hoverQueued = false;
};
