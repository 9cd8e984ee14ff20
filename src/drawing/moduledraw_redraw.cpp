// The redraw of the region a change concerns, on a surface that keeps its picture.
//
// The last whole redraw is kept: the content it drew, where each element's record begins, the drawing state around
// each element and the rectangle it may have touched, and the wires. A new content that differs from it only inside
// some elements' records, which are then read again to the same number, is drawn by drawing once more, on a second
// picture, what reaches into the regions those elements (and their wires) left and entered: the grid points, every
// element in its order from the state it was drawn with, the wires. Those regions of the second picture then
// replace the first's.
// Whatever else could make the drawing differ (another size, the grid switched, other text blocks or library,
// pictures, a state that does not carry on as before, drawing by anyone else) draws everything again.
#include "drawing/moduledraw_redraw.h"

#include <QLineF>
#include <QStringList>
#include <QVector>
#include <algorithm>
#include <cmath>
#include <memory>

#include "drawing/moduledraw_library.h"
#include "drawing/moduledraw_render.h"
#include "drawing/moduledraw_store.h"
#include "drawing/moduledraw_tags.h"
#include "drawing/wirerouter.h"
#include "platform/twips.h"

namespace Moduledraw {
namespace {

// Most elements after a change that may carry on another state than before.
constexpr int kCarried = 8;

struct DrawingMemo : DrawCanvas::Memo {
    QString content;
    std::vector<ElementTrace> elements;
    QVector<QLineF> wires;
    bool wired = false;
    DrawCanvas::State start{};
    quint64 revision = 0;
    double width = 0;
    double height = 0;
    qint32 back = 0;
    int grid = 0;
    int pictures = 0;
    // Copies that share the texts the drawing read while they are unchanged.
    QString blocks;
    QString libraryBlocks;
    QString libraryTexts;
    std::unique_ptr<ImageCanvas> second;
};

// A surface that draws nothing: the rectangles its drawing reaches, from the states the drawing sets.
class ReachCanvas : public DrawCanvas {
protected:
    void doClear(qint32) override {}
    void doLine(double, double, double, double, qint32) override {}
    void doBox(double, double, double, double, qint32) override {}
    void doEllipse(double, double, double, double, qint32) override {}
    void doArc(double, double, double, double, double, double, qint32) override {}
    void doPoint(double, double, qint32) override {}
    void doText(double, double, const QString&) override {}
};

// A surface that draws nothing but notes every drawing operation with all that its pixels depend on: the
// geometry, the colour and the pen and fill of lines and shapes, the place, colour and font of texts.
class NoteCanvas : public DrawCanvas {
public:
    QStringList notes;

protected:
    void doClear(qint32 back) override { note(QStringLiteral("clear"), {double(back)}, QString()); }
    void doLine(double x1, double y1, double x2, double y2, qint32 c) override {
        note(QStringLiteral("line"), {x1, y1, x2, y2, double(c)}, pen());
    }
    void doBox(double x1, double y1, double x2, double y2, qint32 c) override {
        note(QStringLiteral("box"), {x1, y1, x2, y2, double(c)}, pen() + fill());
    }
    void doEllipse(double cx, double cy, double rx, double ry, qint32 c) override {
        note(QStringLiteral("ellipse"), {cx, cy, rx, ry, double(c)}, pen() + fill());
    }
    void doArc(double cx, double cy, double rx, double ry, double start, double end, qint32 c) override {
        note(QStringLiteral("arc"), {cx, cy, rx, ry, start, end, double(c)}, pen());
    }
    void doPoint(double x, double y, qint32 c) override {
        note(QStringLiteral("point"), {x, y, double(c)}, QString::number(drawWidth()));
    }
    void doText(double x, double y, const QString& text) override {
        note(QStringLiteral("text ") + text, {x, y, double(foreColor), fontSize},
             fontBold ? QStringLiteral("b") : QString());
    }

private:
    QString pen() const { return QStringLiteral("%1 %2 ").arg(drawWidth()).arg(drawStyle); }
    QString fill() const { return QStringLiteral("%1 %2").arg(fillStyle).arg(fillColor); }
    void note(const QString& what, std::initializer_list<double> values, const QString& with) {
        QString n = what;
        for (const double v : values) n += QLatin1Char(' ') + QString::number(v, 'g', 17);
        notes << n + QStringLiteral(" |") + with;
    }
};

bool sameText(const QString& kept, const QString& now) {
    return (kept.constData() == now.constData() && kept.size() == now.size()) || kept == now;
}

QRectF lineReach(const QLineF& l) {
    return QRectF(l.p1(), l.p2())
        .normalized()
        .adjusted(-4 * twips::kPerPixel, -4 * twips::kPerPixel, 4 * twips::kPerPixel, 4 * twips::kPerPixel);
}

bool meets(const QRectF& a, const QRectF& b) {
    return !a.isNull() && !b.isNull() && a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() &&
           b.top() <= a.bottom();
}

// The element records from i on, read again in the new content: their starts through the first one that is not
// changed (or the content's end), which must be the old one moved by the change's length. False when the records
// do not line up with the old ones.
bool readAgain(const QString& content, const DrawingMemo& memo, int i, int j, std::vector<qsizetype>& starts) {
    const qsizetype n = static_cast<qsizetype>(memo.elements.size());
    const qsizetype delta = content.size() - memo.content.size();
    int pos = i == 0 ? 0 : static_cast<int>(memo.elements[static_cast<size_t>(i - 1)].at) + 1;
    for (int k = i;; ++k) {
        const QString record =
            Leeetiqueta(k == 0 ? QStringLiteral("*|ETT#I#(PRP)") : QStringLiteral("*|ETT#S#(PRP)"), content, pos);
        const bool found = !record.isEmpty();
        if (k > j) {
            if (j + 1 == n) {
                if (found) return false;
                starts.push_back(content.size());
            } else {
                const qsizetype expected = memo.elements[static_cast<size_t>(j + 1)].at + delta;
                if (!found || pos - 1 != expected) return false;
                starts.push_back(expected);
            }
            return true;
        }
        if (!found) return false;
        starts.push_back(pos - 1);
    }
}

}  // namespace

void keepDrawing(const QString& content, DrawCanvas& picture, const DrawCanvas::State& start,
                 std::vector<ElementTrace> elements, const QVector<QLineF>& wires, bool wired) {
    auto* canvas = dynamic_cast<ImageCanvas*>(&picture);
    // A drawing with as many elements as the render draws at most is always drawn whole.
    if (!canvas || static_cast<qsizetype>(elements.size()) >= kMaxElements) {
        picture.memo().reset();
        return;
    }
    auto* kept = dynamic_cast<DrawingMemo*>(picture.memo().get());
    if (!kept) {
        picture.memo() = std::make_unique<DrawingMemo>();
        kept = static_cast<DrawingMemo*>(picture.memo().get());
    }
    DrawingMemo& memo = *kept;
    memo.content = content;
    memo.elements = std::move(elements);
    memo.wires = wires;
    memo.wired = wired;
    memo.start = start;
    memo.revision = picture.revision();
    memo.width = picture.width();
    memo.height = picture.height();
    memo.back = picture.backColor();
    memo.grid = Estadorejilla(QString());
    memo.pictures = pictureCounter(kDrawingArea);
    memo.blocks = blockText();
    memo.libraryBlocks = librarySection(LibrarySection::Blocks);
    memo.libraryTexts = librarySection(LibrarySection::Texts);
}

bool redrawChanges(const QString& content, DrawCanvas& picture) {
    auto* canvas = dynamic_cast<ImageCanvas*>(&picture);
    auto* memo = canvas ? dynamic_cast<DrawingMemo*>(picture.memo().get()) : nullptr;
    if (!memo) return false;
    // The picture, and everything else a drawing reads, as the last whole redraw left them; a redraw starting from
    // the state the last one started from.
    if (picture.revision() != memo->revision || picture.width() != memo->width || picture.height() != memo->height ||
        picture.backColor() != memo->back || Estadorejilla(QString()) != memo->grid ||
        pictureCounter(kDrawingArea) != memo->pictures || !(picture.state() == memo->start) ||
        !sameText(memo->blocks, blockText()) ||
        !sameText(memo->libraryBlocks, librarySection(LibrarySection::Blocks)) ||
        !sameText(memo->libraryTexts, librarySection(LibrarySection::Texts)))
        return false;
    const QString& old = memo->content;
    if (content == old) return true;
    const std::vector<ElementTrace>& elements = memo->elements;
    if (elements.empty()) return false;

    // The changed stretch: what lies between the common start and the common end of the two contents.
    const qsizetype shortest = std::min(old.size(), content.size());
    qsizetype prefix = 0;
    while (prefix < shortest && old.at(prefix) == content.at(prefix)) ++prefix;
    qsizetype suffix = 0;
    while (suffix < shortest - prefix && old.at(old.size() - 1 - suffix) == content.at(content.size() - 1 - suffix))
        ++suffix;
    if (prefix < elements.front().at) return false;
    const qsizetype oldEnd = old.size() - suffix;
    const auto elementAt = [&](qsizetype p) {
        const auto it = std::upper_bound(elements.begin(), elements.end(), p,
                                         [](qsizetype v, const ElementTrace& e) { return v < e.at; });
        return static_cast<int>(it - elements.begin()) - 1;
    };
    const int i = elementAt(prefix);
    const int j = std::max(i, oldEnd > prefix ? elementAt(oldEnd - 1) : i);

    std::vector<qsizetype> starts;
    if (!readAgain(content, *memo, i, j, starts)) return false;
    for (int k = i; k <= j; ++k)
        if (elements[static_cast<size_t>(k)].pictures != 0) return false;

    // The changed elements as they draw now, from the state the first of them was drawn with; they must end in the
    // state the old ones ended in, for the elements after them to draw as before.
    ReachCanvas reach;
    reach.setBackColor(picture.backColor());
    reach.setSize(picture.width(), picture.height());
    reach.setState(elements[static_cast<size_t>(i)].before);
    int& counter = pictureCounter(kDrawingArea);
    const int counted = counter;
    std::vector<ElementTrace> changed;
    std::vector<QRectF> damage;  // the regions left and entered
    for (int k = i; k <= j; ++k) {
        ElementTrace e;
        e.at = starts[static_cast<size_t>(k - i)];
        e.before = reach.state();
        reach.takeReach();
        drawElement(content.mid(e.at, starts[static_cast<size_t>(k - i + 1)] - e.at), &reach);
        e.reach = reach.takeReach();
        e.after = reach.state();
        damage.push_back(e.reach);
        damage.push_back(elements[static_cast<size_t>(k)].reach);
        changed.push_back(std::move(e));
    }
    const bool pictures = counter != counted || reach.pictureCount() > 0;
    counter = counted;
    if (pictures) return false;
    // A changed element that ends in another state (a print position, a font) is followed by elements that may
    // set again what differs before they read it: drawn from both states, each must draw the same, until the
    // states meet again.
    const qsizetype delta = content.size() - old.size();
    const int n = static_cast<int>(elements.size());
    std::vector<std::pair<DrawCanvas::State, DrawCanvas::State>> carried;  // the new states around them
    DrawCanvas::State was = elements[static_cast<size_t>(j)].after;
    DrawCanvas::State is = reach.state();
    for (int k = j + 1; !(was == is); ++k) {
        if (k >= n || k > j + kCarried) return false;
        const qsizetype from = elements[static_cast<size_t>(k)].at + delta;
        const qsizetype end = k + 1 < n ? elements[static_cast<size_t>(k + 1)].at + delta : content.size();
        const QString text = content.mid(from, end - from);
        NoteCanvas before;
        NoteCanvas after;
        for (NoteCanvas* c : {&before, &after}) {
            c->setBackColor(picture.backColor());
            c->setSize(picture.width(), picture.height());
        }
        before.setState(was);
        after.setState(is);
        drawElement(text, &before);
        drawElement(text, &after);
        const bool same = counter == counted && before.notes == after.notes;
        counter = counted;
        if (!same) return false;
        carried.emplace_back(is, after.state());
        was = before.state();
        is = after.state();
    }

    QVector<QLineF> wires;
    const bool wired = wires::wiresOf(content, wires);
    if (wired != memo->wired) return false;
    const auto same = [](const QLineF& a, const QLineF& b) {
        return a.x1() == b.x1() && a.y1() == b.y1() && a.x2() == b.x2() && a.y2() == b.y2();
    };
    for (qsizetype w = 0; w < std::max(wires.size(), memo->wires.size()); ++w) {
        const bool inOld = w < memo->wires.size();
        const bool inNew = w < wires.size();
        if (inOld && inNew && same(wires.at(w), memo->wires.at(w))) continue;
        if (inOld) damage.push_back(lineReach(memo->wires.at(w)));
        if (inNew) damage.push_back(lineReach(wires.at(w)));
    }

    // The new records and what they reach are kept in any case.
    std::vector<ElementTrace>& now = memo->elements;
    for (int k = i; k <= j; ++k) now[static_cast<size_t>(k)] = std::move(changed[static_cast<size_t>(k - i)]);
    for (size_t k = 0; k < carried.size(); ++k) {
        ElementTrace& e = now[static_cast<size_t>(j) + 1 + k];
        e.before = carried[k].first;
        e.after = carried[k].second;
    }
    for (size_t k = static_cast<size_t>(j) + 1; k < now.size(); ++k) now[k].at += delta;

    // The regions, those that meet joined, each drawn again on the second picture and copied.
    std::vector<QRectF> regions;
    for (const QRectF& r : damage) {
        if (r.isNull()) continue;
        QRectF joined = r;
        for (bool grew = true; grew;) {
            grew = false;
            for (auto it = regions.begin(); it != regions.end(); ++it) {
                if (!meets(*it, joined)) continue;
                joined = joined.united(*it);
                regions.erase(it);
                grew = true;
                break;
            }
        }
        regions.push_back(joined);
    }
    for (const QRectF& r : regions) {
        const double px = twips::kPerPixel;
        const QRect pixels =
            QRectF(r.left() / px, r.top() / px, r.width() / px, r.height() / px).toAlignedRect().adjusted(-2, -2, 2, 2);
        const QRectF region(pixels.left() * px, pixels.top() * px, pixels.width() * px, pixels.height() * px);
        if (!memo->second) memo->second = std::make_unique<ImageCanvas>();
        ImageCanvas& second = *memo->second;
        second.setBackColor(picture.backColor());
        second.setSize(picture.width(), picture.height());
        second.clearPixels(pixels);
        second.setState(memo->start);
        second.currentX = 0;
        second.currentY = 0;
        // The whole redraw's start: the grid, then the elements from the states they were drawn with.
        drawGridWithin(&second, region);
        for (size_t k = 0; k < now.size(); ++k) {
            if (!meets(now[k].reach, region)) continue;
            second.setState(now[k].before);
            const qsizetype end = k + 1 < now.size() ? now[k + 1].at : content.size();
            drawElement(content.mid(now[k].at, end - now[k].at), &second);
        }
        counter = counted;
        if (wired) {
            second.setState(now.back().after);
            QVector<QLineF> reaching;
            for (const QLineF& l : wires)
                if (meets(lineReach(l), region)) reaching << l;
            drawWires(reaching, &second);
        }
        canvas->copyPixels(second, pixels);
    }
    memo->content = content;
    memo->wires = wires;
    memo->revision = picture.revision();
    return true;
}

}  // namespace Moduledraw
