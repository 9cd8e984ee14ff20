// Application and library files: open, save, the library name and the change of library, the system file and
// the include lines of the code template.
#include "store/classcore.h"

#include "platform/ansicodec.h"
#include "platform/basictext.h"
#include "platform/longwork.h"
#include "ports/buildport.h"
#include "ports/dialogport.h"
#include "ports/filedialogport.h"
#include "ports/indicatorport.h"
#include "ports/loadsaveport.h"
#include "ports/mainwindowport.h"
#include "store/coretext.h"
#include "store/modulegral.h"
#include "store/modulegral_version.h"

using namespace txt;
using namespace coretext;

namespace {

const QString kHeader = QStringLiteral("//ARCHIVO FUENTE DE CONTROL SECUENCIAL GRAFICO (Vr.");
const QString kEnd = QStringLiteral("//Final del Documento");
const QString kIncompatible = QStringLiteral("Archivo No Compatible con la presente Versión de Quorvane");
const QString kNotValid = QStringLiteral("La Librería Seleccionada No es Válida");
const QString kNotApplication = QStringLiteral("El Archivo No es una Aplicación Válida  ");

// The program folder's library folder, with its trailing separator.
QString libraryFolder() { return Modulegral::programFolder() + QStringLiteral("/Kvl/"); }

// Where the library of a LIB name is read: its file name only, in the library folder, so that a name holding
// folders or ".." never reaches a file outside it ("", "." and ".." name the folder itself, which cannot be read).
QString libraryPath(const QString& name) {
    QString file = Modulegral::Partearchivo(QStringLiteral("FILE"), name, QString());
    if (file == QLatin1String(".") || file == QLatin1String("..")) file.clear();
    return libraryFolder() + file;
}

// The longest system file read: anything larger is not one.
constexpr qint64 kMaxSystemFile = 4 * 1024 * 1024;

// The LIB text of a library name.
QString libText(const QString& name) {
    return kCrLf + QStringLiteral("<LIB>Libreria") + kCrLf + name + kCrLf + QStringLiteral("</LIB>");
}

// The name a LIB text holds: its body with every CR LF removed.
QString libName(const QString& lib) {
    const int open = InStr(lib, kCrLfLt + QStringLiteral("LIB>"));
    if (open == 0) return QString();
    const int eol = InStr(lib, kCrLf, open + 2);
    if (eol == 0) return QString();
    const int close = InStr(lib, kCrLfClose + QStringLiteral("LIB>"), eol);
    const QString body = close > 0 ? Mid(lib, eol, close - eol) : Mid(lib, eol);
    return Replace(body, kCrLf, QString());
}

// The body of the block name of a text (from the CR LF that ends its opening line up to the CR LF before its
// closing line), without that leading CR LF; "" when the block is missing.
QString blockBody(const QString& text, const QString& name) {
    const int open = InStr(text, kCrLfLt + name + QLatin1Char('>'));
    if (open == 0) return QString();
    const int eol = InStr(text, kCrLf, open + 2);
    if (eol == 0) return QString();
    const int close = InStr(text, kCrLfClose + name + QLatin1Char('>'), eol);
    if (close == 0) return Mid(text, eol + 2);
    return close > eol ? Mid(text, eol + 2, close - eol - 2) : QString();
}

// Field n of a record text, read after six "|" were added (a missing field reads "").
QString recordField(const QString& record, int n) {
    return field(Split(record + QStringLiteral("||||||"), QStringLiteral("|")), n);
}

void showRefusal(const QString& text) {
    dialogs().Presentamensajes(QStringLiteral("TIME=3000"), text, QStringLiteral("Ok"), 0, QStringLiteral("CPL"));
}

// True when the bytes behind a file's text (read as Windows-1252) hold characters beyond ASCII and all of them
// are UTF-8 sequences: the file was saved in UTF-8, and its accented letters would be written back garbled.
bool savedAsUtf8(const QString& text) {
    const char16_t* c = QStringView(text).utf16();
    const qsizetype size = text.size();
    const auto byteAt = [c](qsizetype i) {
        return c[i] < 0x80 ? static_cast<unsigned char>(c[i]) : ansi::byteOf(QChar(c[i]));
    };
    bool beyondAscii = false;
    for (qsizetype i = 0; i < size;) {
        const unsigned char b = byteAt(i);
        if (b < 0x80) {
            ++i;
            continue;
        }
        beyondAscii = true;
        const int more = (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
        if (more < 0 || b == 0xC0 || b == 0xC1 || i + more >= size) return false;
        for (int k = 1; k <= more; ++k)
            if ((byteAt(i + k) & 0xC0) != 0x80) return false;
        i += more + 1;
    }
    return beyondAscii;
}

// The whole of an application file: it begins with the header line, holds the application's block with its
// closing line, and ends with the end line after that block; and it is not a UTF-8 copy of one. Anything
// else (another kind of file, a file cut short) must never become an open document that a save writes back.
// The application's block is left in block, from its opening line through its closing marker, and the line of the
// file on which it opens in line.
bool isApplicationFile(const QString& text, QString& block, int& line) {
    if (!text.startsWith(Left(kHeader, Len(kHeader) - 5))) return false;  // the header without " (Vr."
    const int prg = InStr(text, kCrLfLt + QStringLiteral("PRG>"));
    const QString closing = kCrLfClose + QStringLiteral("PRG>");
    const int close = prg > 0 ? InStr(text, closing, prg + 1) : 0;
    if (close == 0 || InStr(text, kCrLf + kEnd, close + 1) == 0 || savedAsUtf8(text)) return false;
    block = Mid(text, prg, close + Len(closing) - prg);
    line = static_cast<int>(QStringView(text).left(prg - 1).count(kCrLf)) + 2;
    return true;
}

}  // namespace

// ---- Open ------------------------------------------------------------------------------------------------------

int Classcore::Leerarchivo(const QString& path) {
    // A connection gesture never outlives the document it started on.
    cancelConnection();
    // Operations of other subsystems that the load calls reach this object as the program's one.
    PortGuard<Classcore> self(this);
    // What the open replaces, kept until the new application has proved to be one of this program.
    struct Held {
        QString corefile;
        LibraryTexts lib;
        QString filenme, version, pseudo;
        int identidad;
    } const previous{m_corefile, m_lib, m_filenme, m_version, loadSave().pseudoCode(), m_identity};

    // The marks a load sets are passed on only when the load is kept.
    HeldMarks marks(indicators());
    QString drawings;
    QString fileText;
    bool libraryRead = false;
    {
        PortGuard<IndicatorPort> held(&marks);
        libraryRead = readDocument(path, drawings, fileText);
    }
    if (libraryRead && Ambtag(QStringLiteral("$TIPOAMB")) == QLatin1String("VARNOK")) {
        loadSave().Cargadibujos(drawings);
        m_fileText = TextSnapshot(fileText);
        m_fileDrawings = loadSave().Textodibujos();
        m_fileKnown = true;
        ++m_documentsRead;
        marks.passOn();
        return -1;
    }
    if (libraryRead) showRefusal(kIncompatible);
    m_loadRepairs.clear();
    m_corefile = previous.corefile;
    m_lib = previous.lib;
    m_filenme = previous.filenme;
    m_version = previous.version;
    loadSave().Fijapseudocodigo(previous.pseudo);
    if (libraryRead && m_identity != previous.identidad) {
        m_identity = previous.identidad;
        mainWindow().Identview(m_identity, 0);
    }
    return 0;
}

// Reads the file and its library into this object, upgrades and merges; true when the library was read. fileText
// gets the application text as the file holds it.
bool Classcore::readDocument(const QString& path, QString& drawings, QString& fileText) {
    Vaciasecciones();
    m_filenme = path;
    m_loadRepairs.clear();
    drawings.clear();
    const QString text = Modulegral::Retrieve(path);
    if (text == QLatin1String("ERROR")) return false;
    // The application's block is the one Extraemarcado finds: the first opening line and the first closing line
    // after it. An empty file is no application either.
    int firstLine = 0;
    if (!isApplicationFile(text, m_corefile, firstLine)) {
        showRefusal(kNotApplication + path);
        return false;
    }
    fileText = m_corefile;
    mendText(firstLine);

    const int vr = InStr(text, QStringLiteral("(Vr."));
    if (vr == 0) {
        m_version.clear();
    } else {
        const int close = InStr(text, QStringLiteral(")"), vr + 4);
        m_version = close > 0 ? Mid(text, vr + 4, close - vr - 4) : Mid(text, vr + 4);
    }
    Extraemarcado(text, QStringLiteral("LIB"), m_lib.lib);
    Extraemarcado(text, QStringLiteral("DIB"), drawings);

    const QString library = Modulegral::Retrieve(libraryPath(Libreria()));
    const bool read = !library.isEmpty() && library != QLatin1String("ERROR");
    if (read) {
        Leesistema(library);
        Extraemarcado(library, QStringLiteral("AMB"), m_lib.amb);
        Extraemarcado(library, QStringLiteral("SCR"), m_lib.scr);
        Extraemarcado(library, QStringLiteral("DST"), m_lib.dst);
        Extraemarcado(library, QStringLiteral("RSC"), m_lib.rsc);
        AdminIdentidad(QStringLiteral("SELEC"), QString());
    }
    Actualizaversion();
    takeOutUnnamedLinks();
    Incluyesistema(m_lib.dst);
    return read;
}

void Classcore::Vaciasecciones() {
    m_corefile.clear();
    const QString system = m_lib.sys;
    m_lib = LibraryTexts();
    m_lib.sys = system;
}

// ---- Save ------------------------------------------------------------------------------------------------------

bool Classcore::Guardarchivo(QString& path, const QString& complement) {
    if (path.isEmpty()) path = m_filenme;
    else m_filenme = path;
    m_version = Modulegral::Versionprograma(QStringLiteral("TEXT"));
    const QString text = kHeader + m_version + QLatin1Char(')') + m_lib.lib + m_corefile + kCrLf + complement + kEnd;
    return Modulegral::Savefile(path, text);
}

// ---- Library name ----------------------------------------------------------------------------------------------

QString Classcore::Libreria() {
    const QString name = libName(m_lib.lib);
    if (!name.isEmpty()) return name;
    const QString chosen = fileDialogs().Dialogoabrir(QString(), mainWindow().GetLibDir(),
                                                      QStringLiteral("Librerias Quorvane (*.Kvl)|*.Kvl"),
                                                      QStringLiteral("Seleccione la Plataforma"));
    const QString file = Modulegral::Partearchivo(QStringLiteral("FILE"), chosen, QString());
    m_lib.lib = libText(file);
    return file;
}

void Classcore::setLibreria(const QString& name) {
    m_lib.lib = libText(Right(name, 4).toUpper() == QLatin1String(".KVL") ? name : name + QStringLiteral(".Kvl"));
}

// ---- Change of library -----------------------------------------------------------------------------------------

void Classcore::Cambiarlibreria() {
    // The application is written and read back: not while a long work waits, nor with another open or change inside.
    if (gateRefuses([this] { Cambiarlibreria(); })) return;
    const LongWork changing(QStringLiteral("Espere: Hay un Cambio de Librería en Curso"), LongWork::Replaces);
    // Only a saved application with a file of its own can be written and read back under the new library.
    if (indicators().Estamodificado() == -1 || mainWindow().GetAppname().isEmpty()) {
        showRefusal(QStringLiteral("Debe Salvar el Programa Antes de Cambiar de Librería"));
        return;
    }
    const QString current = Libreria();
    const QString chosen = fileDialogs().Dialogoabrir(current, libraryFolder(),
                                                      QStringLiteral("Aplicaciones Quorvane (*.kvl)|*.kvl"),
                                                      QStringLiteral("Seleccione el Autómata"));
    if (chosen.isEmpty() || chosen == current || Right(chosen, Len(current)).toUpper() == current.toUpper()) {
        showRefusal(kNotValid);
        return;
    }
    const QString library = Modulegral::Retrieve(chosen);
    if (library.isEmpty() || library == QLatin1String("ERROR")) return;

    QString own;
    QString offered;
    Extraemarcado(m_lib.rsc, QStringLiteral(":AUTPRP"), own);
    Extraemarcado(library, QStringLiteral(":AUTPRP"), offered);
    const QString models = recordField(own, 3);
    if (models.isEmpty() || !models.contains(recordField(offered, 1))) {
        showRefusal(kNotValid);
        return;
    }

    const QString oldLib = m_lib.lib;
    QString newLib = m_lib.lib;
    Extraemarcado(library, QStringLiteral("LIB"), newLib);
    // The application is read back from the program's library folder: the library must be found there.
    const QString installed = Modulegral::Retrieve(libraryPath(libName(newLib)), -1);
    if (installed.isEmpty() || installed == QLatin1String("ERROR")) {
        showRefusal(kNotValid);
        return;
    }
    m_lib.lib = newLib;

    QString path = mainWindow().GetDirname() + mainWindow().GetAppname();
    if (!Guardarchivo(path, loadSave().Textodibujos())) {
        m_lib.lib = oldLib;
        return;
    }
    mainWindow().RetardoCore(1000);
    const int reopened = Leerarchivo(path);
    buildPort().Verificacompilar(QStringLiteral("OPEN"));
    if (reopened != -1) {
        // The application stays as it was: its file is written back under its old library.
        m_lib.lib = oldLib;
        Guardarchivo(path, loadSave().Textodibujos());
        return;
    }
    dialogs().Presentamensajes(QStringLiteral("TIME=10000"),
                               QStringLiteral("La Librería ha Sido Cambiada") + kCrLf + kCrLf +
                                   QStringLiteral("Es Posible que deba Reconfigurar Entradas"),
                               QStringLiteral("Ok"), 0, QString());
}

// ---- System file and include lines -----------------------------------------------------------------------------

void Classcore::Leesistema(const QString& library) {
    const QString path = Routpath(blockBody(library, QStringLiteral("SYS")));
    if (path.isEmpty()) {
        m_lib.sys.clear();
        return;
    }
    // Like the library itself, the system file is read by its file name from the library folder, and only when
    // it is a regular file of a sensible size, so that a library never makes the program read any other file.
    const QString text = Modulegral::Retrieve(libraryPath(path), 0, kMaxSystemFile);
    m_lib.sys = text == QLatin1String("ERROR") ? QString() : text;
}

void Classcore::Incluyesistema(QString& text) {
    const QString include = kCrLf + QStringLiteral("@INCLUDE_SYS <");
    int from = 1;
    for (int n = 0; n < 999; ++n) {
        const int p = InStr(text, include, from);
        if (p == 0) return;
        const int lt = p + Len(include) - 1;
        const int gt = InStr(text, QStringLiteral(">"), lt + 1);
        const int eol = InStr(text, kCrLf, p + 2);
        if (gt == 0 || eol == 0 || gt > eol) return;
        const QString replacement = blockBody(m_lib.sys, Mid(text, lt + 1, gt - lt - 1));
        text.replace(p + 1, eol - p - 2, replacement);
        from = p + 1;
    }
}
