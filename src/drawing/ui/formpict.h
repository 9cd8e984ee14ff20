#pragma once
// The Ladder and plan window "Formpict": a child window of the main window's frame with a picture box that shows
// the Ladder diagram or the controller's electrical plan, and a vertical scroll bar that scrolls the diagram.
// Created once, then only shown and hidden; its close box hides it.
#include <QMdiSubWindow>
#include <QWidget>

#include <memory>

#include "drawing/formpict_logic.h"
#include "drawing/laddercanvas.h"

class QScrollBar;

class Formpict : public QMdiSubWindow, private FormpictView {
    Q_OBJECT
public:
    // Place and size of the window in its frame, and of its controls (twips).
    static constexpr double kLeft = 45;
    static constexpr double kTop = 435;
    static constexpr double kInnerWidth = 14895;
    static constexpr double kInnerHeight = 7935;
    static constexpr double kScrollWidth = 255;

    explicit Formpict(QWidget* parent = nullptr);
    ~Formpict() override;

    FormpictLogic& logic() { return m_logic; }
    QScrollBar* scrollControl() const { return m_scroll; }
    QWidget* pictureBox() const;
    // What the picture box shows.
    const QImage& image() { return m_canvas.image(); }

private:
    class Box;
    class Scroll;

    // FormpictView
    void setCaption(const QString& caption) override;
    void showInFront() override;
    void hideWindow() override;
    LadderCanvas& picture() override { return m_canvas; }
    LadderScroll& scrollBar() override;
    double innerWidth() const override;
    double innerHeight() const override;
    double scrollBarWidth() const override;
    void placeControls(double scrollLeft, double height, double pictureWidth) override;
    void refreshPicture() override;

    void scrollChanged();
    void closeEvent(QCloseEvent* event) override;

    LadderImageCanvas m_canvas;
    QWidget* m_inner = nullptr;
    Box* m_box = nullptr;
    QScrollBar* m_scroll = nullptr;
    std::unique_ptr<Scroll> m_scrollAdapter;
    FormpictLogic m_logic{*this};
};
