/*
 * Turns the text fields of row descriptions into positions and sizes in twips, moving a shared
 * layout state down the sheet as it goes. Rows must be placed in display order, after a tab row
 * has set the top and row height, since each placement starts where the previous one left the
 * state. The current top says where the next row goes, the group top where the next frame begins,
 * and a line end other than 0 that a row is still open.
 */
#include "propsheets/sheetlayout.h"

#include <cmath>
#include <limits>

#include "platform/basictext.h"
#include "store/modulegral.h"

namespace sheet {

QString field(const QString& description, int n) { return txt::Item(description, n, QStringLiteral("|")); }

double number(const QString& text) { return txt::Val(text); }

int whole(double value) {
    const qint64 v = txt::RoundEven(value);
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// For example, 70 % of 5295 is 3706.5, and the half goes to the even 3706.
int percentOf(double percent, int width) {
    constexpr double kBound = 16777216.0;  // far beyond any sheet, and safe to add and subtract in int
    const double v = percent * width / 100.0;
    // Both tests are negated comparisons so that a value that is not a number, for which every
    // comparison is false, returns here and never reaches the rounding.
    if (!(v > -kBound)) return -static_cast<int>(kBound);
    if (!(v < kBound)) return static_cast<int>(kBound);
    return whole(v);
}

// ---- Layout state ------------------------------------------------------------------------------------------------

int LayoutState::store(double v, int least, int most) {
    // An infinite value or one that is not a number counts as 0 before the range test, so it is
    // not logged when the range includes 0.
    const qint64 n = std::isfinite(v) ? txt::RoundEven(v) : 0;
    if (n < least || n > most) {
        Modulegral::Reportefallas(QStringLiteral("Formprop: Sub:Agregacontrol - 6 - %1").arg(n));
        return n < least ? least : most;
    }
    return static_cast<int>(n);
}

void LayoutState::startSheet() {
    m_page = 0;
    m_groupTop = 0;
    m_lineEnd = 0;
    m_displayCells = 0;
}

void LayoutState::flowLine(bool endsLine, int lineEndTwips) {
    if (endsLine) {
        setLineEnd(0);
        // With the top at 300 and a row height of 500, the next line starts at 850.
        setCurrentTop(static_cast<double>(m_currentTop) + m_rowHeight + 50);
    } else {
        setLineEnd(lineEndTwips);
    }
}

// ---- Placements ---------------------------------------------------------------------------------------------------

bool placeTab(LayoutState& s, int index, const QString& description) {
    if (index < 0 || index > 3) return false;
    s.setPage(index);
    s.setRowHeight(number(field(description, 2)));
    const double top = number(field(description, 1));
    s.setCurrentTop(top);
    // Both tops start together, so the first frame on the page is measured from its first row.
    s.setGroupTop(top);
    return true;
}

// Frames the rows placed since the group top, so it must come after them. With group top 400,
// current top 1500 and "100|100", the frame starts at 350 and is 1200 high, and both tops move to
// 1700.
ShapePlace placeShape(LayoutState& s, const QString& description) {
    const double margin = number(field(description, 0));
    const double gap = number(field(description, 1));
    ShapePlace p;
    p.top = LayoutState::store(static_cast<double>(s.groupTop()) - 50);
    p.height = LayoutState::store(std::abs(static_cast<double>(s.currentTop()) - s.groupTop() + margin));
    const double next = static_cast<double>(s.currentTop()) + margin + gap;
    s.setCurrentTop(next);
    s.setGroupTop(next);
    // Only the current top takes this extra space: the group top stays behind, so the next frame
    // also encloses the space.
    if (!field(description, 2).isEmpty())
        s.setCurrentTop(static_cast<double>(s.currentTop()) + number(field(description, 2)));
    return p;
}

void advanceRows(LayoutState& s, const QString& description) {
    // An empty field differs from "0" here: "0" would still bring the group top down to the
    // current top, while an empty one leaves the group open.
    if (!field(description, 0).isEmpty()) {
        const double next = static_cast<double>(s.currentTop()) + number(field(description, 0));
        s.setCurrentTop(next);
        s.setGroupTop(next);
    }
    if (!field(description, 1).isEmpty())
        s.setCurrentTop(static_cast<double>(s.currentTop()) + number(field(description, 1)));
}

// The text hangs from the group top, but the room for it is added to the current top. Three lines
// give a height of 840 and move the current top by 940; the group top stays, so a later frame
// still starts above the text.
HelpPlace placeHelp(LayoutState& s, const QString& description) {
    const double lines = number(field(description, 0));
    HelpPlace p;
    p.top = LayoutState::store(static_cast<double>(s.groupTop()) + 100);
    p.height = LayoutState::store(std::abs(lines * kHelpLineHeight));
    p.text = field(description, 1);
    s.setCurrentTop(lines * kHelpLineHeight + s.currentTop() + 100);
    return p;
}

CheckPlace placeCheck(LayoutState& s, const QString& description) {
    CheckPlace p;
    p.left = number(field(description, 1)) * kCheckWidth / 100.0 + kCheckOrigin;
    p.width = number(field(description, 2)) * kCheckWidth / 100.0;
    p.top = LayoutState::store(static_cast<double>(s.currentTop()) + 80);
    // Without "LF" the top stays, so the next check box shares this line. The step is the bare row
    // height, without the 50 twips other rows add.
    if (field(description, 3) == QLatin1String("LF"))
        s.setCurrentTop(static_cast<double>(s.currentTop()) + s.rowHeight());
    return p;
}

int placeSlider(LayoutState& s) {
    const int top = s.currentTop();
    s.setCurrentTop(static_cast<double>(s.currentTop()) + s.rowHeight() + 50);
    return top;
}

// Both percents count from the sheet's left edge, even for a row that continues an open line. A
// value row with "70|100" splits at 3706 and ends at 5295, so its box is 1209 wide and its bar
// starts at 4915.
RowPlace placeRow(LayoutState& s, RowKind kind, const QString& description) {
    const double endPercent = number(field(description, 2));
    const int split = percentOf(number(field(description, 1)), kSheetWidth);
    const int end = percentOf(endPercent, kSheetWidth);
    RowPlace p;
    p.top = s.currentTop();
    p.frameWidth = end;
    p.boxLeft = split;
    // Read before flowLine() below changes the line end; afterwards it would describe the next
    // row.
    const bool lineStart = s.lineEnd() == 0;
    switch (kind) {
    case RowKind::Text:
        p.labelWidth = lineStart ? split : kTextLabelWidth;
        p.boxWidth = std::abs(end - split);
        break;
    case RowKind::Value:
        p.labelWidth = lineStart ? split : kValueLabelWidth;
        p.boxWidth = std::abs(end - split - kValueBarWidth - 30);
        p.barLeft = split + p.boxWidth;
        break;
    case RowKind::Combo:
        p.labelWidth = lineStart ? split : kComboLabelWidth;
        p.boxWidth = std::abs(end - split);
        break;
    case RowKind::Mix:
        p.labelWidth = lineStart ? split : kMixLabelWidth;
        // The number box overlaps the combo by 40 twips, and the 40 given back here lets the bar
        // finish at the row's end: "50|100" gives a combo of 1847 from 2648, the number at 4455
        // and the bar from 5070 to 5295.
        p.boxWidth = std::abs(end - split - kMixBoxWidth - kMixBarWidth + 40);
        p.numberLeft = split + p.boxWidth - 40;
        p.barLeft = p.numberLeft + kMixBoxWidth;
        break;
    }
    s.flowLine(endPercent >= 100, end);
    return p;
}

ButtonPlace placeButton(LayoutState& s, const QString& description) {
    const double endPercent = number(field(description, 3));
    const int begin = percentOf(number(field(description, 2)), kSheetWidth) + kButtonOrigin;
    const int end = percentOf(endPercent, kSheetWidth) + kButtonOrigin;
    ButtonPlace p;
    p.top = LayoutState::store(static_cast<double>(s.currentTop()) + 120);
    p.left = begin + 35;
    p.width = std::abs(end - begin - 35);
    // "CRLF" among the ";"-separated words of field 1 ends the line even when the button stops
    // short of 100 %.
    const bool crlf = txt::Split(field(description, 1), QStringLiteral(";")).contains(QStringLiteral("CRLF"));
    s.flowLine(endPercent >= 100 || crlf, end);
    return p;
}

int placeGrid(LayoutState& s, int height) {
    const int top = s.currentTop();
    s.setCurrentTop(static_cast<double>(height) + s.currentTop() + s.rowHeight());
    return top;
}

}  // namespace sheet
