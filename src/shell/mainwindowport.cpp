/*
 * Gives logic code a main window that does nothing, for runs without a real one.
 */
#include "shell/mainwindowport.h"

#include "shell/modulegral_folders.h"

namespace {

class NullMainWindow final : public MainWindowPort {
public:
    QString GetAppname() override { return {}; }
    QString GetDirname() override { return {}; }
    QString GetLibDir() override { return Modulegral::programFolder() + QStringLiteral("/Kvl/"); }
    void RetardoCore(int) override {}
    void Identview(int, int) override {}
};

}  // namespace

MainWindowPort& MainWindowPort::nullImpl() {
    // Built on the first call and shared by later ones; it keeps no state.
    static NullMainWindow impl;
    return impl;
}
