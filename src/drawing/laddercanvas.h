#pragma once
// The picture box of the Ladder and plan window as the Ladder drawing and the plan draw on it: a retained surface
// measured in twips, y growing downwards, with the state a picture box keeps between calls (pen width in pixels,
// fore colour, font, print position) and a background picture that a clear leaves in place. Colours are numbers
// written &H followed by blue, green and red.
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QString>

#include <memory>

class QPainter;

class LadderCanvas {
public:
    LadderCanvas() = default;
    virtual ~LadderCanvas() = default;
    LadderCanvas(const LadderCanvas&) = delete;
    LadderCanvas& operator=(const LadderCanvas&) = delete;

    // ---- Size -----------------------------------------------------------------------------------------------------
    double width() const { return m_width; }
    double height() const { return m_height; }
    void setSize(double width, double height);

    // ---- Drawing state ------------------------------------------------------------------------------------------
    int drawWidth() const { return m_drawWidth; }
    void setDrawWidth(int pixels) { m_drawWidth = pixels < 1 ? 1 : pixels; }
    qint32 foreColor = 0;
    QString fontName = QStringLiteral("Arial Narrow");
    double fontSize = 8.25;
    bool fontBold = true;
    double currentX = 0;
    double currentY = 0;

    // ---- Drawing ------------------------------------------------------------------------------------------------
    // Fills the surface white, shows the background picture again and puts the print position at 0, 0.
    void clear();
    // Makes the image the background picture (a null image removes it) and clears the surface.
    void setPicture(const QImage& picture);
    bool hasPicture() const { return !m_picture.isNull(); }
    void line(double x1, double y1, double x2, double y2, qint32 colour);
    // A box from (x, y) of size w by h, outlined in the pen width or filled.
    void box(double x, double y, double w, double h, qint32 colour, bool filled);
    // A circular arc around (cx, cy) from the start angle counter-clockwise to the end angle (radians, 0 pointing
    // right).
    void arc(double cx, double cy, double r, double start, double end, qint32 colour);
    // A dot of the pen width; the print position moves there.
    void point(double x, double y, qint32 colour);
    // Prints the text with its top left at the print position in the fore colour and the font; the print position
    // then moves to the start of the next line (x 0).
    void print(const QString& text);
    // Height of one printed line in the current font.
    double lineHeight() const;
    // Width of the text printed in the current font.
    double textWidth(const QString& text) const;

protected:
    virtual void doResize() {}
    virtual void doClear(const QImage& picture) = 0;
    virtual void doLine(double x1, double y1, double x2, double y2, qint32 colour, int width) = 0;
    virtual void doBox(double x, double y, double w, double h, qint32 colour, bool filled, int width) = 0;
    virtual void doArc(double cx, double cy, double r, double start, double end, qint32 colour, int width) = 0;
    virtual void doPoint(double x, double y, qint32 colour, int width) = 0;
    virtual void doText(double x, double y, const QString& text, qint32 colour) = 0;
    virtual double doLineHeight() const = 0;
    virtual double doTextWidth(const QString& text) const = 0;

private:
    double m_width = 0;
    double m_height = 0;
    int m_drawWidth = 1;
    QImage m_picture;
};

// A canvas that keeps its drawing in an image of logical pixels (15 twips each), the retained picture the window
// shows. "Arial Narrow" and every other font name draw in the program's pinned font family at the given size.
class LadderImageCanvas : public LadderCanvas {
public:
    LadderImageCanvas();
    ~LadderImageCanvas() override;

    // The picture; pending drawing is ended first.
    const QImage& image();

protected:
    void doResize() override;
    void doClear(const QImage& picture) override;
    void doLine(double x1, double y1, double x2, double y2, qint32 colour, int width) override;
    void doBox(double x, double y, double w, double h, qint32 colour, bool filled, int width) override;
    void doArc(double cx, double cy, double r, double start, double end, qint32 colour, int width) override;
    void doPoint(double x, double y, qint32 colour, int width) override;
    void doText(double x, double y, const QString& text, qint32 colour) override;
    double doLineHeight() const override;
    double doTextWidth(const QString& text) const override;

private:
    struct Font {
        int pixels;
        bool bold;
        QFont font;
        QFontMetricsF metrics;
        double ascent;
        double lineHeight;  // pixels
    };
    const Font& font() const;
    QPainter& painter(qint32 colour, int width);
    void end();

    QImage m_image;
    std::unique_ptr<QPainter> m_painter;
    mutable std::unique_ptr<Font> m_font;
};
