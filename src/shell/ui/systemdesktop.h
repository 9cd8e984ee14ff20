#pragma once
// The desktop services of this system: message boxes, mouse capture, opening documents with the desktop and the
// clipboard.
#include "ports/desktopport.h"

class SystemDesktop final : public DesktopPort {
public:
    void MsgBox(const QString& text) override;
    int ReleaseCapture() override;
    bool openDocument(const QString& target) override;
    // The page goes to the desktop's opener; when there is none, when it cannot be started, or when it ends
    // with a failure (no program for the page), the page is shown in the program's help window.
    void openHelp(const QString& page) override;
    // The desktop's opener of documents ("xdg-open" by default; tests give another program).
    void setHelpLauncher(const QString& program) { m_helpLauncher = program; }
    QString askYesNoCancel(const QString& text) override;
    void clearClipboard() override;
    QString clipboardText() override;
    void setClipboardText(const QString& text) override;
    bool clipboardHasImage() override;
    QImage clipboardImage() override;
    void setClipboardImage(const QImage& image) override;
    void setScreenPointer(int pointer) override;

private:
    bool m_screenPointer = false;
    QString m_helpLauncher = QStringLiteral("xdg-open");
};
