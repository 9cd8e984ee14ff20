#pragma once
// Activation of the program's windows on the offscreen platform, as the window system gives it.
#include <QApplication>
#include <QLineEdit>
#include <QWidget>

#include <vector>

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

// A way the activation goes once a window holds it, and whether another window of the program took it in the end.
struct Way {
    const char* what;
    std::vector<QWidget*> activations;  // nullptr: to nothing (a window manager's move, another application)
    bool left;
};

// The ways that matter for a window, given another top-level window of the program and one of the window's own
// dialogs.
inline std::vector<Way> ways(QWidget* window, QWidget* other, QWidget* own) {
    return {
        {"to nothing and back to the window", {nullptr, window}, false},
        {"to nothing, then to another window", {nullptr, other}, true},
        {"to nothing twice, then to another window", {nullptr, window, nullptr, other}, true},
        {"straight to another window", {other}, true},
        {"to the window's own dialog", {own}, false},
        {"to nothing, then to the window's own dialog", {nullptr, own}, false},
    };
}

// Gives the window the activation, then follows the way.
inline void follow(QWidget* window, const Way& way) {
    give(window);
    for (QWidget* next : way.activations) {
        if (next) next->show();
        give(next);
    }
}

}  // namespace activation
