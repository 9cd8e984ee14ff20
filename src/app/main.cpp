#include <QApplication>

#include "shell/ui/mformpal.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quorvane"));
    QApplication::setApplicationName(QStringLiteral("Varnok"));
    Mformpal window;
    window.showMaximized();
    return QApplication::exec();
}
