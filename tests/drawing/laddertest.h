#pragma once
// Support of the Ladder and plan tests: a canvas that records what is drawn, a scroll bar of plain numbers, the
// application fixtures under tests/fixtures/ladder (an application block body NAME.app and its golden listing
// NAME.lad, whose warnings follow the line "=== Avisos ==="), and a fake of the Ladder window.
#include <QFile>
#include <QString>
#include <QStringList>

#include <string>

#include "common/testenv.h"
#include "drawing/formpict_logic.h"
#include "drawing/laddercanvas.h"
#include "drawing/ladderdraw.h"
#include "platform/basictext.h"

namespace laddertest {

inline QString n(double v) { return txt::NumText(v); }
inline QString hexColour(qint32 c) { return QStringLiteral("&H") + txt::HexPad(c, 6); }

// Records "line x1,y1,x2,y2 colour", "box x,y,w,h colour" (" filled"), "arc cx,cy,r,start,end colour",
// "point x,y colour", "text x,y font size bold|text" (fore colour when not black) and "clear" (" picture" when it
// shows one); pen widths other than 2 are noted on lines, arcs and outlined boxes. Every line of text is 200 high,
// every character 100 wide.
class RecordingCanvas : public LadderCanvas {
public:
    QStringList ops;

    // The recorded operations that begin with the prefix.
    QStringList with(const QString& prefix) const {
        QStringList r;
        for (const QString& op : ops)
            if (op.startsWith(prefix)) r << op;
        return r;
    }
    // The texts printed, in order.
    QStringList texts() const {
        QStringList r;
        for (const QString& op : with(QStringLiteral("text "))) r << op.section(QLatin1Char('|'), 1);
        return r;
    }

protected:
    void doClear(const QImage& picture) override {
        ops << (picture.isNull() ? QStringLiteral("clear") : QStringLiteral("clear picture"));
    }
    void doLine(double x1, double y1, double x2, double y2, qint32 c, int w) override {
        ops << QStringLiteral("line %1,%2,%3,%4 %5").arg(n(x1), n(y1), n(x2), n(y2), hexColour(c)) + pen(w);
    }
    void doBox(double x, double y, double w, double h, qint32 c, bool filled, int width) override {
        ops << QStringLiteral("box %1,%2,%3,%4 %5").arg(n(x), n(y), n(w), n(h), hexColour(c)) +
                   (filled ? QStringLiteral(" filled") : pen(width));
    }
    void doArc(double cx, double cy, double r, double s, double e, qint32 c, int w) override {
        ops << QStringLiteral("arc %1,%2,%3,%4,%5 %6").arg(n(cx), n(cy), n(r), n(s), n(e), hexColour(c)) + pen(w);
    }
    void doPoint(double x, double y, qint32 c, int) override {
        ops << QStringLiteral("point %1,%2 %3").arg(n(x), n(y), hexColour(c));
    }
    void doText(double x, double y, const QString& text, qint32 c) override {
        ops << QStringLiteral("text %1,%2 %3 %4 %5")
                       .arg(n(x), n(y), fontName, n(fontSize),
                            fontBold ? QStringLiteral("bold") : QStringLiteral("plain")) +
                   (c != 0 ? QLatin1Char(' ') + hexColour(c) : QString()) + QLatin1Char('|') + text;
    }
    double doLineHeight() const override { return 200; }
    double doTextWidth(const QString& text) const override { return 100.0 * text.size(); }

private:
    static QString pen(int w) { return w == 2 ? QString() : QStringLiteral(" pen%1").arg(w); }
};

// A scroll bar of plain numbers; sets are logged as "value=n" and "max=n".
class FakeScroll : public LadderScroll {
public:
    int val = 0;
    int max = 0;
    QStringList calls;
    int value() const override { return val; }
    void setValue(int v) override {
        calls << QStringLiteral("value=%1").arg(v);
        val = v;
    }
    int maximum() const override { return max; }
    void setMaximum(int m) override {
        calls << QStringLiteral("max=%1").arg(m);
        max = m;
    }
};

// The window: a recording canvas, a fake scroll bar, and a log of what the logic asked of the window.
class FakePictView : public FormpictView {
public:
    RecordingCanvas canvas;
    FakeScroll scroll;
    QStringList calls;
    void setCaption(const QString& c) override { calls << QStringLiteral("caption|") + c; }
    void showInFront() override { calls << QStringLiteral("show"); }
    void hideWindow() override { calls << QStringLiteral("hide"); }
    LadderCanvas& picture() override { return canvas; }
    LadderScroll& scrollBar() override { return scroll; }
    double innerWidth() const override { return 14895; }
    double innerHeight() const override { return 7935; }
    double scrollBarWidth() const override { return 255; }
    void placeControls(double left, double height, double width) override {
        calls << QStringLiteral("place|%1|%2|%3").arg(n(left), n(height), n(width));
    }
    void refreshPicture() override { calls << QStringLiteral("refresh"); }
};

// A fixture file as text, its line ends made CR LF.
inline QString fixtureText(const QString& name) {
    QFile f(testenv::fixture(QStringLiteral("ladder/") + name));
    if (!f.open(QIODevice::ReadOnly)) return QString();
    QString t = QString::fromUtf8(f.readAll());
    t.remove(QLatin1Char('\r'));
    return t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

// What the window converts for an application whose block body is NAME.app: the body, which begins with the line
// end of the block's caption line, and a CR LF after it.
inline QString applicationBody(const QString& name) {
    QString body = fixtureText(name + QStringLiteral(".app"));
    if (body.endsWith(QStringLiteral("\r\n"))) body.chop(2);
    return QStringLiteral("\r\n") + body + QStringLiteral("\r\n");
}

struct Golden {
    QString listing;
    QString warnings;
};

// The golden listing of NAME.lad (its lines each ended by CR LF) and its warnings (lines joined by CR LF).
inline Golden golden(const QString& name) {
    const QString text = fixtureText(name + QStringLiteral(".lad"));
    const QString marker = QStringLiteral("=== Avisos ===\r\n");
    const qsizetype at = text.indexOf(marker);
    Golden g;
    g.listing = at < 0 ? text : text.left(at);
    g.warnings = at < 0 ? QString() : text.mid(at + marker.size());
    if (g.warnings.endsWith(QStringLiteral("\r\n"))) g.warnings.chop(2);
    return g;
}

// A text as a comparable string whose line ends show ("\r\n" and a new line), so that failures print a diff.
inline std::string shown(const QString& s) {
    return QString(s).replace(QStringLiteral("\r\n"), QStringLiteral("\\r\\n\n")).toStdString();
}

}  // namespace laddertest
