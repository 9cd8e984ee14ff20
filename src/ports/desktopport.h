#pragma once
// Desktop services that logic code needs and that only a window system can give: the system message box,
// the release of the mouse capture and the opening of a document or web page with the desktop's own program.
// The shell installs the real implementation.
#include <QString>

#include "ports/port.h"

class DesktopPort {
public:
    virtual ~DesktopPort() = default;
    // A modal system message box with an OK button.
    virtual void MsgBox(const QString& text) = 0;
    // Releases the mouse capture; answers non-zero on success.
    virtual int ReleaseCapture() = 0;
    // Opens a local file or a web address (one with a scheme such as "https://") with the program the desktop
    // associates with it; answers false when nothing could be opened.
    virtual bool openDocument(const QString& target) { return false; }

    // Without a window system the message goes to the debug output and there is no capture to release.
    static DesktopPort& nullImpl();
};

inline DesktopPort& desktop() { return Port<DesktopPort>::get(); }
