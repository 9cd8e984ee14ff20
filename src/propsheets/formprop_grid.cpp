// The grid kind manager: placing and re-dimensioning grids, their requests and assignments, the in-cell editor
// and the grid's events reported to its sheet.
#include "platform/basictext.h"
#include "propsheets/formprop_logic.h"

using namespace sheet;

namespace {

bool is(const QString& message, const char* word) { return message == QLatin1String(word); }

}  // namespace

// The pointer refers into m_grids and is good only until a CARGA grows that list or INIC clears
// it.
GridModel* FormpropLogic::grid(int index) {
    if (index < 0 || index >= static_cast<int>(m_grids.size())) return nullptr;
    return &m_grids[index].grid;
}

void FormpropLogic::openGridEditor(int index, const QString& argument) {
    GridModel* g = grid(index);
    if (!g) return;
    // A blocked grid does not open its editor; it reports a double click to the sheet instead.
    // UNBLOCK, which EDITCELL passes, lets the sheet itself open a cell of such a grid.
    if (g->blocked() && argument != QLatin1String("UNBLOCK")) {
        if (index < m_gridSpecs.size()) Controlgrd(QStringLiteral("PROCEVEN"), index, QStringLiteral("DBCLIK"));
        return;
    }
    const QStringList types = g->editTypes(m_pendingTypes);
    // The pending types serve one opening only; left in place, they would also shape the editor of
    // the next cell the user opens.
    m_pendingTypes.clear();
    const QString type = types.value(g->currentCol());
    // The model's own cell position is the fallback; the view's answer replaces it when the view
    // can say where the cell is shown.
    QPoint origin(g->columnLeft(g->currentCol()), g->rowTop(g->currentRow()));
    if (m_view)
        if (const std::optional<QPoint> shown = m_view->gridCellOrigin(index)) origin = *shown;
    g->openEditor(type, origin.x(), origin.y(), m_grids[index].top, kFrameWidth);
    if (m_view) m_view->gridEditorChanged(index);
}

QString FormpropLogic::Controlgrd(const QString& message, int index, const QString& text) {
    if (is(message, "INIC")) {
        // Event specs are kept apart from the grids, so INICEVEN works whether or not the grid of
        // that index exists yet.
        m_gridSpecs = QStringList(4, QString());
        m_grids.clear();
        return {};
    }
    if (is(message, "OCULTA")) {
        for (int i = 0; i < static_cast<int>(m_grids.size()); ++i) {
            m_grids[i].visible = false;
            // Hiding closes an open editor without accepting it, so what was typed there is not
            // written by this step. The view hears only of editors that were open.
            if (m_grids[i].grid.editor().open) {
                m_grids[i].grid.closeEditor();
                if (m_view) m_view->gridEditorChanged(i);
            }
        }
        return {};
    }
    if (is(message, "MUESTRA")) {
        // For this message the index is the page number, not a row.
        for (GridRow& g : m_grids)
            if (g.page >= 0 && g.page == index) g.visible = true;
        return {};
    }
    if (is(message, "CARGA")) {
        if (index < 0 || index >= ControlRegistry::kMaxRows) return {};
        if (index >= static_cast<int>(m_grids.size())) m_grids.resize(index + 1);
        GridRow& row = m_grids[index];
        // Placing an index again starts from an empty model, so no cells of an earlier grid
        // remain.
        row.grid = GridModel();
        row.page = m_layout.page();
        row.tag = QString::number(m_layout.page()) + QStringLiteral("|0|") + QString::number(m_layout.currentTop()) +
                  QStringLiteral("|") + text;
        // The top is read before placeGrid receives the layout, because it has to be the position
        // where this grid begins.
        row.top = m_layout.currentTop();
        const int natural = row.grid.dimension(text, kGridWidth);
        const QString height = field(text, 0);
        double h = number(height);
        // A height with a leading < is an upper limit: with "<120", a natural height of 80 gives
        // 80 and one of 200 gives 120. A plain "120" is used whatever the natural height is.
        if (height.startsWith(QLatin1Char('<'))) {
            const double limit = number(height.mid(1));
            h = limit > natural ? natural : limit;
        }
        row.height = LayoutState::store(h);
        placeGrid(m_layout, row.height);
        if (m_view) m_view->rowPlaced(SheetKind::Grd, index);
        return {};
    }
    if (is(message, "INICEVEN")) {
        if (index < 0 || index >= ControlRegistry::kMaxRows) return {};
        while (m_gridSpecs.size() <= index) m_gridSpecs << QString();
        m_gridSpecs[index] = text;
        return {};
    }
    if (is(message, "PROCEVEN")) {
        const QString spec = m_gridSpecs.value(index);
        // The event word may stand anywhere in the spec; without it, or without a spec, the event
        // is dropped silently.
        if (index < 0 || spec.isEmpty() || text.isEmpty() || !spec.contains(text)) return {};
        const GridModel* g = grid(index);
        // The sheet receives event, mouse row and mouse column, for example "BOTON_1|3|2"; both
        // numbers are 0 if there is no such grid.
        const QString report =
            QStringList{text, QString::number(g ? g->mouseRow() : 0), QString::number(g ? g->mouseCol() : 0)}.join(
                QLatin1Char('|'));
        callProcedure(field(spec, 0), field(spec, 1), report);
        return {};
    }

    // Every other message needs the grid.
    GridModel* g = grid(index);
    if (!g) return {};
    if (is(message, "DIMENSION")) {
        // Returns the new natural height but leaves the stored row height and the layout as they
        // were placed.
        const int natural = g->dimension(text, kGridWidth);
        changed(SheetKind::Grd, index);
        return QString::number(natural);
    }
    if (is(message, "APLICA")) return g->request(text);
    if (is(message, "ASIGNA")) {
        // Anything but an assignment form accepts the open editor; every assignment closes it.
        if (!g->assign(text) && g->editor().open) g->acceptEditor();
        g->closeEditor();
        changed(SheetKind::Grd, index);
        if (m_view) m_view->gridEditorChanged(index);
        return {};
    }
    if (is(message, "CANCELA")) {
        g->closeEditor();
        if (m_view) m_view->gridEditorChanged(index);
        return {};
    }
    if (is(message, "SELECCIONA")) {
        openGridEditor(index, text);
        return {};
    }
    if (is(message, "EDITCELL")) {
        const int r = whole(number(txt::Mid(text, 1, 2)));
        const int c = whole(number(txt::Mid(text, 4, 2)));
        // Row and column count from 0, and a cell outside the grid ends the request before the
        // current cell or the pending types change.
        if (r < 0 || r >= g->rows() || c < 0 || c >= g->cols()) return {};
        // The current cell must be set first, since openGridEditor takes both the type and the
        // position from it.
        g->setCurrent(r, c);
        m_pendingTypes = txt::Mid(text, 7);
        changed(SheetKind::Grd, index);
        openGridEditor(index, QStringLiteral("UNBLOCK"));
    }
    return {};
}

void FormpropLogic::gridMouseReleased(int index, int button) {
    if (button == 1) Controlgrd(QStringLiteral("PROCEVEN"), index, QStringLiteral("BOTON_1"));
    else if (button == 2) Controlgrd(QStringLiteral("PROCEVEN"), index, QStringLiteral("BOTON_2"));
}

// Only the editor's text changes here; the cell gets it when the editor is accepted.
void FormpropLogic::gridEditorTyped(int index, const QString& text) {
    if (GridModel* g = grid(index)) g->editor().text = text;
}

// The assignment closes the editor before the event goes out, so the sheet's procedure runs with
// the edit already finished.
void FormpropLogic::gridOk(int index) {
    Controlgrd(QStringLiteral("ASIGNA"), index, QString());
    Controlgrd(QStringLiteral("PROCEVEN"), index, QStringLiteral("BOTON_OK"));
}

void FormpropLogic::gridStep(int index, int direction) {
    GridModel* g = grid(index);
    if (!g || !g->editor().open) return;
    // The step follows the sheet's hexadecimal switch, which Asignacontrol sets through HEX.
    g->stepEditor(direction, m_hexDisplay);
    if (m_view) m_view->gridEditorChanged(index);
}
