/*
 * Fills one picture box with either the application's Ladder diagram or the wiring plan of its
 * controller. Controlpict sets the caption, has Adminpict draw the view and then shows or hides
 * the window according to the result. The Ladder path takes its text through listing(), which
 * keeps the last conversion. The plan path loads an image and then paints white boxes over the
 * channels missing from the editor's connection list. Both paths share the canvas, so each
 * replaces the picture the other left there.
 */
#include "drawing/formpict_logic.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include "drawing/laddercanvas.h"
#include "platform/basictext.h"
#include "ports/editorport.h"
#include "store/classcore.h"
#include "store/modulegral.h"

using namespace txt;

namespace {

constexpr qint32 kStatusColour = 0x10;
constexpr qint32 kBlank = 0xFFFFFF;
constexpr int kChannels = 8;

}  // namespace

// Channels run from right to left. In the first row channel 0 starts at 9380 and channel 7 at 9380
// - 7 * 440 = 6300.
const std::vector<FormpictLogic::ChannelRow>& FormpictLogic::channelRows() {
    static const std::vector<ChannelRow> rows{
        {"INP", 1180, 470, 9380, 440},    {"INP", 6060, 510, 10470, 365}, {"OUT", 3950, 420, 9380, 440},
        {"OUT", 4430, 1570, 10000, 1070}, {"OUT", 6060, 510, 6330, 365},
    };
    return rows;
}

const std::vector<FormpictLogic::Plan>& FormpictLogic::plans() {
    static const std::vector<Plan> list{{"KS08SH32", "Plano_KS08SH32.png"}};
    return list;
}

FormpictLogic::FormpictLogic(FormpictView& view) : m_view(view) {}

QString FormpictLogic::Controlpict(const QString& pstrOpcion, const QString& pstrArgumentos) {
    if (pstrOpcion == QLatin1String("LADDER")) {
        m_view.setCaption(QStringLiteral("Diagrama en Escalera de la Aplicación"));
        Adminpict(QStringLiteral("KOP"), QStringLiteral("INIC"));
        m_view.showInFront();
    } else if (pstrOpcion == QLatin1String("CIRCUIT")) {
        m_view.setCaption(QStringLiteral("Diagrama Electrico de la Aplicación"));
        // An empty answer means either no plan for the model or a plan file that could not be
        // read; m_planUnreadable tells the two apart for the status message.
        if (Adminpict(QStringLiteral("PICT"), QString()).isEmpty()) {
            m_view.hideWindow();
            if (m_planUnreadable)
                Modulegral::Muestraestado(QStringLiteral("No se puede leer el diagrama eléctrico  ") + m_planPath,
                                          kStatusColour, 0, 0);
            else
                Modulegral::Muestraestado(QStringLiteral("No hay diagrama para este modelo de autómata programable"),
                                          kStatusColour, 0, 0);
        } else {
            m_view.showInFront();
        }
    }
    return QString();
}

QString FormpictLogic::Adminpict(const QString& pstrOpcion, const QString& pstrArgumentos) {
    LadderCanvas& picture = m_view.picture();
    if (pstrOpcion == QLatin1String("LOAD")) {
        const double left = m_view.innerWidth() - m_view.scrollBarWidth();
        m_view.placeControls(left, m_view.innerHeight(), left);
    } else if (pstrOpcion == QLatin1String("KOP")) {
        // Drops a plan loaded earlier; otherwise each clear of the canvas would paint it again
        // beneath the Ladder diagram.
        picture.setPicture(QImage());
        m_drawing.Dibujaladder(listing(), picture, m_view.scrollBar(), pstrArgumentos);
        m_view.refreshPicture();
    } else if (pstrOpcion == QLatin1String("PICT")) {
        // Reset before any return, so that a failure from an earlier call is not reported for this
        // one.
        m_planUnreadable = false;
        m_planPath.clear();
        const QString connections = editor().Controledit(QStringLiteral("CONEX"), QString());
        picture.clear();
        const QString model = core().PropiedadesAut(QStringLiteral(":AUTPRP"), QStringLiteral("1"));
        const Plan* plan = nullptr;
        for (const Plan& p : plans())
            if (!model.isEmpty() && model == QLatin1String(p.model)) plan = &p;
        if (!plan) return QString();

        m_planPath = Modulegral::programFolder() + QLatin1Char('/') + QLatin1String(plan->file);
        QImageReader reader(m_planPath);
        const QImage image = reader.read();
        if (image.isNull()) {
            // A plan named in the list but missing or unreadable in the program folder.
            m_planUnreadable = true;
            // The number reported is 481 when the file exists but gives no image, and 53 when it
            // does not exist.
            Modulegral::Reportefallas(QStringLiteral("Formpict: Func:Adminpict - %1 - PICT - %2")
                                          .arg(QFileInfo::exists(m_planPath) ? 481 : 53)
                                          .arg(m_planPath));
            m_view.refreshPicture();
            return QString();
        }
        // The picture must be set before the channels are blanked, because setting it repaints the
        // canvas and would wipe out the boxes.
        picture.setPicture(image);
        for (const ChannelRow& row : channelRows())
            Ocultacanales(connections, QLatin1String(row.kind), row.top, row.height, row.left0, row.pitch);
        m_view.refreshPicture();
        return model;
    }
    return QString();
}

const QString& FormpictLogic::listing() {
    const QString text = core().Corefile(QStringLiteral("APP")) + QStringLiteral("\r\n");
    // The warnings are compared as well as the text, so a change in them after the last conversion
    // forces a new one. They are recorded after converting, which takes in whatever that run
    // itself changed.
    if (text != m_convertedText || m_converter.warnings() != m_convertedWarnings) {
        m_listing = m_converter.Convierteladder(text);
        m_convertedText = text;
        m_convertedWarnings = m_converter.warnings();
    }
    return m_listing;
}

void FormpictLogic::Ocultacanales(const QString& pstrConexiones, const QString& pstrTipo, double top, double height,
                                  double left0, double pitch) {
    LadderCanvas& picture = m_view.picture();
    for (int n = 0; n < kChannels; ++n) {
        // Input 3 is looked for as "<:INP003>"; if it is missing from the list, the first input
        // row is blanked from 9380 - 3 * 440 = 8060 over a width of 440.
        const QString channel = QStringLiteral("<:") + pstrTipo + ZeroFill(n, 3) + QLatin1Char('>');
        if (!pstrConexiones.contains(channel)) picture.box(left0 - n * pitch, top, pitch, height, kBlank, true);
    }
}
