#pragma once
// The desktop services of this system: message box, mouse capture and opening documents with the desktop.
#include "ports/desktopport.h"

class SystemDesktop final : public DesktopPort {
public:
    void MsgBox(const QString& text) override;
    int ReleaseCapture() override;
    bool openDocument(const QString& target) override;
};
