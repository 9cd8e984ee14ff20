/*
 * Returns from a popup request at once, without waiting, while no main window is installed.
 */
#include "ports/popupmenuport.h"

namespace {

class NullPopupMenus final : public PopupMenuPort {
public:
    void popupMenu(const QString&, const QMap<QString, PopupArray>&) override {}
};

}  // namespace

PopupMenuPort& PopupMenuPort::nullImpl() {
    static NullPopupMenus impl;
    return impl;
}
