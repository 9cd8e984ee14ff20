#include "shell/ui/systemdesktop.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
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

QString SystemDesktop::askYesNoCancel(const QString& text) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Varnok"), text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Sí"));
    box.button(QMessageBox::No)->setText(QStringLiteral("No"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Cancelar"));
    switch (box.exec()) {
    case QMessageBox::Yes: return QStringLiteral("YES");
    case QMessageBox::No: return QStringLiteral("NO");
    default: break;
    }
    return QStringLiteral("CANCEL");
}

void SystemDesktop::clearClipboard() { QApplication::clipboard()->clear(); }

QString SystemDesktop::clipboardText() { return QApplication::clipboard()->text(); }

void SystemDesktop::setClipboardText(const QString& text) { QApplication::clipboard()->setText(text); }

bool SystemDesktop::clipboardHasImage() {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    return data && data->hasImage();
}

QImage SystemDesktop::clipboardImage() { return QApplication::clipboard()->image(); }

void SystemDesktop::setClipboardImage(const QImage& image) { QApplication::clipboard()->setImage(image); }
void SystemDesktop::setScreenPointer(int pointer) {
    // One override at a time: a second pointer replaces the first, the default removes it.
    if (m_screenPointer) QApplication::restoreOverrideCursor();
    m_screenPointer = pointer != 0;
    if (m_screenPointer) QApplication::setOverrideCursor(pointer == 13 ? Qt::BusyCursor : Qt::WaitCursor);
}
