#pragma once
// Desktop services that logic code needs and that only a window system can give: the system message box
// and the release of the mouse capture. The shell installs the real implementation.
#include <QString>

#include "platform/port.h"

class DesktopPort {
public:
    virtual ~DesktopPort() = default;
    // A modal system message box with an OK button.
    virtual void MsgBox(const QString& text) = 0;
    // Releases the mouse capture; answers non-zero on success.
    virtual int ReleaseCapture() = 0;

    // Without a window system the message goes to the debug output and there is no capture to release.
    static DesktopPort& nullImpl();
};

inline DesktopPort& desktop() { return Port<DesktopPort>::get(); }
