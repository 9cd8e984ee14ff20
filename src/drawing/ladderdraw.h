#pragma once
// The Ladder drawing of the Ladder and plan window: draws a Ladder listing as rungs between two power rails,
// from the listing line at the scroll position to the end, with the names above the symbols and the warnings
// text under the last rung, its lines ending before the right rail. Rows are 400 twips apart; the left rail stands
// at x 600 and the right one at 14100.
// On a picture of known height only the rows that reach into it are drawn.
#include <QList>
#include <QString>
#include <QStringList>

class LadderCanvas;
class LadderConverter;

// The window's vertical scroll bar as the drawing reads and sets it.
class LadderScroll {
public:
    virtual ~LadderScroll() = default;
    virtual int value() const = 0;
    virtual void setValue(int value) = 0;
    virtual int maximum() const = 0;
    virtual void setMaximum(int maximum) = 0;
};

class LadderDrawing {
public:
    // Listing lines a view shows before it scrolls.
    static constexpr int kPageLines = 15;

    // The warnings of the converter are printed under the diagram.
    explicit LadderDrawing(LadderConverter& converter) : m_converter(converter) {}

    // Draws the listing; an option holding "INIC" first puts the scroll bar at the top and its maximum at the
    // number of the listing's last line (the text after the last CR LF counts as a last, empty line). The first
    // line drawn is 0 while the maximum is below 15, else the scroll value but at most the maximum minus 15. An
    // empty listing draws nothing and leaves the scroll bar alone. Answers "".
    QString Dibujaladder(const QString& pstrListado, LadderCanvas& picture, LadderScroll& scroll,
                         const QString& pstrOpcion);
    // Draws one element by its kind at x, y of size w by h with its text (a two-character tag, then the listing's
    // operand mark and the name; for blocks the number of inputs and ":" as the tag). "AV", "LD" and "LV" move y
    // down by h; "LD" and "LV" open a row and draw the rails (extra is the distance between them). Names fit: a
    // function block widens to the left to hold its title, a coil or an output box moves left so that its name
    // ends before the right rail, a comparison or edge block moves right so that it begins after the label of the
    // row's contact.
    void Dibujasimbolo(const QString& kind, LadderCanvas& picture, double x, double& y, double w, double h,
                       const QString& text, double extra = 0);
    // Prints the queued texts ("|text|x|y" entries) in Arial Narrow 8 bold black, each at a white point that
    // puts the print position at its place.
    static void Escribetextos(const QString& queue, LadderCanvas& picture);

    double rungEnd() const { return m_rungEnd; }
    const QString& textQueue() const { return m_textQueue; }

private:
    // A name printed before the right rail: the text (cut with "…" when even the shift leaves too little room) and
    // how far its symbol moves left, at most `most`, for the text printed at `at` less the shift to end before the
    // rail.
    struct Placed {
        QString text;
        double shift = 0;
    };
    static Placed beforeRail(LadderCanvas& picture, const QString& label, double at, double most);
    // The font of the queued texts; the width of a text printed in it; the text cut with "…" to the room.
    static void useTextFont(LadderCanvas& picture);
    static double printedWidth(LadderCanvas& picture, const QString& text);
    static QString cutTo(LadderCanvas& picture, const QString& text, double room);
    // The rows a listing line takes, for a line under the picture: nothing of it is drawn, but an error title is
    // queued as the drawing of the line would queue it.
    int hiddenRows(QStringView line);
    void queueText(const QString& text, double x, double y);
    // Queues the label of a contact or value box; the row's labels end there.
    void label(LadderCanvas& picture, const QString& text, double x, double y);
    // Opens a row with a contact, or a value box when asked or when the field is a value ("##").
    void openRow(LadderCanvas& picture, double& y, const QString& field, bool valueBox);
    // Where a row's contacts in series stand and the fields they draw. The first stands at the left rail; each next
    // one a contact's width on, or further so that the label before it ends before its symbol. When the labels
    // need more room than the rung has up to its branches, the widest are cut with "…", each to the same room over
    // what it has at a contact's width.
    struct Series {
        QList<double> at;
        QStringList fields;
    };
    static Series placeSeries(LadderCanvas& picture, const QStringList& fields);
    // Opens a row with its contacts in series: fields 2 on of the `count` a line has.
    void contacts(LadderCanvas& picture, double& y, const QStringList& fields, int count);

    LadderConverter& m_converter;
    double m_rungEnd = 0;
    double m_railsTo = 0;   // how far down the rails of the drawing reach
    double m_labelEnd = 0;  // where the labels of the row drawn last end
    QString m_textQueue;
};
