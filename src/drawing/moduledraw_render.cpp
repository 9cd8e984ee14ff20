// The drawing and palette redraws and the element traversal.
#include "drawing/moduledraw_render.h"

#include <cmath>

#include "drawing/drawcanvas.h"
#include "drawing/drawgeometry.h"
#include "drawing/moduledraw_redraw.h"
#include "drawing/moduledraw_store.h"
#include "drawing/moduledraw_tags.h"
#include "drawing/wirerouter.h"
#include "platform/basictext.h"

using drawtext::field;
using drawtext::num;
using drawtext::single;
using drawtext::whole;

namespace Moduledraw {
namespace {

// Upper limit of the copies one record may ask for, so that a huge count in a field cannot hold up
// the redraw.
constexpr int kMaxCopies = 10000;

// Resolves the first "@=" reference to the parent in a child's field: "@=" nn "[" k takes item k of parent field
// nn (its "'" turned into ";") and leaves the bracket behind; "@=" nn alone takes parent field nn. References to
// fields beyond 39, and items beyond the last, leave the field unchanged.
void resolveReference(QString& value, const QStringList& parent) {
    // With "b'c" as item 1 of parent field 5, "@=05[1" becomes "b;c[1": only the four characters
    // "@=05" are replaced. The remaining "[1" serves the code that reads the field later.
    const int at = value.indexOf(QLatin1String("@="));
    if (at < 0) return;
    const int nn = whole(num(value.mid(at + 2, 2)));
    if (nn < 0 || nn > 39 || nn >= parent.size()) return;
    if (value.mid(at + 4, 1) == QLatin1String("[")) {
        const QStringList items = parent.at(nn).split(QLatin1Char(';'));
        // One digit is read, so only items 0 to 9 can be named.
        const int k = whole(num(value.mid(at + 5, 1)));
        if (k < 0 || k >= items.size()) return;
        value.replace(at, 4, QString(items.at(k)).replace(QLatin1Char('\''), QLatin1Char(';')));
        return;
    }
    value.replace(at, 4, parent.at(nn));
}

// pos is the reading cursor: the first query uses "#I#", the following ones "#S#", and each
// continues from where the last read left it. A block calls this method again with its own fields
// as owner, and an owner of at least 40 fields is what marks the records as parts to be placed
// relative to it.
void traverse(const QString& kind, const QString& text, QStringList& owner, DrawCanvas* picture, int offset, int depth,
              std::vector<ElementTrace>* trace = nullptr) {
    // Depths 0 to 8 draw and depth 9 returns, which ends the recursion of a block that names
    // itself.
    if (!picture || depth > kMaxBlockDepth) return;
    const bool child = owner.size() >= 40;
    int pos = 0;
    for (int b = 0; b < kMaxElements; ++b) {
        ElementTrace traced;
        if (trace) {
            traced.before = picture->state();
            // Holds the count before the element for now; the destructor below turns it into a
            // difference, so 3 before and 5 after leaves 2.
            traced.pictures = pictureCounter(kind);
            // The answer is dropped on purpose: it takes away what was touched earlier, so that
            // the reach taken at the end belongs to this element.
            picture->takeReach();
        }
        const QString line =
            Leeetiqueta(b == 0 ? QStringLiteral("*|ETT#I#(PRP)") : QStringLiteral("*|ETT#S#(PRP)"), text, pos);
        if (line.isEmpty()) break;
        // Traced elements are those of the top: the traverse of a drawing, where no record is skipped.
        const struct Traced {
            std::vector<ElementTrace>* trace;
            ElementTrace& element;
            DrawCanvas* picture;
            const QString& kind;
            // Runs at the end of the pass however it is left, so an element that draws nothing is
            // traced too. The empty read that ends the text breaks out before this object exists
            // and adds no entry.
            ~Traced() {
                if (!trace) return;
                element.after = picture->state();
                element.reach = picture->takeReach();
                element.pictures = pictureCounter(kind) - element.pictures;
                trace->push_back(std::move(element));
            }
        } traceAtEnd{trace, traced, picture, kind};
        traced.at = pos - 1;
        // The added bar yields one more, empty field: a record of 39 fields counts as 40 in the
        // size tests below.
        QStringList e = (line + QLatin1Char('|')).split(QLatin1Char('|'));
        // A record with fewer fields than a parent needs still draws, but its block's parts keep their places.
        const bool parent = e.size() >= 40;

        // Placement.
        if (child) {
            if (e.size() < 40) continue;  // a block part without its fields cannot be placed
            // References are resolved before the scale and position are read, because those fields
            // may themselves be references.
            for (int i = 1; i <= 39; ++i) resolveReference(e[i], owner);
            const int turn = whole(num(owner.at(19)));
            const float scale = static_cast<float>(num(e.at(8)));
            // Both offsets are read before field 16 is overwritten, since each turned coordinate
            // needs the two original values. The results include the owner's position, so a nested
            // block can in turn serve as owner.
            const double dx = num(e.at(16));
            const double dy = num(e.at(17));
            e[16] = single(Modulegral::turnX(turn, num(owner.at(16)), dx, dy, scale));
            e[17] = single(Modulegral::turnY(turn, num(owner.at(17)), dx, dy, scale));
        } else if (kind == kPalette) {
            // Cells are numbered by b, the record's place in the category, and records past the
            // last cell are not drawn.
            if (b >= kPaletteCells) break;
            while (e.size() < 42) e << QString();
            e[16] = single(Modulegral::Celdapaletax(static_cast<float>(num(e.at(16))), b));
            e[17] = single(Modulegral::Celdapaletay(static_cast<float>(num(e.at(17))), b));
        }
        while (e.size() < 42) e << QString();

        // Repetition, or the palette cell's frame.
        int copies = 1;
        // Index of the field that moves from copy to copy; -1 leaves all copies in the same place.
        int stepped = -1;
        double step = 0;
        if (e.at(23).startsWith(QLatin1String("NX$;"))) {
            // The added semicolons guarantee that items 1 to 3 exist in a short entry.
            const QStringList nx = (e.at(23) + QStringLiteral(";;;")).split(QLatin1Char(';'));
            const int f = whole(num(nx.at(1)));
            // The count is of extra copies: 3 gives 4 drawings, while -1 or less gives none, not
            // even the element itself.
            copies = qBound(0, whole(num(nx.at(2))) + 1, kMaxCopies);
            if (f == 16 || f == 17) {
                const int r = whole(num(e.at(19))) & 3;
                // Turns the step with the element. Each entry is a sign and a field, four turns
                // for field 16 and then four for 17: f = 17 with r = 1 reads at 15, "-16", so the
                // copies go backwards along field 16.
                const QString entry = QStringLiteral("+16+17-16-17+17-16-17+16").mid((f - 16) * 12 + 3 * r, 3);
                stepped = entry.mid(1).toInt();
                step = (entry.startsWith(QLatin1Char('-')) ? -1.0 : 1.0) * num(nx.at(3));
            }
        } else if (kind == kPalette && e.at(1) != QLatin1String("DUMMY") && !e.at(18).isEmpty()) {
            // Fields 7 and 18 are changed in the record itself, so the symbol drawn afterwards,
            // and the parts of a block that refer to them, see the new values.
            e[7] = QStringLiteral("&HC0C0C0");
            e[18] = QStringLiteral("FR$;") + single(Modulegral::Celdapaletax(-static_cast<float>(num(e.at(16))), b)) +
                    QLatin1Char(';') + single(Modulegral::Celdapaletay(-static_cast<float>(num(e.at(17))), b)) +
                    QStringLiteral(";500;500");
            Trazabasico(QStringLiteral("FRM"), e, picture, 1, offset);
        }

        for (int copy = 0; copy < copies; ++copy) {
            const QString& what = e.at(1);
            if (what.startsWith(QLatin1String("BLK"))) {
                int at = 0;
                const QString content = Leeetiqueta(QStringLiteral("*|") + what + QStringLiteral("(CNT)"),
                                                    librarySection(LibrarySection::Blocks), at);
                QStringList none;
                // parent was decided before the padding to 42 fields; testing the size here would
                // make every record an owner. No trace is passed on, so what the parts touch
                // counts for the top element.
                traverse(kind, content, parent ? e : none, picture, offset, depth + 1);
            } else if (what.startsWith(QLatin1String("TX"))) {
                // A text block of the drawing comes before a library text of the same key.
                const QString query = QStringLiteral("*|") + what + QStringLiteral("(CNT)");
                int at = 0;
                QString content = Leeetiqueta(query, blockText(), at);
                // The cursor goes back to 0 because the first lookup may have moved it.
                if (content.isEmpty()) content = Leeetiqueta(query, librarySection(LibrarySection::Texts), at = 0);
                Dibujatexto(kind, e, content, picture, offset);
            } else {
                Dibujaprimitiva(e, picture, offset);
            }
            if (stepped >= 0) {
                // Moves after drawing, so the first copy stands at the element's own place. From
                // 1000 with step 500 and scale 2 the copies stand at 1000, 2000 and 3000.
                e[stepped] = single(static_cast<float>(num(e.at(stepped)) + step * num(e.at(8))));
                // Only the first copy is drawn with field 24.
                e[24].clear();
            }
        }
    }
}

}  // namespace

// Answers a reference so that callers can reset or advance the count; any kind other than the
// palette shares the drawing's counter.
int& pictureCounter(const QString& kind) {
    static int drawing = 0;
    static int palette = 0;
    return kind == kPalette ? palette : drawing;
}

void Dibujaelemento(const QString& kind, const QString& text, QStringList& parent, DrawCanvas* picture, int offset) {
    traverse(kind, text, parent, picture, offset, 0);
}

void Arrimageinic(const QString& kind, DrawCanvas* picture) {
    pictureCounter(kind) = 0;
    if (picture) picture->parkPictures();
}

void Dibujaplano(const QString& content, DrawCanvas* picture) {
    if (!picture) return;
    // Must come before the clear: on success the surface is already up to date, on failure nothing
    // was drawn and the whole redraw follows.
    if (redrawChanges(content, *picture)) return;
    // Taken before the clear and the grid, as the state this redraw began with.
    const DrawCanvas::State start = picture->state();
    picture->clear();
    Arrimageinic(kDrawingArea, picture);
    QStringList none;
    Trazabasico(QStringLiteral("GRD"), none, picture, 1, 0);
    // A surface that keeps its picture keeps what was drawn, for the next redraw to draw only what changes.
    const bool retained = picture->retained();
    std::vector<ElementTrace> trace;
    traverse(kDrawingArea, content, none, picture, 0, 0, retained ? &trace : nullptr);
    QVector<QLineF> lines;
    const bool wired = wires::wiresOf(content, lines);
    if (wired) drawWires(lines, picture);
    if (retained) keepDrawing(content, *picture, start, std::move(trace), lines, wired);
}

// Neither clears nor restarts the picture count, so the caller decides which picture number the
// element begins with.
void drawElement(const QString& text, DrawCanvas* picture) {
    QStringList none;
    traverse(kDrawingArea, text, none, picture, 0, 0);
}

void Dibujapaleta(const QString& palette, DrawCanvas* picture, PaletteLayout& layout, int selected, int offset) {
    if (picture) picture->clear();
    Arrimageinic(kPalette, picture);
    int pos = 0;
    const int n = whole(num(Listaetiquetas(QStringLiteral("ET%#I#(QUA)"), palette, pos)));
    // The picture is already cleared here, so an invalid selection leaves an empty palette and the
    // buttons as they were.
    if (selected < 0 || selected >= n) return;
    const QString digits = QStringLiteral("%1").arg(selected % 100, 2, 10, QLatin1Char('0'));
    setCategoriaactual(digits);
    // Buttons are 260 apart and the palette opens below the selected one. With 5 categories,
    // number 2 selected and a column of 8000, top is 800 and height 6660; buttons 3 and 4 follow
    // at 7480 and 7740.
    const double top = 280.0 + 260.0 * selected;
    const double height = std::abs(layout.containerHeight() - top - 20.0 - 260.0 * (n - selected - 1));
    layout.placePalette(top, height);
    // Restarts the cursor after the count was read; from here it must be kept between passes, as
    // each "#S#" query goes on from the previous category.
    pos = 0;
    for (int i = 0; i <= 9; ++i) {
        if (i >= n) {
            layout.hideCategory(i);
            continue;
        }
        const QString block =
            Leeetiqueta(i == 0 ? QStringLiteral("*|ET%#I#(ALL)") : QStringLiteral("*|ET%#S#(ALL)"), palette, pos);
        if (block.isEmpty()) continue;
        // lineEnd counts from 1, so the header is the lineEnd - 1 characters before the line
        // break; a block without one is all header.
        const int lineEnd = txt::InStr(block, QStringLiteral("\r\n"));
        const QStringList head = (lineEnd > 0 ? txt::Left(block, lineEnd - 1) : block).split(QLatin1Char('|'));
        const QString caption = field(head, 1);
        if (i <= selected) {
            layout.showCategory(i, caption, 20.0 + 260.0 * i);
        } else {
            layout.showCategory(i, caption, top + height + 20.0 + 260.0 * (i - selected - 1));
        }
        if (i == selected) {
            // Completes the selection set above with six characters of the header's first field,
            // after its opening character: "02" becomes "02:" and those six.
            setCategoriaactual(digits + QLatin1Char(':') + field(head, 0).mid(1, 6));
            QStringList none;
            Dibujaelemento(kPalette, block, none, picture, offset);
        }
    }
}

}  // namespace Moduledraw
