// The editor's surfaces, its command words and the small services of its view state.
#include "taskeditor/editorcanvas.h"

#include <QThread>

#include <atomic>
#include <exception>
#include <new>

#include "editcontrol/moduleedita.h"
#include "platform/basictext.h"
#include "platform/busyguard.h"
#include "ports/drawingsummaryport.h"
#include "ports/editstateport.h"
#include "ports/indicatorport.h"
#include "store/classcore.h"
#include "store/modulegral.h"
#include "taskeditor/drawingthreads.h"
#include "taskeditor/imagesurface.h"
#include "taskeditor/simdisplay.h"
#include "taskeditor/textmetrics.h"

using namespace txt;

namespace {

constexpr qint32 kCanvasBack = 0xECF6FC;
constexpr qint32 kWindowBack = 0xFFFCF8;

}  // namespace

// The metrics are kept by reference and must outlive the canvas. The factory is called 26 times:
// for the canvas, the 24 task windows and the overlay; all but the canvas start hidden.
EditorCanvas::EditorCanvas(const TextMetrics& metrics, SurfaceFactory factory) : m_metrics(metrics) {
    if (!factory) factory = [](const TextMetrics& m) { return std::make_unique<ImageSurface>(m); };
    m_canvas = factory(metrics);
    m_canvas->setBackColor(kCanvasBack);
    m_canvas->setGeometry(0, 0, 19335, 8895);
    m_canvas->clear();
    for (auto& w : m_windows) {
        w = factory(metrics);
        w->setBackColor(kWindowBack);
        w->setGeometry(0, 0, 5415, 3975);
        w->setVisible(false);
        w->clear();
    }
    m_overlay = factory(metrics);
    m_overlay->setBackColor(kWindowBack);
    m_overlay->setVisible(false);
}

// Defined here because the header only declares DrawingThreads, and destroying the pointer to it
// needs the whole class.
EditorCanvas::~EditorCanvas() = default;

// The right and lower limits are applied first and the frame and kStateTop after them, so the left
// and the top win for a box too large. In a window of 5415 by 3975, a box of 2000 by 600 stored at
// (4000, 100) has the limits 3385 and 3345 and, with the default least, stands at (3385, 450).
QPointF EditorCanvas::statePlace(const QPointF& stored, const QSizeF& box, const QSizeF& window, double least) {
    const double right = window.width() - kWindowFrame - box.width();
    const double x = qMax(qMax(qMin(stored.x(), right), kWindowFrame), qMin(least, right));
    return QPointF(x, qMax(qMin(stored.y(), window.height() - kWindowFrame - box.height()), kStateTop));
}

double EditorCanvas::startOriginLeast(double labelWidth) {
    // The label box reaches 50 past its text left of the origin's point, which stands 2600 left of the target's
    // centre, 1000 right of the box's left edge.
    return kWindowFrame + labelWidth + 50 + 2600 - 1000;
}

// The room kept for a window holds for one state only; any other state, or an index out of range,
// gets the plain frame, which is also statePlace's default.
double EditorCanvas::stateLeast(int n, QStringView state) const {
    if (!windowIndexValid(n)) return kWindowFrame;
    const StartRoom& room = m_startRooms[static_cast<size_t>(n)];
    return room.state == state ? room.least : kWindowFrame;
}

QString EditorCanvas::Controledit(const QString& word, const QString& args) {
    QString answer;
    try {
        if (word == QLatin1String("PAINT")) {
            // A paint never waits, so nothing it calls may start another one.
            if (m_painting) {
                Modulegral::Reportefallas(QStringLiteral("Formedit: Func:Controledit - 5"));
                return answer;
            }
            const BusyGuard painting(m_painting);
            if (core().ChkCore() == -1) {
                Dibujaeditor();
            } else {
                m_canvas->clear();
                m_canvas->flush();
            }
        } else if (word == QLatin1String("TASK")) {
            if (Moduleedita::Tareasabiertas(0).isEmpty()) editState().Abretarea(QStringLiteral("TSK000"));
        } else if (word == QLatin1String("ACTUAL")) {
            if (!args.isEmpty()) Moduleedita::Fijamodo(args);
            indicators().Marcamodificado(QStringLiteral("SAVE"), -1);
            indicators().Marcacompilar(QStringLiteral("SAVE"));
            Controledit(QStringLiteral("PAINT"), QString());
        } else if (word == QLatin1String("AVISO") || word == QLatin1String("SIMULA")) {
            const bool notice = word == QLatin1String("AVISO");
            QString& kept = notice ? m_notice : m_simulatedStates;
            // "HIDE" forgets the text without a repaint. Otherwise the text starts at the seventh
            // character of the arguments, and a paint follows only when it differs from the one
            // kept.
            if (Left(args, 4) == QLatin1String("HIDE")) {
                kept.clear();
                answer = QStringLiteral("Close");
            } else {
                answer = notice ? QStringLiteral("Taken") : QStringLiteral("Run");
                const QString text = Mid(args, 7);
                if (text != kept) {
                    kept = text;
                    Controledit(QStringLiteral("PAINT"), QString());
                }
            }
        } else if (word == QLatin1String("SIMVAL")) {
            Moduleedita::Pintavalor(*m_canvas, args, 0xFFFFFF);
            m_canvas->flush();
        } else if (word == QLatin1String("SIMLED")) {
            Moduleedita::Pintaled(*m_canvas, args, 0x0000FF, 0xFFFFFF);
            m_canvas->flush();
        } else if (word == QLatin1String("HIGCON")) {
            // The highlight words only store their mark and ask for no paint; "NOLK" leaves the
            // former mark in place.
            if (args != QLatin1String("NOLK")) m_higcon = args;
        } else if (word == QLatin1String("HIGLIG")) {
            if (args != QLatin1String("NOLK")) m_higlig = args;
        } else if (word == QLatin1String("HIGCLS")) {
            m_higlig.clear();
            m_higcon.clear();
        } else if (word == QLatin1String("CONEX")) {
            // Each pin entry is framed as "|<entry>|", and the removal drops empty entries, the
            // one made by the leading bars included. "P1¦P2;P3" becomes ">|<>|<P1>=<:P2>|<P3>|",
            // then "|<P1>=<:P2>|<P3>|"; an empty list answers "|". The bars must be replaced last,
            // as the semicolons have become bars by then.
            QString s = QStringLiteral("||") + m_blockPins;
            s.replace(QLatin1Char(';'), QLatin1Char('|'));
            s.replace(QChar(0xA6), QStringLiteral(">=<:"));
            s.replace(QLatin1Char('|'), QStringLiteral(">|<"));
            s += QStringLiteral(">|");
            s.remove(QStringLiteral("<>|"));
            answer = s.mid(1);
        } else if (word == QLatin1String("LOAD")) {
            core().LoadTask(Moduleedita::Cuentaregistros(QStringLiteral(";TSK")));
            initView();
        } else if (word == QLatin1String("INIC")) {
            initView();
        }
    } catch (const std::bad_alloc&) {
        // A nested command catches its own failures, so a failed "PAINT" does not stop the steps
        // that follow it in the command that asked for it. The answer returned is whatever was set
        // before the failure.
        Modulegral::Reportefallas(QStringLiteral("Formedit: Func:Controledit - 7"));
    } catch (...) {
        Modulegral::Reportefallas(QStringLiteral("Formedit: Func:Controledit - 5"));
    }
    return answer;
}

void EditorCanvas::initView() {
    for (int i = 0; i < kWindows; ++i) {
        window(i).setVisible(false);
        // The title labels are kept apart from the surfaces, so they are hidden on their own.
        m_titles[static_cast<size_t>(i)].visible = false;
    }
    Moduleedita::Estadoenfoque();
    Controledit(QStringLiteral("PAINT"), QString());
    Moduleedita::Fijamodo(QStringLiteral("EDIT"));
}

void EditorCanvas::flushSurfaces() {
    // The surfaces with drawing queued; the others only end their queues.
    std::vector<Surface*> surfaces;
    const auto take = [&](Surface& s) {
        if (s.drawingQueued()) surfaces.push_back(&s);
        else s.flush();
    };
    take(*m_canvas);
    for (auto& w : m_windows) take(*w);
    take(*m_overlay);
    // As many helpers as the machine has further cores, kept from paint to paint.
    const int helpers = qMin(QThread::idealThreadCount(), EditorCanvas::kWindows + 1) - 1;
    // With no spare core or fewer than two surfaces, waking threads would gain nothing, and the
    // helpers are not even created.
    if (helpers <= 0 || surfaces.size() < 2) {
        for (Surface* s : surfaces) s->flush();
        return;
    }
    if (!m_drawers) m_drawers = std::make_unique<DrawingThreads>(helpers);
    // Each thread, this one included, takes the next surface not yet taken.
    std::atomic<size_t> next{0};
    std::exception_ptr failure;
    std::atomic_flag failed;
    // The job may hold these locals by reference because run returns only after every thread has
    // left it.
    m_drawers->run([&] {
        try {
            for (size_t k; (k = next.fetch_add(1)) < surfaces.size();) surfaces[k]->flush();
        } catch (...) {
            // The job must not throw, so the first failure is kept and thrown again on the calling
            // thread once the round has ended; later ones are dropped. A thread that fails takes
            // no further surface, while the others go on.
            if (!failed.test_and_set()) failure = std::current_exception();
        }
    });
    if (failure) std::rethrow_exception(failure);
}

// Zero means drawing in the colour already set. Any other colour is put back to 0 afterwards, not
// to the one before, so code that draws after this starts from 0.
void EditorCanvas::withColour(qint32 colour, const std::function<void()>& draw) {
    if (colour == 0) {
        draw();
        return;
    }
    m_canvas->setForeColor(colour);
    draw();
    m_canvas->setForeColor(0);
}

void EditorCanvas::logTask(const QString& taskKey, int number) {
    Modulegral::Reportefallas(QStringLiteral("Formedit: Sub:Dibujatarea - %1 - %2").arg(number).arg(taskKey));
}

// Measures ever longer starts of the line until one reaches x less 25, so a character still counts
// up to 25 twips past its right edge. The answer runs from 1 to one past the length; an empty line
// gives 1.
int EditorCanvas::Posicionlinea(const QString& line, double x) {
    for (int n = 1; n <= Len(line); ++n)
        if (m_canvas->textWidth(Left(line, n)) >= x - 25) return n;
    return Len(line) + 1;
}

// Every line is taken to be as high as the first. Each line passed adds its length and 2 for its
// break: in "ab\r\ncd" a point on the first character of the second line gives 4 + 1 = 5. A point
// below the last line gives the text's length plus 2, here 8.
int EditorCanvas::Posiciontexto(const QString& text, double x, double y) {
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    const double h = m_canvas->textHeight(lines.value(0));
    int total = 0;
    for (int i = 0; i < lines.size(); ++i) {
        if ((i + 1) * h > y) return total + Posicionlinea(lines.at(i), x);
        total += Len(lines.at(i)) + 2;
    }
    return total;
}

QString EditorCanvas::summaryText(const QString& reference) {
    const int p = InStr(m_docref, QLatin1Char(';') + reference + QLatin1Char('='));
    if (p == 0 || reference.isEmpty()) return QString();
    // The entry found is a semicolon, the six characters of the reference and an equals sign, 8 in
    // all, so the drawing's six characters start at p + 8.
    const QString summary = drawingSummary().Resumendibujo(Mid(m_docref, p + 8, 6));
    if (summary.isEmpty()) return QString();
    const QString crlf = QStringLiteral("\r\n");
    QString caption = QStringLiteral("   ") + summary + crlf;
    // The break added at the end gets blanks too, so the caption closes with a line of three
    // blanks: "A" becomes "   A   \r\n   ".
    caption.replace(crlf, QStringLiteral("   \r\n   "));
    return caption;
}
