// Text blocks and pictures of drawing elements.
#include "drawing/moduledraw_texts.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <algorithm>

#include "drawing/drawcanvas.h"
#include "drawing/drawmessages.h"
#include "drawing/drawprompts.h"
#include "drawing/formdraw_view.h"
#include "drawing/moduledraw_store.h"
#include "drawing/moduledraw_tags.h"
#include "platform/basictext.h"
#include "ports/desktopport.h"
#include "ports/filedialogport.h"
#include "store/modulegral.h"

using namespace txt;

namespace Moduledraw {
namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kTextTitle = QStringLiteral("Edición de bloques de texto");
const QString kTextMessage = QStringLiteral("Edite el texto");
constexpr int kPictureFile = 0;  // edit state slot of the last picture file
// Counted before encoding; as hex they make at most 60000 digits, which Cortalineas() cuts into
// 469 lines.
constexpr int kMaxPictureBytes = 30000;
constexpr int kMaxCount = 1000;
// Status message of the copied image: fore colour &H10 on the button face.
constexpr qint32 kStatusFore = 0x10;

// The new element record with the block stored from its content, or "" when nothing was stored.
QString storeNewBlock(const QString& record, const QString& content, FormdrawView& view) {
    // The element that will show the block is only a record here and not yet in the drawing, so a
    // redraw would show nothing new.
    const QString key = Guardatexto(QStringLiteral("TEX"), QStringLiteral("SV:<TXT###>|") + kCrLf + content,
                                    &view.drawing(), QStringLiteral("NEW|NO_SHOW"));
    if (key.isEmpty()) return QString();
    // The key takes the place of the six-character placeholder at positions 10 to 15:
    // "<ETT###>|TXLTXT|x" with key TXT004 becomes "<ETT###>|TXT004|x".
    return Left(record, 9) + key + Mid(record, 16);
}

// A text typed into the text prompt, ending in CR LF; "" when cancelled or refused.
QString askText(const QString& deflt, FormdrawView& view) {
    QString text = Modulegral::Digitatexto(kTextTitle, kTextMessage, deflt);
    if (text.isEmpty()) return QString();
    // Tag searches go by the characters alone, so a typed "</TXT>" would end the block early. The
    // whole text is refused, not trimmed.
    if (holdsTag(text)) {
        refuseText(view);
        return QString();
    }
    if (!text.endsWith(kCrLf)) text += kCrLf;
    return text;
}

// The block key (field 1) of an element of the current drawing, and that block's content.
QString blockOf(const QString& elementKey, QString& content) {
    // The drawing text gives the key, then the text-block text gives the content. A key can come
    // back with empty content when its block is missing, so callers test both.
    int pos = 0;
    const QString key =
        Leeetiqueta(QStringLiteral("*|") + Dibujoactual() + QLatin1Char('.') + elementKey + QStringLiteral("([1])"),
                    drawingText(), pos);
    content.clear();
    if (key.isEmpty()) return QString();
    pos = 0;
    content = Leeetiqueta(QStringLiteral("*|") + Left(key, 6) + QStringLiteral("(CNT)"), Textobloques(), pos);
    return key;
}

QString editText(FormdrawView& view, const QString& argument) {
    const QString elementKey = Mid(argument, 7, 6);
    QString content;
    const QString key = blockOf(elementKey, content);
    if (key.isEmpty() || content.isEmpty()) return QString();
    // Mid(content, 5) leaves out the four characters "TXT=", which are put back when the text is
    // stored.
    const QString text = askText(Mid(content, 5), view);
    if (text.isEmpty()) return QString();
    // The prompt waited: the element or its block may be gone or changed meanwhile.
    QString now;
    if (blockOf(elementKey, now) != key || now.isEmpty()) return QString();
    // Naming the key rewrites the block in place, so every element that shares the block gets the
    // new text.
    Guardatexto(QStringLiteral("TEX"),
                QStringLiteral("SV:<") + Left(key, 6) + QStringLiteral(">|") + kCrLf + QStringLiteral("TXT=") + text,
                &view.drawing(), QStringLiteral("EDT"));
    return QString();
}

// Must run while the element is still in the drawing text, because its block key is read from
// there and the element itself counts as one use.
QString clearBlock(FormdrawView& view, const QString& path) {
    int pos = 0;
    const QString key = Leeetiqueta(QStringLiteral("*|") + path + QStringLiteral("([1])"), drawingText(), pos);
    if (Left(key, 3) != QLatin1String("TXT")) return QString();
    // Field 1 follows the ">" of the tag at once, so a needle such as ">|TXT004|" looks for the
    // key in that place.
    const QString needle = QStringLiteral(">|") + key + QLatin1Char('|');
    int count = 0;
    int at = 0;
    for (int i = 0; i < kMaxCount; ++i) {
        at = InStr(drawingText(), needle, at + 1);
        if (at == 0) break;
        ++count;
    }
    // One hit is the element itself; a second means that another element, in whichever drawing,
    // still shows the block, and the block stays.
    if (count < 2)
        Guardatexto(QStringLiteral("TEX"), QStringLiteral("CL:") + key, &view.drawing(), QStringLiteral("NO_SHOW"));
    return QString();
}

// The bytes of a picture file that loads as a picture; empty otherwise.
QByteArray pictureFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    // One byte more than the limit is read, so a file over the limit either fails to load or is
    // refused by the size test in Cargaimagen(), without being read whole.
    const QByteArray bytes = f.read(kMaxPictureBytes + 1);
    if (QImage::fromData(bytes).isNull()) return {};
    return bytes;
}

// A clipboard picture has no file bytes, so it is encoded as PNG, and the size limit applies to
// the encoded bytes.
QByteArray pngOf(const QImage& image) {
    QByteArray bytes;
    if (image.isNull()) return bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

}  // namespace

// Only the two GET words answer a record; the others act on the store or the clipboard and answer
// "", as an unknown word does.
QString textWord(const QString& opcode, FormdrawView& view, const QString& argument) {
    if (opcode == QLatin1String("GET_TEXT")) {
        const QString text = askText(QString(), view);
        return text.isEmpty() ? QString() : storeNewBlock(argument, QStringLiteral("TXT=") + text, view);
    }
    if (opcode == QLatin1String("GET_IMAG")) {
        const QString picture = Cargaimagen();
        return picture.isEmpty() ? QString() : storeNewBlock(argument, picture, view);
    }
    if (opcode == QLatin1String("EDT_TEXT")) return editText(view, argument);
    if (opcode == QLatin1String("CLR_IMAG")) return clearBlock(view, argument);
    if (opcode == QLatin1String("IMG_COPY")) {
        desktop().clearClipboard();
        desktop().setClipboardImage(view.drawing().snapshot());
        Modulegral::Muestraestado(QStringLiteral("Imagen Copiada al Portapapeles"), kStatusFore, 0, 0);
    }
    return QString();
}

QString Cargaimagen() {
    QByteArray bytes;
    bool fromFile = true;
    // One read of the clipboard: the picture offered is the one asked about and the one taken.
    const QImage offered = desktop().clipboardImage();
    if (!offered.isNull()) {
        const QString answer = desktop().askYesNoCancel(QStringLiteral("Desea cargar imagen desde el portapapeles?") +
                                                        kCrLf +
                                                        QStringLiteral("Seleccione \"No\" para abrir un archivo"));
        if (answer == QLatin1String("CANCEL")) return QString();
        if (answer == QLatin1String("YES")) {
            bytes = pngOf(offered);
            // YES settles the source even if the encoding gives no bytes; the file dialog is then
            // not opened.
            fromFile = false;
        }
    }
    if (fromFile) {
        const QString path = Abreimagen();
        if (!path.isEmpty()) bytes = pictureFile(path);
    }
    // No bytes stand for a cancelled dialog or a file that did not load as a picture, so both end
    // here.
    if (bytes.size() < 2 || bytes.size() > kMaxPictureBytes) return QString();
    return QStringLiteral("IMG=") + Modulegral::Cortalineas(QString::fromLatin1(bytes.toHex()).toUpper());
}

QString Abreimagen() {
    // last refers to the shared slot itself, so the assignment below sets where the next dialog
    // starts; a cancel leaves the slot alone.
    QString& last = Estadoedicion()[kPictureFile];
    const QString folder = Modulegral::Partesruta(QStringLiteral("PAT"), last, QString());
    const QString path = fileDialogs().Dialogoabrir(QString(), folder,
                                                    QStringLiteral("Archivos gráficos|*.bmp;*.ico;*.jpg;*.png"),
                                                    QStringLiteral("Abrir archivo gráficos"));
    if (!path.isEmpty()) last = path;
    return path;
}

bool holdsTag(const QString& text) {
    // A "<" before a space or a digit passes, so "a < b" is accepted and "a <b" refused.
    static const QRegularExpression tag(QStringLiteral("<[/A-Za-z%;:]"));
    return text.contains(tag);
}

// Without the exchange "a|b" would be read back as two fields and shift those after it.
QString fieldValue(const QString& text) { return QString(text).replace(QLatin1Char('|'), QChar(0x00A6)); }

void refuseText(FormdrawView& view) { view.setStatus(drawmessage::kMessageBox, drawmessage::kBadText); }

}  // namespace Moduledraw

namespace Modulegral {

// For "C:/pics/a.png", "PAT" gives "C:/pics", "DIR" gives "pics" and "PATNAM.EXT" gives the whole
// path. An empty word or path gives the default.
QString Partesruta(const QString& word, const QString& path, const QString& deflt) {
    if (word.isEmpty() || path.isEmpty()) return deflt;
    QString base = path;
    QString extension;
    bool withExtension = false;
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0) {
        base = path.left(dot);
        extension = path.mid(dot + 1);
        withExtension = word.endsWith(QLatin1String(".EXT"));
    }
    const qsizetype sep = std::max(base.lastIndexOf(QLatin1Char('\\')), base.lastIndexOf(QLatin1Char('/')));
    const QString folder = sep >= 0 ? base.left(sep) : QString();
    const QString name = sep >= 0 ? base.mid(sep + 1) : base;
    const QChar separator = sep >= 0 ? base.at(sep) : QLatin1Char('\\');
    QString part;
    if (word.startsWith(QLatin1String("DIR"))) {
        const qsizetype inner = std::max(folder.lastIndexOf(QLatin1Char('\\')), folder.lastIndexOf(QLatin1Char('/')));
        part = inner >= 0 ? folder.mid(inner + 1) : QString();
    } else if (word.startsWith(QLatin1String("PAT"))) {
        part = folder;
    }
    QString result = part;
    if (word.contains(QLatin1String("NAM")) && !name.isEmpty()) {
        result = part + (part.isEmpty() ? QString() : QString(separator)) + name +
                 (withExtension ? QLatin1Char('.') + extension : QString());
    }
    return result.isEmpty() ? deflt : result;
}

QString Cortalineas(const QString& text) {
    QString out;
    // Two characters for each 128 are size / 64, and 2 more serve the last short line: 300
    // characters need 306.
    out.reserve(text.size() + text.size() / 64 + 2);
    for (qsizetype i = 0; i < text.size(); i += 128) out += text.mid(i, 128) + QStringLiteral("\r\n");
    return out;
}

}  // namespace Modulegral
