/*
 * Provides the command port used without a main window: each command, menu or toolbar call is
 * accepted and ignored, through one shared object built on first use.
 */
#include "ports/menucommandport.h"

namespace {

class NullMenuCommands final : public MenuCommandPort {
public:
    void Ejecutacomando(const QString&) override {}
    void Despliegaboton(const QString&) override {}
    void toolbarMouseMove(int) override {}
    void Adminmenu(const QString&, int) override {}
    void itemClicked(const QString&, int) override {}
    void singleItemClicked(const QString&, const QString&) override {}
};

}  // namespace

MenuCommandPort& MenuCommandPort::nullImpl() {
    static NullMenuCommands impl;
    return impl;
}
