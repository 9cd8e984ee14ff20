#pragma once
// The drawing window "Dibujador": a fixed-size tool window with the drawing's title, the drawing area, the symbol
// palette with its ten category buttons and scroll bar, and four status boxes. Created once, loaded hidden (its
// load reads the symbol library) and then only shown and hidden; closing it while the program runs stores the
// item's documentation link and hides it.
#include <QWidget>
#include <array>
#include <memory>

#include "drawing/drawcanvas.h"
#include "drawing/formdraw_logic.h"
#include "drawing/formdraw_view.h"

class QLineEdit;
class QPushButton;
class QScrollBar;

class Formdraw : public QWidget, public FormdrawView {
    Q_OBJECT
public:
    explicit Formdraw(QWidget* parent = nullptr);
    ~Formdraw() override;

    FormdrawLogic& logic() { return m_logic; }

    // Controls, for the tests.
    QWidget* drawingArea() const;
    QWidget* paletteArea() const;
    QScrollBar* paletteScrollBar() const { return m_scroll; }
    QLineEdit* titleBox() const { return m_title; }
    QLineEdit* statusBox(int i) const { return m_status.at(static_cast<size_t>(i)); }
    QPushButton* categoryButton(int i) const { return m_categories.at(static_cast<size_t>(i)); }
    QLineEdit* keyCatcher() const { return m_keys; }
    // The panels (Framevalores, Framecolor, Frameedit), found by their controls' object names.
    QWidget* valueFrame() const;
    QWidget* colorFrame() const;
    QWidget* textFrame() const;
    // The drawing area as shown: the drawing with its pictures and the selection frame.
    QImage drawingImage();

    // FormdrawView.
    DrawCanvas& drawing() override { return m_drawing; }
    DrawCanvas& palette() override { return m_paletteCanvas; }
    ShapeFrame& frame() override { return m_frame; }
    ShapeFrame& paletteFrame() override { return m_paletteFrame; }
    int pointer() const override { return m_pointer; }
    void setPointer(int pointer) override;
    QString title() const override;
    void setTitle(const QString& title) override;
    QString caption() const override { return windowTitle(); }
    void setCaption(const QString& caption) override { setWindowTitle(caption); }
    void setStatus(int box, const QString& text) override;
    int paletteScroll() const override;
    void resetPaletteScroll() override;
    void loadDrawingMenu(const QVector<DrawMenuItem>& items) override;
    void popupDrawingMenu() override;
    BlockMenu& blockMenu() override { return m_blockMenu; }
    void popupBlockMenu() override;
    ValuePanel& valuePanel() override { return m_valueState; }
    ColorPanel& colorPanel() override { return m_colorState; }
    TextPanel& textPanel() override { return m_textState; }
    void runTextPanel() override;
    void endTextPanel() override;
    bool isShown() const override { return isVisible(); }
    void showInFront() override;
    void hideWindow() override { hide(); }
    void focusKeyCatcher() override;
    void refresh() override;
    // PaletteLayout.
    double containerHeight() const override;
    void placePalette(double top, double height) override;
    void showCategory(int index, const QString& caption, double top) override;
    void hideCategory(int index) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class DrawArea;
    class PaletteArea;
    class Panels;

    ImageCanvas m_drawing;
    ImageCanvas m_paletteCanvas;
    ShapeFrame m_frame;
    ShapeFrame m_paletteFrame;
    int m_pointer = 0;
    BlockMenu m_blockMenu;
    ValuePanel m_valueState;
    ColorPanel m_colorState;
    TextPanel m_textState;
    FormdrawLogic m_logic;

    QLineEdit* m_title = nullptr;
    DrawArea* m_area = nullptr;
    std::array<QLineEdit*, 4> m_status{};
    QWidget* m_framemenu = nullptr;
    std::array<QPushButton*, 10> m_categories{};
    QLineEdit* m_keys = nullptr;
    PaletteArea* m_palettePicture = nullptr;
    QScrollBar* m_scroll = nullptr;
    std::unique_ptr<Panels> m_panels;
};
