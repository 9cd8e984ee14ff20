// The drawing store: its two texts, the drawing section of the application file, the two writers, key
// allocation and the drawing undo ring.
#include "drawing/moduledraw_store.h"

#include "drawing/moduledraw_connections.h"
#include "drawing/moduledraw_render.h"
#include "drawing/moduledraw_tags.h"
#include "platform/basictext.h"
#include "ports/indicatorport.h"
#include "store/modulegral.h"

using namespace txt;

namespace Moduledraw {
namespace {

const QString kCrLf = QStringLiteral("\r\n");
// Has no "</CFG>", like the sections Leeetiqueta returns; whoever uses it adds the closing tag.
const QString kEmptyConfig = QStringLiteral("<CFG>\r\n<VERNUM>|1|2|1|</VER>\r\n");
// Equal positions mean an empty ring, so one slot stays unused and at most 15 steps can be undone.
constexpr int kUndoSlots = 16;
constexpr int kUndoState = 1;  // slot of the edit state that keeps the last recorded state
// Status message of a refused record: fore colour &H10 on the button face.
constexpr qint32 kStatusFore = 0x10;

// Everything the module keeps between calls. The drawing text must come before the blocks and hold
// no "<TEX>" of its own, because undo joins the two texts and later splits them at that tag.
struct Store {
    QString drawing;   // "<CFG>...</CFG>" CR LF "<PNT>...</PNT>" CR LF
    QString blocks;    // "<TEX>...</TEX>" CR LF
    QString current;   // current drawing key
    QString fileName;  // drawing-set file name
    QString category;  // palette category selection
    // -1 when hidden, 0 when shown.
    int gridHidden = 0;
    std::array<QString, 4> library;
    std::array<QString, 8> edit;
    // Each entry is a whole state, the drawing text followed by the text blocks.
    std::array<QString, kUndoSlots> undo;
    // Slot the next recorded state goes to; the newest one is just before it.
    int writePos = 0;
    int oldestPos = 0;
};

Store& store() {
    static Store s;
    return s;
}

QString currentState() { return store().drawing + store().blocks; }

// A drawing change the user would lose without saving.
void markModified() { indicators().Marcamodificado(QStringLiteral("SAVE"), 0); }

void refuse(const QString& kind) {
    QString what = QStringLiteral("elementos");
    if (kind == QLatin1String("DRW")) what = QStringLiteral("dibujos");
    else if (kind == QLatin1String("TXT")) what = QStringLiteral("bloques de texto");
    indicators().Muestraestado(QStringLiteral("No se puede agregar: el límite es de 1000 ") + what, kStatusFore, 0,
                               false);
}

}  // namespace

// Wraps both texts, which already end in a line break, in the form Cargadibujos takes its sections
// from.
QString Textodibujos() {
    return QStringLiteral("//Documentación de aplicación y tareas") + kCrLf + QStringLiteral("<DIB>") + kCrLf +
           store().drawing + store().blocks + QStringLiteral("</DIB>") + kCrLf;
}

void Cargadibujos(const QString& section) {
    if (section.isEmpty() || section == QLatin1String("ERROR")) {
        Iniciadibujos();
        return;
    }
    // The cursor restarts before each lookup, so the three sections are found in whatever order
    // they stand.
    int pos = 0;
    QString config = Leeetiqueta(QStringLiteral("*|CFG(ALL)"), section, pos);
    pos = 0;
    QString drawings = Leeetiqueta(QStringLiteral("*|PNT(ALL)"), section, pos);
    pos = 0;
    QString blocks = Leeetiqueta(QStringLiteral("*|TEX(ALL)"), section, pos);
    // A missing section becomes an empty one without its closing tag, so that the lines below can
    // close found and missing sections alike.
    if (config.isEmpty()) config = kEmptyConfig;
    if (drawings.isEmpty()) drawings = QStringLiteral("<PNT>") + kCrLf;
    if (blocks.isEmpty()) blocks = QStringLiteral("<TEX>") + kCrLf;
    store().drawing = config + QStringLiteral("</CFG>") + kCrLf + drawings + QStringLiteral("</PNT>") + kCrLf;
    store().blocks = blocks + QStringLiteral("</TEX>") + kCrLf;
    // Comes last because it records the texts just set as the starting state; the undo steps of
    // the previous drawings are dropped with it.
    Deshacerdibujo(QStringLiteral("INIC"));
}

void Iniciadibujos() {
    store().fileName.clear();
    store().drawing = kEmptyConfig + QStringLiteral("</CFG>") + kCrLf + QStringLiteral("<PNT>") + kCrLf +
                      QStringLiteral("</PNT>") + kCrLf;
    store().blocks = QStringLiteral("<TEX>") + kCrLf + QStringLiteral("</TEX>") + kCrLf;
    Deshacerdibujo(QStringLiteral("INIC"));
}

// Falls back to the first key, whereas currentDrawing answers the stored key even when it is
// empty.
QString Dibujoactual() { return store().current.isEmpty() ? QStringLiteral("DRW000") : store().current; }
QString Archivodibujos() { return store().fileName; }
QString Textobloques() { return store().blocks; }
QString Paletasimbolos() { return store().library[static_cast<size_t>(LibrarySection::Palette)]; }
QString Categoriaactual() { return store().category; }
void setCategoriaactual(const QString& selection) { store().category = selection; }
// Gives out the stored text itself: a caller that changes it must mark the modification and record
// the undo step on its own.
QString& drawingText() { return store().drawing; }
QString& blockText() { return store().blocks; }
const QString& currentDrawing() { return store().current; }
void setCurrentDrawing(const QString& key) { store().current = key; }
std::array<QString, 8>& Estadoedicion() { return store().edit; }

int Estadorejilla(const QString& word) {
    // An empty word only asks for the state; "TRUE" hides the grid and any other word shows it.
    if (!word.isEmpty()) store().gridHidden = word == QLatin1String("TRUE") ? -1 : 0;
    return store().gridHidden;
}

const QString& librarySection(LibrarySection section) { return store().library[static_cast<size_t>(section)]; }

void setLibrarySection(LibrarySection section, const QString& text) {
    store().library[static_cast<size_t>(section)] = text;
}

// Answers the lowest number not in use, so gaps are filled: with NOD000 and NOD002 present it
// gives NOD001. The bar after the tag limits the search to opening tags with fields. Empty when
// all 1000 are taken.
QString freeKey(const QString& kind, const QString& text) {
    for (int n = 0; n <= 999; ++n) {
        const QString digits = QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
        if (!text.contains(QLatin1Char('<') + kind + digits + QStringLiteral(">|"))) return kind + digits;
    }
    return QString();
}

QStringList elementFields(const QString& path) {
    int pos = 0;
    const QString record = Leeetiqueta(QStringLiteral("*|") + path + QStringLiteral("(PRP)"), store().drawing, pos);
    // Without this test the split would answer a list with one empty field, which callers could
    // not tell from a record.
    if (record.isEmpty()) return {};
    return record.split(QLatin1Char('|'));
}

bool rewriteElement(const QString& key, const QStringList& fields, const QString& options) {
    int scopeEnd = 0;
    int pos = 0;
    // A missing element would be inserted without its closing tag: it stays missing.
    if (key.isEmpty() || Buscaetiqueta(key, store().drawing, scopeEnd, pos) == 0) return false;
    pos = 0;
    return writeTag(key + QStringLiteral("(SAV)"), fields.join(QLatin1Char('|')), store().drawing, pos, options) ==
           TagWrite::Replaced;
}

QString currentContent() {
    int pos = 0;
    return Leeetiqueta(QStringLiteral("*|PNT.") + store().current + QStringLiteral("(CNT)"), store().drawing, pos);
}

void redrawCurrent(DrawCanvas* picture) {
    if (!picture) return;
    Dibujaplano(currentContent(), picture);
}

// "SV:" adds a record under a new key and answers that key; "CL:" removes the element at a path
// and answers nothing. The picture is redrawn even when nothing was stored, unless the options
// hold "NO_SHOW".
QString Guardaelemento(const QString&, const QString& command, DrawCanvas* picture, const QString& options) {
    QString answer;
    if (command.startsWith(QLatin1String("SV:"))) {
        // In "SV:<NOD000>|..." the kind stands at characters 5 to 7, counted from 1.
        const QString kind = Mid(command, 5, 3);
        const QString key = freeKey(kind, store().drawing);
        if (key.isEmpty()) {
            // Every key of the kind is taken: the record would replace or double an existing one.
            refuse(kind);
        } else {
            QString record = Mid(command, 4);
            // Here the index counts from 0: in "<NOD000>|" places 4 to 6 are the digits, so the
            // free key NOD007 makes it "<NOD007>|".
            record.replace(4, 3, Right(key, 3));
            int pos = 0;
            if (writeTag(key + QStringLiteral("(SAV)"), record, store().drawing, pos, options) == TagWrite::Inserted) {
                answer = key;
                markModified();
            } else {
                Modulegral::Reportefallas(QStringLiteral("Moduledraw: Func:Guardaelemento - Sin contenedor: ") + key);
            }
        }
    } else if (command.startsWith(QLatin1String("CL:"))) {
        // The connections that name the element go with it.
        clearConnections(QLatin1Char('&') + Mid(command, 11) + QLatin1Char('['));
        int pos = 0;
        // The path after "CL:" has the form "DRW001.NOD002". The drawing counts as modified here
        // only when a record really went away.
        if (writeTag(Mid(command, 4) + QStringLiteral("(CLR)"), QString(), store().drawing, pos, options) ==
            TagWrite::Removed)
            markModified();
    }
    if (!options.contains(QLatin1String("NO_SHOW"))) redrawCurrent(picture);
    return answer;
}

// Answers the key of a new text or of an equal one already stored; replacing an existing record
// answers an empty string, as does a refusal.
QString Guardatexto(const QString&, const QString& command, DrawCanvas* picture, const QString& options) {
    QString answer;
    QString& blocks = store().blocks;
    if (command.startsWith(QLatin1String("SV:"))) {
        QString record = Mid(command, 4);
        bool stored = false;
        bool reused = false;
        if (options.startsWith(QLatin1String("NEW"))) {
            // Looks for the same text under any key: the searched part starts at the ">" that ends
            // the tag, so the number in the command plays no role. The six characters before the
            // match are then the key to reuse.
            const int same = InStr(blocks, Mid(command, 11) + QStringLiteral("</TXT>"));
            if (same >= 7) {
                answer = Mid(blocks, same - 6, 6);
                reused = true;
            } else {
                const QString key = freeKey(QStringLiteral("TXT"), blocks);
                if (key.isEmpty()) {
                    refuse(QStringLiteral("TXT"));
                    reused = true;  // nothing is stored
                } else {
                    record.replace(4, 3, Right(key, 3));
                }
            }
        }
        if (!reused) {
            // Read from the record, not the command, because a new text has just been renumbered.
            const QString key = Mid(record, 2, 6);
            int scopeEnd = 0;
            int pos = 0;
            const int at = Buscaetiqueta(key, blocks, scopeEnd, pos);
            if (at > 0) {
                // scopeEnd is where the closing tag begins, so that tag stays: at = 8 and scopeEnd
                // = 40 replace characters 8 to 39.
                blocks.replace(at - 1, scopeEnd - at, record);
                stored = true;
            } else {
                int texEnd = 0;
                pos = 0;
                if (Buscaetiqueta(QStringLiteral("TEX"), blocks, texEnd, pos) > 0) {
                    // Goes in just before "</TEX>", behind the existing texts, and needs its own
                    // closing tag because the record comes without one.
                    blocks.insert(texEnd - 1,
                                  record + QStringLiteral("</") + Mid(record, 2, 3) + QLatin1Char('>') + kCrLf);
                    answer = key;
                    stored = true;
                }
            }
        }
        if (stored) markModified();
    } else if (command.startsWith(QLatin1String("CL:"))) {
        int scopeEnd = 0;
        int pos = 0;
        const int at = Buscaetiqueta(Mid(command, 4, 6), blocks, scopeEnd, pos);
        if (at > 1 && scopeEnd > 0) {
            // The 8 covers "</TXT>" and its line break: at = 8 and scopeEnd = 40 remove characters
            // 8 to 47.
            blocks.remove(at - 1, scopeEnd + 8 - at);
            markModified();
        }
    }
    if (!options.contains(QLatin1String("NO_SHOW"))) redrawCurrent(picture);
    return answer;
}

// PUSH is called after a change: it stores the state kept from before and keeps the new one for
// the next comparison. BUFF takes the present state as that base without an undo step, which
// merges earlier changes into it.
QString Deshacerdibujo(const QString& word, DrawCanvas* picture) {
    Store& s = store();
    QString& last = s.edit[kUndoState];
    if (word == QLatin1String("INIC")) {
        // The old entries stay in their slots but can no longer be reached, since equal positions
        // mean empty.
        s.writePos = 0;
        s.oldestPos = 0;
        last = currentState();
    } else if (word == QLatin1String("BUFF")) {
        last = currentState();
    } else if (word == QLatin1String("STAT")) {
        return s.writePos != s.oldestPos ? QStringLiteral("Ok") : QString();
    } else if (word == QLatin1String("PUSH")) {
        const QString state = currentState();
        // Without a change no slot is used, so repeated calls do not push older steps out.
        if (state == last) return QString();
        s.undo[static_cast<size_t>(s.writePos)] = last;
        s.writePos = (s.writePos + 1) % kUndoSlots;
        // The ring is full: the oldest step is given up, otherwise the equal positions would read
        // as empty.
        if (s.writePos == s.oldestPos) s.oldestPos = (s.oldestPos + 1) % kUndoSlots;
        last = state;
        markModified();
    } else if (word == QLatin1String("POPS")) {
        if (s.writePos == s.oldestPos) return QString();
        // One slot back around the ring, from 0 to 15; adding kUndoSlots keeps the remainder from
        // going negative.
        s.writePos = (s.writePos + kUndoSlots - 1) % kUndoSlots;
        // The restored state also becomes the base, so a PUSH right after an undo finds nothing
        // changed.
        last = s.undo[static_cast<size_t>(s.writePos)];
        const int tex = InStr(last, QStringLiteral("<TEX>"));
        if (tex <= 1) return QString();
        // Splits the joined state again: with "<TEX>" at 101 the first 100 characters are the
        // drawing and the rest the blocks.
        s.drawing = Left(last, tex - 1);
        s.blocks = Mid(last, tex);
        markModified();
        redrawCurrent(picture);
    }
    return QString();
}

}  // namespace Moduledraw
