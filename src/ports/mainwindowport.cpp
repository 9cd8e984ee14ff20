/*
 * Holds what logic code falls back on when there is no main window. The base class's own bodies
 * drop whatever a setter receives and answer 0 or a fixed folder under the work folder, so an
 * implementation has to override only the pure virtual methods. The null class fills in just those
 * and inherits the rest.
 */
#include "ports/mainwindowport.h"

#include "platform/modulegral_folders.h"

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

void MainWindowPort::Modeportview(int, const QString&) {}
void MainWindowPort::SetAppName(const QString&, int) {}
void MainWindowPort::Tituloapp(const QString&) {}
void MainWindowPort::SetLibDir(const QString&) {}
QString MainWindowPort::GetNewfileDir() { return Modulegral::Rutatrabajo() + QStringLiteral("/Kvn/"); }
void MainWindowPort::SetNewfileDir(const QString&) {}
QString MainWindowPort::GetExampleDir() { return Modulegral::Rutatrabajo() + QStringLiteral("/Kvr/Examples/"); }
void MainWindowPort::SetExampleDir(const QString&) {}
QString MainWindowPort::GetTemplateDir() { return Modulegral::Rutatrabajo() + QStringLiteral("/Kvp/"); }
void MainWindowPort::SetTemplateDir(const QString&) {}
int MainWindowPort::Terminar() { return 0; }
int MainWindowPort::Checkvercompila() { return 0; }
void MainWindowPort::setCheckvercompila(int) {}

MainWindowPort& MainWindowPort::nullImpl() {
    // Built on the first call and kept until program exit, so callers hold a reference and never
    // delete it.
    static NullMainWindow impl;
    return impl;
}
