// The example applications the program ships: their tasks read and drive the application's variables through
// task pins, and the editor lays them out, when one is opened, with every state box, condition label and task
// block where nothing else covers it (the editor's zones, with the pinned font); every paint of one draws the same
// picture.
#include <QImage>
#include <QRectF>
#include <QRegularExpression>

#include <array>
#include <cmath>
#include <limits>

#include "../../bench/appgen.h"  // the benchmarks' generated application
#include "store/filestest.h"
#include "taskeditor/editorcanvas.h"
#include "taskeditor/editortest.h"
#include "taskeditor/imagesurface.h"
#include "taskeditor/templatepins.h"
#include "taskeditor/textmetrics.h"

namespace {

const QString kBar = QString(QChar(0xA6));

// A zone of the map with the key items the checks read.
struct Area {
    QRectF rect;
    QString name;
    QString reference;
    QString kind;
    // The width of the text's first line, measured as a label measures it (blanks as quotes), at most a label's
    // width: a label's zone that is narrower cuts the line short.
    double shownWidth() const {
        QString first = name.section(QStringLiteral("\r\n"), 0, 0);
        first.replace(QLatin1Char(' '), QLatin1Char('"'));
        return qMin(2000.0, TextMetrics::canvasFont().width(first, false));
    }
    std::string text() const { return QStringLiteral("%1 %2 %3").arg(kind, reference, name.left(40)).toStdString(); }
};

class ShippedExamples : public FilesTest {
protected:
    // Opens a shipped file (an example of Kvz, or the default template of Kvn) as the program does and paints the
    // editor.
    void open(const QString& name) {
        const QString folder = name.endsWith(QLatin1String(".Kvn")) ? QStringLiteral("/Kvn/") : QStringLiteral("/Kvz/");
        ASSERT_EQ(core.Leerarchivo(testenv::dataDir() + folder + name), -1);
        view.Controledit(QStringLiteral("LOAD"), QString());
    }
    // The zones of one kind (key item 3) whose class (item 4) is the given one.
    QList<Area> zones(const char* kind, const char* klass) {
        QList<Area> out;
        for (int i = 0; i < view.zones().count(); ++i) {
            const Zone& z = view.zones().zone(i);
            const QStringList items = z.key.split(kBar);
            if (items.value(3) != QLatin1String(kind) || items.value(4) != QLatin1String(klass)) continue;
            out.append(
                {QRectF(QPointF(z.x0, z.y0), QPointF(z.x1, z.y1)), items.value(0), items.value(1), items.value(3)});
        }
        return out;
    }
    // The task window that owns a reference ("TSK" and its number at its end).
    Area window(const QString& reference) {
        for (const Area& w : zones("SEC", "WIN"))
            if (reference.endsWith(w.reference)) return w;
        return {};
    }

    editortest::FakePorts ports{&core};
    EditorCanvas view{TextMetrics::canvasFont()};
};

// Two rectangles overlap when they share more than an edge.
bool overlap(const QRectF& a, const QRectF& b) { return a.intersected(b).width() > 0 && a.intersected(b).height() > 0; }

// Inside the window's content: below its caption strip and within its frame.
bool inside(const QRectF& r, const QRectF& window) {
    const QRectF content = window.adjusted(0, 315, 0, 0);
    return content.contains(r);
}

TEST_F(ShippedExamples, NothingCoversAStateBoxAConditionLabelOrATaskBlock) {
    for (const char* name : {"Semaforo.Kvr", "Bomba.Kvr", "Marcha_Paro.Kvr", "Base.Kvn"}) {
        SCOPED_TRACE(name);
        open(QLatin1String(name));
        const QList<Area> states = zones("ETD", "WIN");
        const QList<Area> labels = zones("CND", "TRN");
        const bool example = !QLatin1String(name).endsWith(QLatin1String(".Kvn"));
        EXPECT_GE(states.size(), example ? 2 : 1);
        EXPECT_GE(labels.size(), example ? 2 : 1);

        for (int i = 0; i < states.size(); ++i) {
            EXPECT_TRUE(inside(states.at(i).rect, window(states.at(i).reference).rect)) << states.at(i).text();
            for (int j = i + 1; j < states.size(); ++j)
                EXPECT_FALSE(overlap(states.at(i).rect, states.at(j).rect))
                    << states.at(i).text() << " / " << states.at(j).text();
        }
        for (const Area& label : labels) {
            // Every label shows its whole first line: the start origin's too, which stands beside its state.
            EXPECT_EQ(label.rect.width(), label.shownWidth()) << label.text();
            EXPECT_TRUE(inside(label.rect, window(label.reference).rect)) << label.text();
            for (const Area& state : states)
                EXPECT_FALSE(overlap(label.rect, state.rect)) << label.text() << " / " << state.text();
            for (const Area& other : labels) {
                if (&other == &label) continue;
                EXPECT_FALSE(overlap(label.rect, other.rect)) << label.text() << " / " << other.text();
            }
        }

        // The application view's task blocks and their pins lie outside every task window.
        QList<Area> blockParts = zones("BLK", "WIN");
        blockParts += zones("VIN", "CENT");
        blockParts += zones("VOT", "RIGT");
        EXPECT_GE(blockParts.size(), example ? 3 : 1);
        for (const Area& part : blockParts)
            for (const Area& w : zones("SEC", "WIN")) EXPECT_FALSE(overlap(part.rect, w.rect)) << part.text();
    }
}

// Every state and special block shows its whole title with the program's font, the special blocks shown in the
// examples and in the default template and a state given a long name. In the default template the start origin's
// label and condition stay clear of the blocks beside them, also of a block widened by its maneuver (the examples
// place their first state closer to the blocks' column than the start origin's label and condition need).
TEST_F(ShippedExamples, TitlesShowWholeAndTheStartOriginKeepsClearOfTheBlocks) {
    EditorCanvas recorded(TextMetrics::canvasFont(),
                          [](const TextMetrics& m) { return std::make_unique<editortest::RecordingSurface>(m); });
    const auto ops = [&](int n) -> QStringList& {
        return static_cast<editortest::RecordingSurface&>(recorded.window(n)).ops;
    };
    const struct {
        const char* file;
        const char* flags;     // of the special blocks
        const char* maneuver;  // given to the restart block
        bool whole;            // the start origin's condition shows its first line whole
    } cases[] = {
        {"Semaforo.Kvr", "1;1;1;1", "", false},
        {"Bomba.Kvr", "1;1;1;1", "", false},
        {"Marcha_Paro.Kvr", "1;1;1;1", "", false},
        {"Base.Kvn", "1;1;1;1", "", true},
        {"Base.Kvn", "0;1;0;0", "", true},
        {"Base.Kvn", "0;1;0;0", "FLG.BHV000.All;VAR.OUT000.$SALIDA_1;FNC.LET.=;CPL.SON000.$ON;XTN.NOV000.No_Var", true},
        // A block this wide leaves the condition the room before its target's box only for its start.
        {"Base.Kvn", "0;1;0;0",
         "FLG.BHV000.All;VAR.OUT000.$Bomba_Principal_Arranque;FNC.LET.=;CPL.SON000.$ON;XTN.NOV000.No_Var", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.flags + " " + c.maneuver);
        const QString folder = QLatin1String(c.file).endsWith(QLatin1String(".Kvn")) ? QStringLiteral("/Kvn/")
                                                                                     : QStringLiteral("/Kvz/");
        ASSERT_EQ(core.Leerarchivo(testenv::dataDir() + folder + QLatin1String(c.file)), -1);
        core.Regpropsave(QStringLiteral(";TSK000"), QStringLiteral("||||||||||||") + QLatin1String(c.flags));
        core.Regpropsave(QStringLiteral(";EST000TSK000"), QStringLiteral("Esperando_arranque_motor"));
        if (*c.maneuver) {
            QString name;
            core.Agregaregistro(QStringLiteral(":MNB000EST750TSK000"), QStringLiteral("MNBEST750TSK000"), name, 0,
                                QString(), 0);
            core.Regpropsave(QStringLiteral(":MNB000EST750TSK000"), QLatin1Char('|') + QLatin1String(c.maneuver));
        }
        for (int n = 0; n < EditorCanvas::kWindows; ++n) ops(n).clear();
        recorded.Controledit(QStringLiteral("LOAD"), QString());

        int titles = 0;
        QList<QRectF> blocks;
        for (int i = 0; i < recorded.zones().count(); ++i) {
            const Zone& z = recorded.zones().zone(i);
            const QStringList items = z.key.split(kBar);
            if (items.value(3) == QLatin1String("ETD") && items.value(4) == QLatin1String("WIN") &&
                items.value(1).mid(3, 3).toInt() >= 600)
                blocks << QRectF(QPointF(z.x0, z.y0), QPointF(z.x1, z.y1));
            if (items.value(3) != QLatin1String("NME")) continue;
            ++titles;
            const int n = items.value(1).right(3).toInt();
            EXPECT_EQ(ops(n).filter(QStringLiteral(" '") + items.value(0) + QStringLiteral("' ")).size(), 1)
                << items.value(0).toStdString();
        }
        EXPECT_EQ(blocks.size(), QLatin1String(c.flags).count(QLatin1Char('1')));
        EXPECT_GE(titles, blocks.size() + 1);
        if (!QLatin1String(c.file).endsWith(QLatin1String(".Kvn"))) continue;

        // The start origin's label ("text x,y 'Inicio'" on the window) and its condition, whose first line shows
        // whole.
        const Surface& w = recorded.window(0);
        const QStringList start = ops(0).filter(QStringLiteral(" 'Inicio' "));
        ASSERT_EQ(start.size(), 1);
        const QStringList at = start.first().section(QLatin1Char(' '), 1, 1).split(QLatin1Char(','));
        const double textWidth = TextMetrics::canvasFont().width(QStringLiteral("Inicio"), false);
        const QRectF label(w.left() + at.value(0).toDouble() - 100, w.top() + at.value(1).toDouble(), textWidth + 100,
                           200);
        QList<QRectF> parts{label};
        for (int i = 0; i < recorded.zones().count(); ++i) {
            const Zone& z = recorded.zones().zone(i);
            const QStringList items = z.key.split(kBar);
            if (items.value(3) != QLatin1String("CND") || items.value(1) != QLatin1String("ORG000TSK000")) continue;
            const Area condition{QRectF(QPointF(z.x0, z.y0), QPointF(z.x1, z.y1)), items.value(0), {}, {}};
            if (c.whole) {
                EXPECT_EQ(condition.rect.width(), condition.shownWidth()) << condition.text();
            }
            EXPECT_GT(condition.rect.width(), 0);
            parts << condition.rect;
        }
        ASSERT_EQ(parts.size(), 2);
        for (const QRectF& part : parts)
            for (const QRectF& block : blocks) EXPECT_FALSE(overlap(part, block));
    }
}

// A task window is shown within the canvas, its title strip, corner buttons and size handle where the pointer reaches
// them, on the canvas of a 1024 × 768, a 1366 × 768 and a 1920 × 1080 screen (above the coordinates strip when it is
// shown): moved left and up as far as it must, and no larger than the canvas. The application keeps the place it
// stores, and a larger canvas shows the window there again.
TEST_F(ShippedExamples, TaskWindowsAreShownWithinTheCanvas) {
    const QSizeF canvases[] = {{15360, 10170}, {20490, 10170}, {28800, 14850}, {12000, 5000}};
    for (const char* name : {"Semaforo.Kvr", "Bomba.Kvr", "Marcha_Paro.Kvr", "Base.Kvn"}) {
        open(QLatin1String(name));
        const QString stored = core.Regpropval(QStringLiteral(";TSK000"), QStringLiteral("7"));
        for (const bool strip : {false, true}) {
            ports.optionFake.values[QStringLiteral("Opcion_VerCoordenadas")] = strip ? QStringLiteral("1") : QString();
            for (const QSizeF& canvas : canvases) {
                SCOPED_TRACE(testing::Message() << name << " " << canvas.width() << "x" << canvas.height()
                                                << (strip ? " with the coordinates strip" : ""));
                view.canvas().setGeometry(0, 0, canvas.width(), canvas.height());
                view.Controledit(QStringLiteral("PAINT"), QString());
                const QRectF room(0, 0, canvas.width(), canvas.height() - (strip ? 285 : 0));
                const Surface& w = view.window(0);
                ASSERT_TRUE(w.visible());
                EXPECT_TRUE(room.contains(QRectF(w.left(), w.top(), w.width(), w.height())));
                int handles = 0;
                for (const char* kind : {"CPS", "CM1", "CM2", "SZS", "MVS"}) {
                    for (const Area& a : zones(kind, "WIN")) {
                        ++handles;
                        EXPECT_TRUE(room.contains(a.rect)) << a.text();
                    }
                }
                EXPECT_EQ(handles, 5);
                EXPECT_EQ(core.Regpropval(QStringLiteral(";TSK000"), QStringLiteral("7")), stored);
            }
        }
        // Where the canvas holds it, the window stands where the application places it.
        ports.optionFake.values.clear();
        view.canvas().setGeometry(0, 0, 28800, 14850);
        view.Controledit(QStringLiteral("PAINT"), QString());
        const Surface& w = view.window(0);
        const QStringList place = (stored.isEmpty() ? QStringLiteral("3000;2000;10000;7000") : stored).split(';');
        EXPECT_EQ(QRectF(w.left(), w.top(), w.width(), w.height()),
                  QRectF(place.value(0).toDouble(), place.value(1).toDouble(), place.value(2).toDouble(),
                         place.value(3).toDouble()))
            << name;
    }
}

using appgen::DropOn;

// A transition made with the gesture in the default template: its label covers no state box, wherever the target
// state stands around the first one; a return to the previous state's label neither.
TEST_F(ShippedExamples, ANewTransitionsLabelCoversNoStateBox) {
    struct Case {
        const char* second;  // where the second state stands
        const char* target;
    };
    const Case cases[] = {
        {"8000|450", ";EST001TSK000"},   // beside the first
        {"1500|450", ";EST001TSK000"},   // beside it, to the left
        {"5000|2200", ";EST001TSK000"},  // below it
        {"1500|2500", ";EST001TSK000"},  // below it, to the left
        {"5000|2200", ";DTN"},           // back to the previous state
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.second) + " " + c.target);
        open(QStringLiteral("Base.Kvn"));
        QString name;
        ASSERT_FALSE(core.Agregaregistro(QStringLiteral(";ESTESTTSK000"), QStringLiteral("ESTTSK000"), name, 0,
                                         QLatin1String(c.second), 0)
                         .isEmpty());
        core.Regpropsave(QStringLiteral(";EST001TSK000"), QLatin1Char('|') + QLatin1String(c.second));
        DropOn drop(core, QLatin1String(c.target));
        core.setConnectionWait(&drop);
        core.Inicioconexion(QStringLiteral(";EST000TSK000"), QStringLiteral("Transición"), QString(), QString());
        core.setConnectionWait(nullptr);
        view.Controledit(QStringLiteral("PAINT"), QString());

        QList<Area> labels = zones("CND", "TRN");
        labels.removeIf([](const Area& a) { return !a.reference.startsWith(QLatin1String("TRN")); });
        ASSERT_EQ(labels.size(), 1);
        const QList<Area> states = zones("ETD", "WIN");
        EXPECT_EQ(states.size(), 2);
        for (const Area& state : states) EXPECT_FALSE(overlap(labels.first().rect, state.rect)) << state.text();
    }
}

// The connection lines keep apart and off the connection points of other elements, on a canvas as wide as a small,
// a middle and a large screen give it: in the examples as shipped, and in the default template once two of its inputs
// are linked to two new input pins of its task as a user links them (a pin added to the block, then a connection drawn
// from the input's connection point to the pin).
TEST_F(ShippedExamples, ConnectionLinesKeepApartAndOffOtherConnectionPoints) {
    struct Case {
        const char* file;
        int pins;   // input pins added to the first task and linked to the inputs of the same number
        int links;  // the connections the view draws
    };
    const Case cases[] = {
        {"Base.Kvn", 2, 2},
        {"Semaforo.Kvr", 0, 5},
        {"Bomba.Kvr", 0, 6},
        {"Marcha_Paro.Kvr", 0, 3},
    };
    for (const double width : {15360.0, 20490.0, 28800.0}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.file) + " " + std::to_string(width));
            open(QLatin1String(c.file));
            for (int p = 0; p < c.pins; ++p) {
                QString name;
                ASSERT_FALSE(core.Agregaregistro(QStringLiteral(":TIN000TSK000"), QStringLiteral("TINTSK000"), name, 0,
                                                 QString(), 0)
                                 .isEmpty());
                const QString number = QStringLiteral("00") + QString::number(p);
                DropOn drop(core, QStringLiteral(":TIN") + number + QStringLiteral("TSK000"));
                core.setConnectionWait(&drop);
                core.Inicioconexion(QStringLiteral(":INP") + number, QString(), QString(), QString());
                core.setConnectionWait(nullptr);
            }
            view.canvas().setGeometry(0, 0, width, 8895);
            view.Controledit(QStringLiteral("PAINT"), QString());
            EXPECT_EQ(view.links().size(), size_t(c.links));
            editortest::expectLinesApart(view);
        }
    }
}

// An application text with a copy of its first task's block (task 0) after it as task 1.
QString withTaskCopied(const QString& text) {
    const qsizetype from = text.indexOf(QLatin1String("<;TSK000>"));
    const qsizetype to = text.indexOf(QLatin1String("</TSK000>")) + 9;
    QString copy = text.mid(from, to - from);
    return QString(text).insert(
        to, QStringLiteral("\r\n") + copy.replace(QLatin1String("TSK000"), QLatin1String("TSK001")));
}

// The default template with a copy of its task's block beside it as a second task, four input pins of each task linked
// to the first four inputs and four output pins to outputs of their own.
QString twoTasksLinked(const QString& text) {
    QString two = withTaskCopied(text);
    two.replace(QRegularExpression(QStringLiteral("<;TSK000>(\\w+)\\|\\|\\d+\\|\\d+\\|")),
                QStringLiteral("<;TSK000>\\1||5000|600|"));
    two.replace(QRegularExpression(QStringLiteral("<;TSK001>(\\w+)\\|\\|\\d+\\|\\d+\\|")),
                QStringLiteral("<;TSK001>OTRA||11000|630|"));
    for (int t = 0; t < 2; ++t) {
        const QString task = QStringLiteral("TSK00") + QString::number(t);
        QString inputs;
        QString outputs;
        for (int p = 0; p < 4; ++p) {
            const QString n = QStringLiteral("00") + QString::number(p);
            inputs += QStringLiteral("\r\n<:TIN%1%2>E%3_%4|||:INP%1||E%3_%4||").arg(n, task).arg(p).arg(t);
            outputs += QStringLiteral("\r\n<:TOT%1%2>S%3_%4|||:OUT00%3||S%3_%4||").arg(n, task).arg(4 * t + p).arg(t);
        }
        two.replace(QStringLiteral("<TIN%1>Entradas").arg(task), QStringLiteral("<TIN%1>Entradas").arg(task) + inputs);
        two.replace(QStringLiteral("<TOT%1>Salidas").arg(task), QStringLiteral("<TOT%1>Salidas").arg(task) + outputs);
    }
    return two;
}

// The two tasks above: the lines into the second task keep apart from those out of the first, which pass it on rows
// 30 twips off theirs (on a small and a large screen). A line that must cross the other task's lines may cross a label
// line instead.
TEST_F(ShippedExamples, LinesIntoATaskKeepApartFromThoseOutOfTheTaskBesideIt) {
    for (const double width : {20490.0, 28800.0}) {
        SCOPED_TRACE(width);
        open(QStringLiteral("Base.Kvn"));
        setText(twoTasksLinked(core.coreText()));
        view.Controledit(QStringLiteral("LOAD"), QString());
        view.canvas().setGeometry(0, 0, width, 8895);
        view.Controledit(QStringLiteral("PAINT"), QString());
        EXPECT_EQ(view.links().size(), 16u);
        EXPECT_EQ(view.routingEffort().found, 16);
        editortest::expectLinesApart(view, editortest::LabelLines::Crossed);
    }
}

// Two pins driving one variable, as a file may hold them (a connection record of the second task naming an output of
// the first task's pin): both lines are searched for and reach the variable, the second joining the first.
TEST_F(ShippedExamples, TwoPinsDrivingOneVariableBothReachIt) {
    for (const double width : {20490.0, 28800.0}) {
        SCOPED_TRACE(width);
        open(QStringLiteral("Base.Kvn"));
        QString text = twoTasksLinked(core.coreText());
        text.replace(QStringLiteral("<CNXTSK001>Conexiones"),
                     QStringLiteral("<CNXTSK001>Conexiones\r\n<:CNX000TSK001>Connect_1|||:TOT000TSK001||:OUT001||||"));
        setText(text);
        view.Controledit(QStringLiteral("LOAD"), QString());
        view.canvas().setGeometry(0, 0, width, 8895);
        view.Controledit(QStringLiteral("PAINT"), QString());
        ASSERT_EQ(view.links().size(), 17u);
        EXPECT_EQ(view.routingEffort().searched, 17);
        EXPECT_EQ(view.routingEffort().found, 17);
        editortest::expectLinesApart(view, editortest::LabelLines::Crossed);
    }
}

// A task block whose place in the file is damaged, as far off as 3E18 twips, is drawn at the nearest place where a
// block may stand: at the foot of what the view shows (on this canvas, 19335 by 8895, a block 1100 high stands at 7780
// at most) or at its top, across within the room between the columns (its left edge from 4960 to 12275); its copy,
// stored at the same place, just above or below it, or beside it where that is nearer to the place stored. The line
// between them is routed within the router's budget.
TEST_F(ShippedExamples, ADamagedBlockPlaceIsDrawnWithinTheView) {
    struct Case {
        const char* x;
        const char* y;
        QPointF first;
        QPointF copy;
    };
    const Case cases[] = {
        {"6000", "3E18", {6000, 7780}, {11960, 7780}},
        {"3E18", "750", {12275, 750}, {12275, 2450}},
        {"-3E18", "-3E18", {4960, 0}, {4960, 1700}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.x) + " " + c.y);
        open(QStringLiteral("Marcha_Paro.Kvr"));
        QString text = core.coreText();
        const QString place = QStringLiteral("<;TSK000>MOTOR||%1|%2|").arg(QLatin1String(c.x), QLatin1String(c.y));
        ASSERT_TRUE(text.contains(QLatin1String("<;TSK000>MOTOR||6000|750|")));
        text.replace(QLatin1String("<;TSK000>MOTOR||6000|750|"), place);
        // The copy, linked from the first task's output; the variables linked to neither.
        text = withTaskCopied(text);
        text.replace(QRegularExpression(QStringLiteral("(<:T(IN|OT)\\d{3}TSK00\\d>\\w+\\|\\|\\|):(INP|OUT)\\d{3}")),
                     QStringLiteral("\\1"));
        text.replace(QLatin1String("<:TIN000TSK001>Marcha|||"), QLatin1String("<:TIN000TSK001>Marcha|||:TOT000TSK000"));
        setText(text);
        view.Controledit(QStringLiteral("LOAD"), QString());
        view.Controledit(QStringLiteral("PAINT"), QString());
        const QList<Area> blocks = zones("BLK", "WIN");
        ASSERT_EQ(blocks.size(), 2);
        EXPECT_EQ(blocks[0].rect.topLeft(), c.first);
        EXPECT_EQ(blocks[1].rect.topLeft(), c.copy);
        ASSERT_EQ(view.links().size(), 1u);
        EXPECT_LE(view.routingEffort().steps, view.routingEffort().budget);
        ASSERT_FALSE(view.routes().front().empty());
        EXPECT_EQ(view.routes().front().front().p1(), view.links().front().start);
        EXPECT_EQ(view.routes().front().back().p2(), view.links().front().end);
    }
}

// Conditions and maneuvers name the task's pins, never an interface variable itself; every pin is linked to a
// variable of the application.
TEST_F(ShippedExamples, TasksReachTheirVariablesThroughLinkedPins) {
    const QStringList interfaceKinds{"INP", "OUT", "CMD", "AJS", "EVN", "MON", "ATR"};
    for (const char* name : {"Semaforo.Kvr", "Bomba.Kvr", "Marcha_Paro.Kvr"}) {
        SCOPED_TRACE(name);
        open(QLatin1String(name));
        const QString text = core.coreText();
        int pins = 0;
        for (const QString& line : text.split(QStringLiteral("\r\n"))) {
            if (!line.startsWith(QLatin1String("<:"))) continue;
            const QString kind = line.mid(2, 3);
            const QStringList fields = line.mid(line.indexOf(QLatin1Char('>')) + 1).split(QLatin1Char('|'));
            if (kind == QLatin1String("TIN") || kind == QLatin1String("TOT")) {
                ++pins;
                const QString link = fields.value(3);
                EXPECT_FALSE(link.isEmpty()) << line.toStdString();
                EXPECT_TRUE(text.contains(QStringLiteral("\r\n<") + link + QLatin1Char('>'))) << line.toStdString();
            } else if (kind == QLatin1String("TRN") || kind == QLatin1String("ORG") || kind == QLatin1String("MNB")) {
                // The condition tokens are field 4, the action tokens field 1; a token's reference follows its kind.
                for (const QString& token : fields.value(kind == QLatin1String("MNB") ? 1 : 4).split(QLatin1Char(';')))
                    EXPECT_FALSE(interfaceKinds.contains(token.mid(4, 3))) << line.toStdString();
            }
        }
        EXPECT_GE(pins, 3);
    }
}

// Every paint of the same text draws the same picture; the wide bus trunk of the "pinbus" option stays wide.
TEST_F(ShippedExamples, EveryPaintOfTheSameTextDrawsTheSamePicture) {
    open(QStringLiteral("Marcha_Paro.Kvr"));
    core.Regpropsave(QStringLiteral(":DVC011"), QStringLiteral("||1|"));
    ASSERT_EQ(core.Regpropval(QStringLiteral(":DVC011"), QStringLiteral("2")), QStringLiteral("1"));
    // A view that paints this text first.
    EditorCanvas fresh(TextMetrics::canvasFont());
    fresh.canvas().setGeometry(0, 0, view.canvas().width(), view.canvas().height());
    std::array<QImage, 3> paints;
    for (QImage& picture : paints) {
        // A highlight of no pin, and then none, makes the view draw itself anew.
        fresh.Controledit(QStringLiteral("HIGLIG"), QStringLiteral("INP999"));
        fresh.Controledit(QStringLiteral("PAINT"), QString());
        fresh.Controledit(QStringLiteral("HIGCLS"), QString());
        fresh.Controledit(QStringLiteral("PAINT"), QString());
        picture = static_cast<ImageSurface&>(fresh.canvas()).image().copy();
    }
    EXPECT_TRUE(paints[1] == paints[0]) << "second paint";
    EXPECT_TRUE(paints[2] == paints[0]) << "third paint";
}

// Views a user draws, on a large screen.
using DrawnViews = ShippedExamples;

// The largest application view a user draws (24 tasks of 32 input and 32 output pins, their blocks three in a row) with
// one pin of each block linked by the editor's gesture, as the benchmarks draw it: long lines past many blocks, each
// of which has a way. Every one is searched for and found; none takes the lanes lines took before there was a search.
TEST_F(DrawnViews, EveryLinkOfTheLargestViewThatHasAWayIsFound) {
    setText(appgen::largestView(1));
    view.Controledit(QStringLiteral("LOAD"), QString());
    view.canvas().setGeometry(0, 0, 28800, 15000);
    view.Controledit(QStringLiteral("PAINT"), QString());
    ASSERT_EQ(view.links().size(), 32u);
    EXPECT_EQ(view.routingEffort().searched, 32);
    EXPECT_EQ(view.routingEffort().found, 32);
    editortest::expectLinesApart(view, editortest::LabelLines::Crossed);
}

// The same view with every pin linked (896 links, most of which no search finds a way for within the router's
// budget): every line, searched for or not, keeps off the ends of the label lines but its own, and no label line lies
// ahead of another; the rows ahead of the labels' free ends are kept but where a crowded corridor lacks the room for
// its lines apart without them (at most as many rows run there as now; 137 before the rows ahead reached 120 twips
// about the labels, not 60, then 200 before lines kept as far off the connection points at the labels' ends).
TEST_F(DrawnViews, EveryLineOfTheLargestViewKeepsOffTheEndsOfOtherLabels) {
    setText(appgen::largestView());
    view.Controledit(QStringLiteral("LOAD"), QString());
    view.canvas().setGeometry(0, 0, 28800, 15000);
    view.Controledit(QStringLiteral("PAINT"), QString());
    ASSERT_EQ(view.links().size(), 896u);
    const editortest::DrawnLines drawn(view);
    editortest::expectLinesJoinTheirEnds(drawn);
    for (const std::string& passed : editortest::linesPastOtherLabelEnds(drawn)) ADD_FAILURE() << passed;
    for (const std::string& ahead : editortest::labelsAheadOfOthers(drawn)) ADD_FAILURE() << ahead;
    EXPECT_LE(editortest::linesAheadOfOtherLabels(drawn).size(), 204u);
}

// A new application (the default template) with a second task block's record placing it at the lower right of the
// view (the view shows it where a block may stand), its output pin linked to SALIDA_1 by the gesture, on a small, a
// middle and a large screen: its line keeps off the ends of the other outputs' label lines below SALIDA_1, which it
// would read as wired to.
TEST_F(DrawnViews, ALineFromTheLowerRightKeepsOffTheEndsOfOtherLabels) {
    const QPoint fromCorner[] = {{2400, 9100}, {2400, 6000}, {3300, 9100}, {5000, 9100}, {7000, 4000}};
    for (const double width : {15360.0, 20490.0, 28800.0})
        for (const QPoint& at : fromCorner) {
            const double x = width - at.x();
            SCOPED_TRACE(std::to_string(width) + " " + std::to_string(x) + "," + std::to_string(at.y()));
            open(QStringLiteral("Base.Kvn"));
            setText(withTaskCopied(core.coreText()));
            core.Regpropsave(QStringLiteral(";TSK001"), QStringLiteral("||%1|%2").arg(x).arg(at.y()));
            QString name;
            ASSERT_FALSE(
                core.Agregaregistro(QStringLiteral(":TOT000TSK001"), QStringLiteral("TOTTSK001"), name, 0, QString(), 0)
                    .isEmpty());
            DropOn drop(core, QStringLiteral(":OUT000"));
            core.setConnectionWait(&drop);
            core.Inicioconexion(QStringLiteral(":TOT000TSK001"), QString(), QString(), QString());
            core.setConnectionWait(nullptr);
            view.Controledit(QStringLiteral("LOAD"), QString());
            view.canvas().setGeometry(0, 0, width, 10170);
            view.Controledit(QStringLiteral("PAINT"), QString());
            ASSERT_EQ(view.links().size(), 1u);
            EXPECT_EQ(view.links().front().destination, QStringLiteral("OUT000"));
            editortest::expectLinesApart(view);
        }
}

// The default template with its task block's record placing it against or over a column, at an edge of the view or
// beyond it (as a damaged file may place it; the view shows it where a block may stand), three input pins linked to
// ENTRA_1 to ENTRA_3 and three output pins to SALIDA_1 to SALIDA_3 by the gesture, on a small, a middle and a large
// screen: every line, searched for or on the lanes lines took before, keeps off the ends of the label lines but its
// own, and the lines of different pins keep lanes of their own.
TEST_F(DrawnViews, LinesOfABlockAgainstOrOverAColumnKeepOffOtherLabelEndsAndApart) {
    struct Place {
        const char* what;
        double fromLeft;   // the block's left edge from the view's left edge, or
        double fromRight;  // ... its right edge from the view's right edge (when fromLeft is not a number)
        double top;
    };
    const double none = std::numeric_limits<double>::quiet_NaN();
    const Place places[] = {
        {"against the inputs", 3400, none, 300},     {"against the inputs, lower", 3400, none, 1500},
        {"over the inputs", 1500, none, 300},        {"over the inputs, lower", 700, none, 1200},
        {"against the outputs", none, 3500, 1800},   {"against the outputs, higher", none, 3500, 300},
        {"over the outputs", none, 500, 300},        {"over the outputs, lower", none, 1500, 1500},
        {"at the top edge", 8000, none, 0},          {"beyond the left edge", -3000, none, 600},
        {"beyond the right edge", none, -3000, 600}, {"far below", 8000, none, 99999},
    };
    for (const double width : {15360.0, 20490.0, 28800.0})
        for (const Place& place : places) {
            const double x = std::isnan(place.fromLeft) ? width - place.fromRight - 2000 : place.fromLeft;
            SCOPED_TRACE(std::string(place.what) + " " + std::to_string(width) + " at " + std::to_string(x));
            open(QStringLiteral("Base.Kvn"));
            core.Regpropsave(QStringLiteral(";TSK000"), QStringLiteral("||%1|%2").arg(x).arg(place.top));
            ASSERT_TRUE(editortest::linkTemplatePins(core, 3));
            view.Controledit(QStringLiteral("LOAD"), QString());
            view.canvas().setGeometry(0, 0, width, 8895);
            view.Controledit(QStringLiteral("PAINT"), QString());
            ASSERT_EQ(view.links().size(), 6u);
            const editortest::DrawnLines drawn(view);
            editortest::expectLinesJoinTheirEnds(drawn);
            editortest::expectLinesOffOtherLabelEnds(drawn);
            editortest::expectLinesOfSourcesApart(drawn);
        }
}

}  // namespace
