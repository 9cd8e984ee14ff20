// The main window's load event (the program's start) and its unload query (the program's end).
#include <QFileInfo>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QScreen>

#include <cstdlib>

#include "platform/modulegral_folders.h"
#include "platform/settingsstore.h"
#include "platform/twips.h"
#include "ports/commport.h"
#include "ports/desktopport.h"
#include "ports/dialogport.h"
#include "ports/editorport.h"
#include "ports/formtextport.h"
#include "ports/indicatorport.h"
#include "shell/modulegral_files.h"
#include "shell/ui/mformpal.h"
#include "shell/ui/modulegral_forms.h"
#include "store/classcore.h"
#include "store/modulegral.h"
#include "store/modulegral_workfolder.h"

namespace {

// Run-time error number of a window that could not be loaded.
constexpr int kObjectNotSet = 91;
constexpr qint32 kMessageFore = 0x104000;

}  // namespace

bool Mformpal::Formload() {
    m_closing = 0;
    m_stage = 1;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        resize(area.width(), twips::toPx(std::abs(twips::fromPx(area.height()) - 240)));
    }
    m_stage = 2;
    bool loaded = true;
    if (hasToolWindow(QStringLiteral("Formdraw"))) loaded = toolWindow(QStringLiteral("Formdraw")) != nullptr;
    if (loaded) {
        if (m_editorWindow) {
            m_taskEditor->show();
            m_editorWindow->show();
        }
        Modulegral::Cargaforms();
        Modulegral::Iniciaentorno();
        Abresettings();
        m_stage = 3;
        if (!openLastOrNew()) return false;
        m_stage = 6;
        if (hasToolWindow(QStringLiteral("Formcom"))) loaded = toolWindow(QStringLiteral("Formcom")) != nullptr;
    }
    if (!loaded) {
        Modulegral::Reportefallas(
            QStringLiteral("MDIForm: Sub:MDIForm_Load - %1 - %2").arg(kObjectNotSet).arg(m_stage));
        return true;
    }
    m_stage = 5;
    editor().Controledit(QStringLiteral("PAINT"), QString());
    indicators().Marcamodificado(QStringLiteral("RESET"), 0);
    indicators().Marcacompilar(QStringLiteral("SAVE"));
    return true;
}

bool Mformpal::openLastOrNew() {
    if (GetAppname().isEmpty()) return openDefaultTemplate();
    m_stage = 5;
    const QString path = GetDirname() + GetAppname();
    QString folder;
    QString filter;
    QString title;
    if (Modulegral::Abriraplicacion(QString(), folder, filter, title) == QLatin1String("VARNOK")) return true;
    // The stored application could not be opened: a new one from the default template takes its place, so
    // that the program never runs on an empty application nor later saves a template over that file.
    const QString message = QFileInfo::exists(path) ? QStringLiteral("No se Pudo Abrir la Aplicación  ")
                                                    : QStringLiteral("No se Encontró la Aplicación  ");
    SetAppName(QStringLiteral("CLEAR"), 0);
    if (!openDefaultTemplate()) return false;
    indicators().Muestraestado(QStringLiteral(" ") + message + path, kMessageFore, 0, false);
    return true;
}

bool Mformpal::openDefaultTemplate() {
    m_stage = 3;
    const QString name = Modulegral::defaultTemplate();
    const QString places[] = {GetNewfileDir() + name, Modulegral::programFolder() + QStringLiteral("/Kvn/") + name,
                              Modulegral::programFolder() + QLatin1Char('/') + name};
    m_stage = 4;
    for (const QString& path : places) {
        // A failed attempt must not lead the next one into the save question.
        indicators().Marcamodificado(QStringLiteral("RESET"), 0);
        if (!Modulegral::Nuevaaplicacion(path).isEmpty()) return true;
    }
    desktop().MsgBox(
        QStringLiteral("       Debe Recargar los Complementos en el menú Edición.\r\n\r\n"
                       "También puede Recargar los Prototipos"));
    return false;
}

int Mformpal::QueryUnload() {
    m_closing = 0;
    int cancel = 0;
    // A function or a text being edited in the text window is part of what the question saves.
    textWindow().keepEdits();
    // While the question waits other windows go on; whatever they mark, a cancelled exit leaves an application
    // whose text did not change as unchanged as it was.
    const bool wasModified = indicators().Estamodificado() == -1;
    const QString text = core().coreText();
    // Leaving asks to save only what would be lost: a changed application, or one that has neither a name nor
    // a file it came from.
    if (!wasModified && (!GetAppname().isEmpty() || core().hasFileText())) {
        const QString answer = dialogs().Confirmaopcion(QStringLiteral("OK_ESC_WAIT_TIME=5000"),
                                                        QStringLiteral("Desea Salir del Programa ?"),
                                                        QStringLiteral("Sí||No salir"), QString(), 0);
        if (answer == QLatin1String("ESC")) cancel = 1;
    } else {
        const QString answer =
            dialogs().Confirmaopcion(QStringLiteral("OK_ESC_NO_WAIT_TIME=5000"),
                                     QStringLiteral("Desea Guardar los Cambios Realizados al Programa ?"),
                                     QStringLiteral("Sí|No|No salir"), QString(), 0);
        // A save that wrote nothing (cancelled dialog, failed write) keeps the program open with its work.
        if (answer == QLatin1String("OK")) cancel = Modulegral::Guardaraplicacion(QStringLiteral("SAVE")) ? 0 : 1;
        else if (answer == QLatin1String("ESC")) cancel = 1;
    }
    if (cancel) {
        if (!wasModified && indicators().Estamodificado() == -1 && core().coreText() == text)
            indicators().Marcamodificado(QStringLiteral("CLEAR"), 0);
        return cancel;
    }
    {
        // The main window's settings and the link's with one write of the settings file.
        const settingsstore::Batch batch;
        Cierrasettings();
        commLink().Commcontrol(QStringLiteral("FINALIZA"), QString());
    }
    m_closing = -1;
    Modulegral::Descargaforms();
    return 0;
}
