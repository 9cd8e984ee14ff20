#pragma once
// A picture box of the drawing window as the renderer draws into it: a retained surface measured in twips, y
// growing downwards, with the drawing state a picture box keeps between calls (fore colour, pen width in pixels,
// numbered line and fill styles, fill colour, font, current point and a tag text), and the picture members laid
// over it that show the drawing's pictures stretched into their boxes. Colours are numbers written &H followed by
// blue, green and red.
#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QString>
#include <memory>
#include <vector>

class TextMetrics;

class DrawCanvas {
public:
    // One picture shown over the surface, stretched into its box (twips).
    struct Picture {
        bool visible = false;
        QRectF box;
        QImage image;
    };

    DrawCanvas() = default;
    virtual ~DrawCanvas() = default;
    DrawCanvas(const DrawCanvas&) = delete;
    DrawCanvas& operator=(const DrawCanvas&) = delete;

    // ---- Size and background -----------------------------------------------------------------------------------
    double width() const { return m_width; }
    double height() const { return m_height; }
    void setSize(double width, double height);
    qint32 backColor() const { return m_back; }
    void setBackColor(qint32 c) { m_back = c; }

    // ---- Drawing state -----------------------------------------------------------------------------------------
    qint32 foreColor = 0;
    int drawStyle = 0;  // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 invisible, 6 inside solid
    int fillStyle = 1;  // 0 solid, 1 transparent, 2 horizontal, 3 vertical, 4 upward and 5 downward diagonal,
                        // 6 cross, 7 diagonal cross
    qint32 fillColor = 0;
    QString fontName;
    double fontSize = 8;
    bool fontBold = false;
    double currentX = 0;
    double currentY = 0;
    QString tag;
    int drawWidth() const { return m_drawWidth; }
    void setDrawWidth(int pixels) { m_drawWidth = pixels < 1 ? 1 : pixels; }

    // ---- Drawing -----------------------------------------------------------------------------------------------
    // Fills the surface with the back colour and puts the current point at 0, 0.
    void clear();
    void line(double x1, double y1, double x2, double y2, qint32 colour);
    // A box between two corners, outlined in the colour and filled by the fill style and colour.
    void box(double x1, double y1, double x2, double y2, qint32 colour);
    // A full circle or ellipse, filled by the fill style and colour. With an aspect below 1 the horizontal half-axis
    // is r and the vertical one r times the aspect, otherwise the vertical one is r and the horizontal r divided by
    // the aspect.
    void circle(double cx, double cy, double r, qint32 colour, double aspect = 1);
    // An arc of that ellipse from the start to the end angle (radians, counter-clockwise from the positive x axis);
    // a negative angle stands for its absolute value and also draws the radius to that end.
    void arc(double cx, double cy, double r, qint32 colour, double start, double end, double aspect = 1);
    // A dot of the pen width.
    void point(double x, double y, qint32 colour);
    // Prints the text with its top left at the current point in the fore colour and font; the current point then
    // moves to the start of the next line.
    void print(const QString& text);
    // Width of the widest line and height of all lines of a text in the current font.
    double textWidth(const QString& text) const;
    double textHeight(const QString& text) const;

    // ---- Pictures ----------------------------------------------------------------------------------------------
    // Members are never removed: a redraw parks them all and shows them again in order.
    int pictureCount() const { return static_cast<int>(m_pictures.size()); }
    const Picture& picture(int i) const { return m_pictures.at(static_cast<size_t>(i)); }
    // Shows member i (loaded when missing) with the picture of the bytes in the box; undecodable bytes show nothing.
    void showPicture(int i, const QRectF& box, const QByteArray& bytes);
    // Hides every member and moves it off the surface.
    void parkPictures();

    // The drawing as it is shown, with its visible pictures, as an image (none where nothing is kept).
    virtual QImage snapshot() { return QImage(); }

    // ---- What was drawn ----------------------------------------------------------------------------------------
    // Counts the changes of the drawing: every drawing operation, clear, resize and picture shown or parked.
    quint64 revision() const { return m_revision; }
    // Whether the surface keeps what was drawn on it, as a picture does: a redraw may then draw only what changed.
    virtual bool retained() const { return false; }
    // The rectangle (twips) that the drawing operations since the last call may have touched, with the reach of
    // pens, line ends and glyphs; empty when nothing was drawn.
    QRectF takeReach();
    // The drawing state as one value.
    struct State {
        qint32 foreColor;
        int drawStyle;
        int fillStyle;
        qint32 fillColor;
        QString fontName;
        double fontSize;
        bool fontBold;
        double currentX;
        double currentY;
        QString tag;
        int drawWidth;
        bool operator==(const State&) const = default;
    };
    State state() const;
    void setState(const State& s);
    // What the redraw of a whole drawing keeps with the surface for the next one.
    struct Memo {
        virtual ~Memo() = default;
    };
    std::unique_ptr<Memo>& memo() { return m_memo; }

protected:
    // The font of a text: the program's pinned family at the current size and weight.
    const TextMetrics& metrics() const;

    virtual void doResize() {}
    virtual void doClear(qint32 back) = 0;
    virtual void doLine(double x1, double y1, double x2, double y2, qint32 colour) = 0;
    virtual void doBox(double x1, double y1, double x2, double y2, qint32 colour) = 0;
    virtual void doEllipse(double cx, double cy, double rx, double ry, qint32 colour) = 0;
    virtual void doArc(double cx, double cy, double rx, double ry, double start, double end, qint32 colour) = 0;
    virtual void doPoint(double x, double y, qint32 colour) = 0;
    virtual void doText(double x, double y, const QString& text) = 0;

private:
    void reach(double x0, double y0, double x1, double y1, double margin);

    double m_width = 0;
    double m_height = 0;
    qint32 m_back = 0xFFFFFF;
    int m_drawWidth = 1;
    std::vector<Picture> m_pictures;
    quint64 m_revision = 0;
    QRectF m_reach;
    std::unique_ptr<Memo> m_memo;
};

// A canvas that keeps its drawing in an image of logical pixels (15 twips each).
class ImageCanvas : public DrawCanvas {
public:
    ImageCanvas();
    ~ImageCanvas() override;

    // The retained drawing, without the pictures.
    const QImage& image();
    // The drawing with the visible pictures over it, as the window shows it.
    QImage composed();
    QImage snapshot() override { return composed(); }
    bool retained() const override { return true; }
    // Copies a rectangle of pixels from another canvas of the same size.
    void copyPixels(ImageCanvas& from, const QRect& pixels);
    // Fills a rectangle of pixels with the back colour.
    void clearPixels(const QRect& pixels);

protected:
    void doResize() override;
    void doClear(qint32 back) override;
    void doLine(double x1, double y1, double x2, double y2, qint32 colour) override;
    void doBox(double x1, double y1, double x2, double y2, qint32 colour) override;
    void doEllipse(double cx, double cy, double rx, double ry, qint32 colour) override;
    void doArc(double cx, double cy, double rx, double ry, double start, double end, qint32 colour) override;
    void doPoint(double x, double y, qint32 colour) override;
    void doText(double x, double y, const QString& text) override;

private:
    struct Painter;
    Painter& painter();
    void endPainting();
    void usePen(qint32 colour);

    QImage m_image;
    Painter* m_painter = nullptr;
};
