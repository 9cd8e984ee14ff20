/*
 * Cancels the open dialog by answering an empty path; Dialogoguardar does the same through its
 * base default.
 */
#include "ports/filedialogport.h"

namespace {

class NullFileDialogs final : public FileDialogPort {
public:
    QString Dialogoabrir(const QString&, const QString&, const QString&, const QString&) override { return {}; }
};

}  // namespace

FileDialogPort& FileDialogPort::nullImpl() {
    static NullFileDialogs impl;
    return impl;
}
