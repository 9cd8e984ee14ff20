/*
 * Gives the desktop port a fallback that logs message boxes and reports a capture release as
 * successful.
 */
#include "ports/desktopport.h"

#include <QDebug>

namespace {

class NullDesktop final : public DesktopPort {
public:
    // noquote prints the text as it stands, without the quotes and escapes QDebug puts round a
    // QString.
    void MsgBox(const QString& text) override { qWarning().noquote() << text; }
    int ReleaseCapture() override { return 1; }
};

}  // namespace

DesktopPort& DesktopPort::nullImpl() {
    static NullDesktop impl;
    return impl;
}
