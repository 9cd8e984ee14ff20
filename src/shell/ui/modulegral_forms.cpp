/*
 * Lays out, hides, unloads and enables parts of the main window, each time looked up through
 * Mformpal::instance(). Positions are computed in twips and turned into pixels only when a widget
 * is moved or resized, and Ubicaforms reads them back in twips to place the next window. The two
 * flags carry state between calls of Habilitacomandos: some words only record a condition, and
 * "P_SEC" later turns both into enabled menu items.
 */
#include "shell/ui/modulegral_forms.h"

#include <QAction>
#include <QFrame>
#include <QLineEdit>
#include <QMdiArea>
#include <QToolBar>
#include <QToolButton>

#include <cmath>
#include <cstdlib>

#include "platform/twips.h"
#include "ports/commport.h"
#include "shell/ui/mformpal.h"
#include "widgets/ui/windowplace.h"

namespace Modulegral {
namespace {

QString g_sequenceFlag;  // "OK" enables the simulation and trace items
QString g_portFlag;      // "OK" while a port is open

// At the place given, and within the screen's available area.
void placeAt(QWidget* w, double left, double top) {
    if (w) windowplace::placeInside(w, QPoint(twips::toPx(left), twips::toPx(top)));
}

int leftTwips(const QWidget* w) { return twips::fromPx(w->x()); }
int topTwips(const QWidget* w) { return twips::fromPx(w->y()); }

}  // namespace

void Cargaforms() {
    Mformpal* main = Mformpal::instance();
    if (!main) return;
    main->toolWindow(QStringLiteral("Formplot"));
    // The absolute value keeps the width from going negative when the main window is narrower than
    // the frame's left offset plus the margin. A width of 15000 with the frame at 6000 gives 8750
    // twips.
    const int frameWidth = std::abs(main->widthTwips() - main->framebuttLeftTwips() - 250);
    main->framebutt()->setFixedWidth(twips::toPx(frameWidth));
    QLineEdit* tracking = main->textsegumiento();
    // Measured from the frame's width after setFixedWidth, so the frame has to be sized first.
    const int trackingWidth = std::abs(twips::fromPx(main->framebutt()->width()) - leftTwips(tracking));
    tracking->resize(twips::toPx(trackingWidth), tracking->height());
}

// Each window is placed from where the previous one really landed, since placeAt may shift a
// window to keep it on the screen. With l = 0 and w = 10000 the intended lefts are 3000 for
// Formprop, 1500 for Formdraw and Formtext, and 1000 for Formplot and Formeven. A window that is
// null passes on its intended position instead.
void Ubicaforms() {
    Mformpal* main = Mformpal::instance();
    if (!main) return;
    const double w = main->clientWidthTwips();
    const double h = main->clientHeightTwips();
    const double l = twips::fromPx(main->x());
    const double t = twips::fromPx(main->y());
    QWidget* prop = main->toolWindow(QStringLiteral("Formprop"));
    placeAt(prop, l + 0.3 * w, t + 0.2 * h);
    const double propTop = prop ? topTwips(prop) : t + 0.2 * h;
    QWidget* draw = main->toolWindow(QStringLiteral("Formdraw"));
    placeAt(draw, l + 0.15 * w, propTop);
    const double drawLeft = draw ? leftTwips(draw) : l + 0.15 * w;
    const double drawTop = draw ? topTwips(draw) : propTop;
    QWidget* text = main->toolWindow(QStringLiteral("Formtext"));
    placeAt(text, drawLeft, t + 0.1 * h);
    QWidget* plot = main->toolWindow(QStringLiteral("Formplot"));
    placeAt(plot, l + 0.1 * w, drawTop);
    const double plotLeft = plot ? leftTwips(plot) : l + 0.1 * w;
    const double plotTop = plot ? topTwips(plot) : drawTop;
    placeAt(main->toolWindow(QStringLiteral("Formeven")), plotLeft, plotTop);
}

void Ocultaforms() {
    Mformpal* main = Mformpal::instance();
    if (!main) return;
    for (const char* name : {"Formprop", "Formdraw", "Formtext", "Formplot", "Formeven", "Formcpu", "Formremoto"})
        if (QWidget* w = main->toolWindow(QLatin1String(name))) w->hide();
}

// Asks loadedWindow rather than toolWindow, so that nothing is created just to be hidden.
void hideApplicationWindows() {
    Mformpal* main = Mformpal::instance();
    if (!main) return;
    for (const char* name : {"Formprop", "Formdraw", "Formtext", "Formeven", "Formcpu", "Formpict"})
        if (QWidget* w = main->loadedWindow(QLatin1String(name))) w->hide();
}

// QueryUnload calls this last, after Cierrasettings and the link's "FINALIZA".
void Descargaforms() {
    Mformpal* main = Mformpal::instance();
    if (!main) return;
    for (const char* name :
         {"Formcom", "Formtext", "Formdlg", "Formprop", "Formcpu", "Formremoto", "Formeven", "Formpict", "Formplot"})
        main->unloadToolWindow(QLatin1String(name));
}

void Habilitacomandos(const QString& word) {
    Mformpal* main = Mformpal::instance();
    if (word == QLatin1String("S_COM")) {
        // Every state other than "CERRADO" counts as an open port.
        const bool open = commLink().Commcontrol(QStringLiteral("ESTADO"), QString()) != QLatin1String("CERRADO");
        if (main)
            for (const char* key : {"tbnQuemar", "tbnActualizar", "tbnTestKor", "tbnInicKor"})
                main->setControlEnabled(QLatin1String(key), open);
        // Recorded even without a main window; the debugging items follow it only at the next
        // "P_SEC".
        g_portFlag = open ? QStringLiteral("OK") : QString();
    } else if (word == QLatin1String("P_SEC")) {
        if (!main) return;
        const bool sequence = g_sequenceFlag == QLatin1String("OK");
        // Item 2 needs the sequence flag alone, item 1 an open port as well: after "E_SEC" with
        // the port closed, only item 2 is enabled. The list must hold at least three items.
        main->debugItems().at(2)->setEnabled(sequence);
        main->debugItems().at(1)->setEnabled(sequence && g_portFlag == QLatin1String("OK"));
    } else if (word == QLatin1String("E_SEC")) {
        g_sequenceFlag = QStringLiteral("OK");
    } else if (word == QLatin1String("D_SEC")) {
        g_sequenceFlag.clear();
    }
}

}  // namespace Modulegral
