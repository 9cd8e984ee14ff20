// The event procedure's dispatch, the steps every press shares, the release, the double click and the repaint
// request that ends every event.
#include "taskeditor/editormouse.h"

#include <cmath>
#include <new>

#include "editcontrol/moduleedita.h"
#include "platform/basictext.h"
#include "platform/twips.h"
#include "ports/commandhost.h"
#include "ports/simulatorport.h"
#include "ports/tracerport.h"
#include "store/classcore.h"
#include "store/modulegral.h"
#include "taskeditor/editorcanvas.h"

using namespace txt;

void EditorWindowHost::pause(int ms) { Modulegral::Esperageneral(ms); }

EditorMouse::EditorMouse(EditorCanvas& view, EditorWindowHost& host) : m_view(view), m_host(host), m_bands(view) {}

int EditorMouse::windowPointer(int n) const {
    return n >= 0 && n < static_cast<int>(m_windowPointers.size()) ? m_windowPointers[static_cast<size_t>(n)]
                                                                   : kDefault;
}

void EditorMouse::guarded(const std::function<void()>& work) {
    try {
        work();
    } catch (const std::bad_alloc&) {
        Modulegral::Reportefallas(QStringLiteral("Formedit: Sub:Picturecontrol - 7"));
    } catch (...) {
        Modulegral::Reportefallas(QStringLiteral("Formedit: Sub:Picturecontrol - 5"));
    }
}

void EditorMouse::Picturecontrol(const QString& word, int button, double x, double y, int index) {
    // The repaint request belongs to this event: a nested event has its own.
    QString request;
    guarded([&] {
        dispatch(word, button, x, y, index, request);
        repaint(request);
    });
}

void EditorMouse::wheel(double lines, double x, double y, int index) {
    // A drag's bands and its end read the offset it started with.
    const QString mode = Moduleedita::Leemodo();
    if (mode.startsWith(QLatin1String("DRAG_")) || mode.startsWith(QLatin1String("SIZE_")) ||
        mode.startsWith(QLatin1String("MOVE_BLOK")))
        return;
    const double before = m_view.verticalOffset();
    m_wheelRest += lines * kWheelLine;
    const double by = std::trunc(m_wheelRest / twips::kPerPixel) * twips::kPerPixel;
    m_wheelRest -= by;
    // Within the view's range.
    if (m_view.panView(before - by) == before) {
        m_wheelRest = 0;
        return;
    }
    guarded([&] {
        Modulegral::Muestraestado(QStringLiteral("Pulse Doble-Click Sobre el Fondo de la Pantalla para Reubicar"),
                                  0x104000, 0, 0);
        repaint(QStringLiteral("PINT"));
    });
    // What lies under the pointer now.
    Picturecontrol(QStringLiteral("MOVE"), 0, x, y, index);
}

void EditorMouse::dispatch(const QString& word, int button, double x, double y, int index, QString& request) {
    if (word == QLatin1String("LOAD")) {
        core().LoadTask(Moduleedita::Cuentaregistros(QStringLiteral(";TSK")));
        Picturecontrol(QStringLiteral("INIC"), button, x, y, index);
    } else if (word == QLatin1String("INIC")) {
        m_host.initWindow();
        // Every task window hidden, the current state brought into the focus task, a repaint, then "EDIT".
        m_view.initView();
    } else if (word == QLatin1String("DOWN")) {
        down(button, x, y, index, request);
    } else if (word == QLatin1String("MOVE")) {
        if (button == 0) {
            // A hover repaints only to show another selection marker: only its task windows are drawn again.
            const QString before = m_view.selection();
            hover(x, y, index, request);
            if (request == QLatin1String("PINT")) {
                m_view.repaintSelection(before);
                request.clear();
            }
            Moduleedita::Fijamodo(QStringLiteral("MOVE"));
        } else if (button == 1) {
            dragStep(x, y);
        }
    } else if (word == QLatin1String("MSUP")) {
        release(button, x, y, request);
    } else if (word == QLatin1String("DBCK")) {
        doubleClick(request);
    }
}

void EditorMouse::down(int button, double x, double y, int index, QString& request) {
    // A press that comes while a popup, a quick edit or a button action is in the controllers' hands (and the
    // pointer has not moved since) only refocuses.
    if (Moduleedita::Leemodo() != QLatin1String("MENU")) {
        commandHost().Ubicaforms();
        m_view.Controledit(QStringLiteral("HIGCLS"), QString());
        tracerWindows().hideRemoto();
        if (button == 1) {
            if (!finishConnection(request) && !startDrag(x, y, index)) leftClick(x, y, index, request);
        } else {
            // A context menu's command changes the document: a pending connection gesture ends first.
            core().cancelConnection();
            m_host.pause(100);
            contextMenu(x, y, index);
        }
        // The controllers held the press (a menu or a quick edit closed without a command, or a command ran): the
        // moves went to their menu or dialog, and the word "MENU" would refuse the next press made without a move.
        const QString mode = Moduleedita::Leemodo();
        if (mode == QLatin1String("MENU") || mode == QLatin1String("OCULTA")) m_host.hoverWhereThePointerRests();
    }
    pressTail(request);
}

void EditorMouse::pressTail(QString& request) {
    const HitRecord& hit = m_view.hit();
    if (hit.kind != QLatin1String("RSM")) m_host.Presentaresumen(QStringLiteral("HIDE"), QString(), 0, 0, 0);
    const QString reference = hit.reference;
    if (!Moduleedita::Enfocatarea(reference).isEmpty()) {
        Moduleedita::Fijaestado(reference);
        request = QStringLiteral("UPDT_OCULTA");
    }
}

void EditorMouse::release(int button, double x, double y, QString& request) {
    if (button == 1) {
        const QString simulation = simulators().Leemodosimula();
        if (simulation == QLatin1String("RUNNING") || simulation == QLatin1String("DEBUGGING"))
            simulatedInput(x, y, simulation, request);
        else endDrag(x, y, request);
        m_bands.CtrlShape(QStringLiteral("HIDE_MOV"), 0, 0, 0, QString(), 0, 0);
    }
    m_bands.CtrlShape(QStringLiteral("HIDE_SHF"), 0, 0, 0, QString(), 0, 0);
    Moduleedita::Fijamodo(QStringLiteral("EDIT"));
}

void EditorMouse::doubleClick(QString& request) {
    const HitRecord hit = m_view.hit();
    const QString& kind = hit.kind;
    if (kind == QLatin1String("MVC")) {
        Moduleedita::MsecAdmon(
            QStringLiteral("MNUCRV"), ZoneMap::Numerotarea(hit.reference), QStringLiteral("MENU"),
            QStringLiteral("R::") + hit.reference + QStringLiteral("|N:") + hit.name + QStringLiteral("|L:") + hit.link,
            QString());
        request = QStringLiteral("UPDT");
    } else if (kind == QLatin1String("BLK")) {
        QString task = hit.reference;
        task.replace(QLatin1String("FBK"), QLatin1String("TSK"));
        Moduleedita::MenuAdmon(QStringLiteral("BTBFNC"), QStringLiteral("EDIT"), QStringLiteral("BTB5"),
                               QStringLiteral("R:;") + task + QStringLiteral("|N:") + hit.name + QStringLiteral("|A:") +
                                   task + QStringLiteral("|I:") + Mid(hit.reference, 4, 3));
        request = QStringLiteral("UPDT");
    } else if (kind == QLatin1String("SEC")) {
        Moduleedita::MenuAdmon(QStringLiteral("SECCET"), QStringLiteral("EDIT"), hit.link, hit.reference);
        request = QStringLiteral("UPDT");
    } else if (kind == QLatin1String("APP")) {
        m_view.panView(0);
        request = QStringLiteral("PINT");
    }
    Moduleedita::Fijamodo(QStringLiteral("EDIT"));
}

void EditorMouse::repaint(const QString& request) {
    if (request == QLatin1String("PINT")) m_view.Controledit(QStringLiteral("PAINT"), QString());
    else if (Left(request, 4) == QLatin1String("UPDT")) m_view.Controledit(QStringLiteral("ACTUAL"), Mid(request, 6));
}

void EditorMouse::keyDown(int key, int surface) {
    if (key != 27 || core().Conectando() != -1) return;
    const QString& status = core().connectionStatus();
    if (surface < 0 && status == QLatin1String("CONIFZ"))
        Moduleedita::MenuAdmon(QStringLiteral("CLSCON"), QStringLiteral("EDIT"), QString(), QString());
    else if (surface >= 0 && status == QLatin1String("CONEST"))
        Moduleedita::MsecAdmon(QStringLiteral("CLSCON"), surface, QStringLiteral("EDIT"), QString(), QString());
}
