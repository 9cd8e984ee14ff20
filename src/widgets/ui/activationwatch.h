#pragma once
// Tells a top-level window when another window of the program becomes the active one. The window itself and its own
// dialogs, menus and child windows (those whose parents lead to it) hold the activation together; any other window
// of the program takes it from them. When the activation leaves the window for nothing (a window manager's move or
// resize grab, another application), nothing is told until it comes back to the program: then the window is told
// only if it comes back to another window of ours. A hidden window is told nothing and starts over when it shows.
#include <QObject>

#include <functional>

class QWidget;

class ActivationWatch : public QObject {
public:
    // tookFromUs: another window of the program took the activation from the window. gained: the window (or one of
    // its own) took the activation for the first time since it showed, or after another window of ours held it (may
    // be empty). The watch is a child of the window.
    ActivationWatch(QWidget* window, std::function<void()> tookFromUs, std::function<void()> gained = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void check();
    bool ownedByWindow(const QWidget* active) const;

    QWidget* m_window;
    std::function<void()> m_tookFromUs;
    std::function<void()> m_gained;
    bool m_holds = false;  // the window or one of its own holds the activation, as last seen
};
