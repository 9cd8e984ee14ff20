#pragma once
// The desktop services of this system: message boxes, mouse capture, opening documents with the desktop and the
// clipboard.
#include "ports/desktopport.h"

class SystemDesktop final : public DesktopPort {
public:
    void MsgBox(const QString& text) override;
    int ReleaseCapture() override;
    bool openDocument(const QString& target) override;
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
};
