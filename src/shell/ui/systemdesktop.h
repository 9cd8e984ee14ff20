#pragma once
// The desktop services of this system: message boxes, mouse capture, opening documents with the desktop and the
// clipboard.
#include <functional>

#include "ports/desktopport.h"

class QUrl;

class SystemDesktop final : public DesktopPort {
public:
    void MsgBox(const QString& text) override;
    int ReleaseCapture() override;
    // Documents, web addresses and help pages go to the desktop's opener. When there is none, when it cannot be
    // started, or when it ends with a failure (no program for them), a help page is shown in the program's help
    // window, and a document or web address is told in a message that shows it to be selected and copied.
    bool openDocument(const QString& target) override;
    void openHelp(const QString& page) override;
    // The desktop's opener of documents ("xdg-open" by default; tests give another program).
    void setLauncher(const QString& program) { m_launcher = program; }
    QString askYesNoCancel(const QString& text) override;
    void clearClipboard() override;
    QString clipboardText() override;
    void setClipboardText(const QString& text) override;
    QImage clipboardImage() override;
    void setClipboardImage(const QImage& image) override;
    void setScreenPointer(int pointer) override;

private:
    // Runs the opener on url; `unopened` runs when the desktop could not open it.
    void launch(const QUrl& url, const std::function<void()>& unopened);

    bool m_screenPointer = false;
    QString m_launcher = QStringLiteral("xdg-open");
};
