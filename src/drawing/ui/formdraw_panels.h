#pragma once
// The drawing window's three panels as widgets: the value panel and the colour panel lie in the drawing area and
// leave the editor free; the text panel is a modal prompt shown over the drawing area. Each shows the state the
// window's logic keeps (ValuePanel, ColorPanel, TextPanel) and hands the user's changes back to it.
#include <QObject>
#include <array>

#include "drawing/ui/formdraw.h"

class QDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QSlider;
class QWidget;

class Formdraw::Panels : public QObject {
public:
    Panels(Formdraw& owner, QWidget* area);

    // Shows the three states in the widgets (their own change signals blocked).
    void show();
    // Runs the text panel until endText() or until it is closed otherwise.
    void runText();
    void endText();

    QFrame* valueFrame() const { return m_value; }
    QFrame* colorFrame() const { return m_color; }
    QDialog* textFrame() const { return m_text; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildValue(QWidget* area);
    void buildColor(QWidget* area);
    void buildText();
    // Takes the four boxes' texts into the text panel's state.
    void readTexts();
    void textWord(const QString& word, const QString& argument = QString());

    Formdraw& m_owner;
    QWidget* m_area;
    QFrame* m_value = nullptr;
    QLineEdit* m_valueText = nullptr;
    QScrollBar* m_arrows = nullptr;
    QSlider* m_slider = nullptr;
    QFrame* m_color = nullptr;
    std::array<QSlider*, 3> m_colorSliders{};
    QLabel* m_preview = nullptr;
    QDialog* m_text = nullptr;
    QLabel* m_textTitle = nullptr;
    QLabel* m_textMessage = nullptr;
    std::array<QPushButton*, 2> m_textButtons{};
    QLineEdit* m_line = nullptr;
    std::array<QPlainTextEdit*, 3> m_boxes{};  // multi-line, left, right
};
