#pragma once
// The main window: a multiple-document frame that holds the task editor and the Ladder view.
#include <QMainWindow>

class QMdiArea;

class Mformpal : public QMainWindow {
    Q_OBJECT
public:
    explicit Mformpal(QWidget* parent = nullptr);

    QMdiArea* mdiArea() const { return m_mdi; }

private:
    QMdiArea* m_mdi = nullptr;
};
