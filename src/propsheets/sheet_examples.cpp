/*
 * Serves two sheets, each driven by option texts. In the first, opening fetches a listing from the
 * web source, cuts it into names and fills a combo; applying reads the combo, fetches that file,
 * checks it and saves it, and leaves the outcome as text in the "txtx" row. In the second, opening
 * shows a directory list through the view, and applying hands its folder to the main window, which
 * the first sheet asks for its target folder. "CARGA" has to come before the other options,
 * because it builds the rows and keeps the argument they work on.
 */
#include "propsheets/sheet_examples.h"

#include <QDir>
#include <QFileInfo>

#include "platform/ansicodec.h"
#include "platform/basictext.h"
#include "platform/busyguard.h"
#include "ports/dialogport.h"
#include "ports/mainwindowport.h"
#include "propsheets/formprop_logic.h"
#include "propsheets/websource.h"
#include "store/modulegral.h"

using namespace txt;

namespace sheet {

namespace {

const QString kListing = QStringLiteral("0_Listado_Ejemplos.txt");
const QString kListingMark = QStringLiteral("<EJEMPLOS>");
// Has 16 characters, the count downloadStatus() takes from the start of a file to compare with it.
const QString kExampleMark = QStringLiteral("//ARCHIVO FUENTE");
constexpr int kMaxEntries = 9999;
const QString kFailed = QStringLiteral("Operación Fallida. Inténtelo de nuevo");
const QChar kQuote = QLatin1Char('"');

QString quoted(const QString& text) { return kQuote + text + kQuote; }

QString downloadHelp(const QString& site) {
    const QString crlf2 = QStringLiteral("\r\n\r\n");
    return QStringLiteral("Se presentan los ejemplos de programas de Varnok almacenados en ") + site +
           QStringLiteral(".") + crlf2 +
           QStringLiteral("Se debe seleccionar el ejemplo a descargar y pulsar el botón ") +
           quoted(QStringLiteral("Aplicar")) + QStringLiteral(" para descargar hacia el PC") + crlf2 +
           QStringLiteral("Los ejemplos se descargan hacia la carpeta ") + quoted(QStringLiteral("Example")) +
           QStringLiteral(" o la que se selccione en ") +
           quoted(QStringLiteral("Opciones/Seleccionar Ruta Eventos ..."));
}

QString connectionHelp(const QString& site) {
    const QString crlf2 = QStringLiteral("\r\n\r\n");
    return QStringLiteral("No hay conexión con el sitio ") + quoted(site + QStringLiteral(".")) + crlf2 +
           QStringLiteral("Abra la página web ") + quoted(site + QStringLiteral(".")) +
           QStringLiteral(" en la sección de ") + quoted(QStringLiteral("Soporte")) +
           QStringLiteral(" e intente de nuevo la operación") + crlf2 +
           QStringLiteral("Cierre esta ventana de diálogo pulsando el botón de ") + quoted(QStringLiteral("Cancelar"));
}

}  // namespace

// Positions count from 1 and 0 means not found. With "<EJEMPLOS><L>a.txt;b|c</L></EJEMPLOS>", from
// is 1 and to is 27; from then moves past the 10-character mark to 11, so the body is the 16
// characters "<L>a.txt;b|c</L>" and the result is just "a.txt".
QStringList exampleNames(const QString& answer, bool* isListing) {
    const bool listing = Left(answer, 10) == kListingMark;
    // Set before the early returns, so an answer that begins as a listing but lacks its end mark
    // still reports true, with no names.
    if (isListing) *isListing = listing;
    if (!listing) return {};
    const QString text = Replace(answer, QStringLiteral("\r\n"), QString());
    int from = InStr(text, kListingMark);
    const int to = InStr(text, QStringLiteral("</EJEMPLOS>"), from + 1);
    if (from == 0 || to == 0) return {};
    from += Len(kListingMark);
    const QString body = Mid(text, from, to - from);
    QStringList entries;
    int position = 1;
    // An empty extraction ends the reading, and the limit ends it whatever the text holds.
    for (int n = 0; n < kMaxEntries; ++n) {
        const QString entry = Modulegral::Extraeentre(body, QStringLiteral("<L>"), QStringLiteral("</L>"), position);
        if (entry.isEmpty()) break;
        entries << entry;
    }
    QStringList names;
    // Splitting an empty text would give one empty name instead of none.
    if (entries.isEmpty()) return names;
    // One entry may hold several names parted by ";". A "|" would break the combo row in load(),
    // whose fields are parted by that character.
    for (const QString& name : entries.join(QLatin1Char(';')).split(QLatin1Char(';')))
        if (!name.contains(QLatin1Char('|'))) names << name;
    return names;
}

bool isExampleName(const QString& name) {
    // The name becomes both the web request and the last part of a local path, so it must not be
    // able to name another folder.
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')) || name.contains(QStringLiteral(".."))) return false;
    // The category test also refuses the control characters from 0x80 to 0x9F, which the two
    // numeric tests let through.
    for (const QChar c : name)
        if (c == QLatin1Char('\\') || c == QLatin1Char('/') || c == QLatin1Char(':') || c.unicode() < 0x20 ||
            c.unicode() == 0x7F || c.category() == QChar::Other_Control)
            return false;
    return true;
}

// ---- Example download -------------------------------------------------------------------------------------------

void ExamplesSheet::Opcionesimporta(const QString& pstrOpcion, const QString& pstrArgumentos) {
    if (pstrOpcion == QLatin1String("CARGA")) load(pstrArgumentos);
    else if (pstrOpcion == QLatin1String("APLICA")) download();
}

void ExamplesSheet::load(const QString& argument) {
    m_argument = argument;
    m_p.Iniciahoja(QStringLiteral("Importación de ") + Item(argument, 0, QStringLiteral("|")));
    add(QStringLiteral("TAB"), QString(), QStringLiteral("Importación|300|500"));
    add(QStringLiteral("FRW"), QString(), QStringLiteral("200"));
    bool listing = false;
    QStringList names;
    QString site;
    // Without a source, or when the fetch does not end in Ok, listing stays false and the sheet
    // shows the connection help instead of the combo.
    if (m_source) {
        site = m_source->siteName();
        const WebAnswer answer = m_source->fetch(kListing);
        if (answer.status == WebAnswer::Status::Ok) names = exampleNames(ansi::decode(answer.body), &listing);
    }
    if (listing) {
        add(QStringLiteral("HLP"), QString(), QStringLiteral("1|Elija el Ejemplo de Varnok que Desea Descargar"));
        // The second name is preselected when there are several: a, b and c give
        // "|1|99|$=b|a;b;c". value(0) yields an empty text for a listing without names, where
        // at(0) would fail.
        const QString chosen = names.size() > 1 ? names.at(1) : names.value(0);
        add(QStringLiteral("CMB"), QStringLiteral("exmp"),
            QStringLiteral("|1|99|$=") + chosen + QLatin1Char('|') + names.join(QLatin1Char(';')));
        add(QStringLiteral("SHP"), QString(), QStringLiteral("750|200"));
        add(QStringLiteral("FRW"), QString(), QStringLiteral("100"));
    }
    add(QStringLiteral("HLP"), QString(), QStringLiteral("8|") + (listing ? downloadHelp(site) : connectionHelp(site)));
    add(QStringLiteral("FRW"), QString(), QStringLiteral("200"));
    // Added with or without a listing, because download() writes its outcome here.
    add(QStringLiteral("TXT"), QStringLiteral("txtx"), QStringLiteral("|1|99|BF|"));
    m_p.Cubrehoja(QStringLiteral("SHOW"));
}

void ExamplesSheet::download() {
    // A second "Aplicar" while a transfer runs waits for nothing.
    if (m_busy) return;
    // Lives until the function ends, so m_busy also covers the question about replacing a file and
    // the last write of the status.
    const BusyGuard busy(m_busy);
    // Clears the outcome of the previous download before the new transfer starts.
    assign(QStringLiteral("TXT"), QStringLiteral("txtx"), QString());
    const QString status = downloadStatus(read(QStringLiteral("CMB"), QStringLiteral("exmp")));
    assign(QStringLiteral("TXT"), QStringLiteral("txtx"), status);
}

// Each check returns its own message, and nothing is written to disk before Savefile() at the end,
// so a failure on the way leaves an existing file as it was.
QString ExamplesSheet::downloadStatus(const QString& name) {
    if (name.isEmpty()) return kFailed;
    if (!isExampleName(name)) return QStringLiteral("Operación Fallida. Nombre de Ejemplo no Válido");
    if (!m_source) return kFailed;
    const WebAnswer answer = m_source->fetch(name);
    switch (answer.status) {
    case WebAnswer::Status::TimedOut: return QStringLiteral("Operación Fallida. El Servidor no Responde");
    case WebAnswer::Status::TooLarge: return QStringLiteral("Operación Fallida. El Archivo es Demasiado Grande");
    case WebAnswer::Status::Failed: return kFailed;
    case WebAnswer::Status::Ok: break;
    }
    const QString text = ansi::decode(answer.body);
    // Keeps out answers that arrive in good order but are something else, such as an error page
    // sent as HTML.
    if (Left(text, 16) != kExampleMark) return QStringLiteral("Operación Fallida. El Archivo no es un Ejemplo");

    // The example goes into the examples folder itself, under its own name.
    const QString folder = mainWindow().GetExampleDir();
    const QString path = QDir(folder).filePath(name);
    // Compares the parent folder of the final path with the examples folder, both absolute and
    // cleaned, so a trailing "/" in the setting makes no difference.
    if (QDir::cleanPath(QFileInfo(path).absolutePath()) != QDir::cleanPath(QDir(folder).absolutePath())) return kFailed;
    if (QFileInfo::exists(path)) {
        const QString reply = dialogs().Confirmaopcion(
            QStringLiteral("OK_ESC_WAIT"),
            QStringLiteral("El Ejemplo ") + quoted(name) + QStringLiteral(" ya Existe. Desea Reemplazarlo ?"),
            QStringLiteral("Sí||No"));
        // Any other reply, not just "No", keeps the existing file.
        if (reply != QLatin1String("OK")) return QStringLiteral("El Ejemplo no se Reemplazó");
    }
    // The file is saved as it came (the save ends the text with its line break).
    QString content = text;
    // Takes off a single line break, so a text ending in blank lines keeps the rest of them.
    if (content.endsWith(QLatin1String("\r\n"))) content.chop(2);
    if (!Modulegral::Savefile(path, content)) return QStringLiteral("Operación Fallida. No se Pudo Guardar el Ejemplo");
    return QStringLiteral("Ejemplo Descargado Correctamente");
}

// ---- Examples folder -------------------------------------------------------------------------------------------

void FolderSheet::Opcionesdirlist(const QString& pstrOpcion, const QString& pstrArgumentos) {
    // The argument is a "|" list: field 0 is the folder to open, field 1 says what the choice is
    // for, and field 2 is the title. It is kept because applying needs field 1 again.
    if (pstrOpcion == QLatin1String("CARGA")) {
        m_argument = pstrArgumentos;
        if (m_view) m_view->showList(Item(m_argument, 0, QStringLiteral("|")));
        m_p.Iniciahoja(Item(m_argument, 2, QStringLiteral("|")));
        add(QStringLiteral("TAB"), QString(), QStringLiteral("Directorio|120|400"));
        return;
    }
    if (pstrOpcion == QLatin1String("APLICA") || pstrOpcion == QLatin1String("ACEPTA")) {
        if (Item(m_argument, 1, QStringLiteral("|")) == QLatin1String("EXAMPLE")) {
            // Without a view the folder given on opening is used. An empty folder leaves the
            // setting unchanged.
            QString folder = m_view ? m_view->currentFolder() : Item(m_argument, 0, QStringLiteral("|"));
            if (!folder.isEmpty()) {
                // The stored folder ends in a separator: "C:/Ex" becomes "C:/Ex/", while "C:\Ex\"
                // stays as it is.
                if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
                    folder += QLatin1Char('/');
                mainWindow().SetExampleDir(folder);
            }
        }
        if (m_view) m_view->hideList();
    } else if (pstrOpcion == QLatin1String("CANCELA")) {
        if (m_view) m_view->hideList();
    }
}

}  // namespace sheet
