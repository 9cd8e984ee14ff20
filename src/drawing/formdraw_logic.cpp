/*
 * Turns mouse, menu and key events of the drawing window into command words for the drawing engine
 * and the symbol palette. Eventodibujo and Menudibujo translate events and menu tags into words,
 * and Controldibujo carries them out through engine and palette, whose answers are fixed-column
 * texts cut up by position. A press on the drawing stores the pointer and frame positions that
 * dragging and dropping later measure from. A context menu stores its point and element in
 * m_anchor, which the menu commands read afterwards. Opening another item first stores the link of
 * the one still open.
 */
#include "drawing/formdraw_logic.h"

#include <QHash>
#include <QStringList>
#include <cmath>
#include <exception>

#include "drawing/drawcanvas.h"
#include "drawing/drawgeometry.h"
#include "drawing/drawmessages.h"
#include "drawing/moduledraw_engine.h"
#include "drawing/moduledraw_library.h"
#include "drawing/moduledraw_links.h"
#include "drawing/moduledraw_render.h"
#include "drawing/moduledraw_store.h"
#include "platform/basictext.h"
#include "platform/busyguard.h"
#include "platform/modulegral_folders.h"
#include "ports/editorport.h"
#include "ports/mainwindowport.h"
#include "store/classcore.h"
#include "store/modulegral.h"

using drawtext::num;
using drawtext::single;
using namespace txt;

namespace Modulegral {

// Fills the fixed menu slots by position from "tag;caption" entries parted by "|". Slots beyond
// the list, or with an empty entry, are hidden, and entries beyond the last slot are dropped. An
// empty list leaves the menu as it was.
void Cargamenudibujo(QVector<DrawMenuItem>& items, const QString& list) {
    if (list.isEmpty()) return;
    const QStringList entries = list.split(QLatin1Char('|'));
    for (int i = 0; i < items.size(); ++i) {
        DrawMenuItem& item = items[i];
        const QString entry = i < entries.size() ? entries.at(i) : QString();
        if (entry.isEmpty()) {
            item.visible = false;
            continue;
        }
        // The added ";" guarantees two parts, so an entry without a caption, such as "abc", gives
        // tag "abc" and an empty caption instead of an index out of range.
        const QStringList parts = (entry + QLatin1Char(';')).split(QLatin1Char(';'));
        item.tag = parts.at(0);
        item.caption = parts.at(1);
        item.visible = true;
    }
}

}  // namespace Modulegral

namespace {

// Run-time error number of a failure trapped by a command.
constexpr int kFailure = 5;

// Five characters of a coordinate, zero-filled on the left.
QString fiveDigits(float v) { return Right(QStringLiteral("00000") + single(v), 5); }

}  // namespace

FormdrawLogic::FormdrawLogic(FormdrawView& view) : m_view(view), m_menu(kMenuItems) {}

QString FormdrawLogic::engine(const QString& opcode, float x, float y, const QString& argument) {
    return Moduledraw::Editadibujo(opcode, x, y, m_view, argument);
}

QString FormdrawLogic::palette(const QString& opcode, float x, float y, const QString& argument) {
    return Moduledraw::Buscasimbolo(opcode, x, y, m_view.paletteFrame(), m_view.paletteScroll(), argument);
}

// A symbol library that fails to load is reported and the exception stops here, so the window
// still opens.
void FormdrawLogic::Formdrawload() {
    try {
        Moduledraw::Cargasimbolos(Modulegral::programFolder() + QStringLiteral("/Tzodraw.kvb"));
    } catch (const std::exception&) {
        Modulegral::Reportefallas(QStringLiteral("Formdraw: Sub:Formdrawload - %1").arg(kFailure));
    }
}

// An empty m_tag means that no item has been opened yet, so there is no link to store.
void FormdrawLogic::storeOpenLink() {
    if (!m_tag.isEmpty()) Moduledraw::Admindiagrama(QStringLiteral("CLOSE"), m_view, m_tag);
}

QString FormdrawLogic::Editadocumentacion(const QString& pstrDrawref, const QString& pstrAppref,
                                          const QString& pstrCaption, int pnumSeltab) {
    // The caller read this link before the open drawing was stored. When the same item is opened
    // again, storing may have changed it, which is why it is replaced below by the link read from
    // the core.
    QString link = pstrDrawref;
    // The item open so far keeps its drawing: its link is stored before another one opens (or the same one
    // again, whose link is then read afresh).
    if (m_view.isShown() && !m_tag.isEmpty()) {
        storeOpenLink();
        if (m_tag == pstrAppref) link = core().Documento(pstrAppref);
    }
    // A selection of the drawing shown before must not act on the one opened now.
    Controldibujo(QStringLiteral("CANC_SEL"), QString(), 0, 0);
    m_view.setCaption(QStringLiteral("Documentación de ") + Left(pstrCaption, 100));
    m_tag = pstrAppref;
    Moduledraw::Admindiagrama(QStringLiteral("OPEN"), m_view, link);
    // The category number travels in the x argument; zero or less keeps the palette as it is.
    if (pnumSeltab > 0) Controldibujo(QStringLiteral("SEL_MENU"), QString(), static_cast<float>(pnumSeltab), 0);
    m_view.showInFront();
    m_view.refresh();
    return QString();
}

void FormdrawLogic::Estadodibujo(const QString& word, const QString& text) {
    static const QStringList words{QStringLiteral("POS"), QStringLiteral("TOL"), QStringLiteral("FIL"),
                                   QStringLiteral("MSG")};
    // The position in the list is the status box number: POS 0, TOL 1, FIL 2, MSG 3, the last
    // matching kMessageBox. An unknown word gives -1 and is ignored, so the order of the list must
    // not change.
    const int box = static_cast<int>(words.indexOf(word));
    if (box >= 0) m_view.setStatus(box, text);
}

// Shows tenths of the coordinates, rounded down: 1234 appears as 123, and -5 as -1 rather than 0.
void FormdrawLogic::Posicioncursor(float x, float y) {
    Estadodibujo(QStringLiteral("POS"), QString::number(static_cast<qint64>(std::floor(x / 10.0))) +
                                            QStringLiteral(" ,  ") +
                                            QString::number(static_cast<qint64>(std::floor(y / 10.0))));
}

// ---- Dispatcher -------------------------------------------------------------------------------------------------

QString FormdrawLogic::Controldibujo(const QString& word, const QString& argument, float x, float y) {
    // Comes before the word is looked at, so even a word that matches nothing below moves the
    // focus.
    m_view.focusKeyCatcher();
    const auto is = [&word](const char* w) { return word == QLatin1String(w); };
    if (is("CANC_SEL")) {
        m_view.setPointer(FormdrawView::kDefault);
        palette(QStringLiteral("CLEAR"));
        engine(QStringLiteral("CLEAR"));
        engine(QStringLiteral("END_CONN"));
    } else if (is("FIND_LIB")) {
        choosePaletteSymbol(x, y);
    } else if (is("CLER_DWG")) {
        // Without a selected element nothing is deleted. Otherwise the first 13 characters of the
        // answer identify the element for its image and for its record, and the selection and a
        // started connection are dropped afterwards.
        const QString r = engine(QStringLiteral("READ"));
        if (!r.isEmpty()) {
            engine(QStringLiteral("CLR_IMAG"), x, y, Left(r, 13));
            Moduledraw::Guardaelemento(Left(r, 13), QStringLiteral("CL:") + Left(r, 13), &m_view.drawing(), QString());
            engine(QStringLiteral("CLEAR"));
            engine(QStringLiteral("END_CONN"));
        }
    } else if (is("FIND_DWG")) {
        return findOnDrawing(argument, x, y);
    } else if (is("MOV_DWG")) {
        dragFrame(x, y);
    } else if (is("MOV_GRP")) {
        return engine(QStringLiteral("MOVE_GRUP"), x, y, argument);
    } else if (is("MOV_FRM")) {
        // The frame follows the pointer while a palette symbol is chosen. Its tag holds the offset
        // from the symbol's base to the frame corner in columns 1-6 and 8-13: with x 2000 and "
        // -300" the left edge goes to 1700.
        if (!palette(QStringLiteral("READ")).isEmpty()) {
            ShapeFrame& frame = m_view.frame();
            frame.visible = true;
            frame.left = x + num(Mid(frame.tag, 1, 6));
            frame.top = y + num(Mid(frame.tag, 8, 6));
        }
    } else if (is("HID_FRM")) {
        // A selected drawing element keeps its frame; without one, the frame is a leftover of
        // placing and is hidden.
        if (engine(QStringLiteral("READ"), x, y).isEmpty()) m_view.frame().visible = false;
    } else if (is("TOL_LIB")) {
        Controldibujo(QStringLiteral("HID_FRM"), QString(), 0, 0);
        const int scroll = m_view.paletteScroll();
        // Taking the scroll value off y turns a window position into one on the palette's own
        // sheet: y 300 with a scroll of -600 becomes 900. choosePaletteSymbol does the same, so
        // tooltip and click find the same symbol.
        return palette(QStringLiteral("FIND"), x, y - static_cast<float>(scroll), QStringLiteral("TOOLTIP"));
    } else if (is("GRD_TGL")) {
        engine(QStringLiteral("GRD_TOGL"));
    } else if (is("IMG_CPY")) {
        engine(QStringLiteral("IMG_COPY"));
    } else if (is("PUT_DWG")) {
        dropFrame(x, y);
    } else if (is("EDT_DWG")) {
        engine(QStringLiteral("EDIT_DRW"), x, y, argument);
        engine(QStringLiteral("CLEAR"));
    } else if (is("EDT_TXT")) {
        // An empty argument skips the edit, but the selection is still cleared.
        if (!argument.isEmpty()) engine(QStringLiteral("EDT_TEXT"), x, y, argument);
        engine(QStringLiteral("CLEAR"));
    } else if (is("EDT_TIT")) {
        engine(QStringLiteral("EDIT_TIT"), x, y, argument);
        engine(QStringLiteral("CLEAR"));
    } else if (is("SEL_MENU")) {
        m_view.setPointer(FormdrawView::kDefault);
        {
            // Resetting the scroll position can raise a scroll event, which arrives here as
            // SHFT_MENU. The guard makes that word do nothing, so the palette is not redrawn for
            // the old category just before the new one is drawn.
            const BusyGuard resetting(m_paletteGuard);
            m_view.resetPaletteScroll();
        }
        palette(QStringLiteral("CLEAR"));
        Moduledraw::Dibujapaleta(Moduledraw::Paletasimbolos(), &m_view.palette(), m_view, drawtext::whole(x),
                                 m_view.paletteScroll());
    } else if (is("SHFT_MENU")) {
        if (!m_paletteGuard) {
            palette(QStringLiteral("CLEAR"));
            // Scrolling redraws the current category, whose number is read from the first two
            // characters of its text.
            Moduledraw::Dibujapaleta(Moduledraw::Paletasimbolos(), &m_view.palette(), m_view,
                                     drawtext::whole(num(Left(Moduledraw::Categoriaactual(), 2))),
                                     m_view.paletteScroll());
        }
    } else if (is("INI_CONN") || is("STA_CONN") || is("MAK_CONN") || is("DEL_CONN") || is("END_CONN")) {
        return connectionWord(word, argument, x, y);
    } else if (is("POP_MENU")) {
        contextMenu(drawtext::whole(num(argument)), x, y);
    }
    // Reached by the words that have no answer and by unknown ones, so an empty result does not
    // tell whether something was done.
    return QString();
}

// A press on the drawing has two meanings. With a palette symbol chosen it places that symbol at
// the point; otherwise it looks for an element there and selects it. The result is the new record
// or the engine's description of the element, and "" when nothing was placed or found.
QString FormdrawLogic::findOnDrawing(const QString& argument, float x, float y) {
    m_view.setPointer(FormdrawView::kDefault);
    const QString chosen = palette(QStringLiteral("READ"));
    QString result;
    if (!chosen.isEmpty()) {
        // Builds the 40 fields of a new element, parted by 39 bars. The point goes into the 17th
        // and 18th, so the number of bars on both sides must stay as it is.
        const QString placing = QStringLiteral("||||*000000||||*1|*2|||||||=") + single(x) + QStringLiteral("|=") +
                                single(y) + QString(22, QLatin1Char('|'));
        QString record = Moduledraw::Armaelemento(Left(chosen, 13), placing);
        palette(QStringLiteral("CLEAR"));
        // A record starts with "<", a six-character key and ">|", so columns 8-16 show the kind
        // that follows. Pictures and texts still need their content from the engine, and an empty
        // answer means that nothing is saved.
        if (Mid(record, 8, 9) == QLatin1String(">|TXLIMG|")) {
            record = engine(QStringLiteral("GET_IMAG"), x, y, record);
        } else if (Mid(record, 8, 9) == QLatin1String(">|TXLTXT|")) {
            record = engine(QStringLiteral("GET_TEXT"), x, y, record);
        }
        if (!record.isEmpty()) {
            const QString key =
                Moduledraw::Guardaelemento(Mid(record, 2, 6), QStringLiteral("SV:") + record, &m_view.drawing(),
                                           Mid(Modulegral::Campotexto(record, 6, QStringLiteral("|")), 12, 3));
            // A connection begun before the symbol was placed ends here; the message follows when
            // saving gave a key.
            engine(QStringLiteral("END_CONN"));
            if (!key.isEmpty())
                Estadodibujo(QStringLiteral("MSG"),
                             drawmessage::added(Modulegral::Campotexto(record, 39, QStringLiteral("|"))));
        }
        engine(QStringLiteral("CLEAR"));
        result = record;
    } else {
        engine(QStringLiteral("ROT_DIR"), x, y);
        result = engine(QStringLiteral("FIND"), x, y);
        if (!result.isEmpty()) {
            // A comma in column 7 of the answer marks a press that resizes instead of moving. The
            // left button then gets the sizing pointer, while dragFrame and dropFrame test the
            // same column again.
            if (drawtext::whole(num(argument)) == 1 && Mid(result, 7, 1) == QLatin1String(","))
                m_view.setPointer(FormdrawView::kSizing);
            Estadodibujo(QStringLiteral("TOL"), Mid(result, 15));
            // The press point and the frame corner are the fixed base of the drag. dragFrame
            // changes the frame itself, so measuring from its current position would add up the
            // steps already made.
            m_pressX = x;
            m_pressY = y;
            m_frameLeft = m_view.frame().left;
            m_frameTop = m_view.frame().top;
        } else {
            engine(QStringLiteral("CLEAR"));
        }
    }
    palette(QStringLiteral("CLEAR"));
    return result;
}

// Does nothing without a selected element, so a press on an empty spot can be dragged without
// moving the frame.
void FormdrawLogic::dragFrame(float x, float y) {
    const QString r = engine(QStringLiteral("READ"));
    if (r.isEmpty()) return;
    ShapeFrame& frame = m_view.frame();
    if (Mid(r, 7, 1) == QLatin1String(",")) {
        // While resizing, the upper left corner stays and the pointer is the opposite corner.
        // Positions left of or above the corner are ignored, which keeps width and height above
        // zero.
        if (x > m_frameLeft && y > m_frameTop) frame.move(m_frameLeft, m_frameTop, x - m_frameLeft, y - m_frameTop);
    } else {
        // Keeps the distance between pointer and frame corner: pressed at 1000 with the frame at
        // 900, a pointer at 1300 puts the frame at 1200.
        frame.left = x + m_frameLeft - m_pressX;
        frame.top = y + m_frameTop - m_pressY;
    }
}

void FormdrawLogic::dropFrame(float x, float y) {
    const QString r = engine(QStringLiteral("READ"));
    ShapeFrame& frame = m_view.frame();
    if (!r.isEmpty()) {
        // More than 100 twips along either axis counts as a drag. A smaller movement is a click:
        // the frame returns to its old place, and the element is neither changed nor deselected.
        if (std::fabs(x - m_pressX) > 100 || std::fabs(y - m_pressY) > 100) {
            const QString& tag = frame.tag;
            if (Mid(r, 7, 1) == QLatin1String(",")) {
                const double w = num(Mid(tag, 15, 6));
                const double h = num(Mid(tag, 22, 6));
                // The new size is passed as a factor of the old extents, kept in tag columns 15-20
                // and 22-27. The added 1 avoids a division by zero for a flat element: 400 twips
                // across an old width of 199 gives 400 / 200 = 2.
                engine(QStringLiteral("RSIZ"), static_cast<float>(std::fabs(x - m_frameLeft) / (w + 1)),
                       static_cast<float>(std::fabs(y - m_frameTop) / (h + 1)),
                       Moduledraw::rightAligned(single(static_cast<float>(frame.left))) + QLatin1Char(';') +
                           Moduledraw::rightAligned(single(static_cast<float>(frame.top))));
            } else if (Mid(tag, 29, 1) == QLatin1String(" ")) {
                // A blank in column 29 means no turn is recorded. The engine wants the base point,
                // not the frame corner, so the offset that led from base to corner is taken off
                // again.
                engine(QStringLiteral("PUTS"), static_cast<float>(frame.left - num(Mid(tag, 1, 6))),
                       static_cast<float>(frame.top - num(Mid(tag, 8, 6))));
            } else {
                // A turned symbol has its quarter turns in column 29 and its scale from column 31.
                // The offset must be turned and scaled before it is taken off: with one turn,
                // scale 2 and offsets 100 and 150, the x part is 150 * 2 = 300, so a frame at 1300
                // has its base at 1000.
                const int turn = drawtext::whole(num(Mid(tag, 29, 1)));
                const float scale = static_cast<float>(num(Mid(tag, 31)));
                const QString dx = Mid(tag, 1, 6);
                const QString dy = Mid(tag, 8, 6);
                engine(QStringLiteral("PUTS"),
                       static_cast<float>(frame.left - Modulegral::Girax(turn, QStringLiteral("0"), dx, dy, scale,
                                                                         QStringLiteral("ABS"))),
                       static_cast<float>(frame.top - Modulegral::Giray(turn, QStringLiteral("0"), dx, dy, scale,
                                                                        QStringLiteral("ABS"))));
            }
            engine(QStringLiteral("CLEAR"));
            engine(QStringLiteral("END_CONN"));
        } else {
            frame.left = m_frameLeft;
            frame.top = m_frameTop;
        }
    }
    // Resets the sizing pointer alone; the moving pointer is handled when the button goes up in
    // Eventodibujo.
    if (m_view.pointer() == FormdrawView::kSizing) m_view.setPointer(FormdrawView::kDefault);
}

void FormdrawLogic::choosePaletteSymbol(float x, float y) {
    // Choosing from the palette ends work on the drawing first, so the next press there places the
    // symbol and does not continue an old selection or connection.
    engine(QStringLiteral("CLEAR"));
    engine(QStringLiteral("END_CONN"));
    const int scroll = m_view.paletteScroll();
    const QString r = palette(QStringLiteral("FIND"), x, y - static_cast<float>(scroll));
    Estadodibujo(QStringLiteral("TOL"), Mid(r, 15));
    if (!r.isEmpty()) {
        m_view.setPointer(FormdrawView::kPlacing);
        // Hands the found symbol to the engine to prepare the frame that MOV_FRM then moves with
        // the pointer.
        engine(QStringLiteral("INI_FRM"), x, y, r);
    } else {
        m_view.setPointer(FormdrawView::kDefault);
    }
}

QString FormdrawLogic::connectionWord(const QString& word, const QString& argument, float x, float y) {
    // Empties the message box first, so a hint from an earlier step does not outlive it. A
    // non-empty answer means the connection used the event: both selections are cleared, and
    // Eventodibujo goes no further with that press.
    Estadodibujo(QStringLiteral("MSG"), QString());
    const QString a = engine(word, x, y, argument);
    if (!a.isEmpty()) {
        if (Left(a, 6) == QLatin1String("CONN_F")) Estadodibujo(QStringLiteral("MSG"), drawmessage::kOtherTerminal);
        engine(QStringLiteral("CLEAR"));
        palette(QStringLiteral("CLEAR"));
    }
    return a;
}

// Builds the "tag;caption" list that Cargamenudibujo reads, with the commands the element's fields
// allow. Entries start with "|", so they can be joined in whatever combination applies.
QString FormdrawLogic::drawingMenuList(const DrawMenuContext& context) {
    const auto field = [&context](int n) { return context.field ? context.field(n) : QString(); };
    QString a;
    if (!field(28).isEmpty()) a += QStringLiteral("|btnIntercon;Interconectar dispositivos");
    if (!field(19).isEmpty()) a += QStringLiteral("|btnRotacion;Rotar componente");
    // Field 6 is tested by column, with neighbouring tests meeting at the semicolons.
    // "U;3;U;B;A;C" offers size, font, background, angles and colour; T in column 7 or S in column
    // 9 offers line type or segments instead.
    const QString f6 = field(6);
    if (Mid(f6, 1, 2) == QLatin1String("U;"))
        a += QStringLiteral("|btnIncSize;Aumentar dimensión|btnDecSize;Disminuir dimensión");
    if (Mid(f6, 4, 2) == QLatin1String(";U")) a += QStringLiteral("|btnEditafuente;Editar fuente texto");
    if (Mid(f6, 6, 2) == QLatin1String(";B")) a += QStringLiteral("|btnCambiafondo;Cambiar fondo");
    if (Mid(f6, 6, 2) == QLatin1String(";T")) a += QStringLiteral("|btnCambiatipo;Cambiar tipo línea");
    if (Mid(f6, 8, 2) == QLatin1String(";A")) a += QStringLiteral("|btnEditangul;Editar inicio y fin");
    if (Mid(f6, 8, 2) == QLatin1String(";S")) a += QStringLiteral("|btnEditsegment;Editar segmentos de línea");
    if (Mid(f6, 10, 2) == QLatin1String(";C")) a += QStringLiteral("|btnEditcolor;Cambiar color de línea");
    if (!field(26).isEmpty()) a += QStringLiteral("|btnEditalabels;Editar etiquetas");
    if (!field(24).isEmpty()) a += QStringLiteral("|btnEditarefer;Editar la referencia");
    if (Moduledraw::Textobloques().contains(QLatin1Char('<') + field(1) + QStringLiteral(">|\r\nTXT")))
        a += QStringLiteral("|btnEditatexto;Editar el bloque de texto");
    // Nothing applied to an element, so the menu offers the commands for the drawing as a whole.
    if (a.isEmpty()) {
        a = context.gridHidden ? QStringLiteral("|btnGridshow;Mostrar rejilla")
                               : QStringLiteral("|btnGridshow;Ocultar rejilla");
        a += QStringLiteral("|btnImagecopy;Copiar Imagen");
    }
    if (context.canUndo) a += QStringLiteral("|sprUno;-|btnDeshacer;Deshacer edición");
    if (context.canPaste) {
        // Undo may already have added this separator; the test keeps it from appearing twice.
        if (!a.contains(QLatin1String("|sprUno;-"))) a += QStringLiteral("|sprUno;-");
        a += QStringLiteral("|btnPegargrupo;Pegar grupo");
    }
    QString b = context.button == 2 ? QStringLiteral("|sprDos;-|btnCancelar;Borrar Componente") : QString();
    if (context.connection.startsWith(QLatin1String("CON:")))
        b += QStringLiteral("|btnDesconectar;Desconectar terminal");
    // The first list has at least the grid commands by now, so its leading bar can be cut off,
    // while the bar that starts the second list joins the two.
    return Mid(a, 2) + b;
}

void FormdrawLogic::contextMenu(int button, float x, float y) {
    // 2 is the right button on an element and 8 the same button on an empty spot, sent as four
    // times its number. The left button arrives as 1 or 4 and opens no menu.
    if (button != 2 && button != 8) return;
    DrawMenuContext context;
    context.connection = engine(QStringLiteral("GET_CONN"), x, y);
    const QString path = Moduledraw::Dibujoactual() + QLatin1Char('.') + Mid(context.connection, 7, 6);
    // Captures the point and path by reference, so this reader must not be kept beyond the present
    // call.
    context.field = [&](int n) {
        return engine(QStringLiteral("GETS"), x, y,
                      path + QStringLiteral("([") + QString::number(n) + QStringLiteral("])"));
    };
    context.gridHidden = Moduledraw::Estadorejilla(QString()) == -1;
    context.canUndo = Moduledraw::Deshacerdibujo(QStringLiteral("STAT")) == QLatin1String("Ok");
    const QString group = Controldibujo(QStringLiteral("MOV_GRP"), QStringLiteral("MNU"), x, y);
    context.canPaste = group == QLatin1String("PASTE");
    context.button = button;
    // Keeps the point and element for the command chosen later, when the pointer has moved on. x
    // 1250 and y 300 give "01250;00300;" and then the connection text from column 13, whose
    // element key falls on column 19. anchorX, anchorY and Menudibujo rely on these columns.
    m_anchor = fiveDigits(x) + QLatin1Char(';') + fiveDigits(y) + QLatin1Char(';') + context.connection;
    Modulegral::Cargamenudibujo(m_menu, drawingMenuList(context));
    m_view.loadDrawingMenu(m_menu);
    // Inside a group the block menu is up: the drawing menu would close it.
    if (m_view.pointer() != FormdrawView::kSizing && group != QLatin1String("GROUP")) m_view.popupDrawingMenu();
}

// ---- Mouse dispatcher ---------------------------------------------------------------------------------------------

void FormdrawLogic::Eventodibujo(const QString& word, int button, float x, float y) {
    const QString b = QString::number(button);
    if (word == QLatin1String("DOWN")) {
        // A connection in progress has first claim on the press. If it answers, neither selection
        // nor menu nor the update at the end of this branch takes place.
        if (!Controldibujo(QStringLiteral("MAK_CONN"), b, x, y).isEmpty()) return;
        const QString r = Controldibujo(QStringLiteral("FIND_DWG"), b, x, y);
        if (!r.isEmpty()) {
            // A left press on an element starts a move unless findOnDrawing has set the sizing
            // pointer. In that case the menu call below receives button 1 and does nothing.
            if (m_view.pointer() == FormdrawView::kDefault && button == 1) {
                m_view.setPointer(FormdrawView::kMoving);
            } else {
                Controldibujo(QStringLiteral("POP_MENU"), b, x, y);
            }
        } else {
            // On an empty spot the left button is offered to the group code: it may move a group
            // or start a selection. With neither, the pointer goes back to default.
            const QString g = button == 1 ? Controldibujo(QStringLiteral("MOV_GRP"), QStringLiteral("SEL"), x, y)
                                          : QString();
            if (g == QLatin1String("MOVING")) {
                m_view.setPointer(FormdrawView::kMoving);
            } else if (g != QLatin1String("SELECT")) {
                m_view.setPointer(FormdrawView::kDefault);
                Controldibujo(QStringLiteral("POP_MENU"), QString::number(4 * button), x, y);
            }
        }
        Menudibujo(QStringLiteral("btnActualizar"), QString());
    } else if (word == QLatin1String("MOVE")) {
        if (button == 1) {
            const QString g = Controldibujo(QStringLiteral("MOV_GRP"), QStringLiteral("MOV"), x, y);
            if (g == QLatin1String("SELECT")) m_view.setPointer(FormdrawView::kSelecting);
            else if (g == QLatin1String("GROUPE")) m_view.setPointer(FormdrawView::kMoving);
            else Controldibujo(QStringLiteral("MOV_DWG"), QString(), x, y);
        } else {
            // No button is down, so a moving pointer is left from a drag whose release did not
            // arrive here.
            if (m_view.pointer() == FormdrawView::kMoving) m_view.setPointer(FormdrawView::kDefault);
            Controldibujo(QStringLiteral("MOV_FRM"), QString(), x, y);
        }
        // Flips y, so the status box counts upwards from the bottom edge: at a height of 9000, y
        // 1000 is shown as 800.
        Posicioncursor(x, static_cast<float>(m_view.drawing().height() - y));
    } else if (word == QLatin1String("MSUP")) {
        // The single element is dropped before the group code closes its own drag or selection,
        // whose answer then decides the pointer.
        Controldibujo(QStringLiteral("PUT_DWG"), QString(), x, y);
        const QString g = Controldibujo(QStringLiteral("MOV_GRP"), QStringLiteral("CLS"), x, y);
        if (g == QLatin1String("GROUPE") || g.isEmpty() || m_view.pointer() == FormdrawView::kSelecting)
            m_view.setPointer(FormdrawView::kDefault);
        if (m_view.pointer() == FormdrawView::kMoving) m_view.setPointer(FormdrawView::kDefault);
    }
}

// ---- Commands -------------------------------------------------------------------------------------------------------

float FormdrawLogic::anchorX() const { return static_cast<float>(num(Mid(m_anchor, 1, 5))); }

float FormdrawLogic::anchorY() const { return static_cast<float>(num(Mid(m_anchor, 7, 5))); }

void FormdrawLogic::Menudibujo(const QString& pstrOpcion, const QString& pstrArgumentos) {
    const auto is = [&pstrOpcion](const char* w) { return pstrOpcion == QLatin1String(w); };
    // The property commands and the prefix of their edit argument.
    static const QHash<QString, QString> properties{{QStringLiteral("btnEditalabels"), QStringLiteral("LBL;")},
                                                    {QStringLiteral("btnEditarefer"), QStringLiteral("REF;")},
                                                    {QStringLiteral("btnEditangul"), QStringLiteral("ANG;")},
                                                    {QStringLiteral("btnEditsegment"), QStringLiteral("SGM;")},
                                                    {QStringLiteral("btnRotacion"), QStringLiteral("ROT;")},
                                                    {QStringLiteral("btnIncSize"), QStringLiteral("UPD;")},
                                                    {QStringLiteral("btnDecSize"), QStringLiteral("DND;")},
                                                    {QStringLiteral("btnSubefuente"), QStringLiteral("UPF;")},
                                                    {QStringLiteral("btnBajafuente"), QStringLiteral("DNF;")},
                                                    {QStringLiteral("btnCambiafondo"), QStringLiteral("BAK;")},
                                                    {QStringLiteral("btnCambiatipo"), QStringLiteral("TLN;")}};
    // The whole connection text goes to the edit and disconnect commands, while the font and
    // colour panels need the six-character key alone.
    const QString element = Mid(m_anchor, 13);
    const QString elementKey = Mid(m_anchor, 19, 6);
    try {
        if (is("btnNuevo")) {
            Moduledraw::Iniciadibujos();
            Moduledraw::redrawCurrent(&m_view.drawing());
            Estadodibujo(QStringLiteral("FIL"), QString());
            // An argument leaves the present selection alone; without one, a new drawing also
            // cancels it.
            if (pstrArgumentos.isEmpty()) Menudibujo(QStringLiteral("btnPuntero"), QString());
        } else if (is("btnPuntero")) {
            Controldibujo(QStringLiteral("CANC_SEL"), QString(), 0, 0);
        } else if (is("btnDeshacer")) {
            Moduledraw::Deshacerdibujo(QStringLiteral("POPS"), &m_view.drawing());
            m_view.frame().visible = false;
        } else if (is("btnPegargrupo")) {
            Controldibujo(QStringLiteral("MOV_GRP"), QStringLiteral("PST"), 0, 0);
        } else if (is("btnCancelar")) {
            Controldibujo(QStringLiteral("CLER_DWG"), QString(), 0, 0);
        } else if (is("btnIntercon")) {
            // Starts the connection and then acts as if the user had pressed at the point where
            // the menu was opened, which makes that terminal the first end.
            Controldibujo(QStringLiteral("INI_CONN"), QString(), 0, 0);
            Controldibujo(QStringLiteral("MAK_CONN"), QString(), anchorX(), anchorY());
        } else if (is("btnGridshow")) {
            Controldibujo(QStringLiteral("GRD_TGL"), QString(), 0, 0);
        } else if (is("btnImagecopy")) {
            Controldibujo(QStringLiteral("IMG_CPY"), QString(), 0, 0);
        } else if (is("btnEditatitulo")) {
            Controldibujo(QStringLiteral("EDT_TIT"), m_view.title(), 0, 0);
        } else if (is("btnDesconectar")) {
            Controldibujo(QStringLiteral("DEL_CONN"), element, 0, 0);
        } else if (properties.contains(pstrOpcion)) {
            Controldibujo(QStringLiteral("EDT_DWG"), properties.value(pstrOpcion) + element, anchorX(), anchorY());
        } else if (is("btnEditafuente")) {
            Panelvalores(QStringLiteral("OPN"), elementKey);
        } else if (is("btnEditcolor")) {
            Panelcolores(QStringLiteral("OPN"), elementKey);
        } else if (is("btnEditatexto") || is("btnTexto")) {
            Controldibujo(QStringLiteral("EDT_TXT"), element, anchorX(), anchorY());
        } else if (is("btnActualizar")) {
            Moduledraw::Admindiagrama(QStringLiteral("UPDATE"), m_view, m_tag);
        } else if (is("btnTerminar")) {
            // A prompt still waiting is cancelled with the window.
            if (m_view.textPanel().visible) Edittextodibujo(QStringLiteral("CANCELAR"), QString());
            // The open item's link is stored before the window hides, also when a build hides it.
            if (pstrArgumentos == QLatin1String("FALSE") || m_view.isShown()) storeOpenLink();
            m_view.hideWindow();
            editor().Controledit(QStringLiteral("PAINT"), QString());
        }
    } catch (const std::exception&) {
        // The report names the command that failed. The exception ends here, so the refresh below
        // still shows whatever was changed before it.
        Modulegral::Reportefallas(QStringLiteral("Formdraw: Sub:Menudibujo - %1 - ").arg(kFailure) + pstrOpcion);
    }
    m_view.refresh();
}

void FormdrawLogic::AdminDrwmenu(const QString& pstrOpcion, int pnumIndex) {
    if (pstrOpcion == QLatin1String("Bloques")) {
        const QVector<DrawMenuItem>& items = m_view.blockMenu().items;
        // The index comes from the window and the menu may have changed since, so an index outside
        // it is ignored.
        if (pnumIndex < 0 || pnumIndex >= items.size()) return;
        Controldibujo(QStringLiteral("MOV_GRP"), items.at(pnumIndex).tag, 0, 0);
        m_view.refresh();
    } else if (pstrOpcion == QLatin1String("Ediciones")) {
        if (pnumIndex < 0 || pnumIndex >= m_menu.size()) return;
        // Menudibujo refreshes the view itself, unlike the group branch above.
        Menudibujo(m_menu.at(pnumIndex).tag, QString());
    }
}

// ---- Window events --------------------------------------------------------------------------------------------------

void FormdrawLogic::paletteDown(float x, float y) {
    Controldibujo(QStringLiteral("FIND_LIB"), QString(), x, y);
    m_view.refresh();
}

QString FormdrawLogic::paletteToolTip(float x, float y) {
    return Controldibujo(QStringLiteral("TOL_LIB"), QString(), x, y);
}

void FormdrawLogic::categoryClicked(int index) {
    Controldibujo(QStringLiteral("SEL_MENU"), QString(), static_cast<float>(index), 0);
    m_view.refresh();
}

void FormdrawLogic::paletteScrolled() {
    // Has no effect while SEL_MENU is resetting the scroll position.
    Controldibujo(QStringLiteral("SHFT_MENU"), QString(), 0, 0);
    m_view.refresh();
}

void FormdrawLogic::windowMouseMove() {
    Controldibujo(QStringLiteral("HID_FRM"), QString(), 0, 0);
    m_view.refresh();
}

void FormdrawLogic::keyPressed(int code) {
    // 27 is Esc, which cancels the selection, and 26 is Ctrl+Z, which undoes the last edit.
    if (code == 27) Menudibujo(QStringLiteral("btnPuntero"), QString());
    else if (code == 26) Menudibujo(QStringLiteral("btnDeshacer"), QString());
}

bool FormdrawLogic::closeRequested() {
    // A non-zero answer from the main window lets this window close for good. Otherwise it is
    // hidden and kept, and "FALSE" makes btnTerminar store the open item's link even if the window
    // is not shown.
    if (mainWindow().Terminar() != 0) return true;
    Menudibujo(QStringLiteral("btnTerminar"), QStringLiteral("FALSE"));
    return false;
}
