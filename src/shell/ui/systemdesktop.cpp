#include "shell/ui/systemdesktop.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QMainWindow>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>
#include <QWidget>

#include "shell/ui/helpwindow.h"

namespace {

// The help window, made on first use as a window of the main window, so that it goes with it.
void showHelpWindow(const QString& page) {
    static QPointer<HelpWindow> window;
    if (!window) {
        QWidget* owner = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QMainWindow*>(w)) owner = w;
        window = new HelpWindow(owner);
        if (!owner) window->setAttribute(Qt::WA_DeleteOnClose);
    }
    window->showPage(page);
}

}  // namespace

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

void SystemDesktop::openHelp(const QString& page) {
    const QString launcher = QStandardPaths::findExecutable(m_helpLauncher);
    if (launcher.isEmpty()) {
        // Without the opener Qt may still know a browser.
        if (!openDocument(page)) showHelpWindow(page);
        return;
    }
    // The opener tells only when it ends whether the desktop had a program for the page.
    auto* process = new QProcess(qApp);
    process->setObjectName(QStringLiteral("helpLauncher"));
    process->setProgram(launcher);
    process->setArguments({QUrl::fromLocalFile(page).toString()});
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::errorOccurred, process, [process, page](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart) return;
        showHelpWindow(page);
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::finished, process, [process, page](int code, QProcess::ExitStatus status) {
        if (code != 0 || status != QProcess::NormalExit) showHelpWindow(page);
        process->deleteLater();
    });
    process->start();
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
