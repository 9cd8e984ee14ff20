// The redraw of a drawing on a kept picture after a change: where only some element records changed in place, it
// draws the region they left and entered, and the picture is then, pixel for pixel, what a whole redraw of the
// changed drawing makes of it.
#include "drawingtest.h"
#include "placedsymbols.h"

namespace {

using namespace Moduledraw;

constexpr double kWidth = 7500;
constexpr double kHeight = 4500;

class DrawingRedraw : public DrawingTest {
protected:
    DrawingRedraw() {
        loadShippedLibrary();
        newDrawing();
        kept.setSize(kWidth, kHeight);
    }

    // Places a symbol of each palette entry in turn on a grid whose cells are smaller than many symbols, so that
    // neighbours overlap; texts and pictures left out.
    void placeSymbols(int count) {
        const QStringList paths = placedsymbols::paletteSymbolPaths();
        ASSERT_FALSE(paths.isEmpty());
        for (int i = 0; i < count; ++i)
            keys << add(
                placedsymbols::placedSymbol(paths.at(i % paths.size()), 400 + (i % 10) * 700, 400 + (i / 10) * 650));
    }
    // Two contacts, the second one's left terminal wired to the first one's right terminal.
    void placeWiredPair() {
        for (int i = 0; i < 2; ++i) {
            const QString held = i == 0 ? QString() : QStringLiteral("R&") + keys.last() + QStringLiteral("[02]");
            keys << add(
                element(QStringLiteral("ETT999"), {{1, QStringLiteral("LIN")},
                                                   {8, QStringLiteral("1")},
                                                   {14, QStringLiteral("500")},
                                                   {16, QString::number(1500 + i * 2000)},
                                                   {17, QStringLiteral("3800")},
                                                   {29, QStringLiteral("-500;0;500;0")},
                                                   {30, QStringLiteral("CN$;") + held + QStringLiteral(";L;;R")}}));
        }
    }

    // Sets fields of an element and draws the drawing again on the kept picture.
    void change(const QString& key, std::initializer_list<std::pair<int, QString>> fields) {
        QStringList f = elementFields(currentDrawing() + QLatin1Char('.') + key);
        ASSERT_GE(f.size(), 40) << key.toStdString();
        for (const auto& [n, value] : fields) f[n] = value;
        ASSERT_TRUE(rewriteElement(key, f, QStringLiteral("NO_PUSH")));
        redrawCurrent(&kept);
    }

    // A whole redraw of the current drawing on a new picture that starts from the kept picture's state.
    void expectAWholeRedraw(const char* what) {
        ImageCanvas whole;
        whole.setSize(kWidth, kHeight);
        whole.setState(kept.state());
        Dibujaplano(currentContent(), &whole);
        EXPECT_TRUE(kept.image() == whole.image()) << what;
        EXPECT_TRUE(kept.composed() == whole.composed()) << what;
        EXPECT_TRUE(kept.state() == whole.state()) << what;
    }

    ImageCanvas kept;
    QStringList keys;
};

TEST_F(DrawingRedraw, ARedrawAfterAChangeInPlaceShowsWhatAWholeRedrawShows) {
    placeSymbols(40);
    placeWiredPair();
    redrawCurrent(&kept);
    redrawCurrent(&kept);  // from the state the first redraw left
    const QString symbol = keys.at(13);
    const QString neighbour = keys.at(14);
    const QString wired = keys.at(40);
    const struct {
        const char* what;
        std::function<void()> apply;
        bool inPlace;  // drawn by the region it concerns
    } cases[] = {
        {"nothing changed", [&] { redrawCurrent(&kept); }, true},
        {"a symbol moved a little",
         [&] {
             change(symbol, {{16, QStringLiteral("2575")}});
         },
         true},
        {"a symbol moved onto its neighbour",
         [&] {
             change(symbol, {{16, QStringLiteral("2900")}, {17, QStringLiteral("1250")}});
         },
         true},
        {"a symbol turned",
         [&] {
             change(neighbour, {{19, QStringLiteral("1")}});
         },
         true},
        {"a symbol scaled",
         [&] {
             change(neighbour, {{8, QStringLiteral("2")}});
         },
         true},
        {"a wired contact moved",
         [&] {
             change(wired, {{17, QStringLiteral("3500")}});
         },
         true},
        {"a wired contact moved far, its wire with it",
         [&] {
             change(wired, {{16, QStringLiteral("700")}, {17, QStringLiteral("2300")}});
         },
         true},
        {"a symbol moved far away",
         [&] {
             change(symbol, {{16, QStringLiteral("6800")}, {17, QStringLiteral("4000")}});
         },
         true},
        {"two symbols changed at once",
         [&] {
             QStringList f = elementFields(currentDrawing() + QLatin1Char('.') + keys.at(3));
             f[16] = QStringLiteral("2200");
             rewriteElement(keys.at(3), f, QStringLiteral("NO_PUSH"));
             f = elementFields(currentDrawing() + QLatin1Char('.') + keys.at(5));
             f[17] = QStringLiteral("900");
             rewriteElement(keys.at(5), f, QStringLiteral("NO_PUSH"));
             redrawCurrent(&kept);
         },
         true},
        {"a symbol added",
         [&] {
             keys << add(element(QStringLiteral("ETT999"), {{1, QStringLiteral("LIN")},
                                                            {8, QStringLiteral("1")},
                                                            {9, QStringLiteral("1")},
                                                            {14, QStringLiteral("600")},
                                                            {16, QStringLiteral("1000")},
                                                            {17, QStringLiteral("1000")}}));
             redrawCurrent(&kept);
         },
         false},
        {"a symbol moved after the one added",
         [&] {
             change(keys.at(20), {{16, QStringLiteral("3000")}});
         },
         true},
        {"a symbol taken out",
         [&] {
             Guardaelemento(QString(), QStringLiteral("CL:") + currentDrawing() + QLatin1Char('.') + keys.at(7), &kept,
                            QStringLiteral("NO_PUSH"));
         },
         false},
        {"the picture drawn on",
         [&] {
             kept.line(0, 0, kWidth, kHeight, 0xFF);
             redrawCurrent(&kept);
         },
         false},
        {"the grid hidden",
         [&] {
             Estadorejilla(QStringLiteral("TRUE"));
             redrawCurrent(&kept);
         },
         false},
        {"a symbol moved without the grid",
         [&] {
             change(symbol, {{16, QStringLiteral("2400")}});
         },
         true},
    };
    for (const auto& c : cases) {
        const quint64 before = kept.revision();
        c.apply();
        // A whole redraw clears the picture first; a redraw of a region draws on the second picture alone.
        EXPECT_EQ(kept.revision() == before, c.inPlace) << c.what;
        expectAWholeRedraw(c.what);
    }
}

// A picture that keeps nothing is drawn whole by every redraw.
TEST_F(DrawingRedraw, APictureThatKeepsNothingIsDrawnWhole) {
    placeSymbols(3);
    RecordingCanvas recording;
    recording.setSize(kWidth, kHeight);
    redrawCurrent(&recording);
    recording.ops.clear();
    redrawCurrent(&recording);
    EXPECT_EQ(recording.ops.value(0), QStringLiteral("clear"));
    EXPECT_GT(recording.ops.size(), 10);
}

}  // namespace
