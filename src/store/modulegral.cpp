/*
 * Supplies the error log, whole-file reading and writing, string and path functions, and blocking
 * waits. Retrieve and Savefile go through the ansi codec and, on failure, log by Reportefallas and
 * then show a message. Reportefallas calls the codec directly and falls back on a message box, so
 * a log that cannot be written does not call itself again through Savefile. Extraeentre,
 * Extraeseccion and Cortatexto move the caller's pos, so repeated calls walk through a text. The
 * two waits share waitOn but not their timer.
 */
#include "store/modulegral.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTimer>

#include "platform/ansicodec.h"
#include "platform/basictext.h"
#include "platform/wait.h"
#include "ports/desktopport.h"
#include "ports/dialogport.h"
#include "ports/indicatorport.h"

using namespace txt;

namespace Modulegral {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Run-time error numbers the log texts carry for a file that cannot be read or written.
int fileErrorNumber(const QString& path, bool forWrite) {
    // The cause is worked out after the failure by looking at the disk again. 70 is the fallback,
    // so a file that Retrieve refuses for exceeding maxBytes is logged as 70 too.
    const QFileInfo info(path);
    if (forWrite) {
        if (!info.absoluteDir().exists()) return 76;  // path not found
        if (info.isDir()) return 75;                  // path/file access error
        return 70;                                    // permission denied
    }
    if (!info.exists()) return 53;  // file not found
    if (info.isDir()) return 75;
    return 70;
}

// The date follows the system's short format while the time has a fixed 24-hour form, so log
// entries from differently configured systems differ in their date part.
QString logStamp() {
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale loc = QLocale::system();
    return loc.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           loc.toString(now.time(), QStringLiteral("HH:mm:ss"));
}

void showFileError(const QString& text, const QString& path) {
    dialogs().Presentamensajes(QStringLiteral("TIME=3000"), text + path, QStringLiteral("Ok"), 0,
                               QStringLiteral("CPL"));
}

QString zeroFilled(const QString& text, int width) { return ZeroFill(Trim(text), width); }

// Index of the last folder separator ("\" or "/"), 0 when none.
int lastSeparator(const QString& path) {
    // The larger position wins, so mixed paths work: "C:\a/b.txt" gives 5, the "/".
    return qMax(InStrRev(path, QStringLiteral("\\")), InStrRev(path, QStringLiteral("/")));
}

void waitOn(QTimer*& timer, int ms) {
    if (!timer) {
        timer = new QTimer();  // lives as long as the program, like the window's timers
        // The wait ends when isActive turns false, which a repeating timer would not do by itself.
        timer->setSingleShot(true);
    }
    timer->start(qMax(ms, 0));
    QTimer* t = timer;
    wait::until([t] { return !t->isActive(); }, -1);
    // Has an effect if until returns before the timer has fired; the timer must not run on into a
    // later wait.
    t->stop();
}

// With separate timers, a general wait entered during a compile wait does not re-arm the outer
// one, though the outer call still returns after the inner one.
QTimer* g_timerCompila = nullptr;
QTimer* g_timerGeneral = nullptr;

}  // namespace

// ---- Error log --------------------------------------------------------------------------------------------------

void Reportefallas(const QString& mensaje) {
    // A message without a text would be an empty entry.
    if (mensaje.trimmed().isEmpty()) return;
    const QString path = Rutatrabajo() + QStringLiteral("/Bin/AppErr.log");
    QString old;
    // A missing log is no error: ok stays true and the entry starts a new file. A log that exists
    // but cannot be read clears ok, which skips the write and so keeps the old entries from being
    // replaced by the new one alone.
    bool ok = true;
    if (QFileInfo::exists(path)) {
        const ansi::ReadResult r = ansi::readFile(path);
        ok = r.ok;
        old = r.text;
    }
    if (ok) {
        if (Len(old) > 30000) {
            // The newest entries stand at the head, so the cut drops the oldest. With 30500
            // characters and a CR LF at 20010, the first 20009 stay; with no CR LF from 20000 on,
            // the log stays whole.
            const int cut = InStr(old, kCrLf, 20000);
            if (cut > 0) old = Left(old, cut - 1);
        }
        // The old log follows the new entry with one line break at its end, never one more at every entry.
        while (old.endsWith(QLatin1Char('\r')) || old.endsWith(QLatin1Char('\n'))) old.chop(1);
        const QString entry = logStamp() + QStringLiteral(": ") + mensaje + kCrLf;
        ok = ansi::writeFileAtomic(path, old.isEmpty() ? entry : entry + old + kCrLf);
    }
    if (!ok) desktop().MsgBox(QStringLiteral("Reporte de Fallas. Pulse una Tecla para Continuar"));
}

// ---- Whole files ----------------------------------------------------------------------------------------------

QString Retrieve(const QString& path, int quiet, qint64 maxBytes) {
    const ansi::ReadResult r = ansi::readFile(path, maxBytes);
    if (r.ok) return r.text;
    // Any quiet value other than 0 suppresses both the log entry and the message; the answer is
    // "ERROR" either way.
    if (quiet == 0) {
        Reportefallas(QStringLiteral("Modulegral: Func:Retrieve - %1 - 1").arg(fileErrorNumber(path, false)));
        showFileError(QStringLiteral("Error al Recuperar el Archivo  "), path);
    }
    return QStringLiteral("ERROR");
}

bool Savefile(const QString& path, const QString& text) {
    // The CR LF is added at every save, so a text from Retrieve that is saved unchanged comes back
    // one line break longer.
    if (ansi::writeFileAtomic(path, text + kCrLf)) return true;
    // Step 1: the file could not be created; step 2: the text could not be written.
    const QFileInfo info(path);
    // Which step failed is deduced, not reported by the codec. An existing folder and a path that
    // is no folder count as opened and log "57 - 2"; a missing folder logs "76 - 1".
    const bool opened = info.absoluteDir().exists() && !info.isDir();
    Reportefallas(QStringLiteral("Modulegral: Sub Savefile - %1 - %2")
                      .arg(opened ? 57 : fileErrorNumber(path, true))
                      .arg(opened ? 2 : 1));
    showFileError(QStringLiteral("Error: Falla de Escritura en Archivo  "), path);
    return false;
}

// ---- Text functions -------------------------------------------------------------------------------------------

QString Rellenados(const QString& text) { return zeroFilled(text, 2); }
QString Rellenatres(const QString& text) { return zeroFilled(text, 3); }
QString Rellenacuatro(const QString& text) { return zeroFilled(text, 4); }
QString Rellenacinco(const QString& text) { return zeroFilled(text, 5); }

// Zero counts as positive: 5 gives " 5", 0 gives " 0" and -5 gives "0" without the blank.
QString Textopositivo(qint32 value) {
    return value < 0 ? QStringLiteral("0") : QLatin1Char(' ') + QString::number(value);
}

QString Textoantes(const QString& text, const QString& separator) {
    if (separator.isEmpty()) return text;
    const int p = InStr(text, separator);
    return p <= 1 ? text : Left(text, p - 1);
}

QString Repitetexto(int count, const QString& text) { return count < 1 ? QString() : text.repeated(count); }

QString Textoahex(const QString& text) {
    QString r;
    r.reserve(text.size() * 2);
    for (QChar c : text) r += HexPad(ansi::byteOf(c), 2);
    return r;
}

QString Textoahexespaciado(const QString& text) {
    QString r;
    r.reserve(text.size() * 3);
    // The blank follows the last pair too: "AB" gives "41 42 ".
    for (QChar c : text) r += HexPad(ansi::byteOf(c), 2) + QLatin1Char(' ');
    return r;
}

QString Hexatexto(const QString& hex) {
    QString r;
    r.reserve(hex.size() / 2 + 1);
    for (int i = 1; i <= Len(hex); i += 2) {
        // The "&H" prefix makes Val read hexadecimal. "41424" is read as 41, 42 and 4, giving
        // codes 65, 66 and 4.
        const int code = static_cast<int>(Val(QStringLiteral("&H") + Mid(hex, i, 2)));
        r += Chr(code & 0xFF);
    }
    return r;
}

// The code equals the length up to 255 characters; 256 gives 0 and 300 gives 44.
QString Prefijalongitud(const QString& text) { return Chr(Len(text) % 256) + text; }

QString Textoentre(const QString& text, const QString& opening, const QString& closing) {
    const int p = InStr(text, opening);
    if (p == 0 || closing.isEmpty()) return QString();
    const int from = p + Len(opening);
    const int q = InStr(text, closing, from);
    return q == 0 ? Mid(text, from) : Mid(text, from, q - from);
}

QString Extraeentre(const QString& text, const QString& opening, const QString& closing, int& pos) {
    const int p = InStr(text, opening, pos);
    if (p == 0) return QString();
    const int from = p + Len(opening);
    const int q = InStr(text, closing, from);
    // Covers both a missing closing marker (0) and an empty content (q equals from). For "<a><b>"
    // with "<" and ">" from pos 1, the first call gives "a" and pos 4, the next "b" and pos 7.
    if (q <= from) return QString();
    pos = q + Len(closing);
    return Mid(text, from, q - from);
}

QString Extraeseccion(const QString& text, const QString& tag, QString& endTag, int& pos) {
    // "<DATA>" gives "</DATA>". The derived tag stays in the caller's variable, so that variable
    // must be emptied before a call with another tag.
    if (endTag.isEmpty()) endTag = Left(tag, 1) + QLatin1Char('/') + Mid(tag, 2);
    const int p = InStr(text, tag + kCrLf, pos + 1);
    if (p == 0) return QString();
    const int body = p + Len(tag) + 2;
    // An empty body shares the tag line's CR LF with the end tag line.
    const int q = InStr(text, kCrLf + endTag, p + Len(tag));
    // In "<A>", CR LF, "x", CR LF, "</A>" the body starts at 6 and q is 7, giving "x". Without the
    // "x" line q is 4, which lies before the body and gives "".
    if (q <= body) return QString();
    pos = q;
    return Mid(text, body, q - body);
}

QString Cortatexto(const QString& text, const QString& startMarker, const QString& stopMarker, int& pos) {
    QString part = text;
    if (!startMarker.isEmpty()) {
        // Unlike the other two walkers, a miss sets pos to 0 and keeps the whole text, so a loop
        // must test pos and not the answer. In "k=1;k=2" with "k=" and ";" from pos 0, the calls
        // give "1" at pos 1, then "2" at pos 5.
        pos = InStr(text, startMarker, pos + 1);
        if (pos > 0) part = Mid(text, pos + Len(startMarker));
    }
    if (!stopMarker.isEmpty()) {
        const int q = InStr(part, stopMarker);
        if (q > 0) part = Left(part, q - 1);
    }
    return part;
}

QString Itemlista(int index, const QString& delimiter, const QString& text) {
    if (index < 0 || text.isEmpty()) return QString();
    return Item(text, index, delimiter);
}

QString Campotexto(const QString& text, int index, const QString& delimiter) {
    if (text.isEmpty() || delimiter.isEmpty()) return QString();
    return Itemlista(index, delimiter, text);
}

// ---- Paths ----------------------------------------------------------------------------------------------------

QString Partearchivo(const QString& word, const QString& path, const QString& deflt) {
    const int sep = lastSeparator(path);
    const QString file = Mid(path, sep + 1);
    if (word == QLatin1String("PATH")) {
        if (sep > 0) return Left(path, sep);
        if (deflt.endsWith(QLatin1Char('\\')) || deflt.endsWith(QLatin1Char('/'))) return deflt;
        // A default written with "/" only gets "/"; otherwise the folder separator "\".
        const bool slash = deflt.contains(QLatin1Char('/')) && !deflt.contains(QLatin1Char('\\'));
        // An empty default contains no "/", so it gives "\".
        return deflt + (slash ? QLatin1Char('/') : QLatin1Char('\\'));
    }
    if (word == QLatin1String("FULL")) {
        const int dot = InStrRev(path, QStringLiteral("."));
        if (dot == 0) return path;
        return dot == 1 ? deflt : Left(path, dot - 1);
    }
    if (word == QLatin1String("NAME")) {
        const int dot = InStrRev(file, QStringLiteral("."));
        if (dot == 0) return file;
        // A name that is all extension, such as ".Kvn", has nothing before its dot and gives the
        // default; "a.b.c" gives "a.b".
        return dot == 1 ? deflt : Left(file, dot - 1);
    }
    if (word == QLatin1String("TYPE")) {
        const int dot = InStrRev(file, QStringLiteral("."));
        // A name without a dot is returned whole, not as "".
        return dot == 0 ? file : Mid(file, dot + 1);
    }
    return file;
}

// ---- Waits and window outputs -----------------------------------------------------------------------------------

void Esperacompila(int ms) { waitOn(g_timerCompila, qMin(ms, 32767)); }
// Takes the full ms, where Esperacompila stops at 32767.
void Esperageneral(int ms) { waitOn(g_timerGeneral, ms); }

void Muestraseguimiento(const QString& text) { indicators().Muestraseguimiento(text); }

void Muestraestado(const QString& text, qint32 foreColor, qint32 backColor, int bold) {
    indicators().Muestraestado(text, foreColor, backColor, bold != 0);
}

qint32 Liberacaptura() { return desktop().ReleaseCapture(); }

}  // namespace Modulegral
