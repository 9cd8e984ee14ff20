// The build controller: the one entry point for a build, a download to the controller, a test download and a
// restart. It checks the preconditions of each word, runs the build script, and hands downloads and restarts to
// the serial link; one build or download runs at a time.
#include "compiler/modulecompila.h"
#include "compiler/sdccdriver.h"
#include "platform/busyguard.h"
#include "platform/longwork.h"
#include "ports/buildport.h"
#include "ports/commport.h"
#include "ports/dialogport.h"
#include "ports/indicatorport.h"
#include "ports/mainwindowport.h"
#include "store/classcore.h"

namespace Modulecompila {

namespace {

struct ControlState {
    QString testMode;  // "" or "TEST"
    bool busy = false;
};

ControlState& control() {
    static ControlState s;
    return s;
}

const QString kBusy = QStringLiteral("Espere: Hay una Compilación o una Programación en Curso");

void tell(const QString& time, const QString& message) {
    dialogs().Presentamensajes(time, message, QStringLiteral("Ok"), 0, QStringLiteral("CPL"));
}

void status(const QString& text) {
    indicators().Muestraprogreso(text, QStringLiteral("NO_FOCUS"), QStringLiteral(" "));
}

bool portClosed() { return commLink().Commcontrol(QStringLiteral("ESTADO"), QString()) == QLatin1String("CERRADO"); }

// A build result that stops a download: a fault of the generated code ("ERROR_", its reference shown) or a
// compile that failed ("ERROR:" anywhere).
bool buildFailed(const QString& result) {
    if (result.startsWith(QLatin1String("ERROR_"))) {
        if (result.mid(6, 4) == QLatin1String("REF=")) core().Ubicaerrores(result.mid(10));
        return true;
    }
    return result.contains(QLatin1String("ERROR:"));
}

// A download through the serial link; "Programación Terminada" only when it went through.
bool download(const QString& word) {
    const QString answer = commLink().Commcontrol(word, QStringLiteral("SHOW"));
    if (answer.startsWith(QLatin1String("ERROR:"))) {
        status(QStringLiteral("Programación Fallida"));
        return false;
    }
    status(QStringLiteral("Programación Terminada"));
    return true;
}

void compileWord(int flag) {
    control().testMode.clear();
    mainWindow().setCheckvercompila(flag != -1 ? 1 : 0);
    Modulegral::Verificacompilar(QStringLiteral("VERIFY"));
    int noReport = flag;
    int quiet = 0;
    const QString result = Ejecutascript(noReport, quiet, QString());
    if (result.startsWith(QLatin1String("ERROR_")) && result.mid(6, 4) == QLatin1String("REF="))
        core().Ubicaerrores(result.mid(10));
}

void downloadWord(const QString& word) {
    control().testMode.clear();
    mainWindow().setCheckvercompila(0);
    if (core().Ambtag(QStringLiteral("$TIPOPROG")).isEmpty()) {
        tell(QStringLiteral("TIME=3000"), QStringLiteral("Función No Permitida"));
        return;
    }
    if (portClosed()) {
        tell(QStringLiteral("TIME=2000"), QStringLiteral("Primero Debe Abrir el Puerto Serial"));
        return;
    }
    Modulegral::Verificacompilar(QStringLiteral("VERIFY"));
    QString result = QStringLiteral("Ok");
    if (indicators().Requierecompilar() == -1) {
        int noReport = 0;
        int quiet = -1;
        result = Ejecutascript(noReport, quiet, QString());
    }
    if (buildFailed(result)) return;
    download(word == QLatin1String("QUEMAR") ? QStringLiteral("PROGRAMA") : QStringLiteral("ACTUALIZA"));
}

void testWord() {
    ControlState& s = control();
    mainWindow().setCheckvercompila(0);
    const QString answer =
        s.testMode == QLatin1String("TEST")
            ? QStringLiteral("OK")
            : dialogs().Confirmaopcion(QStringLiteral("OK_NO_WAIT_TIME=5000"),
                                       QStringLiteral("Desea Enviar al Autómata el Programa de Prueba ?"),
                                       QStringLiteral("Sí|No|Cancelar"), QString(), 0);
    if (answer != QLatin1String("OK")) return;
    if (core().Ambtag(QStringLiteral("$TIPOPROG")).isEmpty()) {
        tell(QStringLiteral("TIME=3000"), QStringLiteral("Función No Permitida"));
    } else if (portClosed()) {
        tell(QStringLiteral("TIME=2000"), QStringLiteral("Primero Debe Abrir el Puerto Serial"));
    } else {
        Modulegral::Verificacompilar(QStringLiteral("VERIFY"));
        if (s.testMode == QLatin1String("TEST")) {
            download(QStringLiteral("PROGRAMA"));
        } else {
            int noReport = 0;
            int quiet = -1;
            const QString result = Ejecutascript(noReport, quiet, QStringLiteral("KORTEST"));
            if (buildFailed(result)) s.testMode.clear();
            else if (download(QStringLiteral("PROGRAMA"))) s.testMode = QStringLiteral("TEST");
        }
    }
    // After a test download the application must be built again before it is downloaded.
    indicators().Marcacompilar(QStringLiteral("SAVE"));
}

class BuildService final : public BuildPort {
public:
    void Verificacompilar(const QString& word) override { Modulegral::Verificacompilar(word); }
    QString Controlcompila(const QString& word, int flag) override {
        Modulecompila::Controlcompila(word, flag);
        return QString();
    }
};

}  // namespace

void Controlcompila(const QString& word, int flag) {
    const auto is = [&word](const char* w) { return word == QLatin1String(w); };
    if (is("CLRTEST")) {
        control().testMode.clear();
        return;
    }
    if (!is("COMPILAR") && !is("QUEMAR") && !is("ACTUAL") && !is("KORTEST") && !is("KORINIC")) return;
    // One build or download at a time, and none inside another long work (an open, a connection search, a download
    // from the communications window), whose word the status line then gives.
    if (control().busy) {
        tell(QStringLiteral("TIME=2000"), kBusy);
        return;
    }
    const QString work = LongWork::running();
    if (!work.isEmpty()) {
        status(work);
        return;
    }
    BusyGuard busy(control().busy);
    // Nothing replaces or closes the application while the build or the download waits.
    const LongWork building(kBusy);
    if (is("COMPILAR")) compileWord(flag);
    else if (is("QUEMAR") || is("ACTUAL")) downloadWord(word);
    else if (is("KORTEST")) testWord();
    else if (!portClosed()) commLink().Commcontrol(QStringLiteral("REINICIO"), QString());
}

QString testModeWord() { return control().testMode; }

void resetControlState() { control() = ControlState(); }

BuildPort& port() {
    static BuildService service;
    return service;
}

}  // namespace Modulecompila
