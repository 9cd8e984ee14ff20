#include "shell/ui/helpwindow.h"

#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("Formayuda"));
    setWindowTitle(QStringLiteral("Ayudas de Varnok"));
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("Textoayuda"));
    // Pages lead to each other; an address on the web goes to the desktop.
    m_browser->setOpenExternalLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    resize(760, 560);
}

void HelpWindow::showPage(const QString& path) {
    m_browser->setSource(QUrl::fromLocalFile(path));
    show();
    raise();
    activateWindow();
}
