#pragma once
// The drawing side of the task editor (Formedit) without widgets: the canvas of the application view and the 24
// task windows as retained surfaces in twips, the zone map and the lists every paint rebuilds, the editor view
// state the command words set, and every drawing operation (primitives, application view, task windows,
// transitions, deferred items). The window class wraps it, places its widgets from the surfaces' geometry and
// blits their pictures.
//
// All coordinates handed to the drawing operations are canvas coordinates; an operation that draws on task
// window n subtracts that window's Left and Top, while zones are always registered in canvas coordinates.
#include <QHash>
#include <QHashFunctions>
#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/twips.h"
#include "routing/router.h"
#include "taskeditor/surface.h"
#include "taskeditor/zonemap.h"

class DrawingThreads;
class TextMetrics;

// The title label of a task window (Labeltsk n), in the window's own coordinates.
struct TitleLabel {
    QString caption;
    bool bold = false;
    bool visible = false;
    double left = 0;
    double top = 0;
    double width = 5415;
    double height = 375;
};

// One item of the deferred drawing list: drawn over everything else of its view, in the order appended.
struct DeferredItem {
    enum Kind { Block, State, Maneuver, Condition, OriginLabel };
    Kind kind = Block;
    QString text;   // block name text, element text, maneuver text or label text
    QString kinds;  // zone-kind set (blocks and states)
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    qint32 colour = 0;
    QString tag;        // blocks: "FBK" and three digits
    QString summary;    // blocks: the documentation summary
    int window = 0;     // maneuvers, conditions and origin labels
    int lineLimit = 1;  // conditions
    QPointF textAt;     // origin labels: where the text is printed (the box is x, y, width, height)
};

class EditorCanvas {
public:
    static constexpr int kWindows = 24;
    // Most readable texts of actions, and of conditions, and most fitted lines kept from one paint to the next.
    static constexpr int kComposedTexts = 20000;
    static constexpr int kFittedLines = 50000;
    using SurfaceFactory = std::function<std::unique_ptr<Surface>(const TextMetrics&)>;

    // Surfaces come from the factory (pictures by default), measured with the given metrics.
    explicit EditorCanvas(const TextMetrics& metrics, SurfaceFactory factory = {});
    ~EditorCanvas();
    EditorCanvas(const EditorCanvas&) = delete;
    EditorCanvas& operator=(const EditorCanvas&) = delete;

    Surface& canvas() { return *m_canvas; }
    Surface& window(int n) { return *m_windows.at(static_cast<size_t>(n)); }
    // The widened box of a hovered state that begins within its window, drawn once more on a surface of its own
    // placed over the box: the window shows the parts of it that reach past its inside (overlayParts, canvas twips)
    // over its edge and the canvas, right above the window and under the windows above it. overlayWindow is that
    // window, -1 while no widened box reaches past its window.
    Surface& overlay() { return *m_overlay; }
    int overlayWindow() const { return m_overlayWindow; }
    const std::vector<QRectF>& overlayParts() const { return m_overlayParts; }
    const TitleLabel& title(int n) const { return m_titles.at(static_cast<size_t>(n)); }
    const QString& caption() const { return m_caption; }
    // Counts whole-editor paints, so that a window can tell when to place its widgets again.
    int paintCount() const { return m_paints; }

    // ---- Command words ----------------------------------------------------------------------------------------------
    // "TASK", "ACTUAL", "PAINT", "AVISO", "SIMULA", "SIMVAL", "SIMLED", "HIGCON", "HIGLIG", "HIGCLS", "CONEX",
    // and, without a window around, "LOAD" (refresh the task caches, then "INIC") and "INIC" (hide every task
    // window and repaint); other words answer "".
    QString Controledit(const QString& word, const QString& args);
    // "PAINT" after only the selection marker changed (from the marker given): the task windows of the two markers
    // are drawn again, and the other surfaces, which would show the same, keep their pictures while the zone map
    // and the lists are rebuilt as by any paint.
    void repaintSelection(const QString& before);
    // "INIC" without the window's own steps: hides every task window, brings the current state into the focus
    // task, repaints and sets the edit-mode word "EDIT".
    void initView();

    // ---- Editor view state ------------------------------------------------------------------------------------------
    ZoneMap& zones() { return m_zones; }
    HitRecord& hit() { return m_hit; }
    ViewOffsets& offsets() { return m_offsets; }
    const QString& simulatedStates() const { return m_simulatedStates; }
    const QString& notice() const { return m_notice; }
    const QString& highlightedPin() const { return m_higlig; }
    const QString& highlightedConnection() const { return m_higcon; }
    const QString& blockPins() const { return m_blockPins; }
    const QString& reconnectionList() const { return m_reconn; }
    const QString& documentList() const { return m_docref; }
    // The application view is laid out from the application and the canvas's size alone; its vertical offset (0 or
    // less, in whole pixels) only moves the view over that layout. A paint, the wheel and drags hold it between
    // lowestOffset() and 0, and an application read from a file (new, opened, reread) shows from its top.
    double verticalOffset() const { return m_offsetApp; }
    void setVerticalOffset(double v) {
        m_offsetApp = std::isfinite(v) ? std::min(0.0, std::round(v / twips::kPerPixel) * twips::kPerPixel) + 0.0 : 0;
    }
    // The vertical offset that brings the lowest of the application view's layout (its columns, blocks and lines) onto
    // the last row of pixels the canvas shows; 0 while the view at rest shows it all.
    double endOffset() const;
    // The lowest offset the view takes, from the layout and the open task windows alone: endOffset(), or lower where a
    // block stands that no offset down to there shows whole kWindowClearance or more off every open window while a
    // lower one does, down to the highest of those (its name strip where no offset shows it whole), so that the wheel
    // and drags bring every block into sight off the windows.
    double lowestOffset() const { return lowestOffset({}); }
    // The user moves the view (the wheel, a drag of its background, a double click on it) to `offset`, held between
    // lowestOffset() and 0. The offset the view stands at after the move.
    double panView(double offset);
    const QString& selection() const { return m_selection; }
    void setSelection(const QString& marker) { m_selection = marker; }
    const QString& summaryKind() const { return m_summaryKind; }
    void setSummaryKind(const QString& kind) { m_summaryKind = kind; }
    const std::vector<DeferredItem>& deferredItems() const { return m_deferredItems; }
    // Tool tips of the canvas and of the task windows, set by the button tips.
    const QString& canvasTip() const { return m_canvasTip; }
    const QString& windowTip(int n) const { return m_windowTips.at(static_cast<size_t>(n)); }
    void setCanvasTip(const QString& tip) { m_canvasTip = tip; }
    void setWindowTip(int n, const QString& tip) { m_windowTips.at(static_cast<size_t>(n)) = tip; }

    // ---- Whole paint and application view ---------------------------------------------------------------------------
    void Dibujaeditor();
    void Dibujaentradas(const QString& layout);
    void Dibujasalidas(const QString& layout);
    void Dibujaled(const QString& layout);
    void Dibujabloque(const QString& layout, const QString& summary);
    // The direct routing: every link in a lane of its own (linkroutes).
    void Conexionesdirectas(const QString& connections);
    void Conexionesbus(const QString& connections);
    // The links the last direct routing drew and their routes, in the order of the connection list, where the paint
    // drew them (canvas twips: the layout's moved by the vertical offset).
    const std::vector<linkroutes::Link>& links() const { return m_drawnAt == 0 ? m_router.links() : m_drawnLinks; }
    const std::vector<linkroutes::Route>& routes() const { return m_drawnAt == 0 ? m_router.routes() : m_drawnRoutes; }
    // What the last direct routing routed around, in the layout's terms (without the vertical offset), and what it
    // did.
    const linkroutes::Scene& routeScene() const { return m_router.scene(); }
    const linkroutes::Effort& routingEffort() const { return m_router.effort(); }
    // The input and output columns as the last paint drew them, in canvas twips: their indicators, boxes, labels and
    // connection points, the top-right indicator with the outputs; empty for a column without items.
    const std::array<QRectF, 2>& columns() const { return m_columns; }

    // ---- Task blocks of the application view ------------------------------------------------------------------------
    // Where a task block may stand: all it covers (its body, its pins' lines, names and connection points) lies
    // between the input and the output columns and within the view's sides, kAcrossClearance off the columns and off
    // every block beside it (kBlockClearance off a column it has no pins facing, and off a block where neither has pins
    // on the sides they face) and kBlockClearance off every block above or below it, so that its pins are clear of
    // every other label's line, name, point and box and a line between a pin and another label has lanes of its own
    // off both their ends; across, beside labels that face its own along the rows they share, no label line lies on
    // the row ahead of another's free end, which lines keep off (linkroutes::kAheadOfLabel), and the lanes are beyond
    // them (kLanesBetween).
    // Across, the room is the canvas; down, it reaches from the view's top to the last row of pixels the view shows at
    // rest, or to the foot of a column that reaches lower (layoutBottom()): what the view shows whatever its offset. A
    // block asked elsewhere stands at the nearest such place; only where the room holds none, at the nearest place
    // below it, and where the view's whole depth holds none, below every other block. A block whose record places it
    // below the room, off the blocks placed before it and its top no more than kBlockClearance under the room's foot
    // or the foot of the lowest of them (a place a new block is given where the windows leave none in the room),
    // stands there (keptPlace). Where the room is too short for the block its top comes first. Where the room between
    // the columns is narrower than the block with its names whole, its longest names are shortened to the room
    // (blockFields); where the columns leave too little room even for the layout's label lines, it stands against the
    // inputs, its body within the view's sides. Blocks are placed in the order they are drawn: each keeps off those
    // before it. A block stored elsewhere (a view saved wider, a damaged file, copies stored at one place) is shown and
    // hit at the nearest such place, and its record keeps what it holds until the block is moved.
    static constexpr double kBlockClearance = 600;
    // Between the rows ahead of two sides of labels that face each other, which leave no row between their own (230 or
    // 250 apart) that a line may run along, the lines that pass them turn: room there for eight lanes half a lane apart.
    static constexpr double kLanesBetween = 400;
    static constexpr double kAcrossClearance = kBlockClearance + linkroutes::kAheadOfLabel + kLanesBetween;
    // A task block as the last paint placed it, in the layout's coordinates (without the view's vertical offset).
    struct PlacedBlock {
        QString tag;     // "FBK" and the task's three digits
        QRectF body;     // from its place
        QRectF reach;    // all it covers, from its place
        QPointF stored;  // what its record holds
        QPointF place;   // where it stands
        QRectF covered() const { return reach.translated(place); }
        bool pinsLeft() const { return reach.left() < body.left(); }
        bool pinsRight() const { return reach.right() > body.right(); }
    };
    // What a block placed keeps off: all a block standing covers and whether it has pins on its left and right sides
    // (an open task window as if it had).
    struct Standing {
        QRectF covered;
        bool pinsLeft = true;
        bool pinsRight = true;
    };
    static Standing standingOf(const PlacedBlock& b) { return {b.covered(), b.pinsLeft(), b.pinsRight()}; }
    const std::vector<PlacedBlock>& placedBlocks() const { return m_blocks; }
    // Where a task block dropped with its body's top-left corner at `wanted` (layout coordinates) stands, which is
    // where the paint shows it once its record holds that place: off every other block as the last paint placed it
    // and within what the view shows now (the canvas above the coordinates strip, the body's lower edge on its last row
    // of pixels); where that holds no place, off the blocks the paint places before it, those after it making way; and
    // then where the layout keeps a block stored there (the room's nearest place where it lies below the room).
    // `wanted` when the last paint drew no such block.
    QPointF blockDrop(const QString& tag, const QPointF& wanted) const;
    // Where the blocks of tasks just made (their tags, in the order made) are stored, each where the user sees it:
    // the place nearest to where its record places it that the layout keeps and that the view shows whole (all it
    // covers) kWindowClearance or more off every open task window as it stands; where none does, the nearest for which
    // an offset of the view down to the layout's end with the block in it (or to lowestOffset() where that is lower)
    // does; else the nearest for which any offset does (the windows cover the lower rows, and the block must stand
    // low); where no offset does (the windows cover the view), the same for its name strip with its move handle, by
    // which the user can drag it; else where the layout shows it. The places within the room come first, then those
    // below it that the layout keeps (keptPlace). The next paint moves the view the least that shows the last of
    // them so, within the view's range, which reaches it (lowestOffset). Each keeps off the blocks the last paint
    // placed and those placed here before it, as the paint keeps them, so that the paint shows every block where it
    // stood: blocks stand against each other only, and a window opened, moved or closed moves none. A task the
    // application holds no block of is left out.
    static constexpr double kWindowClearance = 30;
    std::vector<std::pair<QString, QPointF>> newBlockPlaces(const QStringList& tags);

    // ---- Task windows -----------------------------------------------------------------------------------------------
    // A task window's place on a canvas of the given room (its width and the height above the coordinates strip): the
    // stored place when the window lies within the room, else moved left and up as far as it must, and no wider or
    // taller than the room, so that its title strip, corner buttons and size handle can be reached. The stored
    // geometry is left as it is; a move or a resize of the window writes the place shown. An empty room keeps the
    // stored place.
    static QRectF fitWindow(const QRectF& stored, const QSizeF& room);
    // The height of the coordinates strip the editor window shows at the canvas's foot.
    static constexpr double kCoordinatesStrip = 285;
    // A task window's rounded frame, inside which what the window shows stays, and its title strip.
    static constexpr double kWindowFrame = 30;
    static constexpr double kTitleHeight = 315;
    // How far below a task window's top a state stands at least: its start origin's condition, which reaches 80 above
    // the state's box (110 with its frame when hovered), shows below the title strip, as a new task shows its first
    // state.
    static constexpr double kStateTop = 450;
    // Where a state whose box is of the given size may stand in its task view: its place relative to the window's
    // top-left corner before the view is panned lies within the inside of the window as large as it is shown, right
    // of the frame and kStateTop or more below the window's top, its box within the frame on the right and at the foot
    // (the left and the top come first where the box is larger), where the view at rest shows it; panning shifts the
    // view over these places. A state stored elsewhere (by a damaged file, an older version or a window made smaller)
    // is shown and hit at the nearest such place, and its record keeps what it holds until the state is moved. The
    // state the start origin enters stands `least` or more right of the window's left edge, so that the origin's
    // label box, its condition and its line show within the window, unless the window is too narrow for both: then
    // the box's right edge comes first.
    static QPointF statePlace(const QPointF& stored, const QSizeF& box, const QSizeF& window,
                              double least = kWindowFrame);
    // The least for the state the start origin enters, whose label is of the given width.
    static double startOriginLeast(double labelWidth);
    // The least for a state of task window n, as the last paint of the window found it.
    double stateLeast(int n, QStringView state) const;
    void Dibujatarea(const QString& taskKey);
    void TskPrint(const QString& windowKey, const QString& kinds, double x, double y, double w, double h);
    void Marcoventana(const QString& windowKey, const QString& kinds, double x, double y, double w, double h);
    void Ocultaventanas(const QString& openTasks);
    void Cajaestado(const QString& element, const QString& kinds, double x, double y, double w, double h,
                    qint32 colour);
    double Lineamaniobra(double x, double y, double w, qint32 colour, int n, const QString& text);
    // The text zones whose clicks name a character: a maneuver line (Lineamaniobra) and a condition (Etiquetacondicion).
    enum class ZoneText { Maneuver, Condition };
    // The character (from 1, a line break counting two) of a zone's text under a point (x, y) from the zone's top-left
    // corner, in the text as it was drawn in a zone zoneWidth wide and measured from where it was printed. A maneuver
    // shows its first line fitted to the zone; a point right of it counts as its last character (as the end of a line
    // drawn whole). A condition shows its lines one under another. The maneuver and condition menus find the clicked
    // token from this position.
    int clickedCharacter(ZoneText zone, const QString& text, double x, double y, double zoneWidth);
    double Textotarea(double x, double y, double& w, int lineLimit, qint32 colour, int fixed, int n,
                      const QString& text);
    double Textolienzo(double x, double y, double& w, int lineLimit, qint32 colour, int fixed, const QString& text);

    // ---- Transitions and origins ------------------------------------------------------------------------------------
    void Dibujatransiciones(const QString& list, const QString& positions, double wx, double wy, double dx, double dy);
    void Etiquetacondicion(double x, double y, double w, int lineLimit, qint32 colour, int n, const QString& text);
    void Flecharecta(double x1, double y1, double x2, double y2, int n);
    void Arcosalida(double x1, double y1, double x2, double y2, int curve, int n, int arrowhead);
    void Arcollegada(double x1, double y1, double x2, double y2, int curve, int n);

    // ---- Deferred drawing list and application-view boxes -----------------------------------------------------------
    void addDeferred(const DeferredItem& item) { m_deferredItems.push_back(item); }
    void Dibujadiferidos();
    void Cajabloque(const QString& name, const QString& kinds, double x, double y, double w, double h, qint32 colour,
                    const QString& summary);
    void Cajaetiqueta(const QString& text, double x, double y, double w, double h, qint32 colour);

    // ---- Primitives -------------------------------------------------------------------------------------------------
    void Etiquetacentro(const QString& key, double x, double y, double w);
    void Etiquetaderecha(const QString& key, double x, double y, double w);
    // The name a label line of the given length shows: whole where it is no wider than the line less 100, else its
    // start and its end about "…", as much as fits there, so that it reads apart from every other name the view shows
    // (shortenedName); "" where not even "…" fits. Its zones, tips and menus keep the whole name.
    QString labelName(const QString& name, double length) const;
    // What the last paint showed of the name of a label, by its element (the label key's second item).
    QString shownName(const QString& element) const { return m_shownNames.value(element); }
    // The name a label shows (labelName), noted as shown and, where shortened, as wanting more room; the label's line
    // runs from (x, y) to its free end `w` to the right or to the left.
    QString noteLabel(const QString& key, bool rightwards, double x, double y, double h, double w);
    void Puntoconexion(const QString& key, double x, double y);
    // Surface -1 is the canvas, 0 to 23 a task window.
    void Marcoredondeado(double x, double y, double w, double h, int surface, double radius);
    void Cajatitulo(double x, double y, double w, double h, qint32 colour, const QString& key);
    void Cajatitulotarea(double x, double y, double w, double h, qint32 colour, int n, const QString& key, int bold);
    void Manijamover(double x, double y, double w, double h, int surface, const QString& key);
    void Botonesquina(double x, double y, double w, double h, qint32 colour, int surface, const QString& key);
    void Manijatamano(double x, double y, double w, double h, int surface, const QString& key);
    void Imprimelienzo(const QString& text, double x, double y);
    void Imprimetarea(const QString& text, double x, double y, int n);
    QString Ajustatexto(const QString& text, double width);
    QString Ajustatextotarea(const QString& text, double width, int n);
    void Barrabotones(double x, double y, double width, int n, const QString& key);
    void Ayudaboton(const QString& strip, const QString& zoneKind, int n);

    // ---- Text positions ---------------------------------------------------------------------------------------------
    int Posiciontexto(const QString& text, double x, double y);
    int Posicionlinea(const QString& line, double x);

    // ---- Summary label ----------------------------------------------------------------------------------------------
    // The caption of the summary label for a task reference ("TSK" nnn): the summary of its documentation drawing, each
    // line framed by three blanks; "" when the task is not in the documentation list or has no summary.
    QString summaryText(const QString& reference);

private:
    Surface& surfaceOf(int n) { return n < 0 ? *m_canvas : window(n); }
    double leftOf(int n) { return n < 0 ? 0 : window(n).left(); }
    double topOf(int n) { return n < 0 ? 0 : window(n).top(); }
    bool windowIndexValid(int n) const { return n >= 0 && n < kWindows; }
    // Whether a point lies within 1000 twips around task window n: elements placed farther away draw nothing.
    bool nearWindow(int n, double x, double y);
    void withColour(qint32 colour, const std::function<void()>& draw);
    // The length of a column's label lines: as long as the widest label needs to read whole (an array carries its
    // length in its name), at least the given one, but no longer than `longest` where that is longer; the same for the
    // whole column.
    void widenLabels(double& length, const QStringList& items,
                     double longest = std::numeric_limits<double>::infinity()) const;
    // How long the paint lets the columns' label lines be: so long that the room between the columns holds every
    // block of the application display text's parts given (from part 3 on) with its names whole, and a block with the
    // layout's label lines on both sides; where it does not, the longest of the labels across the view (the columns'
    // and a block's) are cut first, to one length, down to the layout's.
    double columnLabels(const QString& inputs, const QString& outputs, const QStringList& parts) const;
    // The fields of a task block's layout (Dibujabloque's), the label lines of each side of pins as long as the widest
    // of their names needs to read whole, at least the layout's (wholeFields); where the block is then wider than the
    // room between the columns the last paint drew, the longer side is cut first, then both to one length, as far as
    // the room asks, down to the layout's: the names longer than their lines are shortened (labelName).
    QStringList wholeFields(const QString& layout) const;
    QStringList blockFields(const QString& layout) const;
    // The room across between the input and the output columns the last paint drew: its left and right edges.
    std::pair<double, double> betweenColumns() const;
    // What a block placed must let the view show off the open task windows: a part of it (from its place), at an offset
    // of the view from `highest` down to `lowest` (0 or less; -infinity: however far down).
    struct Sight {
        QRectF part;
        double lowest;
        double highest = 0;
    };
    // Where a task block stands that is asked at `wanted`, its top no higher than `top` and its bottom no lower than
    // `bottom` (view coordinates), off the blocks that stand (what they cover): the place blockDrop and the paint give.
    // With a sight, only where an offset so shows its part (seenPlaces).
    QPointF blockPlace(const PlacedBlock& block, QPointF wanted, double top, double bottom,
                       const std::vector<Standing>& standing, const Sight* sight = nullptr) const;
    // Where the paint shows a block whose record places it at `stored`, off the blocks placed before it (`standing`):
    // there where that lies below the room, is free and its top no more than kBlockClearance under the foot of the
    // room or of the lowest block standing; else blockPlace within the room.
    QPointF keptPlace(const PlacedBlock& block, QPointF stored, const std::vector<Standing>& standing) const;
    // The lowest a block's foot may lie where keptPlace keeps it below the room.
    double keptFoot(const PlacedBlock& block, const std::vector<Standing>& standing) const;
    // The first and the last row of pixels of the application view the canvas shows now (layout coordinates).
    double shownTop() const { return -m_offsetApp; }
    double shownBottom() const;
    // The foot of the room blocks are laid out in: the last row of pixels the view shows at rest, or the foot of a
    // column that reaches lower (layout coordinates).
    double layoutBottom() const;
    // The last row of pixels the view shows (canvas twips), above the coordinates strip.
    double lastRow() const { return windowRoom().height() - twips::kPerPixel; }
    // The lowest row of the application view's layout as the last paint drew it (its columns, blocks and lines), but
    // the blocks of the tasks given; and the offset that brings a row onto the view's last row (0 where the view at
    // rest shows it).
    double lowestRow(const QStringList& except = {}) const;
    double endingAt(double row) const;
    // lowestOffset() with the layout but the blocks of the tasks given.
    double lowestOffset(const QStringList& except) const;
    // The open task windows where the application places them (the open-task list and the tasks' records, fitted to
    // the room as the paint places them), kWindowClearance about them (canvas twips): what a new block and the view's
    // range keep off.
    const std::vector<QRectF>& windowsAround() const;
    // The spans of rows (canvas twips, first and last) of the view, from its top to its last row, that no open task
    // window (windowsAround) covers across the columns from `left` to `right`.
    std::vector<std::pair<double, double>> freeRows(double left, double right) const;
    // The places down (layout coordinates, each span from its first to its last) of a block standing at `x` across for
    // which an offset of the view in whole pixels, from the sight's highest down to its lowest or, over a range of
    // offsets, to the layout's end with the block as its lowest, shows the sight's part whole off the open task
    // windows, on free rows that hold it (over a range of offsets with a pixel to spare).
    std::vector<std::pair<double, double>> seenPlaces(const PlacedBlock& block, const Sight& sight, double x) const;
    // The offset, in whole pixels from `lowest` to `highest` (0 or less), nearest to `from` that shows `part` (layout
    // coordinates) whole within the view and, with `offWindows`, off the open task windows; none where no offset does.
    std::optional<double> offsetShowing(const QRectF& part, double from, double lowest, bool offWindows = true,
                                        double highest = 0) const;
    // A block's name strip with its move handle, from its place.
    QRectF titleOf(const PlacedBlock& block) const;
    void readPositions(const QString& positions);
    // The room task windows are fitted to (fitWindow).
    QSizeF windowRoom() const;
    // The centre of a state's box as drawn: where the window shows it, else its place in the position list.
    void stateCentre(QStringView state, double wx, double wy, double dx, double dy, double& x, double& y) const;
    // Draws the widened box of a hovered state (its box and maneuver lines, as deferred items) on the overlay for
    // window n, placed over the box, with no zones: the window's own drawing has them. The window shows the parts
    // given.
    void drawOverlay(int n, const std::vector<DeferredItem>& widened, std::vector<QRectF> parts);
    // Draws the widened box of a hovered state (its box and maneuver lines) over the window's other elements. Its
    // zones take the pointer only on the resting box and on the texts they print: elsewhere the elements under it
    // take the pointer, and the hover that reaches them puts the box back to rest.
    void drawWidened(const std::vector<DeferredItem>& widened, const QRectF& resting);
    // One item of the deferred drawing list.
    void drawDeferred(const DeferredItem& d);
    void hideOverlay();
    void logTask(const QString& taskKey, int number);
    // Lineamaniobra near its window, from the line's whole zone key.
    double maneuverLine(double x, double y, double w, qint32 colour, int n, const QString& key);

    // ---- Reuse of what the last paints drew -------------------------------------------------------------------------
    // A paint leaves alone a retained surface that would show the same again: the application view when the texts,
    // sizes, marks and tables it was drawn from are the same, a task window when its task's display texts and the
    // view state its drawing read are. Left alone, a surface keeps its picture and gives the zone map the zones it
    // drew last.

    // The display texts of one task window, as Getsec answers them.
    struct TaskTexts {
        QString list;
        QString sequence;
        QString positions;
        QString props;
        bool operator==(const TaskTexts&) const = default;
    };
    TaskTexts taskTexts(const QString& taskKey);
    // Draws one task window from its texts (Dibujatarea without reading them); false when the task has no window
    // to draw (no texts, no place).
    bool drawTask(const QString& taskKey, const TaskTexts& texts);
    // What a task window was drawn from and what its drawing read and drew.
    struct WindowRecord {
        bool valid = false;  // the surface shows this drawing, and nothing else was drawn on it since
        bool fresh = false;  // the texts are those of the application text of the last paint
        QString task;
        TaskTexts texts;
        QString windowKey;
        QRectF stored;    // the task record's geometry
        QRectF geometry;  // where it was shown (fitWindow)
        QString offset;
        bool curves = false;
        // What the drawing read of the view state: the states whose maneuvers a selection opens, the transitions
        // it marks, the state boxes, and what of the selection and of the state marks it showed.
        QStringList stateIds;
        QStringList transitionIds;
        QStringList boxes;
        QString selected;
        QString marks;
        quint64 revision = 0;
        ZoneMap::Tail zones;
    };
    // What the application view was drawn from and what it wrote.
    struct CanvasRecord {
        bool valid = false;
        QString app;
        QString connections;
        QString reconn;
        QString docref;
        QStringList summaries;
        double width = 0;
        double height = 0;
        double offsetApp = 0;
        QString higlig;
        QString higcon;
        bool bus = false;
        bool sameDrawing(const CanvasRecord& o) const {
            return app == o.app && connections == o.connections && reconn == o.reconn && docref == o.docref &&
                   summaries == o.summaries && width == o.width && height == o.height && offsetApp == o.offsetApp &&
                   higlig == o.higlig && higcon == o.higcon && bus == o.bus;
        }
        quint64 revision = 0;
        // The value and indicator tables the view wrote, by their revision and their entries.
        quint64 tables = 0;
        QString tableEntries;
        int zones = 0;  // the view's zones come first in the map
    };
    // The paint itself; reuse false draws every surface.
    void paint(bool reuse);
    // Draws what the surfaces queued, each on a thread of its own where there are several.
    void flushSurfaces();
    void drawCanvas(const CanvasRecord& from, const QStringList& parts);
    // Whether the value and indicator tables hold what the view wrote last.
    bool tablesKept() const;
    // The task windows of the open list (";TSKnnn:" entries), in its order: each drawn again or left as it is
    // (sameText: the application text is the last paint's). False when a window drew on another window while
    // windows were left alone, which may then not show what a paint of all of them shows.
    bool paintWindows(const QString& open, bool reuse, bool sameText);
    void drawWindow(int n, const QString& taskKey, TaskTexts texts, bool curves);
    // A window left as it is: placed, stacked and titled as its drawing would, its zones put back.
    void keepWindow(int n, WindowRecord& record);
    void placeWindow(int n, const QString& windowKey, double x, double y, double w, double h);
    QString selectedIn(const WindowRecord& record) const;
    QString marksOf(const WindowRecord& record) const;
    // Whether a selection opens the maneuvers of a state, marks a transition; how the view's marks show on a state
    // box: bit 1 the current state, 2 simulated, 4 the notice.
    bool maneuversOpen(QStringView stateId) const;
    bool transitionMarked(QStringView id) const { return id == m_selection; }
    int stateMarks(QStringView state) const;

    const TextMetrics& m_metrics;
    // The threads that draw the surfaces' queues.
    std::unique_ptr<DrawingThreads> m_drawers;
    std::unique_ptr<Surface> m_canvas;
    std::array<std::unique_ptr<Surface>, kWindows> m_windows;
    std::unique_ptr<Surface> m_overlay;
    int m_overlayWindow = -1;
    std::vector<QRectF> m_overlayParts;
    std::array<TitleLabel, kWindows> m_titles;
    std::array<QString, kWindows> m_windowTips;
    QString m_canvasTip;
    int m_stacking = 0;
    int m_paints = 0;
    bool m_painting = false;
    // What the last whole paint drew from: the application text (a copy that shares it while it is unchanged), the
    // current state, the open windows in order, the zones it left.
    struct PaintedFrom {
        std::vector<std::pair<int, QString>> windows;
        QString text;
        QString state;
        int zones = 0;
        bool valid = false;
    } m_painted;
    CanvasRecord m_canvasRecord;
    std::array<WindowRecord, kWindows> m_windowRecords;
    WindowRecord* m_recording = nullptr;  // the record of the window being drawn
    // While set, where Imprimetarea prints each text (canvas twips) is added here.
    std::vector<QRectF>* m_printed = nullptr;

    QString m_caption = QStringLiteral("Formedit");
    ZoneMap m_zones;
    HitRecord m_hit;
    ViewOffsets m_offsets;
    std::vector<DeferredItem> m_deferredItems;
    QString m_simulatedStates;
    QString m_notice;
    QString m_higlig;
    QString m_higcon;
    QString m_blockPins;
    QString m_reconn;
    QString m_docref;
    QString m_selection;
    QString m_summaryKind;
    double m_offsetApp = 0;
    int m_focusTask = 0;
    QString m_currentState;
    QString m_hmiTask;
    // A view of a state id of the window being drawn as a table key: hashed and compared inline, as the ids are
    // short and every transition looks up two of them.
    struct ViewKey {
        QStringView text;
        friend bool operator==(ViewKey a, ViewKey b) {
            return a.text.size() == b.text.size() && std::equal(a.text.begin(), a.text.end(), b.text.begin());
        }
        friend size_t qHash(ViewKey k, size_t seed = 0) {
            size_t h = seed ^ static_cast<size_t>(k.text.size());
            for (const QChar c : k.text) h = (h ^ c.unicode()) * 0x100000001B3ull;
            return h ^ (h >> 29);
        }
    };
    // The position list of the task window being drawn, by state id. Its keys are views of the window's texts,
    // kept only while the window is drawn.
    QHash<ViewKey, QPointF> m_positions;
    // Where the task window being drawn shows each state box (its top-left corner on the canvas), by state id, kept
    // while its transitions are drawn: they meet a state where it is shown, whatever its record holds.
    QHash<ViewKey, QPointF> m_drawnStates;
    // The special blocks the task window being drawn shows, kept while its transitions are drawn: the start origin
    // keeps clear of them.
    std::vector<QRectF> m_blockBoxes;
    // Per task window, the state its start origin enters and how far right of the window's left edge it stands at
    // least (statePlace), as the window's last paint found them.
    struct StartRoom {
        QString state;
        double least = kWindowFrame;
    };
    std::array<StartRoom, kWindows> m_startRooms;
    // The readable texts of actions and conditions, each composed once (below): windows show the same few
    // expressions many times. The answer is to be used at once.
    const QString& readableAction(QStringView expression) { return readableText(false, expression); }
    const QString& readableCondition(QStringView expression) { return readableText(true, expression); }
    const QString& readableText(bool condition, QStringView expression);
    // The lines of task window texts fitted to widths by earlier windows and paints (fitted with the surfaces'
    // metrics, which are the editor's).
    struct FitKey {
        bool bold;
        double width;
        QString line;
        bool operator==(const FitKey&) const = default;
        friend size_t qHash(const FitKey& k, size_t seed = 0) { return qHashMulti(seed, k.line, k.width, k.bold); }
    };
    struct Fit {
        QString kept;
        double measured;
    };
    QString fittedLine(bool bold, QStringView line, double width, double& measured);
    QHash<FitKey, Fit> m_fits;
    // The readable texts composed by earlier windows and paints: a readable text depends on its expression alone.
    QHash<QString, QString> m_composedActions;
    QHash<QString, QString> m_composedConditions;
    // The label lines (each from its element to the free end its links reach) and names the application view drew,
    // which connection lines keep off; the router of the direct routing, which keeps the links it drew and their
    // routes for the next paint.
    std::vector<QLineF> m_labelLines;
    std::vector<QRectF> m_labelNames;
    // What the paint under way showed of each label's name, by its element.
    QHash<QString, QString> m_shownNames;
    // The names the application view shows, each once (from m_paintParts, the display text's parts of the last paint),
    // that a shortened name reads apart from.
    const QStringList& viewNames() const;
    QStringList m_paintParts;
    mutable std::optional<QStringList> m_viewNames;
    // A label whose line shortened its name, as the paint under way drew it (canvas twips): its element, the way its
    // line runs from (x, y), its name's height, its line's length, the length its whole name needs and what it belongs
    // to (a column or a block: its index in m_blocks).
    static constexpr int kInputColumn = -1;
    static constexpr int kOutputColumn = -2;
    struct CutLabel {
        QString element;
        bool rightwards;
        double x, y, height, length, whole;
        int owner;
    };
    std::vector<CutLabel> m_cutLabels;
    // Each shortened name is given the room of its own row: its line is drawn longer, as far as its whole name needs,
    // where nothing stands ahead of it on its row kAcrossClearance near (kBlockClearance above or below): a block, a
    // line made longer before it that faces it, or, across every row, a column but its own, as for the blocks; the
    // view's side as for a block. Blocks and columns stand where they stood without it (placedBlocks, columns()): a
    // block placed next to a line made longer takes its room back at the next paint. The lengths by element; during
    // the paint that draws them, the blocks' places.
    QHash<QString, double> rowRooms() const;
    QHash<QString, double> m_labelLengths;
    std::vector<QPointF> m_keptPlaces;
    // The columns and blocks of the application view, placed and drawn, with the lengths of m_labelLengths (and then
    // the columns given, the blocks where m_keptPlaces has them).
    void drawLayout(const CanvasRecord& from, const QStringList& parts, const std::array<QRectF, 2>* columns);
    // The longest the columns' label lines may be in the paint under way (columnLabels), infinity between paints.
    double m_columnLabels = std::numeric_limits<double>::infinity();
    linkroutes::Router m_router;
    std::array<QRectF, 2> m_columns;
    std::vector<PlacedBlock> m_blocks;
    // The offset the application view was last drawn at, and the links and routes as drawn there (while it is not 0).
    double m_drawnAt = 0;
    std::vector<linkroutes::Link> m_drawnLinks;
    std::vector<linkroutes::Route> m_drawnRoutes;
    // The applications read from files (Classcore::documentsRead) as of the last paint: a new one shows from the
    // view's top.
    quint64 m_documentsRead = 0;
    // The block of a task just made that the next paint brings into sight, if any.
    QString m_reveal;
    // The open task windows (windowsAround) and what they were found from: the application text (a copy that shares it
    // while it is unchanged) and the room.
    struct OpenWindows {
        QString text;
        QSizeF room;
        std::vector<QRectF> around;
    };
    mutable OpenWindows m_openWindows;
};
