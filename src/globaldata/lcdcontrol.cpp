/*
 * Keeps the LCD cells of a sheet as one sequence and edits them in response to messages. Window
 * events and menu picks enter through Controllcd, which passes them to load, listSelect or a
 * helper. CARGA must come first: it creates the frame and cells and sets m_current, the control
 * that ASIGNA, APLICA and later edits act on. Order matters within an edit: relabel runs before
 * underline, which draws from the tags, and the view is told last.
 */
#include "globaldata/lcdcontrol.h"

#include <algorithm>

#include "platform/basictext.h"
#include "propsheets/formprop_logic.h"

using namespace txt;

namespace {

constexpr int kMaxCellsPerControl = 1024;

bool is(const QString& message, const char* word) { return message == QLatin1String(word); }

}  // namespace

const QStringList& LcdControl::menuCaptions() {
    // The position in this list is the item number listSelect tests, separators included: 0
    // clears, 2 splits a field, 4 to 6 insert a variable cell, 7 to 15 insert punctuation. Moving
    // or adding a caption shifts those numbers.
    static const QStringList captions{
        QStringLiteral("Borrar Casillas"),
        QStringLiteral("-"),
        QStringLiteral("Separar valores numéricos"),
        QStringLiteral("-"),
        QStringLiteral("Valor Numérico Justificado"),
        QStringLiteral("Valor Numérico sin Justificar"),
        QStringLiteral("Caracter variable tipo Ascii"),
        QStringLiteral("Punto en valor numeral"),
        QStringLiteral("Coma en valor numeral"),
        QStringLiteral("Dos puntos en valor numeral"),
        QStringLiteral("Punto y coma en valor numeral"),
        QStringLiteral("Símbolo + en valor numeral"),
        QStringLiteral("Símbolo - en valor numeral"),
        QStringLiteral("Símbolo * en valor numeral"),
        QStringLiteral("Símbolo / en valor numeral"),
        QStringLiteral("Símbolo = en valor numeral"),
    };
    return captions;
}

LcdControl::LcdControl(FormpropLogic& prop, LcdView* view) : m_prop(prop), m_view(view) {}

bool LcdControl::cellRange(int index, int& first, int& count) const {
    if (index < 0 || index >= static_cast<int>(m_frames.size())) return false;
    const QStringList& r = m_frames[index].record;
    if (r.size() < 10) return false;
    first = ValInt(r.at(3));
    count = std::clamp(ValInt(r.at(6)), 0, kMaxCellsPerControl);
    // Both numbers come from record text, so they are limited to existing cells; afterwards first
    // + count does not pass the end of m_cells.
    first = std::clamp(first, 0, static_cast<int>(m_cells.size()));
    count = std::min(count, static_cast<int>(m_cells.size()) - first);
    return true;
}

// The meaning of index depends on the message: a page for MUESTRA, a control for CARGA, a cell for
// FORMAT, GUIONES or LISTADO, a menu item for LISTSEL. ASIGNA and APLICA ignore it and use
// m_current. Only APLICA answers with text; the rest return an empty string.
QString LcdControl::Controllcd(const QString& message, int index, const QString& text, int extra) {
    if (is(message, "INIC")) {
        for (Frame& f : m_frames) f.record.clear();
    } else if (is(message, "OCULTA")) {
        for (Frame& f : m_frames) f.visible = false;
        framesChanged();
    } else if (is(message, "MUESTRA")) {
        for (Frame& f : m_frames)
            if (f.record.size() >= 10 && ValInt(f.record.at(0)) == index) f.visible = true;
        framesChanged();
    } else if (is(message, "CARGA")) {
        return load(index, text);
    } else if (is(message, "ASIGNA")) {
        if (m_current < 0 || m_current >= static_cast<int>(m_frames.size())) return {};
        QStringList& r = m_frames[m_current].record;
        if (r.size() < 10) return {};
        // With text such as "[05] format", characters 2 and 3 are the number and the format starts
        // at character 6. The number goes into the record because APLICA reads it from there.
        r[9] = Mid(text, 6);
        r[8] = NumText(Val(Mid(text, 2, 2)));
        int first = 0;
        int count = 0;
        cellRange(m_current, first, count);
        format(first, QLatin1Char('[') + Right(QStringLiteral("0") + r.at(8), 2) + QStringLiteral("] ") + r.at(9),
               count);
        underline(first, first + count - 1);
        cellsChanged();
        framesChanged();
    } else if (is(message, "APLICA")) {
        int first = 0;
        int count = 0;
        if (!cellRange(m_current, first, count)) return {};
        QList<lcd::Cell> cells;
        for (int k = first; k < first + count; ++k) cells << m_cells[k].cell;
        // The format is rebuilt from the cells, so edits show in the answer although record field
        // 9 still holds the loaded or assigned text.
        return lcd::numbered(ValInt(m_frames[m_current].record.at(8)), lcd::writeFormat(cells));
    } else if (is(message, "FORMAT")) {
        format(index, text, extra);
        cellsChanged();
    } else if (is(message, "GUIONES")) {
        underline(index, extra);
        cellsChanged();
    } else if (is(message, "VISTIP")) {
        relabel(index, extra);
        cellsChanged();
    } else if (is(message, "INSERT")) {
        insert(index, text, extra);
        cellsChanged();
    } else if (is(message, "RETRO")) {
        retro(index, ValInt(text), extra);
        cellsChanged();
    } else if (is(message, "LISTADO")) {
        m_cursor = index;
        focus(index);
        if (text == QLatin1String("MENU"))
            m_prop.Lanzamenu(QStringLiteral("lcd") + QString::number(m_current), QString(), QString());
    } else if (is(message, "LISTSEL")) {
        listSelect(index, text, extra);
    }
    return {};
}

void LcdControl::Funcionlcd(const QString& pstrOpcion, const QString& pstrArgumentos) {
    // "05|caption" gives index 5 and the text from character 4. A caption is not STATIC, so
    // punctuation picked in the menu is inserted instead of replacing the cell.
    Controllcd(pstrOpcion, ValInt(Left(pstrArgumentos, 2)), Mid(pstrArgumentos, 4), 0);
}

// ---- Loading and placing a control ------------------------------------------------------------------------------

QString LcdControl::load(int index, const QString& row) {
    if (index < 0 || index >= 100) return {};
    m_current = index;
    while (static_cast<int>(m_frames.size()) <= index) m_frames.push_back(Frame{});
    QStringList f = row.split(QLatin1Char('|'));
    while (f.size() < 6) f << QString();
    const int cells = std::clamp(ValInt(f.at(2)), 0, kMaxCellsPerControl);
    // A description without lines is read as one line.
    const int lines = std::max(1, ValInt(f.at(3)));
    // At least one cell per line keeps the divisions below valid: 32 cells on 2 lines give 16, but
    // 1 cell on 2 lines would give 0.
    const int perLine = std::max(1, cells / lines);

    sheet::LayoutState& layout = m_prop.layout();
    const int first = std::max(0, layout.displayCells());
    while (static_cast<int>(m_cells.size()) < first + cells) m_cells.push_back(CellBox{});

    Frame& frame = m_frames[index];
    // Fields 0 to 3 are page, a constant 0, top and first cell. The row's six fields follow, so
    // its cell count, number and format land in 6, 8 and 9, where cellRange and Controllcd look
    // for them.
    frame.record = QStringList{QString::number(layout.page()), QStringLiteral("0"),
                               QString::number(layout.currentTop()), QString::number(first)} +
                   f.mid(0, 6);
    frame.top = layout.currentTop();
    frame.height = ValInt(f.at(1));

    format(first, QLatin1Char('[') + Right(QStringLiteral("00") + f.at(4), 2) + QStringLiteral("] ") + f.at(5), cells);
    // Centres a line: 16 cells take 16 x 240 = 3840, and half of that from 2647.5 leaves 727.5,
    // rounded to 728. Cell k = 17 then sits in the second line at top 680 and left 968.
    const int left0 =
        static_cast<int>(RoundEven(lcd::kFrameWidth / 2.0 - (perLine / 2.0) * (lcd::kCellWidth + lcd::kCellGap)));
    for (int k = 0; k < cells; ++k) {
        CellBox& box = m_cells[first + k];
        box.top = lcd::kLineGap + (k / perLine) * (lcd::kCellHeight + lcd::kLineGap);
        box.left = left0 + (k % perLine) * (lcd::kCellWidth + lcd::kCellGap);
        box.visible = true;
        box.frame = index;
    }
    underline(first, first + cells - 1);

    // The next control starts its cells here; without this step it would load over the ones just
    // filled.
    layout.setDisplayCells(static_cast<double>(first) + cells);
    layout.setCurrentTop(static_cast<double>(layout.currentTop()) + frame.height + layout.rowHeight() + 50);
    layout.setLineEnd(0);
    cellsChanged();
    framesChanged();

    m_prop.Agregacontrol(
        QStringLiteral("MNU"), QStringLiteral("lcd") + QString::number(index),
        QStringLiteral("Funcionlcd|LISTSEL||") + menuCaptions().join(QLatin1Char(';')) + QLatin1Char('|'));
    return {};
}

void LcdControl::format(int first, const QString& numberedForm, int count) {
    // The label is set before the range tests, so the number shows even for a control without
    // cells.
    if (m_current >= 0 && m_current < static_cast<int>(m_frames.size()))
        m_frames[m_current].label = Mid(numberedForm, 2, 2);
    if (first < 0) return;
    count = std::min(count, static_cast<int>(m_cells.size()) - first);
    if (count <= 0) return;
    const QList<lcd::Cell> cells = lcd::readFormat(lcd::formatOf(numberedForm), count);
    for (int k = 0; k < count; ++k) m_cells[first + k].cell = cells.at(k);
}

void LcdControl::underline(int first, int last) {
    first = std::max(first, 0);
    last = std::min(last, static_cast<int>(m_cells.size()) - 1);
    for (int k = first; k <= last; ++k) {
        CellBox& b = m_cells[k];
        b.lineY = b.top + lcd::kCellHeight + 50;
        if (b.cell.isHead()) {
            b.lineFrom = b.left;
            b.lineTo = b.left + 160;
        } else if (!b.cell.isStatic()) {
            // Starting 80 to the left closes the gap: a line in a cell at 0 ends at 160, and the
            // next cell's line starts at 240 - 80 = 160. A head starts at its own left edge, which
            // leaves a break between fields.
            b.lineFrom = b.left - 80;
            b.lineTo = b.left + 160;
        } else {
            b.lineFrom = b.left + lcd::kCellWidth / 2 - 40;
            b.lineTo = b.left + lcd::kCellWidth / 2;
        }
    }
}

// ---- Editing the cells -------------------------------------------------------------------------------------------

bool LcdControl::isStaticAt(int cell) const {
    return cell < 0 || cell >= static_cast<int>(m_cells.size()) || m_cells[cell].cell.isStatic();
}

void LcdControl::relabel(int first, int last) {
    first = std::max(first, 0);
    last = std::min(last, static_cast<int>(m_cells.size()) - 1);
    // Goes left to right because a tag is computed from the left neighbour's new one.
    for (int k = first; k <= last; ++k) {
        lcd::Cell& c = m_cells[k].cell;
        if (c.isStatic()) continue;
        if (k == first) {
            c.tag = QStringLiteral("1I");
            continue;
        }
        const lcd::Cell& prev = m_cells[k - 1].cell;
        const QChar kind = c.kind();
        if (kind == QLatin1Char('P')) {
            // Punctuation repeats the count on its left and uses up no number: after 2V it becomes
            // 2P, and a V cell behind it continues from 2.
            c.tag = prev.isStatic() ? QStringLiteral("1Q") : QString::number(prev.count()) + QLatin1Char('P');
        } else if (kind == QLatin1Char('I') || kind == QLatin1Char('Q')) {
            // Heads stay heads; otherwise a field split by menu item 2 would merge again here.
            c.tag = QStringLiteral("1") + kind;
        } else {
            // Once the count reaches kFields it wraps to 1, and the cell becomes the head of a new
            // field.
            const int n = (prev.isStatic() ? 0 : prev.count()) % lcd::kFields + 1;
            c.tag = n == 1 ? QStringLiteral("1I") : QString::number(n) + QLatin1Char('V');
        }
    }
}

void LcdControl::insert(int secondLast, const QString& tagAndText, int at) {
    if (at < 0 || at >= static_cast<int>(m_cells.size())) return;
    // Copies from the right end down, so no cell is overwritten before it has moved. With cells A
    // B C D, at 1 and secondLast 2, the result is A, new, B, C: the last content drops out and
    // cells of later controls stay untouched.
    for (int k = std::min(secondLast, static_cast<int>(m_cells.size()) - 2); k >= at; --k)
        m_cells[k + 1].cell = m_cells[k].cell;
    if (!tagAndText.isEmpty()) m_cells[at].cell = lcd::Cell{Mid(tagAndText, 3, 1), Left(tagAndText, 2)};
}

void LcdControl::retro(int first, int position, int secondLast) {
    // Nothing happens on the control's first cell; for backspace, position would otherwise lie
    // among the preceding control's cells.
    if (m_cursor <= first || position < 0) return;
    const int last = std::min(secondLast + 1, static_cast<int>(m_cells.size()) - 1);
    // Closes the gap from the left and blanks the freed end: removing position 1 from A B C D
    // leaves A, C, D and a blank.
    for (int j = position; j < last; ++j) m_cells[j].cell = m_cells[j + 1].cell;
    if (last >= position) m_cells[last].cell = lcd::blankCell();
    m_cursor = position;
    focus(position);
}

void LcdControl::advance(int first, int count) {
    if (m_cursor < first + count - 1) ++m_cursor;
    focus(m_cursor);
}

void LcdControl::listSelect(int item, const QString& text, int extra) {
    if (m_cursor < 0 || m_cursor >= static_cast<int>(m_cells.size())) return;
    int f = 0;
    int c = 0;
    if (!cellRange(m_current, f, c) || c <= 0) return;
    const int last = f + c - 1;
    // A cursor left in another control's cells (the cursor outlives the sheets) edits nothing here.
    if (m_cursor < f || m_cursor > last) return;
    const auto newTag = [&](QChar kind) {
        const bool head = m_cursor == f || isStaticAt(m_cursor - 1);
        // The 5 is only a placeholder: relabel runs after each use of this tag and derives the
        // count from the left neighbour.
        return head ? QStringLiteral("1") + (kind == QLatin1Char('V') ? QLatin1Char('I') : QLatin1Char('Q'))
                    : QStringLiteral("5") + kind;
    };

    if (item == 0) {
        for (int k = f; k <= last; ++k) m_cells[k].cell = lcd::blankCell();
    } else if (item == 2) {
        lcd::Cell& cell = m_cells[m_cursor].cell;
        // Making the cursor cell a head splits the field, and relabel renumbers the rest: 1I 2V 3V
        // 4V with the cursor on the third cell becomes 1I 2V 1I 2V.
        if (cell.kind() == QLatin1Char('V')) cell.tag = QStringLiteral("1I");
        else if (cell.kind() == QLatin1Char('P')) cell.tag = QStringLiteral("1Q");
        relabel(f, last);
    } else if (item >= 4 && item <= 6) {
        const QString shown = item == 4 ? QStringLiteral("#") : item == 5 ? QStringLiteral("0") : QStringLiteral("a");
        // Placing "0" or "a" on a "#" first turns the "#" cells with a count below 4, from the
        // cursor to three cells further, into "0". It must run before insert, while the cursor
        // still points at the old cell.
        if (item != 4 && m_cells[m_cursor].cell.text == QLatin1String("#")) {
            for (int k = m_cursor; k <= std::min(m_cursor + 3, last); ++k) {
                lcd::Cell& cell = m_cells[k].cell;
                if (cell.text == QLatin1String("#") && (cell.isStatic() ? 0 : cell.count()) < 4)
                    cell.text = QStringLiteral("0");
            }
        }
        insert(last - 1, newTag(QLatin1Char('V')) + shown, m_cursor);
        relabel(f, last);
        // A "#" placed to the right of a "0" in the same field becomes "0" too. The search stops
        // before the cell with count 1, so a "0" in that cell alone has no effect.
        if (item == 4 && m_cursor > f && m_cells[m_cursor].cell.count() > 1) {
            for (int k = m_cursor - 1; k >= f && !m_cells[k].cell.isStatic() && m_cells[k].cell.count() >= 2; --k) {
                if (m_cells[k].cell.text == QLatin1String("0")) {
                    m_cells[m_cursor].cell.text = QStringLiteral("0");
                    break;
                }
            }
        }
        advance(f, c);
    } else if (item >= 7 && item <= 15) {
        const QString character = lcd::punctuation().at(item - 7);
        const QString tag = newTag(QLatin1Char('P'));
        // STATIC comes from the "*" button: the cell is overwritten and the cursor stays, so
        // repeated clicks change the same cell.
        if (text == QLatin1String("STATIC")) {
            m_cells[m_cursor].cell = lcd::Cell{character, tag};
            relabel(f, last);
            focus(m_cursor);
        } else {
            insert(last - 1, tag + character, m_cursor);
            relabel(f, last);
            advance(f, c);
        }
    } else if (item >= 16 && item <= 31) {
        // Nothing.
    } else if (extra == 1000) {
        // Keyboard input arrives as item 1, a menu separator that no branch above handles. An
        // extra of 1000 marks a typed character; otherwise text holds a key code.
        if (text.isEmpty()) return;
        const int code = text.at(0).unicode();
        if (code >= 32 && code <= 126) {
            if (m_cursor == last) {
                m_cells[last].cell = lcd::Cell{text.left(1), QStringLiteral("0$")};
            } else {
                insert(last - 1, QStringLiteral("0$") + text.left(1), m_cursor);
                relabel(f, last);
                advance(f, c);
            }
        }
    } else {
        switch (ValInt(text)) {
        case 8:
            retro(f, m_cursor - 1, last - 1);
            relabel(f, last);
            break;
        case 46:
            retro(f, m_cursor, last - 1);
            relabel(f, last);
            break;
        case 39: advance(f, c); break;
        case 37:
            if (m_cursor != f) --m_cursor;
            focus(m_cursor);
            break;
        default: break;
        }
    }
    underline(f, last);
    cellsChanged();
}

// ---- Window events ----------------------------------------------------------------------------------------------

void LcdControl::cellMouseDown(int cell, bool rightButton) {
    Controllcd(QStringLiteral("LISTADO"), cell, rightButton ? QStringLiteral("MENU") : QString(), 0);
}

void LcdControl::cellKeyDown(int keyCode, int shift) {
    Controllcd(QStringLiteral("LISTSEL"), 1, QString::number(keyCode), shift);
}

void LcdControl::cellKeyPress(const QString& character) { Controllcd(QStringLiteral("LISTSEL"), 1, character, 1000); }

void LcdControl::buttonClicked(int frame, int button) {
    if (button >= 0 && button <= 2) {
        Controllcd(QStringLiteral("LISTSEL"), 4 + button, QString(), 0);
        return;
    }
    if (button != 3 || frame < 0 || frame >= static_cast<int>(m_frames.size())) return;
    // The reference must survive the Controllcd call below, so nothing in that call, view
    // callbacks included, may load a control and grow m_frames.
    int& tag = m_frames[frame].starTag;
    const int next = tag < 0 ? 0 : tag;
    Controllcd(QStringLiteral("LISTSEL"), 7 + next, QStringLiteral("STATIC"), 0);
    // The index runs from 0 to 8 and wraps: the first click sends item 7 and stores 1, the ninth
    // sends item 15 and stores 0.
    tag = (next + 1) % 9;
}

void LcdControl::cellsChanged() {
    if (m_view) m_view->cellsChanged();
}

void LcdControl::framesChanged() {
    if (m_view) m_view->framesChanged();
}

void LcdControl::focus(int cell) {
    if (m_view) m_view->focusCell(cell);
}
