/*
 * Ties an item's documentation text to a drawing in the store and reads or copies drawings through
 * that tie. Opening sets the title and the current drawing, and closing or updating builds the
 * link from those same two values, so an open has to come before a store. The summary only reads
 * the store, following a drawing's first element to its text block. Import works on text from
 * another file and saves the text blocks first, then the drawing that names them, and last puts
 * the new key into the link.
 */
#include "drawing/moduledraw_links.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <exception>

#include "drawing/formdraw_view.h"
#include "drawing/moduledraw_render.h"
#include "drawing/moduledraw_store.h"
#include "drawing/moduledraw_tags.h"
#include "platform/basictext.h"
#include "ports/indicatorport.h"
#include "store/classcore.h"
#include "store/modulegral.h"

using namespace txt;

namespace Moduledraw {
namespace {

const QString kCrLf = QStringLiteral("\r\n");
constexpr int kMaxLinks = 999;
// Run-time error number of a failure inside the link operations.
constexpr int kFailure = 5;

// The text element that a drawing made from old plain documentation text starts with; %1 is its text block.
const QString kTextElement = QStringLiteral(
    "<ETT000>|%1|Texto||000000||S;n;U;n;n;n;n;n;n;n;n;n||1|2|n;n;n;n;n;n;n;n|10|0|0|8000|2000|2000|1000|"
    "FR$;0;0;8000;2000|||1|||TXT|0;0||||||||||||||Cuadro de texto editable multi-línea|</ETT>");

bool drawingExists(const QString& key) {
    return !key.isEmpty() && drawingText().contains(QLatin1Char('<') + key + QStringLiteral(">|"));
}

// Guards the creation of a missing drawing: a link cut short, such as "DRW12", must not become a
// tag in the drawing text.
bool isDrawingKey(const QString& key) {
    static const QRegularExpression form(QStringLiteral("^DRW\\d{3}$"));
    return form.match(key).hasMatch();
}

void open(FormdrawView& view, const QString& text, int& step) {
    step = 1;
    const int link = InStr(text, QStringLiteral("DO$=DRW"));
    // InStr and Mid count from 1, and the title begins at 5. In "TL$=Plan", CR LF, "DO$=DRW007"
    // the link is found at 11, so the title is the 6 characters from 5 less their line end, and
    // the key is the 6 characters from 15.
    if (text.startsWith(QLatin1String("TL$=")) && link > 4) {
        step = 2;
        view.setTitle(Replace(Mid(text, 5, link - 5), kCrLf, QString()));
        step = 3;
        const QString key = Mid(text, link + 4, 6);
        setCurrentDrawing(key);
        // A link whose drawing is missing gets its drawing back, empty, under the same key, so that what is drawn
        // in it is kept.
        if (isDrawingKey(key) && !drawingExists(key)) {
            int pos = 0;
            writeTag(key + QStringLiteral("(SAV)"),
                     QLatin1Char('<') + key + QStringLiteral(">|||||") + kCrLf + QStringLiteral("</DRW>"),
                     drawingText(), pos, QStringLiteral("NO_PUSH"));
        }
    } else {
        step = 4;
        const QString key = Guardaelemento(QString(), QStringLiteral("SV:<DRW000>|||||\r\n</DRW>"), &view.drawing(),
                                           QStringLiteral("NO_PUSH:NO_SHOW"));
        setCurrentDrawing(key);
        if (!text.isEmpty() && !key.isEmpty()) {
            step = 5;
            view.setTitle(Replace(text, kCrLf, QString()));
            step = 6;
            // The "TXT=" mark has to precede the text: Resumendibujo searches for it and
            // Dibujatexto tells text from a picture by it.
            const QString block = Guardatexto(QStringLiteral("TEX"), QStringLiteral("SV:<TXT###>|\r\nTXT=") + text,
                                              &view.drawing(), QStringLiteral("NEW|NO_SHOW"));
            step = 7;
            if (!block.isEmpty())
                Guardaelemento(QString(), QStringLiteral("SV:") + kTextElement.arg(block), &view.drawing(), QString());
        } else {
            step = 8;
            view.setTitle(Replace(view.caption(), kCrLf, QString()));
        }
    }
    step = 9;
    // Runs after both branches have stored what they create, so that the undo ring starts from the
    // drawing as it is opened.
    Deshacerdibujo(QStringLiteral("INIC"));
    step = 10;
    Dibujapaleta(Paletasimbolos(), &view.palette(), view, 0, 0);
    step = 11;
    redrawCurrent(&view.drawing());
}

void store(FormdrawView& view, const QString& item) {
    // Only a drawing that exists can be linked, and only an item with a documentation block links it.
    if (item.isEmpty() || !drawingExists(currentDrawing())) return;
    const QString old = core().Documento(item);
    const QString link = linkText(view.title(), currentDrawing());
    // The documentation is compared with the link plus a closing line end, the form in which an
    // unchanged link is read back. Returning here keeps a mere open and close from marking the
    // file as modified.
    if (old == link + kCrLf || old == QLatin1String("ERROR:NO_DOC")) return;
    core().setDocumento(item, link);
    indicators().Marcamodificado(QStringLiteral("SAVE"), 0);
}

// Gives the element records of a copied drawing keys that are free in this store, and renumbers the connection
// references among them; references to elements that were not copied are dropped. "" when the store has no
// free element keys left.
QString renumberElements(const QString& drawing) {
    static const QRegularExpression tag(QStringLiteral("<ETT(\\d{3})>\\|"));
    QHash<QString, QString> keys;
    // A working copy that also receives each key handed out below; without that, freeKey would see
    // the same text again and could give two elements one key.
    QString taken = drawingText();
    for (auto it = tag.globalMatch(drawing); it.hasNext();) {
        const QString old = it.next().captured(1);
        if (keys.contains(old)) continue;
        const QString fresh = freeKey(QStringLiteral("ETT"), taken);
        if (fresh.isEmpty()) return QString();
        keys.insert(old, Right(fresh, 3));
        taken += QLatin1Char('<') + fresh + QStringLiteral(">|");
    }
    static const QRegularExpression token(QStringLiteral("<ETT(\\d{3})>\\||[ULDRX]&ETT(\\d{3})\\[\\d{2}\\]"));
    QString out;
    qsizetype from = 0;
    // The output is built in a single pass over the old text, so a number just written is not
    // matched again. With 001 becoming 002 and 002 becoming 003, replacing in place could turn the
    // first element into 003 as well.
    for (auto it = token.globalMatch(drawing); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += drawing.mid(from, m.capturedStart() - from);
        QString piece = m.captured();
        if (m.capturedLength(1) > 0) {
            // The digits start at index 4 in "<ETT012>|" and at index 5 in "R&ETT012[03]", which
            // has the side letter and "&" in front.
            piece.replace(4, 3, keys.value(m.captured(1)));
        } else if (keys.contains(m.captured(2))) {
            piece.replace(5, 3, keys.value(m.captured(2)));
        } else {
            piece.clear();
        }
        out += piece;
        from = m.capturedEnd();
    }
    return out + drawing.mid(from);
}

}  // namespace

// open() takes this exact form apart and store() compares against it, so the three must change
// together.
QString linkText(const QString& title, const QString& drawingKey) {
    return QStringLiteral("TL$=") + title + kCrLf + QStringLiteral("DO$=") + drawingKey;
}

QString Admindiagrama(const QString& word, FormdrawView& view, const QString& argument) {
    int step = 0;
    try {
        if (word == QLatin1String("OPEN")) {
            open(view, argument, step);
        } else if (word == QLatin1String("CLOSE") || word == QLatin1String("UPDATE")) {
            step = word == QLatin1String("CLOSE") ? 12 : 13;
            store(view, argument);
        }
    } catch (const std::exception&) {
        // The step tells how far the work got: 1 to 11 lie in open(), 12 is a close and 13 an
        // update.
        Modulegral::Reportefallas(QStringLiteral("Moduledraw: Func:Admindiagrama - %1 - %2").arg(kFailure).arg(step));
    }
    return QString();
}

QString Resumendibujo(const QString& drawingKey) {
    const QString& drawings = drawingText();
    const int at = InStr(drawings, QLatin1Char('<') + drawingKey + QLatin1Char('>'));
    if (at == 0) return QString();
    const int end = InStr(drawings, QStringLiteral("</DRW>"), at);
    const int first = InStr(drawings, QStringLiteral("<ETT"), at);
    // An element found beyond this drawing's end tag belongs to a later drawing, so this one
    // counts as empty.
    if (first == 0 || (end > 0 && first > end)) return QString();
    const QString& blocks = blockText();
    // "<ETT000>|" takes nine characters, so the block key in field 1 starts nine places after the
    // tag.
    const int block = InStr(blocks, QLatin1Char('<') + Mid(drawings, first + 9, 6) + QLatin1Char('>'));
    if (block == 0) return QString();
    // The text is looked for inside that block only: a picture block has none.
    const int blockEnd = InStr(blocks, QStringLiteral("</TXT>"), block);
    const int text = InStr(blocks, QStringLiteral("TXT="), block);
    if (text == 0 || (blockEnd > 0 && text > blockEnd)) return QString();
    const int close = InStr(blocks, kCrLf + QStringLiteral("</TXT>"), text);
    // Covers both a missing end (0) and an empty text. With "TXT=" at 20 the text starts at 24: an
    // end at 24 gives nothing, an end at 34 gives ten characters.
    if (close <= text + 4) return QString();
    return Mid(blocks, text + 4, close - text - 4);
}

void Importadibujos(QString& items, const QString& otherFile) {
    int pos = 0;
    const QString other = Leeetiqueta(QStringLiteral("*|DIB(CNT)"), otherFile, pos);
    int link = 0;
    for (int n = 0; n < kMaxLinks; ++n) {
        // Searching from one past the last hit keeps a link that was just rewritten from being
        // taken again. The new key is as long as the old one, so later positions do not shift.
        link = InStr(items, QStringLiteral("DO$=DRW"), link + 1);
        if (link == 0) break;
        const QString oldKey = Mid(items, link + 4, 6);
        pos = 0;
        QString drawing = Leeetiqueta(QStringLiteral("*|") + oldKey + QStringLiteral("(ALL)"), other, pos);
        if (!drawing.startsWith(QLatin1Char('<') + oldKey + QLatin1Char('>'))) continue;  // no such drawing there
        int text = 0;
        for (int m = 0; m < kMaxLinks; ++m) {
            text = InStr(drawing, QStringLiteral(">|TXT"), text + 1);
            if (text == 0) break;
            const QString blockKey = Mid(drawing, text + 2, 6);
            pos = 0;
            const QString content = Leeetiqueta(QStringLiteral("*|") + blockKey + QStringLiteral("(CNT)"), other, pos);
            const QString newKey = Guardatexto(
                QStringLiteral("TEX"), QStringLiteral("SV:<") + blockKey + QStringLiteral(">|") + kCrLf + content,
                nullptr, QStringLiteral("NEW|NO_SHOW"));
            // Mid counts from 1 and replace from 0, hence text + 2 above and text + 1 here for the
            // same key. The size check keeps the old key when no proper new one came back.
            if (newKey.size() == 6) drawing.replace(text + 1, 6, newKey);
        }
        drawing = renumberElements(drawing);
        if (drawing.isEmpty()) continue;
        const QString newKey = Guardaelemento(QString(), QStringLiteral("SV:") + drawing + QStringLiteral("</DRW>"),
                                              nullptr, QStringLiteral("NO_SHOW"));
        if (!newKey.isEmpty()) items.replace(link + 3, 6, newKey);
    }
}

}  // namespace Moduledraw
