#include "shell/ui/systemdesktop.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>
#include <QWidget>

#include "shell/ui/helpwindow.h"

namespace {

// The main window, which the program's own windows belong to; nullptr before it exists.
QWidget* mainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(w)) return w;
    return nullptr;
}

// The help window, made on first use as a window of the main window, so that it goes with it.
void showHelpWindow(const QString& page) {
    static QPointer<HelpWindow> window;
    if (!window) {
        QWidget* owner = mainWindow();
        window = new HelpWindow(owner);
        if (!owner) window->setAttribute(Qt::WA_DeleteOnClose);
    }
    window->showPage(page);
}

// What the desktop could not open, told with its address, which can be selected and copied.
void showUnopened(const QString& target) {
    const bool web = target.contains(QLatin1String("://"));
    auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("Varnok"),
                                (web ? QStringLiteral("No hay un navegador para abrir la página web. Su dirección es:")
                                     : QStringLiteral("No hay un programa para abrir el documento:")) +
                                    QStringLiteral("\n\n") + target,
                                QMessageBox::Ok, mainWindow());
    box->setObjectName(QStringLiteral("Avisodireccion"));
    box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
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
    if (!url.isValid()) {
        showUnopened(target);
        return false;
    }
    launch(url, [target] { showUnopened(target); });
    return true;
}

void SystemDesktop::openHelp(const QString& page) {
    launch(QUrl::fromLocalFile(page), [page] { showHelpWindow(page); });
}

void SystemDesktop::launch(const QUrl& url, const std::function<void()>& unopened) {
    const QString launcher = QStandardPaths::findExecutable(m_launcher);
    if (launcher.isEmpty()) {
        // Without the opener Qt may still know a browser.
        if (!QDesktopServices::openUrl(url)) unopened();
        return;
    }
    // The opener tells only when it ends whether the desktop had a program for the address.
    auto* process = new QProcess(qApp);
    process->setObjectName(QStringLiteral("desktopLauncher"));
    process->setProgram(launcher);
    process->setArguments({url.toString()});
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::errorOccurred, process, [process, unopened](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart) return;
        unopened();
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::finished, process, [process, unopened](int code, QProcess::ExitStatus status) {
        if (code != 0 || status != QProcess::NormalExit) unopened();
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

QImage SystemDesktop::clipboardImage() { return QApplication::clipboard()->image(); }

void SystemDesktop::setClipboardImage(const QImage& image) { QApplication::clipboard()->setImage(image); }
void SystemDesktop::setScreenPointer(int pointer) {
    // One override at a time: a second pointer replaces the first, the default removes it.
    if (m_screenPointer) QApplication::restoreOverrideCursor();
    m_screenPointer = pointer != 0;
    if (m_screenPointer) QApplication::setOverrideCursor(pointer == 13 ? Qt::BusyCursor : Qt::WaitCursor);
}
