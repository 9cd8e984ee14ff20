#pragma once
// The property window (Formprop): a tool window showing one property sheet at a time, with four page tabs, the
// sheet frame in which the rows of the sheet stand, and the fixed buttons "Aplicar", "Cancelar" and "Aceptar".
// It is created once and afterwards only hidden and shown. Its logic (FormpropLogic) builds the sheets; the
// window builds fresh widgets for each sheet's rows from the logic's rows and reports what the user does.
#include <QFrame>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <map>
#include <vector>

#include "ports/propport.h"
#include "propsheets/formprop_logic.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QSlider;
class QToolButton;
class SheetGridView;

class Formprop : public QWidget, public FormpropView, public PropPort {
    Q_OBJECT
public:
    explicit Formprop(QWidget* parent = nullptr);
    ~Formprop() override;

    FormpropLogic& logic() { return m_logic; }

    // The one entry (PropPort).
    QString Propcontrol(const QString& kind, const QString& argument) override {
        return m_logic.Propcontrol(kind, argument);
    }

    // The sheet frame, in which row kinds of other subsystems place their controls.
    QWidget* sheetFrame() const { return m_frameprop; }
    // The frame that covers the sheet while it is built; the examples-folder sheet uses it as its page.
    QFrame* coverFrame() const { return m_framedirlist; }
    QPushButton* tabButton(int index) const;
    // "Aplicar", "Cancelar" or "Aceptar".
    QPushButton* fixedButton(const QString& caption) const;
    QLineEdit* focusSinkBox() const { return m_textfocus; }
    QMenu* popupMenuWidget() const { return m_menu; }
    // The main control of a row (the frame of framed rows), nullptr when the sheet has no such row.
    QWidget* rowWidget(SheetKind kind, int index) const;

    // FormpropView.
    void showWindow() override;
    void hideWindow() override { hide(); }
    void setCaption(const QString& title) override { setWindowTitle(title); }
    void setCovered(bool covered) override;
    void focusSink() override;
    void sheetStarted() override;
    void rowPlaced(SheetKind kind, int index) override;
    void rowChanged(SheetKind kind, int index) override;
    void visibilityChanged() override;
    void gridEditorChanged(int index) override;
    std::optional<QPoint> gridCellOrigin(int index) override;
    void popupMenu(const QList<sheet::MenuItemState>& items) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The widgets of one row; only those of its kind are set.
    struct RowWidgets {
        QWidget* frame = nullptr;  // the widget shown and hidden for the row
        QLabel* label = nullptr;
        QLineEdit* box = nullptr;
        QScrollBar* bar = nullptr;
        QComboBox* combo = nullptr;
        QCheckBox* check = nullptr;
        QSlider* slider = nullptr;
        QPushButton* button = nullptr;
        QPlainTextEdit* help = nullptr;
        SheetGridView* grid = nullptr;
        // The grid's in-cell editor.
        QFrame* editor = nullptr;
        QLineEdit* editorBox = nullptr;
        QToolButton* stepUp = nullptr;
        QToolButton* stepDown = nullptr;
        QPushButton* ok = nullptr;
        QPushButton* quit = nullptr;
    };

    RowWidgets* widgets(SheetKind kind, int index);
    // Hides a row's widgets and deletes them later.
    void retire(RowWidgets& w);
    void buildRow(SheetKind kind, int index, RowWidgets& w);
    void buildText(int index, RowWidgets& w);
    void buildValue(int index, RowWidgets& w);
    void buildCombo(int index, RowWidgets& w);
    void buildMix(int index, RowWidgets& w);
    void buildGrid(int index, RowWidgets& w);
    void showRow(SheetKind kind, int index);
    void placeTabs();
    // Leader captions begin after the check boxes and buttons that stand in front of their line and show as many
    // of their dots as fit; the boxes of read-only text rows first take the room their texts need (fitTextBox).
    void fitLeaders();
    void fitLeader(QLabel* label, const QString& caption);
    // A read-only text row's box as wide as its text needs, leftwards over its label up to what stands before it on
    // its line; a text wider still on as many lines as its words need, downwards over the room below the row (its
    // group's frame, the next row). The label ends before the box.
    void fitTextBox(int index);
    // Where the room of a line of the sheet frame begins after the buttons and check boxes standing on it.
    int lineStart(const QRect& line) const;
    // How far down from its top a box of a row may reach.
    int roomBelow(const QWidget* row, const QRect& box) const;
    QFrame* rowFrame(const QString& name, int index, int top, int width);
    QLabel* rowLabel(const QString& name, int index, QWidget* frame, const QString& caption, int labelWidth,
                     int boxLeft);

    FormpropLogic m_logic{this};
    std::map<SheetKind, std::vector<RowWidgets>> m_rows;
    std::vector<QPointer<QWidget>> m_retired;
    std::array<QPushButton*, 4> m_tabs{};
    QFrame* m_frameprop = nullptr;
    QFrame* m_framedirlist = nullptr;
    QFrame* m_lineprop = nullptr;
    std::array<QPushButton*, 3> m_commandctrl{};
    QLineEdit* m_textfocus = nullptr;
    QMenu* m_menu = nullptr;
    bool m_destroying = false;
};
