#include "shell/modulegral_files.h"

#include <QFileInfo>

#include "drawing/moduledraw_store.h"
#include "editcontrol/moduleedita.h"
#include "platform/basictext.h"
#include "platform/longwork.h"
#include "platform/waitcursor.h"
#include "ports/buildport.h"
#include "ports/commandhost.h"
#include "ports/dialogport.h"
#include "ports/editorport.h"
#include "ports/filedialogport.h"
#include "ports/formtextport.h"
#include "ports/indicatorport.h"
#include "ports/mainwindowport.h"
#include "ports/simulatorport.h"
#include "shell/tools.h"
#include "store/classcore.h"

using namespace txt;

namespace Modulegral {
namespace {

const QString kVarnok = QStringLiteral("VARNOK");
const QString kIncompatible = QStringLiteral("Archivo No Compatible con la presente Versión de Quorvane");
const QString kSaveQuestion = QStringLiteral("Desea Guardar los Cambios Realizados al Programa ?");
const QString kOpening = QStringLiteral("Espere: Se Está Abriendo una Aplicación");

// A command that would replace or write the application while a long work waits (a build, a download, a connection
// search, another open) is not run: the status line gives the work's word. Answers true when it was refused.
bool refusedWhile(const QString& work) {
    if (work.isEmpty()) return false;
    indicators().Muestraprogreso(work, QStringLiteral("NO_FOCUS"), QStringLiteral(" "));
    return true;
}

void showIncompatible() {
    dialogs().Presentamensajes(QStringLiteral("TIME=3000"), kIncompatible, QStringLiteral("Ok"), 0,
                               QStringLiteral("CPL"));
}

// The save question of New and Open. Answers false when the command is abandoned: "Cancelar", no answer, or a
// save that was asked for but wrote nothing (so unsaved work is never replaced).
bool saveQuestion() {
    // A function or a text being edited in the text window belongs to the application it was opened in.
    textWindow().keepEdits();
    if (indicators().Estamodificado() != -1) return true;
    const QString answer = dialogs().Confirmaopcion(QStringLiteral("OK_ESC_NO_WAIT_TIME=5000"), kSaveQuestion,
                                                    QStringLiteral("Sí|No|Cancelar"), QString(), 0);
    if (answer == QLatin1String("OK")) return Guardaraplicacion(QStringLiteral("SAVE"));
    return answer == QLatin1String("NO");
}

// Puts the indicators clean and the build out of test mode after a load; an old message (a failed open) leaves
// the status line, and the current state is the new application's own.
void afterLoad(const QString& caption) {
    Moduleedita::resetCurrentState();
    indicators().Muestraestado(QString(), 0, 0, false);
    indicators().Marcamodificado(QStringLiteral("RESET"), 0);
    buildPort().Controlcompila(QStringLiteral("CLRTEST"), -1);
    mainWindow().Tituloapp(caption);
    buildPort().Verificacompilar(QStringLiteral("OPEN"));
}

}  // namespace

QString dialogFolder(const QString& fileName, const QString& folder) {
    if (!folder.isEmpty()) return folder;
    const int sep = qMax(InStrRev(fileName, QStringLiteral("\\")), InStrRev(fileName, QStringLiteral("/")));
    return sep > 1 ? Left(fileName, sep - 1) : QString();
}

QString dialogFilter(const QString& filter) {
    const QStringList parts = Split(filter, QStringLiteral("|"));
    QStringList entries;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts.at(i).trimmed();
        const int open = description.lastIndexOf(QLatin1Char('('));
        if (open > 0 && description.endsWith(QLatin1Char(')'))) description = description.left(open).trimmed();
        QStringList patterns;
        for (const QString& p : Split(parts.at(i + 1), QStringLiteral(";")))
            for (const QString& variant : {p, p.toLower(), p.toUpper()})
                if (!variant.isEmpty() && !patterns.contains(variant)) patterns << variant;
        entries << description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return entries.join(QStringLiteral(";;"));
}

QString filterExtension(const QString& entry) {
    const qsizetype open = entry.lastIndexOf(QLatin1Char('('));
    const qsizetype close = entry.lastIndexOf(QLatin1Char(')'));
    if (open < 0 || close < open) return QString();
    const QString first =
        entry.mid(open + 1, close - open - 1).section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    if (!first.startsWith(QLatin1String("*.")) || first.size() < 3) return QString();
    const QString extension = first.mid(2);
    return extension.contains(QLatin1Char('*')) || extension.contains(QLatin1Char('?')) ? QString() : extension;
}

QString Dialogoabrir(const QString& fileName, const QString& folder, const QString& filter, const QString& title) {
    return fileDialogs().Dialogoabrir(fileName, dialogFolder(fileName, folder), filter, title);
}

QString Dialogoguardar(const QString& fileName, const QString& folder, const QString& filter, const QString& title) {
    return fileDialogs().Dialogoguardar(fileName, dialogFolder(fileName, folder), filter, title);
}

QString Abrirarchivo(QString& fileName, const QString& folder, const QString& filter, const QString& title) {
    QString path;
    if (Left(filter, 3) == QLatin1String("DG:") || fileName.isEmpty()) {
        path = Dialogoabrir(fileName, folder, Mid(filter, 4), title);
    } else if (QFileInfo(fileName).isFile()) {
        path = fileName;
    }
    if (path.isEmpty()) return QString();
    WaitCursor busy;
    fileName = path;
    if (core().Leerarchivo(path) == -1) return core().Ambtag(QStringLiteral("$TIPOAMB"));
    return QString();
}

void Guardararchivo(const QString& complement, QString& fileName, const QString& folder, const QString& filter,
                    const QString& title) {
    if (Left(filter, 3) == QLatin1String("AS:") || fileName.isEmpty()) {
        const QString chosen = Dialogoguardar(fileName, folder, Mid(filter, 4), title);
        fileName = chosen;
        if (chosen.isEmpty()) return;
    }
    WaitCursor busy;
    // A failed write (already shown to the user) counts as nothing written.
    if (!core().Guardarchivo(fileName, complement)) fileName.clear();
}

namespace {

// What the program shows of the application that a new or opened one replaces goes with it: the live trace, the task
// simulation and the CPU debug link end (each marks the states of the application it started on), the simulators go
// idle, the CPU simulator forgets the firmware built from it, the windows that show the application close, and the
// build's error frame and the tracking box's text go. (A dialog that waited for the user's answer was ended by the
// gate before the open ran.)
void leavePrevious() {
    Controlherramientas(QStringLiteral("FIN_TRAZADO"), QString());
    if (!tools::state().Tareasimulada.isEmpty()) Controlherramientas(QStringLiteral("FIN_SIMULA"), QString());
    Controlherramientas(QStringLiteral("FIN_DEBUG"), QString());
    simulators().Fijamodosimula(QString());
    simulators().forgetFirmware();
    commandHost().hideApplicationWindows();
    editor().Controledit(QStringLiteral("AVISO"), QStringLiteral("HIDE"));
    indicators().Muestraseguimiento(QString());
}

}  // namespace

QString Nuevaaplicacion(const QString& plantilla) {
    if (gateRefuses([plantilla] { Nuevaaplicacion(plantilla); })) return QString();
    const QString sendClock = core().Regpropval(QStringLiteral(":DVC012"), QStringLiteral("5"), QString());
    if (!saveQuestion()) return QString();
    const LongWork opening(kOpening, LongWork::Replaces);
    QString name = plantilla;
    const QString tag = Abrirarchivo(name, mainWindow().GetNewfileDir(),
                                     QStringLiteral("ND:Plantillas Quorvane (*.Kvn)|*.Kvn"),
                                     QStringLiteral("Seleccione la Plantilla"));
    if (!tag.isEmpty()) {
        leavePrevious();
        if (tag == kVarnok) {
            if (plantilla.isEmpty()) {
                mainWindow().SetAppName(QStringLiteral("CLEAR"), 0);
                mainWindow().SetNewfileDir(name);
            }
            afterLoad(QString());
        } else {
            showIncompatible();
        }
        // The new application keeps the send-date-and-time switch of the one it replaces.
        const qint64 bit = RoundEven(Val(sendClock)) & 1;
        core().Regpropsave(QStringLiteral(":DVC012"), QStringLiteral("|||||") + QString::number(bit), 0, 0, QString(),
                           0);
    }
    editor().Controledit(QStringLiteral("TASK"), QString());
    editor().Controledit(QStringLiteral("SHOW"), QString());
    // What the load mended in a damaged file is told once the application shows.
    if (tag == kVarnok) core().tellLoadRepairs();
    return tag;
}

QString Abriraplicacion(const QString& mode, QString& folder, QString& filter, QString& title) {
    if (folder.isEmpty()) folder = mainWindow().GetDirname();
    if (filter.isEmpty()) filter = QStringLiteral("ND:Aplicaciones Quorvane (*.Kvr)|*.Kvr");
    if (title.isEmpty()) title = QStringLiteral("Abrir una Aplicación");
    if (gateRefuses([mode, folder, filter, title]() mutable { Abriraplicacion(mode, folder, filter, title); }))
        return QString();
    if (!saveQuestion()) return QString();
    const LongWork opening(kOpening, LongWork::Replaces);
    QString name = mode == QLatin1String("DIALOG") ? QString() : mainWindow().GetDirname() + mainWindow().GetAppname();
    const QString tag = Abrirarchivo(name, folder, filter, title);
    if (tag == kVarnok) {
        leavePrevious();
        if (!name.isEmpty()) {
            if (title.endsWith(QLatin1String("Plantilla"))) {
                mainWindow().SetTemplateDir(name);
                mainWindow().SetAppName(QStringLiteral("CLEAR"), 0);
            } else if (title.endsWith(QLatin1String("Ejemplo"))) {
                mainWindow().SetAppName(QStringLiteral("CLEAR"), 0);
            } else {
                mainWindow().SetAppName(name, 0);
            }
        }
        afterLoad(name);
    } else if (!tag.isEmpty()) {
        showIncompatible();
    }
    editor().Controledit(QStringLiteral("SHOW"), QString());
    if (tag == kVarnok) core().tellLoadRepairs();
    return tag;
}

bool Guardaraplicacion(const QString& mode) {
    // An application being read in the place of another is not yet one to write.
    if (LongWork::replacing() && refusedWhile(LongWork::running())) return false;
    const QString complement = Moduledraw::Textodibujos();
    QString name;
    QString filter;
    QString title = QStringLiteral("Guardar una Aplicación");
    const QString folder = mainWindow().GetDirname();
    if (mode == QLatin1String("SAVEAS")) {
        name = mainWindow().GetAppname();
        filter = QStringLiteral(
            "AS:Aplicaciones Quorvane (*.Kvr)|*.Kvr|Plantillas Quorvane  (*.Kvn)|*.Kvn|"
            "Prototipos Quorvane  (*.Kvp)|*.Kvp");
        title = QStringLiteral("Guardar una Plantilla");
    } else if (mode == QLatin1String("SAVE")) {
        const QString appname = mainWindow().GetAppname();
        if (!appname.isEmpty()) {
            name = folder + appname;
            filter = QStringLiteral("SV:Aplicaciones Quorvane (*.Kvr)|*.Kvr");
        } else {
            filter = QStringLiteral("AS:Aplicaciones Quorvane (*.Kvr)|*.Kvr");
        }
    } else {
        return false;
    }
    Guardararchivo(complement, name, folder, filter, title);
    if (name.isEmpty()) return false;
    // A template written is not the application's file.
    const bool application = UCase(Right(name, 4)) != QLatin1String(".KVN");
    if (application) core().keepAsFileText(complement);
    dialogs().Presentamensajes(QStringLiteral("TIME=500"), QStringLiteral("Archivo Guardado en Disco"),
                               QStringLiteral("Ok"), 0, QStringLiteral("CPL"));
    if (application) {
        mainWindow().SetAppName(name, 0);
        indicators().Marcamodificado(QStringLiteral("CLEAR"), 0);
        mainWindow().Tituloapp(name);
    }
    return true;
}

}  // namespace Modulegral
