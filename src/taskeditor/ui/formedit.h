#pragma once
// The task editor window (Formedit): the canvas of the application view with up to 24 task windows on it, the
// simulated-time clock, the summary label and the status strip. Its drawing lives in EditorCanvas; the window
// blits the retained pictures, places its widgets from the surfaces' geometry after every command word and
// forwards its mouse events, converted to canvas twips, to Picturecontrol.
#include <QWidget>

#include <array>

#include "ports/editorport.h"
#include "taskeditor/editorcanvas.h"

class QFrame;
class QLabel;
class QLineEdit;

class Formedit : public QWidget, public EditorPort {
    Q_OBJECT
public:
    explicit Formedit(QWidget* parent = nullptr);
    ~Formedit() override;

    // The command words of the other subsystems ("SHOW", "LOAD", "INIC" and those of EditorCanvas).
    QString Controledit(const QString& word, const QString& argument) override;

    // The editor's event procedure: "LOAD" refreshes the task caches and re-initialises the view like "INIC"
    // (maximised window, canvas over the whole window, status strip, every task window hidden, then a repaint and
    // the edit mode "EDIT"). The control events arrive here as "DOWN", "MOVE", "MSUP" and "DBCK" with a button
    // and a point in canvas twips; they are not taken yet.
    void Picturecontrol(const QString& word, int button, double x, double y, int index);
    // "SHOW" shows the summary of the task reference's documentation drawing at (x, y) and answers "OK" (""
    // when there is none); "HIDE" hides it.
    QString Presentaresumen(const QString& word, const QString& reference, double x, double y, double width);
    // The status strip's coordinates line and message line.
    void Muestraposicion(double x, double y);
    void Muestramensaje(const QString& text);

    EditorCanvas& view() { return m_view; }
    QWidget* canvasWidget() const { return m_canvasWidget; }
    QWidget* taskWindow(int n) const { return m_taskWidgets.at(static_cast<size_t>(n)); }
    QLabel* taskTitle(int n) const { return m_titles.at(static_cast<size_t>(n)); }
    QLineEdit* clock() const { return m_clock; }
    QLabel* summaryLabel() const { return m_resume; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void sync();
    void placeCanvas();
    void placeClock();

    EditorCanvas m_view;
    QWidget* m_canvasWidget = nullptr;
    std::array<QWidget*, EditorCanvas::kWindows> m_taskWidgets{};
    std::array<QLabel*, EditorCanvas::kWindows> m_titles{};
    QLineEdit* m_clock = nullptr;
    QFrame* m_status = nullptr;
    QLineEdit* m_position = nullptr;
    QLineEdit* m_message = nullptr;
    QLabel* m_resume = nullptr;
    int m_syncedPaint = -1;
    bool m_maximizing = false;
};
