#pragma once
// A retained drawing surface of the editor (the canvas or one task window), measured in twips with y growing
// downwards: lines, outlined and filled boxes, circles, elliptic arcs, text measured and printed at a print
// position. Colours are numbers written &H followed by blue, green and red (&HFF00FF is magenta); kFore draws in
// the surface's fore colour. A task window also has a place on the canvas (Left, Top), a visibility and a
// stacking order; the canvas stays at 0, 0.
#include <QColor>
#include <QRectF>
#include <QString>

class TextMetrics;

namespace colour {
constexpr qint32 kFore = -1;
// &HBBGGRR to a colour.
QColor toQColor(qint32 bgr);
}  // namespace colour

class Surface {
public:
    explicit Surface(const TextMetrics& metrics);
    virtual ~Surface() = default;
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    // ---- Place, size, visibility and stacking ------------------------------------------------------------------
    double left() const { return m_left; }
    double top() const { return m_top; }
    double width() const { return m_width; }
    double height() const { return m_height; }
    void setGeometry(double left, double top, double width, double height);
    bool visible() const { return m_visible; }
    void setVisible(bool v) { m_visible = v; }
    int stacking() const { return m_stacking; }
    void setStacking(int z) { m_stacking = z; }

    // ---- Drawing state ---------------------------------------------------------------------------------------------
    qint32 backColor() const { return m_back; }
    void setBackColor(qint32 c) { m_back = c; }
    qint32 foreColor() const { return m_fore; }
    void setForeColor(qint32 c) { m_fore = c; }
    int lineWidth() const { return m_lineWidth; }
    void setLineWidth(int w) { m_lineWidth = w < 1 ? 1 : w; }
    bool bold() const { return m_bold; }
    void setBold(bool b) { m_bold = b; }
    double currentX = 0;
    double currentY = 0;

    // ---- Drawing ----------------------------------------------------------------------------------------------------
    // Fills the surface with its back colour and puts the print position at 0, 0.
    void clear();
    void line(double x1, double y1, double x2, double y2, qint32 c = colour::kFore);
    // A box from (x, y) of size w by h (negative sizes reach left or up), outlined or filled.
    void box(double x, double y, double w, double h, qint32 c = colour::kFore, bool filled = false);
    void circle(double cx, double cy, double r, qint32 c = colour::kFore);
    // An elliptic arc around (cx, cy) from the start to the end angle (radians, counter-clockwise on the screen
    // from the positive x axis). With an aspect below 1 the horizontal half-axis is r and the vertical r * aspect,
    // otherwise the vertical one is r and the horizontal r / aspect.
    void arc(double cx, double cy, double r, double start, double end, double aspect, qint32 c = colour::kFore);
    // Prints the text with its top left corner at the print position, in the fore colour and the current weight;
    // the print position then moves to the start of the next line.
    void print(const QString& text);

    // ---- Measuring -----------------------------------------------------------------------------------------------
    double textWidth(const QString& text) const;
    double textHeight(const QString& text) const;
    const TextMetrics& metrics() const { return m_metrics; }

    // The bounding rectangle (surface twips) of what was drawn since the last call; empty when nothing was.
    QRectF takeDirty();
    // Counts the changes of the surface's drawing: every drawing operation, clear and resize.
    quint64 revision() const { return m_revision; }
    // Whether the surface keeps what was drawn on it, as a picture does: a paint may then leave alone a surface
    // that would show the same again.
    virtual bool retained() const { return false; }
    // Ends pending drawing so that the result can be read.
    virtual void flush() {}
    // Queues the drawing from now on until the next flush, which draws it: surfaces flushed side by side on
    // several threads draw at once. What the flush draws is what drawing at once would have drawn.
    virtual void deferDrawing() {}
    virtual bool drawingQueued() const { return false; }

protected:
    virtual void doResize() {}
    virtual void doClear(qint32 back) = 0;
    virtual void doLine(double x1, double y1, double x2, double y2, qint32 c, int width) = 0;
    virtual void doBox(const QRectF& r, qint32 c, bool filled, int width) = 0;
    virtual void doArc(double cx, double cy, double rx, double ry, double start, double end, bool full, qint32 c,
                       int width) = 0;
    virtual void doText(double x, double y, const QString& text, qint32 c, bool bold) = 0;

private:
    qint32 resolve(qint32 c) const { return c < 0 ? m_fore : c; }
    void touch(const QRectF& r);

    const TextMetrics& m_metrics;
    double m_left = 0;
    double m_top = 0;
    double m_width = 0;
    double m_height = 0;
    bool m_visible = true;
    int m_stacking = 0;
    qint32 m_back = 0xFFFFFF;
    qint32 m_fore = 0;
    int m_lineWidth = 1;
    bool m_bold = false;
    QRectF m_dirty;
    bool m_allDirty = false;  // the whole surface is dirty since its last clear
    quint64 m_revision = 0;
};
