#pragma once
// Desktop services that logic code needs and that only a window system can give: the system message boxes, the
// release of the mouse capture, the opening of a document or web page with the desktop's own program, and the
// clipboard. The shell installs the real implementation.
#include <QImage>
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
    // Opens a help page (a local file) with the desktop's program; a desktop that cannot open it shows it in the
    // program's own help window.
    virtual void openHelp(const QString& page) { openDocument(page); }
    // A modal system message box with Yes, No and Cancel buttons and no title of its own: "YES", "NO" or "CANCEL".
    virtual QString askYesNoCancel(const QString& text) { return QStringLiteral("CANCEL"); }

    // The system clipboard: emptied, its plain text, its bitmap (null when it holds none), and putting either on it
    // (what was there goes).
    virtual void clearClipboard() {}
    virtual QString clipboardText() { return QString(); }
    virtual void setClipboardText(const QString& text) {}
    virtual QImage clipboardImage() { return QImage(); }
    virtual void setClipboardImage(const QImage& image) {}
    // The pointer of the whole screen, over every window of the program: 13 arrow with hourglass, 0 the default
    // (each window's own pointer again).
    virtual void setScreenPointer(int pointer) {}

    // Without a window system the message goes to the debug output and there is no capture to release.
    static DesktopPort& nullImpl();
};

inline DesktopPort& desktop() { return Port<DesktopPort>::get(); }
