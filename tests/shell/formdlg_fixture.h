#pragma once
// A dialog under test, counting its time-outs on a clock of the test's own (it moves only when the test
// advances it), with actions scheduled into its wait and a watchdog that ends a dialog left waiting.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <ostream>
#include <vector>

#include "widgets/ui/formdlg.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

class FormdlgTest : public ::testing::Test {
public:
    Formdlg dlg;
    qint64 now = 0;   // the dialogs' clock, in milliseconds
    QObject actions;  // owns the scheduled actions; they die with the test
    QTimer watchdog;
    bool watchdogFired = false;
    std::vector<Formdlg*> dialogs{&dlg};  // the dialogs on the test's clock

    void SetUp() override {
        dlg.setClock([this] { return now; });
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, &actions, [this] {
            watchdogFired = true;
            now += 100000000;
            for (Formdlg* d : dialogs) {
                d->timerstatusTick();
                d->Forzarcierre();
            }
        });
        watchdog.start(10000);
    }
    void TearDown() override { EXPECT_FALSE(watchdogFired) << "a dialog was left waiting"; }

    // Puts another dialog on the test's clock and under the watchdog.
    void watch(Formdlg& d) {
        d.setClock([this] { return now; });
        dialogs.push_back(&d);
    }
    // Moves the clock on and delivers the dialogs' timer ticks, as the timer would when its time comes.
    void advance(int ms) {
        now += ms;
        for (Formdlg* d : dialogs) d->timerstatusTick();
    }

    // Runs fn ms milliseconds from now (inside the dialog's wait when one is running).
    void at(int ms, std::function<void()> fn) { QTimer::singleShot(ms, &actions, std::move(fn)); }
    // Runs fn inside a dialog call's wait as soon as its window shows.
    void whenShown(std::function<void()> fn) {
        at(0, [this, fn] {
            if (dlg.isVisible() && dlg.isBusy()) fn();
            else whenShown(fn);
        });
    }

    template <class W>
    W* child(const QString& name) {
        W* w = dlg.findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }

    QWidget* focusHolder() { return child<QWidget>(QStringLiteral("Textfocus")); }

    static void key(QWidget* w, int k, const QString& text = QString()) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, text);
        QApplication::sendEvent(w, &release);
    }
    static void enter(QWidget* w) { key(w, Qt::Key_Return, QStringLiteral("\r")); }
    static void escape(QWidget* w) { key(w, Qt::Key_Escape, QStringLiteral("\x1b")); }

    static void mouseDown(QWidget* w) {
        const QPointF local(2, 2);
        QMouseEvent press(QEvent::MouseButtonPress, local, w->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, local, w->mapToGlobal(local), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(w, &release);
    }

    bool unanswered() const {
        return dlg.tag(Formdlg::OkButton).isEmpty() && dlg.tag(Formdlg::NoButton).isEmpty() &&
               dlg.tag(Formdlg::EscButton).isEmpty();
    }
};
