/*
 * Shows the EVT records as a grid, turns a click on a cell into a dialog or a menu, and writes the
 * chosen value into the event's record. mouseDown notes the cell in m_context, and Armamenueventos
 * either opens a dialog at once or builds a menu. The chosen item returns through AdminEvnmenu and
 * Traducecomando to Editoreventos, which carries out the command. The store is the source of what
 * is shown: the grid is reloaded after an action and not edited in place. Commands are recognised
 * by their caption text, so menu strings and comparisons must change together.
 */
#include "globaldata/eventseditor.h"

#include <algorithm>

#include "globaldata/eventtable.h"
#include "platform/basictext.h"
#include "ports/dialogport.h"
#include "ports/editorport.h"
#include "ports/menus_tables.h"
#include "propsheets/sheetutils.h"
#include "store/classcore.h"

using namespace txt;
using namespace Modulegral;

namespace {

// Separates the parts of a command's message with a character unlike the bar, colon and semicolon
// that the menu and context strings use.
const QChar kPart(3);

// Width (per mille of the grid) and header of each column.
const char* const kColumnSpec =
    "75|Evento|185|Tipo Evento|70|Valor Evento|50|Hora|50|Minuto|75|Días Evento|60|Duración|80|Variable "
    "Evento|75|Valor Compara|85|Variable Compara|192|Descripción|95|Valor Numérico ...|60|";

const QString kDefaultMenu = QStringLiteral("10=Cerrar Editor|x42=Leer Eventos desde KOR|43=Enviar Eventos al KOR");
// The plus at the front adds these items to the menu begun by an earlier Armamenu call.
const QString kMenuTail = QStringLiteral("+40=Quitar Evento|41=-|x42=Leer Eventos desde KOR|43=Enviar Eventos al KOR");

// Field values after a change of kind: "&" keeps a stored value (else the default that follows), "*" forces.
const char* const kKindFields[3][9] = {
    // code, hour, minutes, days, seconds, variable, constant, second variable, comment
    {"&0", "&12", "&0", "&LMMJVSD ", "*#", "*#", "*#", "*#", "&..."},
    {"&0", "*#", "*#", "*#", "&...", "&...", "&0", "*#", "&..."},
    {"&0", "*#", "*#", "*#", "&...", "&...", "*#", "&...", "&..."},
};

// The items of a kind of variable, "|"-joined ("INP000.ENTRA_1|..."), empty items left out.
QString variables(std::initializer_list<const char*> kinds) {
    QStringList items;
    for (const char* kind : kinds)
        for (const QString& item : core().Listavariables(QLatin1String(kind), QString()).split(QLatin1Char('|')))
            if (!item.isEmpty()) items << item;
    return items.join(QLatin1Char('|'));
}

// fieldWrite(5, x) is five bars and x, which places x in field 5 counted from 0; put after a name,
// the same text sets field 0 as well.
QString fieldWrite(int field, const QString& value) { return QString(field, QLatin1Char('|')) + value; }

}  // namespace

// ---- Grid ----------------------------------------------------------------------------------------------------------

void EventsGrid::clear() {
    for (QStringList& row : cells) row = QStringList(kCols);
}

void EventsGrid::setRows(int n) {
    // The header and one more row are the least. Rows that already have kCols cells keep their
    // text, so Loadeven can grow the grid while filling it.
    rows = std::max(2, n);
    cells.resize(rows);
    for (QStringList& row : cells)
        if (row.size() != kCols) row = QStringList(kCols);
}

// An index outside the grid reads as empty text, which lets callers ask for the key of a row that
// does not exist.
QString EventsGrid::cell(int r, int c) const {
    if (r < 0 || r >= rows || c < 0 || c >= kCols) return {};
    return cells.at(r).at(c);
}

void EventsGrid::setCell(int r, int c, const QString& text) {
    if (r < 0 || r >= rows || c < 0 || c >= kCols) return;
    cells[r][c] = text;
}

// ---- Window ------------------------------------------------------------------------------------------------------

EventsEditor::EventsEditor(EventsView* view) : m_view(view) {
    if (const menus::MenuArray* array = menus::menuArray(QStringLiteral("mnuEvnEdicores")))
        for (const menus::MenuItem& item : array->items)
            m_items << MenuItemSpec{item.number, QString::fromUtf8(item.caption), true};
}

// Commands check the number of parts, so a part without content is passed as an empty string and
// not left out.
QString EventsEditor::message(const QStringList& parts) { return parts.join(kPart); }

void EventsEditor::loaded() { Editoreventos(QStringLiteral("Inicializa"), QString(), QString()); }

void EventsEditor::activated() { Loadeven(); }

void EventsEditor::closing() {
    Editoreventos(QStringLiteral("Guardar Eventos"), QString(), QString());
    if (m_view) m_view->hideWindow();
    editor().Controledit(QStringLiteral("INIC"), QString());
}

// Loadeven puts the record key in column 11; it is empty on the row with three dots and below it,
// and the commands take that as no event.
QString EventsEditor::keyOfRow(int row) const { return m_grid.cell(row, 11); }

QPoint EventsEditor::origin() const { return m_view ? m_view->windowOrigin() : QPoint(); }

// Only shows the window again; the texts in the grid are renewed by Loadeven, which mouseDown or
// AdminEvnmenu runs afterwards.
void EventsEditor::changed() {
    if (m_view) m_view->showWindow();
}

void EventsEditor::Loadeven() {
    m_grid.clear();
    const QStringList spec = QString::fromUtf8(kColumnSpec).split(QLatin1Char('|'));
    const int width = m_view ? m_view->gridWidth() : 0;
    for (int c = 0; c < EventsGrid::kCols; ++c) {
        const double w = Val(spec.value(2 * c));
        // Widths are in thousandths of the grid width less 250: for 10250, a weight of 75 gives
        // 750. A missing or zero weight gives width 0.
        m_grid.widths[c] = w > 0 ? static_cast<int>(RoundEven(w * (width - 250) / 1000.0)) : 0;
    }
    m_grid.tag = QStringLiteral(":EVT");
    int row = 1;
    core().visitBlockRecords(QStringLiteral(":EVT"), QStringLiteral("EVT"), 0,
                             [&](QStringView key, const Classcore::FieldViews& fields, int) {
                                 if (row > EventsGrid::kMaxEvents) return false;
                                 // setCell ignores rows outside the grid, so the grid grows before
                                 // the event is written; row 0 is left for the headers.
                                 if (row >= m_grid.rows) m_grid.setRows(row + 1);
                                 // Fields 0 to 10 go to the columns of the same number. A # marks
                                 // a field that the kind of event does not use; it is shown as an
                                 // empty cell, which offers only the default menu.
                                 for (int c = 0; c <= 10 && c < fields.size(); ++c)
                                     if (fields.at(c) != QLatin1String("#"))
                                         m_grid.setCell(row, c, fields.at(c).toString());
                                 m_grid.setCell(row, 11, key.toString());
                                 ++row;
                                 return true;
                             });
    // The row with three dots stands for an event still to be made: it has no key, and choosing a
    // variable in its first column adds the record. A full grid does not get this row.
    if (row <= EventsGrid::kMaxEvents) {
        if (row >= m_grid.rows) m_grid.setRows(row + 1);
        m_grid.setCell(row, 0, QStringLiteral("..."));
    }
    if (m_grid.rows < EventsGrid::kMinRows) m_grid.setRows(EventsGrid::kMinRows);
    for (int c = 0; c < EventsGrid::kCols; ++c) m_grid.setCell(0, c, spec.value(2 * c + 1));
    if (m_view) m_view->gridChanged();
}

// ---- Clicks and menus -------------------------------------------------------------------------------------------

void EventsEditor::mouseDown(int row, int column, int button) {
    dialogs().Forzarcierre();
    if (row < 0 || row >= m_grid.rows || column < 0 || column >= EventsGrid::kCols) return;
    m_grid.currentRow = row;
    m_grid.currentCol = column;
    // The clicked cell is noted as R for the key, N for the text, X for the column and Y for the
    // row. Traducecomando works from this note when the menu answers.
    Armacontexto(m_context, QStringLiteral("R:") + keyOfRow(row) + QStringLiteral("|N:") + m_grid.cell(row, column) +
                                QStringLiteral("|X:") + QString::number(column) + QStringLiteral("|Y:") +
                                QString::number(row) + QStringLiteral("|C:No Vacío"));
    Armamenueventos();
    // A column whose dialog opened at once has no menu; the grid shows what the dialog wrote.
    if (m_menuSpec.isEmpty()) Loadeven();
    else Muestramenu();
}

void EventsEditor::Armamenueventos() {
    const int r = m_grid.currentRow;
    const int c = m_grid.currentCol;
    const QString self = m_grid.cell(r, c);
    // The header, a row below the three dots, an empty cell and the columns from 11 on cannot be
    // edited, so they get only the items that concern the whole editor.
    if (r < 1 || m_grid.cell(r - 1, 0).isEmpty() || self.isEmpty() || c >= 11) {
        Armamenu(m_menuSpec, kDefaultMenu);
        return;
    }
    const QString key = keyOfRow(r);
    const QPoint o = origin();
    const auto valueDialog = [&](int field, const QString& limits, const QString& prompt, const QString& suffix) {
        // The duration has decimals and goes to the dialog as shown; the other values are first
        // reduced to a number.
        const QString current = field == 6 ? self : NumText(Val(self));
        const int x = o.x() + (m_view ? m_view->columnLeft(c + 1) : 0) + 100;
        const int y = o.y() + (m_view ? m_view->rowTop(r) : 0) - 500;
        // An emptied menu tells mouseDown that a dialog has already done the work, so it reloads
        // the grid and shows no menu.
        Armamenu(m_menuSpec, QStringLiteral("CLS"));
        core().Editaevento(key, QStringLiteral("CODEVN_") + ZeroFill(field, 2) + QStringLiteral(";CTE002"), current,
                           prompt, QStringLiteral("ASG"), suffix, limits, x, y, -m_grid.widths.value(c), -1);
        changed();
    };
    switch (c) {
    case 0:
        // The text between 13[! and !] is the submenu list that Muestramenu takes out under 13;
        // 24[! works the same way for the second list.
        Armamenu(m_menuSpec, QStringLiteral("10=Cerrar Editor|13=Elejir Variable Evento|13[!{07}") +
                                 variables({":EVN"}) + QStringLiteral("!]"));
        Armamenu(m_menuSpec, QStringLiteral("+20=Renombrar Operando|21=Agregar Operando|22=Quitar Operando|40=Quitar "
                                            "Evento|41=-|x42=Leer Eventos desde KOR|43=Enviar Eventos al KOR"));
        break;
    case 1:
        // The digit that opens each caption is read back as the kind: item 72 sends its caption
        // beginning with 2, and Editoreventos takes kind 2 from it.
        Armamenu(m_menuSpec, QStringLiteral("10=Cerrar Editor|70=0: Evento de Tiempo|71=1: Compara Mayor Igual a "
                                            "Constante|72=2: Compara Menor a Constante|73=3: Compara Mayor Igual a "
                                            "Variable|74=4: Compara Menor a Variable"));
        Armamenu(m_menuSpec, kMenuTail);
        break;
    case 2: valueDialog(2, QStringLiteral("1|0|255"), QStringLiteral("Editar el Código del Evento "), QString()); break;
    case 3: valueDialog(3, QStringLiteral("1|0|23"), QStringLiteral("Editar la Hora del Evento  "), QString()); break;
    case 4:
        valueDialog(4, QStringLiteral("1|0|59"), QStringLiteral("Editar los minutos del Evento   "), QString());
        break;
    case 5:
        Armamenu(m_menuSpec, QStringLiteral("CLS"));
        // Packs the cell into the name argument: column 5 and row 3 give 06:03= and then the days,
        // which the command cuts apart by position.
        Editoreventos(QStringLiteral("Días del Evento ..."), QStringLiteral("Seleccione los días del Evento"),
                      ZeroFill(c + 1, 2) + QLatin1Char(':') + ZeroFill(r, 2) + QLatin1Char('=') + self);
        break;
    case 6:
        valueDialog(6, QStringLiteral("0.1|0.1|25.5"), QStringLiteral("Editar Segundos para activar   "),
                    QStringLiteral(" Seg."));
        break;
    case 7:
    case 9:
        Armamenu(m_menuSpec, QStringLiteral("10=Cerrar Editor|12=Borrar Casilla|13=Elejir Variable E/S|13[!{07}") +
                                 variables({":INP", ":OUT"}) + QStringLiteral("!]"));
        Armamenu(m_menuSpec, QStringLiteral("+24=Elejir Variable de Red|24[!{07}") +
                                 variables({":CMD", ":AJS", ":MON", ":ATR"}) + QStringLiteral("!]"));
        Armamenu(m_menuSpec, kMenuTail);
        break;
    case 8:
        valueDialog(8, QStringLiteral("1|0|65535"), QStringLiteral("Editar Valor de Comparación "), QString());
        break;
    case 10:
        Armamenu(m_menuSpec,
                 QStringLiteral("10=Cerrar Editor|11=Editar el Comentario|12=Borrar el Comentario|40=Quitar "
                                "Evento|41=-|x42=Leer Eventos desde KOR|43=Enviar Eventos al KOR"));
        break;
    default: Armamenu(m_menuSpec, kDefaultMenu); break;
    }
}

void EventsEditor::Muestramenu() {
    if (m_menuSpec.isEmpty()) return;
    // The view reports a choice as an index, so these lists and m_items must stay as shown until
    // AdminEvnmenu has looked the caption up.
    m_list13 = Cargasubmenus(m_menuSpec, QStringLiteral("13"));
    m_list24 = Cargasubmenus(m_menuSpec, QStringLiteral("24"));
    Ajustamenu(m_items, m_menuSpec);
    QStringList list13;
    QStringList list24;
    for (const SubmenuItem& item : m_list13) list13 << item.caption;
    for (const SubmenuItem& item : m_list24) list24 << item.caption;
    if (m_view) m_view->popupMenu(m_items, list13, list24);
}

void EventsEditor::AdminEvnmenu(const QString& pstrOpcion, int pnumIndex) {
    const QString& o = pstrOpcion;
    if (o == QLatin1String("Edicorequit")) {
        Traducecomando(QStringLiteral("Ocultar este Menú"), QString());
        return;
    }
    if (o == QLatin1String("Edicores")) {
        if (pnumIndex < 0 || pnumIndex >= m_items.size()) return;
        const MenuItemSpec& item = m_items.at(pnumIndex);
        // The five event kinds share one command and travel as its argument; the other captions
        // are commands themselves.
        if (item.number >= 70 && item.number <= 79) Traducecomando(QStringLiteral("Lista Selección"), item.caption);
        else Traducecomando(item.caption, QString());
    } else if (o == QLatin1String("Edicorlistas")) {
        if (pnumIndex < 0 || pnumIndex >= m_list13.size()) return;
        Traducecomando(QStringLiteral("Tipo_Operando"), m_list13.at(pnumIndex).caption);
    } else if (o == QLatin1String("Edicorlistvars")) {
        if (pnumIndex < 0 || pnumIndex >= m_list24.size()) return;
        Traducecomando(QStringLiteral("Clase_Operando"), m_list24.at(pnumIndex).caption);
    } else if (o == QLatin1String("Edicortasks")) {
        Traducecomando(QStringLiteral("Seleccion_Operando"), QString());
        return;
    } else {
        return;
    }
    // The window may have closed with the command.
    Loadeven();
}

void EventsEditor::Traducecomando(const QString& caption, const QString& argument) {
    const QString r = Leecontexto(m_context, QStringLiteral("R"));
    const QString x = Leecontexto(m_context, QStringLiteral("X"));
    const QString y = Leecontexto(m_context, QStringLiteral("Y"));
    const QString n = Leecontexto(m_context, QStringLiteral("N"));
    // Captions carry accents, hence the UTF-8 conversion. They have to agree letter by letter with
    // the menu texts; a caption matched by no branch does nothing.
    const auto is = [&caption](const char* c) { return caption == QString::fromUtf8(c); };
    if (is("Cerrar Editor")) {
        closing();
    } else if (is("Renombrar Operando")) {
        Editoreventos(QStringLiteral("Renombrar Varevento"), message({r, x, y, n}), QString());
    } else if (is("Agregar Operando")) {
        Editoreventos(QStringLiteral("Agregar Varevento"), message({r, x, n}), QString());
    } else if (is("Quitar Operando")) {
        Editoreventos(QStringLiteral("Retirar Varevento"), message({r, x, n}), QString());
    } else if (is("Editar el Comentario")) {
        Editoreventos(QStringLiteral("Editar Texto"), message({r, x, y, n}),
                      QStringLiteral("Digite el Comentario del Evento"));
    } else if (is("Borrar el Comentario") || is("Borrar Casilla")) {
        // The empty third part differs from the three dots, so the command does not skip the write
        // even if the cell already holds them.
        Editoreventos(QStringLiteral("Selecciona Opción"), message({r, x, QString()}), QStringLiteral("..."));
    } else if (is("Quitar Evento")) {
        Editoreventos(QStringLiteral("Retirar Evento"), r, QString());
    } else if (is("Enviar Eventos al KOR")) {
        Editoreventos(QStringLiteral("Programar Eventos"), QString(), QString());
    } else if (is("Lista Selección")) {
        // Column 1 passes the row in place of the column, because changing the kind reads the
        // description cell and rewrites several fields.
        if (x == QLatin1String("1")) Editoreventos(QStringLiteral("Tipo de Evento"), message({r, y, n}), argument);
        else Editoreventos(QStringLiteral("Selecciona Opción"), message({r, x, n}), argument);
    } else if (is("Tipo_Operando")) {
        // On an existing event this replaces the name; on the three-dot row it first adds the
        // record. An empty key means that none was added, and the second write is left out.
        if (x == QLatin1String("0")) {
            QString key = r;
            if (n != QLatin1String("...")) {
                Editoreventos(QStringLiteral("Selecciona Opción"), message({r, QStringLiteral("0"), n}), argument);
            } else {
                key = Editoreventos(QStringLiteral("Agregar Evento"), message({r, QStringLiteral("0")}), argument);
            }
            // Field 12, the event variable's key, follows the name in field 0 (of the record just added too).
            if (!key.isEmpty())
                Editoreventos(QStringLiteral("Selecciona Opción"), message({key, QStringLiteral("12"), QString()}),
                              QStringLiteral("REF=") + argument);
        } else {
            Editoreventos(QStringLiteral("Selecciona Opción"), message({r, x, n}), argument);
        }
    } else if (is("Clase_Operando")) {
        Editoreventos(QStringLiteral("Selecciona Opción"), message({r, x, n}), argument);
    }
}

// ---- Command executor -------------------------------------------------------------------------------------------

QString EventsEditor::Editoreventos(const QString& pstrComando, const QString& pstrMensaje, const QString& pstrNombre) {
    m_arguments = Split(pstrMensaje, QString(kPart));
    const QStringList& a = m_arguments;
    const QString& name = pstrNombre;
    const auto is = [&pstrComando](const char* c) { return pstrComando == QString::fromUtf8(c); };
    Classcore& c = core();
    const QPoint o = origin();
    const auto columnLeft = [this](int column) { return m_view ? m_view->columnLeft(column) : 0; };
    const auto rowTop = [this](int row) { return m_view ? m_view->rowTop(row) : 0; };
    const int gridTop = m_view ? m_view->gridTop() : 0;

    if (is("Inicializa")) {
        if (m_view) m_view->fitGrid();
    } else if (is("Días del Evento ...")) {
        QString days = Mid(name, InStr(name, QStringLiteral("=")) + 1);
        // Made exactly eight places long, with dots turned into blanks: LM.J becomes LM J and four
        // more blanks.
        days = (days + QString(8, QLatin1Char(' '))).left(8).replace(QLatin1Char('.'), QLatin1Char(' '));
        const QString third = days.contains(QLatin1Char(' ')) ? QStringLiteral("Todos") : QStringLiteral("Ninguno");
        const int x = o.x() + columnLeft(ValInt(Left(name, 2))) + 100;
        const int y = gridTop + rowTop(ValInt(Mid(name, 4, 2))) + o.y();
        const QString answer = dialogs().Editadias(QStringLiteral("OK_NO_ESC_WAIT_TIME=20000"), pstrMensaje,
                                                   QStringLiteral("Aceptar|Cancelar|") + third, days, x, y, 0);
        const QString key = keyOfRow(m_grid.currentRow);
        // An empty answer or a row without a key leaves the record alone.
        if (!answer.isEmpty() && !key.isEmpty()) c.Regpropsave(key, fieldWrite(5, answer));
        changed();
    } else if (is("Selecciona Opción")) {
        if (a.size() == 3 && a.at(2) != name && !a.at(0).isEmpty()) {
            QString value = name;
            // REF= asks for the key of the named variable instead of the name itself; if the
            // lookup gives nothing, nothing is written.
            if (value.startsWith(QLatin1String("REF="))) {
                int pos = 0;
                int start = 0;
                value = c.GetRefName(Mid(value, 5), pos, start, 0, QString(), QString());
            }
            if (!value.isEmpty()) c.Regpropsave(a.at(0), fieldWrite(ValInt(a.at(1)), value));
        }
        changed();
    } else if (is("Editar Texto")) {
        if (a.size() == 4 && !a.at(0).isEmpty()) {
            // Three dots stand for no text, so the dialog opens without them.
            const QString deflt = Trim(a.at(3)).remove(QStringLiteral("..."));
            const int column = ValInt(a.at(1));
            const QString answer =
                dialogs().Editatexto(QStringLiteral("OK_NO_WAIT_TIME=20000"), name, QStringLiteral("Aceptar|Cancelar|"),
                                     deflt, o.x() + columnLeft(column), gridTop + rowTop(ValInt(a.at(2))) + o.y());
            // An empty answer is not stored; clearing a comment has its own menu item.
            if (answer != deflt && !answer.isEmpty()) {
                const QString fault = sheet::fieldTextFault(answer);
                if (fault.isEmpty()) c.Regpropsave(a.at(0), fieldWrite(column, answer));
                else dialogs().Presentamensajes(QStringLiteral("TIME=5000"), fault, QStringLiteral("Ok"));
            }
        }
        changed();
    } else if (is("Tipo de Evento")) {
        // Choosing the same kind again does nothing unless the description is empty; each kind
        // gives that field at least three dots, so an empty one shows that the defaults are still
        // missing.
        if (a.size() == 3 && !a.at(0).isEmpty() && (m_grid.cell(ValInt(a.at(1)), 10).isEmpty() || a.at(2) != name)) {
            const int kind = ValInt(name);
            if (kind >= 0 && kind <= 4 && IsNumeric(Left(name, 1))) {
                // Eleven fields in all: an empty one for the name, the forced kind and nine from
                // the table. Kind 3 uses the third row, so the hour and the constant become #
                // while the two variables keep their values or get three dots.
                QStringList fields{QString(), QLatin1Char('*') + name};
                for (const char* f : kKindFields[kind == 0 ? 0 : kind <= 2 ? 1 : 2]) fields << QString::fromUtf8(f);
                c.Regpropupdate(a.at(0), fields.join(QLatin1Char('|')), QStringLiteral("|"), 0, QStringLiteral("#"),
                                QStringLiteral("..."));
            }
        }
        changed();
    } else if (is("Agregar Evento")) {
        QString added;
        int events = 0;
        // The events are counted in the store, not in the grid, and the count stops at 1000.
        c.visitBlockRecords(QStringLiteral(":EVT"), QStringLiteral("EVT"), 0,
                            [&events](QStringView, const Classcore::FieldViews&, int) { return ++events < 1000; });
        // The grid shows kMaxEvents events: no event beyond them is made from it.
        if (a.size() >= 2 && events < EventsGrid::kMaxEvents) {
            QString newName = name;
            const QString prefix = a.at(0).isEmpty() ? m_grid.tag : Left(a.at(0), 4);
            added = c.Agregaregistro(prefix + QStringLiteral("000"), QStringLiteral("EVT"), newName, 0, QString(), 0);
        }
        changed();
        // The only command with a result: the new key, by which the caller sets field 12, or empty
        // text when no event was added.
        return added;
    } else if (is("Retirar Evento")) {
        if (!pstrMensaje.isEmpty()) c.Quitarregistro(pstrMensaje, Crealimitador(pstrMensaje), 0, 0);
        changed();
    } else if (is("Renombrar Varevento")) {
        if (a.size() == 4) {
            int pos = 0;
            int start = 0;
            // The record is found by the name in the cell; the prefix test keeps anything but an
            // event variable from being renamed.
            const QString key = c.GetRefName(a.at(3), pos, start, 0, QString(), QString());
            if (key.startsWith(QLatin1String(":EVN")))
                c.Editanombre(key, Trim(a.at(3)), QString(), QStringLiteral("Digite el Nombre del Operando"), 0, 0,
                              o.x() + columnLeft(ValInt(a.at(1)) + 1), o.y() + rowTop(ValInt(a.at(2))), 0);
        }
        changed();
    } else if (is("Agregar Varevento")) {
        if (a.size() == 3) {
            QString newName;
            const QString key =
                c.Agregaregistro(QStringLiteral(":EVN000"), QStringLiteral("EVN"), newName, 0, QString(), 0);
            // The variable is made even when the row has no event; there is then no record to link
            // it to.
            if (key.startsWith(QLatin1String(":EVN")) && !a.at(0).isEmpty()) {
                const int column = ValInt(a.at(1));
                // The event's variable key (field 12) follows its name (field 0).
                c.Regpropsave(a.at(0), column == 0 ? newName + fieldWrite(12, key) : fieldWrite(column, newName));
            }
        }
        changed();
    } else if (is("Retirar Varevento")) {
        if (a.size() == 3) {
            int pos = 0;
            int start = 0;
            const QString key = c.GetRefName(a.at(2), pos, start, 0, QString(), QString());
            // Removing :EVN000 is refused, since it is the variable the affected events fall back
            // to.
            if (key.startsWith(QLatin1String(":EVN")) && key != QLatin1String(":EVN000")) {
                // The events that raise it raise the first event variable from now on (name and key), before it
                // goes, so that no event holds the key being removed.
                const QString first = c.Regpropval(QStringLiteral(":EVN000"), QStringLiteral("0"));
                // Compares the name in the loaded grid and stops at the first row with an empty
                // name; the three-dot row has no key and is skipped.
                for (int row = 1; row < m_grid.rows && !m_grid.cell(row, 0).isEmpty(); ++row) {
                    const QString rowKey = keyOfRow(row);
                    if (m_grid.cell(row, 0) == a.at(2) && !rowKey.isEmpty())
                        c.Regpropsave(rowKey, first + fieldWrite(12, QStringLiteral(":EVN000")));
                }
                c.Quitarregistro(key, QStringLiteral("EVN"), 0, 0);
            }
        }
        changed();
    } else if (is("Programar Eventos")) {
        events::sendTable();
    } else if (is("Guardar Eventos")) {
        events::saveTable();
    }
    return {};
}
