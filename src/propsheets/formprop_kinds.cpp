// The kind managers of the rows that hold no grid: each places its rows, shows them by page, reads and sets
// their values and calls their sheet back by name. And what the user does to their controls.
#include <algorithm>
#include <cmath>

#include "platform/basictext.h"
#include "platform/busyguard.h"
#include "propsheets/formprop_logic.h"
#include "store/modulegral.h"

using namespace sheet;

namespace {

// Joins the parts of tags and of the reports handed to the sheet's procedures, and matches the
// separator at which menu descriptions are split.
const QString kBar = QStringLiteral("|");

bool is(const QString& message, const char* word) { return message == QLatin1String(word); }

// The row of an index, created (with the rows before it) when placing it; nullptr for an index no row can have.
template <class Row>
Row* place(std::vector<Row>& rows, int index) {
    if (index < 0 || index >= ControlRegistry::kMaxRows) return nullptr;
    // Growing the vector can move its rows, so a pointer obtained earlier must not be used after
    // another row is placed. A row that already exists is returned with its old contents, and the
    // caller has to overwrite them.
    if (index >= static_cast<int>(rows.size())) rows.resize(index + 1);
    return &rows[index];
}

// The row of an index when it exists.
template <class Row>
Row* at(std::vector<Row>& rows, int index) {
    if (index < 0 || index >= static_cast<int>(rows.size())) return nullptr;
    return &rows[index];
}

template <class Row>
void hideAll(std::vector<Row>& rows) {
    // Clears only visibility; values, pages and tags stay, so showing the page again brings the
    // rows back as they were.
    for (Row& r : rows) r.visible = false;
}

template <class Row>
void showPage(std::vector<Row>& rows, int page) {
    // The test for a negative page keeps out rows that belong to no page. Rows of other pages are
    // left alone rather than hidden, so OCULTA has to come first when the page changes.
    for (Row& r : rows)
        if (r.page >= 0 && r.page == page) r.visible = true;
}

QString joined(std::initializer_list<QString> parts) { return QStringList(parts).join(kBar); }

}  // namespace

// The model is always updated before this call, and it works without a view.
void FormpropLogic::changed(SheetKind kind, int index) {
    if (m_view) m_view->rowChanged(kind, index);
}

// ---- TAB, SHP, FRW, HLP ---------------------------------------------------------------------------------------------

QString FormpropLogic::Controltab(const QString& message, int index, const QString& text) {
    if (is(message, "INIC")) {
        // An empty tag marks an unused tab button. MUESTRA skips such buttons, so clearing the
        // tags is enough to drop the tabs of the last sheet.
        for (TabButton& b : m_tabs) b.tag.clear();
    } else if (is(message, "OCULTA")) {
        // Starts at 1: the first tab button keeps its visibility when the pages are hidden.
        for (int i = 1; i < 4; ++i) m_tabs[i].visible = false;
    } else if (is(message, "CARGA")) {
        // The tag is set only if placeTab accepts the tab, and it later serves both as the caption
        // and as the sign that the tab is in use.
        if (placeTab(m_layout, index, text)) m_tabs[index].tag = field(text, 0);
    } else if (is(message, "MUESTRA")) {
        for (int i = 0; i < 4; ++i) {
            TabButton& b = m_tabs[i];
            if (!b.tag.isEmpty()) {
                b.visible = true;
                b.caption = b.tag;
            }
            // The index is the page here, so the button with the page's number is selected and the
            // other three are not.
            b.selected = i == index;
        }
    }
    return {};
}

QString FormpropLogic::Controlshp(const QString& message, int index, const QString& text) {
    if (is(message, "INIC")) {
        m_shapes.clear();
    } else if (is(message, "OCULTA")) {
        hideAll(m_shapes);
    } else if (is(message, "MUESTRA")) {
        showPage(m_shapes, index);
    } else if (is(message, "AVANCE")) {
        // Moves the layout by the description alone; this serves the FRW rows, which leave no
        // shape behind.
        advanceRows(m_layout, text);
    } else if (is(message, "CARGA")) {
        ShapeRow* row = place(m_shapes, index);
        if (!row) return {};
        row->page = m_layout.page();
        // The tag records where the row begins, so it is built before placeShape is handed the
        // layout.
        row->tag = joined({QString::number(m_layout.page()), QString::number(m_layout.groupTop()),
                           QString::number(m_layout.currentTop()), text});
        row->place = placeShape(m_layout, text);
        if (m_view) m_view->rowPlaced(SheetKind::Shp, index);
    }
    return {};
}

QString FormpropLogic::Controlhlp(const QString& message, int index, const QString& text) {
    if (is(message, "INIC")) {
        m_helps.clear();
    } else if (is(message, "OCULTA")) {
        hideAll(m_helps);
    } else if (is(message, "MUESTRA")) {
        showPage(m_helps, index);
    } else if (is(message, "CARGA")) {
        HelpRow* row = place(m_helps, index);
        if (!row) return {};
        row->page = m_layout.page();
        // Keeps only the first field of the description, after the page and the top read before
        // placement.
        row->tag = joined({QString::number(m_layout.page()), QString::number(m_layout.currentTop()), field(text, 0)});
        row->place = placeHelp(m_layout, text);
        if (m_view) m_view->rowPlaced(SheetKind::Hlp, index);
    }
    return {};
}

// ---- TIM, MNU -----------------------------------------------------------------------------------------------------

void FormpropLogic::applyTimer(int index) {
    if (index < 0 || index >= SheetTimers::kRowTimers) return;
    const TimerRow* row = at(m_timers, index);
    if (row && row->running()) {
        // A running timer keeps its rhythm; a new interval restarts it.
        if (!m_sheetTimers->isRunning(index) || m_startedInterval[index] != row->interval) {
            m_startedInterval[index] = row->interval;
            m_sheetTimers->start(index, row->interval);
        }
    } else {
        m_sheetTimers->stop(index);
    }
}

QString FormpropLogic::Controltim(const QString& message, int index, const QString& text) {
    const int count = static_cast<int>(m_timers.size());
    if (is(message, "INIC")) {
        // Each row is switched off and applied, which stops its timer, before the list is emptied
        // for the new sheet.
        for (TimerRow& t : m_timers) t.enabled = false;
        for (int i = 0; i < count; ++i) applyTimer(i);
        m_timers.clear();
    } else if (is(message, "CLOSE") || is(message, "OCULTA")) {
        for (TimerRow& t : m_timers) t.enabled = false;
        for (int i = 0; i < count; ++i) applyTimer(i);
    } else if (is(message, "MUESTRA")) {
        // Rows of the page are enabled, and then each row is applied, so a timer of another page
        // runs on only if its row is still enabled. Hiding first is what stops the old page's
        // timers.
        for (int i = 0; i < count; ++i) {
            if (m_timers[i].page >= 0 && m_timers[i].page == index) m_timers[i].enabled = true;
            applyTimer(i);
        }
    } else if (is(message, "CARGA")) {
        if (index >= SheetTimers::kRowTimers) return {};
        TimerRow* row = place(m_timers, index);
        if (!row) return {};
        *row = TimerRow{};
        row->page = m_layout.page();
        row->tag = QString::number(m_layout.page()) + kBar + text;
        const int interval = whole(number(field(text, 0)));
        // An interval outside 0 to 65535 becomes 0, so "70000" is stored as 0 rather than cut to
        // the limit.
        row->interval = interval >= 0 && interval <= 65535 ? interval : 0;
        row->procedure = field(text, 1);
        row->message = field(text, 2);
    } else if (is(message, "ASIGNA")) {
        TimerRow* row = at(m_timers, index);
        if (!row) return {};
        // Any assignment first switches the timer off, and only a number above 0 and up to 65535
        // switches it on again: "250" runs it at 250, while "0" stops it and keeps the stored
        // interval.
        row->enabled = false;
        const double n = number(text);
        if (n > 0 && n <= 65535) {
            row->interval = whole(n);
            row->enabled = true;
        }
        applyTimer(index);
    } else if (is(message, "PROCESA")) {
        const TimerRow* row = at(m_timers, index);
        if (!row) return {};
        const QString alias = m_registry.aliasOf(QStringLiteral("TIM"), index);
        if (alias.isEmpty()) return {};
        // The strings are copied because the procedure may start a new sheet, and INIC would then
        // destroy the row while they are still in use.
        const QString procedure = row->procedure;
        const QString msg = row->message;
        callProcedure(procedure, msg, alias);
    }
    return {};
}

// A menu description holds, by field number from 0, the procedure, its message, the item codes
// parted by semicolons, the captions, and two optional values added to the report. LANZAMENU
// builds the menu from it and PROCESA turns the chosen item into a call.
QString FormpropLogic::Controlmnu(const QString& message, int index, const QString& text, const QString& flags) {
    if (is(message, "INIC")) {
        m_menus = QStringList(8, QString());
    } else if (is(message, "CARGA")) {
        if (index < 0 || index >= ControlRegistry::kMaxRows) return {};
        while (m_menus.size() <= index) m_menus << QString();
        m_menus[index] = text;
    } else if (is(message, "LANZAMENU")) {
        if (index < 0 || index >= m_menus.size()) return {};
        if (!text.isEmpty()) {
            // The context replaces field 5 of the stored description, which is padded or cut to
            // six fields so that this position exists. It stays stored: a later launch with an
            // empty context reports the earlier one again.
            QStringList parts = m_menus[index].split(QLatin1Char('|'));
            while (parts.size() < 6) parts << QString();
            parts = parts.mid(0, 6);
            parts[5] = text;
            m_menus[index] = parts.join(kBar);
        }
        const QString captions = field(m_menus[index], 3);
        if (captions.isEmpty()) return {};
        // Set before the menu is shown, because PROCESA receives only the item number and finds
        // the description through this index.
        m_launchedMenu = index;
        Llenamenu(m_menuItems, captions, flags);
        if (m_view) m_view->popupMenu(m_menuItems);
    } else if (is(message, "PROCESA")) {
        const QString description = m_menus.value(m_launchedMenu);
        // The list of codes may be shorter than the menu. It is padded with empty codes, and an
        // item with an empty code reports its caption: with "A;;C", item 1 sends its caption and
        // item 2 sends C.
        QStringList codes = field(description, 2).split(QLatin1Char(';'));
        while (codes.size() <= index) codes << QString();
        QString report = Modulegral::Rellenados(QString::number(index)) + kBar +
                         (index >= 0 && !codes.at(index).isEmpty() ? codes.at(index) : text);
        // Empty values are left out instead of holding a place, so if field 4 is empty, field 5
        // moves up into the third position of the report.
        if (!field(description, 4).isEmpty()) report += kBar + field(description, 4);
        if (!field(description, 5).isEmpty()) report += kBar + field(description, 5);
        callProcedure(field(description, 0), field(description, 1), report);
    }
    return {};
}

// The item is a position in the list that the last launch filled; its caption goes along for items
// that have no code of their own.
void FormpropLogic::menuChosen(int item) {
    if (item < 0 || item >= m_menuItems.size()) return;
    Controlmnu(QStringLiteral("PROCESA"), item, m_menuItems.at(item).caption);
}

// ---- CHK, SLD -----------------------------------------------------------------------------------------------------

QString FormpropLogic::Controlchk(const QString& message, int index, const QString& text) {
    if (is(message, "INIC")) {
        // The event specs are reset with the rows, so a box of the new sheet calls nothing back
        // until Eventoscontrol gives it a spec.
        m_checkSpecs = QStringList(4, QString());
        m_checks.clear();
    } else if (is(message, "OCULTA")) {
        hideAll(m_checks);
    } else if (is(message, "MUESTRA")) {
        showPage(m_checks, index);
    } else if (is(message, "CARGA")) {
        CheckRow* row = place(m_checks, index);
        if (!row) return {};
        row->caption = field(text, 0);
        // The three states are 0, 1 and 2, and a starting value outside them is pulled in: "7"
        // becomes 2. Setting the value during placement calls nothing back.
        row->value = std::clamp(whole(number(field(text, 4))), 0, 2);
        row->page = m_layout.page();
        row->tag =
            joined({QString::number(m_layout.page()), field(text, 1), QString::number(m_layout.currentTop()), text});
        row->place = placeCheck(m_layout, text);
        if (m_view) m_view->rowPlaced(SheetKind::Chk, index);
    } else if (is(message, "ASIGNA")) {
        if (CheckRow* row = at(m_checks, index)) {
            // The old value is kept to tell a real change from a repeated assignment. The view is
            // told in both cases, the sheet only when the value differs.
            const int old = row->value;
            row->assign(text);
            const bool differs = row->value != old;
            changed(SheetKind::Chk, index);
            // The callback comes last, since it may start another sheet and clear the rows; the
            // row pointer is not used after it.
            if (differs) checkValueChanged(index);
        }
    } else if (is(message, "APLICA")) {
        if (const CheckRow* row = at(m_checks, index)) return row->answer();
    } else if (is(message, "INICEVEN")) {
        if (index < 0 || index >= ControlRegistry::kMaxRows) return {};
        while (m_checkSpecs.size() <= index) m_checkSpecs << QString();
        // Stored apart from the row, so the spec may be set before the box is placed.
        m_checkSpecs[index] = text;
    } else if (is(message, "PROCEVEN")) {
        const CheckRow* row = at(m_checks, index);
        const QString spec = m_checkSpecs.value(index);
        if (!row || spec.isEmpty() || text.isEmpty() || !spec.contains(text)) return {};
        // The report is the event, the box's answer and field 3 of the spec. A spec "P|M|CHECK|7"
        // calls procedure P with message M and a report that begins with CHECK and ends with 7.
        callProcedure(field(spec, 0), field(spec, 1), joined({text, row->answer(), field(spec, 3)}));
    }
    return {};
}

// Takes the state from the user's control without sending rowChanged back, and calls the sheet
// only if the stored value really changed.
void FormpropLogic::checkClicked(int index, int value) {
    CheckRow* row = at(m_checks, index);
    if (!row) return;
    const int old = row->value;
    row->value = std::clamp(value, 0, 2);
    if (row->value != old) checkValueChanged(index);
}

// A check box calls back on every change of its value, by the user or by the sheet, as its Click event does. A
// change the callback itself makes to the same box calls nothing back.
void FormpropLogic::checkValueChanged(int index) {
    // The flag belongs to one row, so a callback that changes a different box still triggers that
    // box's own callback.
    if (index < 0 || index >= ControlRegistry::kMaxRows || m_checkInCallback[index]) return;
    const BusyGuard calling(m_checkInCallback[index]);
    Controlchk(QStringLiteral("PROCEVEN"), index, QStringLiteral("CHECK"));
}

QString FormpropLogic::Controlsld(const QString& message, int index, const QString& text) {
    if (is(message, "INIC")) {
        m_sliders.clear();
    } else if (is(message, "OCULTA")) {
        hideAll(m_sliders);
    } else if (is(message, "MUESTRA")) {
        showPage(m_sliders, index);
    } else if (is(message, "CARGA")) {
        SliderRow* row = place(m_sliders, index);
        if (!row) return {};
        row->label = field(text, 0);
        const double lo = number(field(text, 1));
        const double hi = number(field(text, 2));
        row->minimum = LayoutState::store(lo);
        // The maximum is raised to the minimum if it lies below it, because std::clamp needs
        // ordered limits; a range of 10 to 5 becomes 10 to 10.
        row->maximum = std::max(row->minimum, LayoutState::store(hi));
        // Both steps are at least 1, so a missing or zero field still leaves a slider that moves.
        row->smallChange = std::max(1, LayoutState::store(number(field(text, 3))));
        row->largeChange = std::max(1, LayoutState::store(number(field(text, 4))));
        double v = number(field(text, 5));
        // The value is limited twice: first as a fraction against the limits as written, then as a
        // whole number against the stored ones. With 0 to 100, a start of 250 gives 100. With
        // limits in the wrong order the second step decides.
        if (lo > v) v = lo;
        if (hi < v) v = hi;
        row->value = std::clamp(whole(v), row->minimum, row->maximum);
        row->page = m_layout.page();
        row->tag = QString::number(m_layout.page()) + QStringLiteral("|0|") + QString::number(m_layout.currentTop()) +
                   kBar + text;
        // Comes after the tag, which has to hold the top from before the row was placed.
        row->top = placeSlider(m_layout);
        if (m_view) m_view->rowPlaced(SheetKind::Sld, index);
    } else if (is(message, "ASIGNA")) {
        if (SliderRow* row = at(m_sliders, index)) {
            row->assign(text);
            changed(SheetKind::Sld, index);
        }
    } else if (is(message, "APLICA")) {
        if (const SliderRow* row = at(m_sliders, index)) return row->answer();
    }
    return {};
}

// Only stores the clamped position: the sheet is not called and reads the value later through
// APLICA.
void FormpropLogic::sliderMoved(int index, int value) {
    if (SliderRow* row = at(m_sliders, index)) row->value = std::clamp(value, row->minimum, row->maximum);
}

// ---- TXT, VAL -----------------------------------------------------------------------------------------------------

QString FormpropLogic::Controltxt(const QString& message, int index, const QString& text, const QString&) {
    if (is(message, "INIC")) {
        m_texts.clear();
    } else if (is(message, "OCULTA")) {
        hideAll(m_texts);
    } else if (is(message, "MUESTRA")) {
        showPage(m_texts, index);
    } else if (is(message, "CARGA")) {
        TextRow* row = place(m_texts, index);
        if (!row) return {};
        const QString style = field(text, 3);
        // BF and WT both make the box read-only and differ only in look; any other style, an empty
        // one included, makes it editable.
        row->style = style == QLatin1String("BF")   ? TextStyle::ReadOnlyFace
                     : style == QLatin1String("WT") ? TextStyle::ReadOnlyWindow
                                                    : TextStyle::Editable;
        row->label = field(text, 0);
        row->text = field(text, 4);
        row->page = m_layout.page();
        row->tag = QString::number(m_layout.page()) + QStringLiteral("|0|") + QString::number(m_layout.currentTop()) +
                   kBar + text;
        row->place = placeRow(m_layout, RowKind::Text, text);
        if (m_view) m_view->rowPlaced(SheetKind::Txt, index);
    } else if (is(message, "ASIGNA")) {
        if (TextRow* row = at(m_texts, index)) {
            // The sheet may set the text of a read-only row as well; the style holds back only
            // what the user types.
            row->text = text;
            changed(SheetKind::Txt, index);
        }
    } else if (is(message, "APLICA")) {
        if (const TextRow* row = at(m_texts, index)) return row->text;
    }
    return {};
}

void FormpropLogic::textEdited(int index, const QString& text) {
    // Text typed into a read-only row is ignored, so such a row changes only through ASIGNA.
    if (TextRow* row = at(m_texts, index); row && row->style == TextStyle::Editable) row->text = text;
}

QString FormpropLogic::Controlval(const QString& message, int index, const QString& text, int force) {
    if (is(message, "INIC")) {
        m_values.clear();
    } else if (is(message, "OCULTA")) {
        hideAll(m_values);
    } else if (is(message, "MUESTRA")) {
        showPage(m_values, index);
    } else if (is(message, "CARGA")) {
        ValueRow* row = place(m_values, index);
        if (!row) return {};
        row->label = field(text, 0);
        // The bounds rule is copied into the row when it is placed, so changing the sheet's switch
        // later affects only rows placed after that.
        row->strict = m_refuseBeyondBounds;
        const double lo = number(field(text, 3));
        const double hi = number(field(text, 4));
        // The range must be set before the position, which is worked out from the row's minimum
        // and maximum.
        row->setRange(lo, hi, number(field(text, 5)));
        double v = number(field(text, 6));
        if (lo > v) v = lo;
        if (hi < v) v = hi;
        // The bar runs opposite to the value, so that its low end stands for the highest number:
        // with a range of 0 to 100, the value 30 puts it at position 70. Any change here must keep
        // to the same mirroring as syncFromBar.
        row->position = std::clamp(whole(row->maximum + row->minimum - v), row->minimum, row->maximum);
        // The text is derived from the bar, so box and bar agree from the start.
        row->syncFromBar();
        row->page = m_layout.page();
        row->tag = QString::number(m_layout.page()) + QStringLiteral("|0|") + QString::number(m_layout.currentTop()) +
                   kBar + text;
        row->place = placeRow(m_layout, RowKind::Value, text);
        if (m_view) m_view->rowPlaced(SheetKind::Val, index);
    } else if (is(message, "SINCRO")) {
        if (ValueRow* row = at(m_values, index)) {
            // The word names the side that has changed: VSCROLL takes the number from the bar, and
            // anything else takes it from the box.
            if (text == QLatin1String("VSCROLL")) row->syncFromBar();
            else row->syncFromText(true);
            changed(SheetKind::Val, index);
        }
    } else if (is(message, "ASIGNA")) {
        if (ValueRow* row = at(m_values, index)) {
            row->text = text;
            // Passing true treats the text as final, unlike the false that valueTyped passes while
            // the user is still typing.
            row->syncFromText(true);
            changed(SheetKind::Val, index);
        }
    } else if (is(message, "APLICA")) {
        if (const ValueRow* row = at(m_values, index)) return row->answer();
    }
    Q_UNUSED(force);
    return {};
}

void FormpropLogic::valueChangedByUser(int index) {
    // The communications sheet keeps two number rows in step; what it sets in answer calls it no further.
    if (m_sheetKind != QLatin1String("COMUNICA") || m_forcedSync) return;
    const BusyGuard mirroring(m_forcedSync);
    // The row is named by its index with a space in front, so row 3 arrives as " 3"; a procedure
    // that compares the text must allow for it.
    callProcedure(QStringLiteral("Opcionescomunica"), QStringLiteral("SINCRO"),
                  QStringLiteral(" ") + QString::number(index));
}

void FormpropLogic::valueTyped(int index, const QString& text) {
    ValueRow* row = at(m_values, index);
    // Unchanged text ends here, which also stops the loop in which the view, told of a change,
    // reports the same text back.
    if (!row || row->text == text) return;
    // The box keeps what is typed; the bounds are enforced when editing ends.
    row->text = text;
    row->syncFromText(false);
    changed(SheetKind::Val, index);
    valueChangedByUser(index);
}

void FormpropLogic::valueEditingFinished(int index) {
    ValueRow* row = at(m_values, index);
    // The view and the sheet are told only if finishEditing reports a change, so leaving an
    // unchanged box has no effect.
    if (!row || !row->finishEditing()) return;
    changed(SheetKind::Val, index);
    valueChangedByUser(index);
}

void FormpropLogic::valueScrolled(int index, int position) {
    ValueRow* row = at(m_values, index);
    if (!row) return;
    // The position is limited to the row's range before the text is derived from it, and only then
    // do the view and the sheet hear of it. Even a scroll that ends at the same position is
    // reported.
    row->position = std::clamp(position, row->minimum, row->maximum);
    row->syncFromBar();
    changed(SheetKind::Val, index);
    valueChangedByUser(index);
    Quitafoco();
}

// ---- CMB, MIX, BUT ------------------------------------------------------------------------------------------------

QString FormpropLogic::Controlcmb(const QString& message, int index, const QString& text) {
    if (is(message, "INIC")) {
        m_combos.clear();
    } else if (is(message, "OCULTA")) {
        hideAll(m_combos);
    } else if (is(message, "MUESTRA")) {
        showPage(m_combos, index);
    } else if (is(message, "CARGA")) {
        ComboRow* row = place(m_combos, index);
        if (!row) return {};
        row->label = field(text, 0);
        const QString choice = field(text, 3);
        // A choice that starts with $= makes the combo editable, and the rest is its text:
        // "$=Hello" starts with Hello. Any other choice is read as a number that picks an item, so
        // "2" passes 2 to Llenacombo.
        row->editable = choice.startsWith(QLatin1String("$="));
        row->combo = row->editable ? Llenacombo(field(text, 4), 0, choice.mid(2))
                                   : Llenacombo(field(text, 4), whole(number(choice)), QString());
        row->page = m_layout.page();
        row->tag = QString::number(m_layout.page()) + QStringLiteral("|0|") + QString::number(m_layout.currentTop()) +
                   kBar + text;
        row->place = placeRow(m_layout, RowKind::Combo, text);
        if (m_view) m_view->rowPlaced(SheetKind::Cmb, index);
    } else if (is(message, "ASIGNA")) {
        if (ComboRow* row = at(m_combos, index)) {
            row->assign(text);
            changed(SheetKind::Cmb, index);
        }
    } else if (is(message, "APLICA")) {
        // The request text goes to the row, which decides what form the answer takes.
        if (const ComboRow* row = at(m_combos, index)) return row->answer(text);
    }
    return {};
}

void FormpropLogic::comboChosen(int index, int item) {
    // Only the selection is stored: neither the view nor the sheet is called.
    if (ComboRow* row = at(m_combos, index)) row->combo.select(item);
}

void FormpropLogic::comboTyped(int index, const QString& text) {
    // Typed text counts only for a combo placed with $=; in the others the choice comes from the
    // list.
    if (ComboRow* row = at(m_combos, index); row && row->editable) row->combo.setText(text);
}

// A mix row joins a combo, a number box and a bar. A change to one of them has to be carried to
// the others by the matching sync call before the view is told, or the three would show different
// values.
QString FormpropLogic::Controlmix(const QString& message, int index, const QString& text, int force) {
    if (is(message, "INIC")) {
        m_mixes.clear();
    } else if (is(message, "OCULTA")) {
        hideAll(m_mixes);
    } else if (is(message, "MUESTRA")) {
        showPage(m_mixes, index);
    } else if (is(message, "CARGA")) {
        MixRow* row = place(m_mixes, index);
        if (!row) return {};
        row->label = field(text, 0);
        const QString choice = field(text, 7);
        // Same rule as in the plain combo, but the choice stands in field 7 and the list in field
        // 8, because fields 3 to 6 describe the number.
        row->editable = choice.startsWith(QLatin1String("$="));
        row->combo = row->editable ? Llenacombo(field(text, 8), 0, choice.mid(2))
                                   : Llenacombo(field(text, 8), whole(number(choice)), QString());
        row->strict = m_refuseBeyondBounds;
        const double lo = number(field(text, 3));
        const double hi = number(field(text, 4));
        row->setRange(lo, hi, number(field(text, 5)));
        // Emptied first, so a row placed again without a starting number does not keep the old
        // one.
        row->box.clear();
        if (!field(text, 6).isEmpty()) {
            double v = number(field(text, 6));
            if (v < lo) v = lo;
            if (v > hi) v = hi;
            // Mirrored as in the value rows: in a range of 0 to 100, a start of 20 gives position
            // 80.
            row->position = std::clamp(whole(row->maximum + row->minimum - v), row->minimum, row->maximum);
            row->syncFromBar();
        } else {
            // Without a starting number the box stays empty and the bar waits one step before its
            // far end: 0 to 100 gives 99. The clamp covers a range of a single value, where 5 to 5
            // gives 5 and not 4.
            row->position = std::clamp(row->maximum - 1, row->minimum, row->maximum);
        }
        row->page = m_layout.page();
        row->tag = QString::number(m_layout.page()) + QStringLiteral("|0|") + QString::number(m_layout.currentTop()) +
                   kBar + text;
        row->place = placeRow(m_layout, RowKind::Mix, text);
        if (m_view) m_view->rowPlaced(SheetKind::Mix, index);
    } else if (is(message, "SINCRO")) {
        if (MixRow* row = at(m_mixes, index)) {
            // SELECT makes the combo the source, VSCROLL the bar, and any other word the number
            // box.
            if (text == QLatin1String("SELECT")) row->syncSelect();
            else if (text == QLatin1String("VSCROLL")) row->syncFromBar();
            else row->syncFromText(true);
            changed(SheetKind::Mix, index);
        }
    } else if (is(message, "ASIGNA")) {
        if (MixRow* row = at(m_mixes, index)) {
            row->assign(text);
            changed(SheetKind::Mix, index);
        }
    } else if (is(message, "APLICA")) {
        if (const MixRow* row = at(m_mixes, index)) return row->answer(text);
    }
    Q_UNUSED(force);
    return {};
}

void FormpropLogic::mixChosen(int index, int item) {
    MixRow* row = at(m_mixes, index);
    // An item that select refuses ends the call, so box and bar keep their values.
    if (!row || !row->combo.select(item)) return;
    row->syncSelect();
    changed(SheetKind::Mix, index);
}

void FormpropLogic::mixComboTyped(int index, const QString& text) {
    MixRow* row = at(m_mixes, index);
    if (!row || !row->editable) return;
    row->combo.setText(text);
    // Typed combo text is carried over in the same way as a choice from the list, on each change.
    row->syncSelect();
    changed(SheetKind::Mix, index);
}

void FormpropLogic::mixTyped(int index, const QString& text) {
    MixRow* row = at(m_mixes, index);
    // As in valueTyped, text that is already stored is dropped, which ends an echo from the view.
    if (!row || row->box == text) return;
    row->box = text;
    // Passing false leaves the entry open while the user types; mixEditingFinished completes it.
    row->syncFromText(false);
    changed(SheetKind::Mix, index);
}

void FormpropLogic::mixEditingFinished(int index) {
    MixRow* row = at(m_mixes, index);
    if (row && row->finishEditing()) changed(SheetKind::Mix, index);
}

// Follows valueScrolled, except that no sheet procedure is called: the sheet learns the new number
// when it reads the row.
void FormpropLogic::mixScrolled(int index, int position) {
    MixRow* row = at(m_mixes, index);
    if (!row) return;
    row->position = std::clamp(position, row->minimum, row->maximum);
    row->syncFromBar();
    changed(SheetKind::Mix, index);
    Quitafoco();
}

QString FormpropLogic::Controlbut(const QString& message, int index, const QString& text) {
    if (is(message, "INIC")) {
        m_buttons.clear();
    } else if (is(message, "OCULTA")) {
        hideAll(m_buttons);
    } else if (is(message, "MUESTRA")) {
        showPage(m_buttons, index);
    } else if (is(message, "CARGA")) {
        ButtonRow* row = place(m_buttons, index);
        if (!row) return {};
        row->caption = field(text, 0);
        // Fields 4 and 5 name the procedure and the message used when the button is pressed;
        // ASIGNA later replaces only the caption.
        row->procedure = field(text, 4);
        row->message = field(text, 5);
        row->page = m_layout.page();
        row->tag = QString::number(m_layout.page()) + kBar + QString::number(m_layout.currentTop()) + kBar + text;
        row->place = placeButton(m_layout, text);
        if (m_view) m_view->rowPlaced(SheetKind::But, index);
    } else if (is(message, "ASIGNA")) {
        if (ButtonRow* row = at(m_buttons, index)) {
            row->caption = text;
            changed(SheetKind::But, index);
        }
    } else if (is(message, "APLICA")) {
        if (const ButtonRow* row = at(m_buttons, index)) return row->caption;
    } else if (is(message, "PROCESA")) {
        const ButtonRow* row = at(m_buttons, index);
        if (!row) return {};
        // The focus is taken away before the sheet's procedure runs, not after it.
        Quitafoco();
        const QString alias = m_registry.aliasOf(QStringLiteral("BUT"), index);
        // The alias is what tells the procedure which button was pressed, so a row without one
        // calls nothing.
        if (alias.isEmpty()) return {};
        // Copied for the same reason as in the timers: a procedure that starts a new sheet clears
        // m_buttons during the call.
        const QString procedure = row->procedure;
        const QString msg = row->message;
        callProcedure(procedure, msg, alias);
    }
    return {};
}
