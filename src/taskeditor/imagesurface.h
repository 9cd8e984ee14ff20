#pragma once
// A surface that keeps its drawing in an image of logical pixels (15 twips each): the retained picture that a
// window blits when it paints. Deferred drawing is queued and drawn by the flush, on whichever thread calls it;
// distinct surfaces may be flushed on distinct threads at once.
#include <QImage>

#include <memory>
#include <vector>

#include "taskeditor/surface.h"

class QPainter;

class ImageSurface : public Surface {
public:
    explicit ImageSurface(const TextMetrics& metrics);
    ~ImageSurface() override;

    // The picture; pending drawing is ended first.
    const QImage& image();
    void flush() override;
    void deferDrawing() override { m_deferred = true; }
    bool drawingQueued() const override { return !m_pending.empty(); }
    bool retained() const override { return true; }

protected:
    void doResize() override;
    void doClear(qint32 back) override;
    void doLine(double x1, double y1, double x2, double y2, qint32 c, int width) override;
    void doBox(const QRectF& r, qint32 c, bool filled, int width) override;
    void doArc(double cx, double cy, double rx, double ry, double start, double end, bool full, qint32 c,
               int width) override;
    void doText(double x, double y, const QString& text, qint32 c, bool bold) override;

private:
    struct TextCache;
    // A queued drawing operation: lines, boxes and texts in the picture's pixels, arcs in twips.
    struct Op {
        enum Kind : quint8 { Clear, Line, Box, Arc, Text };
        Kind kind;
        bool flag;  // a box filled, an arc whole, a text bold
        int width;
        qint32 colour;
        double v[6];
        QString text;
    };
    void queue(Op&& op);
    // Draws the queued operations.
    void replay();
    void draw(const Op& op);
    void clearNow(qint32 back);
    void arcNow(double cx, double cy, double rx, double ry, double start, double end, bool full, qint32 c, int width);
    void textNow(double left, double top, const QString& text, qint32 c, bool bold);
    QPainter& painter();
    void endPainter();
    void setPen(qint32 c, int width);
    // One-pixel lines (both ends included) and filled rectangles (corners included), clipped to the picture.
    void plot(int x0, int y0, int x1, int y1, QRgb c);
    void fill(int x0, int y0, int x1, int y1, QRgb c);
    // Draws a text at a position in pixels: copied from its earlier drawing over the same pixels, else painted and
    // kept. False when it is to be painted only (a position outside the picture, a text too large).
    bool drawText(double left, double top, const QString& text, qint32 c, bool bold);
    void paintText(double left, double top, const QString& text, qint32 c, bool bold);

    // The picture's pixels, asked for once until the picture is handed out or replaced.
    uchar* bits();

    QImage m_image;
    uchar* m_bits = nullptr;
    int m_width = 0;
    int m_height = 0;
    qsizetype m_stride = 0;
    std::unique_ptr<QPainter> m_painter;
    bool m_deferred = false;
    std::vector<Op> m_pending;
    // The texts drawn into this picture, kept to be copied when drawn again at the same place.
    std::unique_ptr<TextCache> m_texts;
    qint32 m_penColour = -2;
    int m_penWidth = -1;
    int m_fontBold = -1;
    int m_fontNumber[2] = {-1, -1};
};
