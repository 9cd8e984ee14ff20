#include "shell/ui/systemdesktop.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>
#include <QWidget>

void SystemDesktop::MsgBox(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Varnok"), text, QMessageBox::Ok);
    box.exec();
}

int SystemDesktop::ReleaseCapture() {
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
    return 1;
}

bool SystemDesktop::openDocument(const QString& target) {
    // An address with a scheme ("https://...") is opened as given; anything else is a local file.
    const QUrl url = target.contains(QLatin1String("://")) ? QUrl(target) : QUrl::fromLocalFile(target);
    return url.isValid() && QDesktopServices::openUrl(url);
}
