// The traced-variable grid, its lists from the application text and the popup menu that adds and removes
// trace records.
#include "platform/basictext.h"
#include "ports/commandhost.h"
#include "ports/indicatorport.h"
#include "tracer/formplot_logic.h"
#include "tracer/modulegral_tracer.h"

using namespace txt;
using namespace tracer;

// One entry point for the grid, chosen by word; only CANTIDAD returns a text. The rows in use end
// at the first empty title, so a blank row hides those after it from the count and the trace
// boxes.
QString FormplotLogic::Admingridvar(const QString& word, const QString& argument) {
    TextGrid& grid = ctl.grid;
    if (word == QLatin1String("INICIO")) {
        // The argument "s" keeps the button as it is; "v" or "--" sets it, and other arguments
        // leave it alone.
        const QString state = argument == QLatin1String("s") ? ctl.variableButton : argument;
        ctl.variableFrameVisible = true;
        if (state == QLatin1String("v") || state == QLatin1String("--")) ctl.variableButton = state;
        grid.clear();
        m_view.changed(PlotControl::VariableFrame, -1);
        m_view.changed(PlotControl::Grid, -1);
    } else if (word == QLatin1String("PRESENTA")) {
        const bool open = ctl.variableButton == QLatin1String("--");
        // With "s" the frame is shown again in its present state; any other argument switches it.
        // The list is rebuilt whenever the result is open.
        const bool opening = argument == QLatin1String("s") ? open : !open;
        ctl.variableButton = opening ? QStringLiteral("--") : QStringLiteral("v");
        if (opening) list2grid();
        m_view.changed(PlotControl::VariableFrame, -1);
    } else if (word == QLatin1String("LIST2GRID")) {
        list2grid();
    } else if (word == QLatin1String("GRID2COMBO")) {
        const int d = int(Val(argument));
        if (d < 0 || d >= kChannels) return QString();
        ComboBox& box = ctl.trace[size_t(d)];
        // A box with more than two entries is taken as already filled, so repeated calls do not
        // add the titles twice.
        if (box.count() > 2) return QString();
        if (grid.cell(1, 0).isEmpty()) list2grid();
        for (int r = 1; r < grid.rows() && !grid.cell(r, 0).isEmpty(); ++r) box.add(grid.cell(r, 0));
    } else if (word == QLatin1String("CANTIDAD")) {
        // A row with the letter E counts 2 and any other row 1: two E rows and one other give 5.
        int count = 0;
        for (int r = 1; r < grid.rows() && !grid.cell(r, 0).isEmpty(); ++r)
            count += UCase(grid.cell(r, 1)) == QLatin1String("E") ? 2 : 1;
        return QString::number(count);
    } else if (word == QLatin1String("VALORES")) {
        // Each row takes six characters: two hex digits, a separator, two hex digits, a separator.
        // "01 F4 " gives 1 * 256 + 244 = 500, and row 2 starts at character 7. The last separator
        // may be absent.
        for (int r = 1; r < grid.rows() && 6 * (r - 1) < Len(argument); ++r) {
            const QString cell = Mid(argument, 6 * (r - 1) + 1, 5);
            const qint64 high = qint64(Val(QStringLiteral("&H") + Left(cell, 2))) & 0xFF;
            const qint64 low = qint64(Val(QStringLiteral("&H") + Mid(cell, 4, 2))) & 0xFF;
            grid.setCell(r, 2, QString::number(high * 256 + low));
        }
        m_view.changed(PlotControl::Grid, -1);
    }
    return QString();
}

// Rebuilds the grid from st.Listagrid, where an entry is one letter, the title and a comma, and
// from the references held in the same order. Clearing also wipes the values and the headings, so
// the headings are written again.
void FormplotLogic::list2grid() {
    TextGrid& grid = ctl.grid;
    grid.clear();
    grid.setCell(0, 0, QStringLiteral("Titulo"));
    grid.setCell(0, 1, QStringLiteral("L"));
    grid.setCell(0, 2, QStringLiteral("Valor"));
    QString t = Trim(st.Listagrid);
    const QStringList references = Split(st.Listareferencias, QStringLiteral(","));
    if (!t.isEmpty()) {
        for (int r = 1; r < grid.rows(); ++r) {
            // For "ETemp," the comma is at 6: the title is the 4 characters from the second,
            // "Temp", and the letter is "E". Text after the last comma is ignored.
            const int comma = InStr(t, QStringLiteral(","));
            if (comma == 0) break;
            // An empty entry leaves its title blank but still uses up a row, which keeps the
            // references in step.
            if (comma != 1) {
                grid.setCell(r, 0, Mid(t, 2, comma - 2));
                grid.setCell(r, 1, Left(t, 1));
            }
            t = Mid(t, comma + 1);
            if (r < references.size()) grid.setCell(r, 3, references.at(r));
        }
    }
    m_view.changed(PlotControl::Grid, -1);
}

void FormplotLogic::Adminlistas(const QString& word, const QString& argument) {
    if (word == QLatin1String("LISTA")) {
        const QStringList items = Split(Modulegral::Listagraficador(word, QString()), QStringLiteral("|"));
        QStringList captions{QStringLiteral("Quitar_Item")};
        // Tags and captions grow together, so a menu index finds its item; the first entry, for
        // removing, has an empty tag.
        m_menuTags = QStringList{QString()};
        for (const QString& item : items) {
            if (item.isEmpty()) continue;
            captions << Mid(item, 8);
            m_menuTags << item;
        }
        commandHost().setArrayItems(QStringLiteral("mnuPltEdicores"), captions);
        // The menu opens only on a title cell below the heading row, though its items are
        // refreshed in any case.
        if (ctl.grid.column == 0 && ctl.grid.row >= 1) commandHost().popup(QStringLiteral("mnuPltEdicore"));
    } else if (word == QLatin1String("LLENA")) {
        const QStringList a =
            Split(Modulegral::Listagraficador(QStringLiteral("LLENA_1"), QString()), QStringLiteral("|"));
        const QStringList b =
            Split(Modulegral::Listagraficador(QStringLiteral("LLENA_2"), QString()), QStringLiteral("|"));
        QString rows;
        QString references;
        // The first piece of each list is skipped. The two lists are matched by index, and value()
        // gives an empty reference when the second is shorter.
        for (int i = 1; i < a.size(); ++i) {
            if (a.at(i).isEmpty()) continue;
            rows += QLatin1Char('E') + Mid(a.at(i), 8) + QLatin1Char(',');
            references += Mid(b.value(i), 2, 14) + QLatin1Char(',');
        }
        st.Listagrid = rows;
        // The leading comma makes piece 0 empty, so that piece r belongs to grid row r, row 0
        // being the headings.
        st.Listareferencias = QLatin1Char(',') + references;
        if (argument != QLatin1String("NOVAR")) {
            // The grid follows the lists just rebuilt: rows left from an earlier list (another application's)
            // would give the channels names and references that are no longer the records'.
            list2grid();
            Llenacombostrz();
        }
    } else if (word == QLatin1String("SELEC")) {
        // The row's trace record by its whole key (TRZnnn): a row that names none removes nothing.
        const QString reference = ctl.grid.cell(ctl.grid.row, 3);
        // "TRZ012" gives "012". Without a number the selection starts with "---"; without an
        // argument it ends at the colon, as in "012:".
        const QString number = reference.startsWith(QLatin1String("TRZ")) ? Mid(reference, 4, 3) : QString();
        if (argument.isEmpty() && number.isEmpty()) return;
        const QString selection = (number.isEmpty() ? QStringLiteral("---") : number) + QLatin1Char(':') + argument;
        Modulegral::Listagraficador(QStringLiteral("SELEC"), selection);
        // The trace records belong to the application: it now differs from its file.
        indicators().Marcamodificado(QStringLiteral("SAVE"), 0);
        // The lists are read again only after the selection has changed the records. NOVAR leaves
        // the grid and the boxes to the two calls below, so they are not refreshed twice.
        Adminlistas(QStringLiteral("LLENA"), QStringLiteral("NOVAR"));
        list2grid();
        Llenacombostrz();
    }
}
