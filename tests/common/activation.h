#pragma once
// Activation of the program's windows on the offscreen platform, as the window system gives it.
#include <QApplication>
#include <QLineEdit>
#include <QWidget>

namespace activation {

// Gives the activation to a top-level window of the program, or to nothing (a window manager's move grab, another
// application), and runs the events that follow.
inline void give(QWidget* window) {
    QApplication::setActiveWindow(window);
    QCoreApplication::processEvents();
}

// Another top-level window (or, with a parent, a dialog of that window), with a box that takes the focus.
class Window : public QWidget {
public:
    explicit Window(QWidget* parent = nullptr) : QWidget(parent, parent ? Qt::Dialog : Qt::Window) {
        resize(200, 100);
        (new QLineEdit(this))->setFocus();
    }
};

}  // namespace activation
