/*
 * Opens help pages, answers the device manager command with a message and opens the sheet that
 * chooses the examples folder. Each visible action goes out through a port.
 */
#include "store/modulegral_desktop.h"

#include "platform/busyguard.h"
#include "platform/modulegral_folders.h"
#include "platform/waitcursor.h"
#include "ports/desktopport.h"
#include "ports/dialogport.h"
#include "ports/mainwindowport.h"
#include "ports/propport.h"

namespace Modulegral {
namespace {

// Shared by Abreadministrador, whose guard holds it while the message is open, and
// Administradoractivo, which reports it.
bool g_deviceManager = false;

}  // namespace

QString helpPage(const QString& topic) {
    QString page = QStringLiteral("index.html");
    // The comparison is case-sensitive, so "app" opens index.html.
    if (topic == QLatin1String("APP")) page = QStringLiteral("1030.html");
    else if (topic == QLatin1String("SEC")) page = QStringLiteral("1020.html");
    else if (topic == QLatin1String("CON")) page = QStringLiteral("1040.html");
    return programFolder() + QStringLiteral("/help/") + page;
}

void Muestraayuda(const QString&, const QString&, const QString& topic) {
    WaitCursor busy;
    desktop().openHelp(helpPage(topic));
}

int Administradoractivo() { return g_deviceManager ? -1 : 0; }

void Abreadministrador() {
    // A repeated command while the message is still open ends here, so messages do not pile up.
    if (g_deviceManager) return;
    const BusyGuard running(g_deviceManager);
    dialogs().Presentamensajes(QStringLiteral("TIME=4000"),
                               QStringLiteral("El Administrador de Dispositivos no Existe en este Sistema"),
                               QStringLiteral("Ok"), 0, QString());
}

void Rutaejemplos(const QString& word, const QString&) {
    if (word != QLatin1String("EXAMPLE")) return;
    propertySheets().Propcontrol(
        QStringLiteral("DIRLIST"),
        mainWindow().GetExampleDir() + QStringLiteral("|EXAMPLE|Selección del Directorio para los Ejemplos"));
}

}  // namespace Modulegral
