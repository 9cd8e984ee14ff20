#include "shell/ui/mformpal.h"

#include <QMdiArea>

Mformpal::Mformpal(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Mformpal"));
    setWindowTitle(QStringLiteral("Secuenciador Microcontrolado"));
    m_mdi = new QMdiArea(this);
    setCentralWidget(m_mdi);
}
