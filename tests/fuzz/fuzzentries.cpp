#include "fuzz/fuzzentries.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include "drawing/moduledraw_store.h"
#include "editcontrol/moduleedita.h"
#include "platform/ansicodec.h"
#include "platform/basictext.h"
#include "ports/dialogport.h"
#include "seriallink/firmwarepages.h"
#include "simulator/hc08image.h"
#include "simulator/hc08memory.h"
#include "simulator/modulesimula_pseudo.h"
#include "store/classcore.h"
#include "store/modulegral.h"
#include "taskeditor/editorcanvas.h"
#include "taskeditor/textmetrics.h"

namespace fuzz {
namespace {

// The temporary folders of the process: the work folder (with its error log) and the program folder with the
// small test library and its system file.
struct Folders {
    QTemporaryDir root;
    QString work;
    QString program;
    std::unique_ptr<Modulegral::FolderOverride> override;
};

Folders& folders() {
    static Folders f;
    return f;
}

QString fixture(const QString& name) { return QStringLiteral(VARNOK_FIXTURES_DIR) + QLatin1Char('/') + name; }

QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

QString workPath(const QString& name) { return folders().work + QLatin1Char('/') + name; }

// The input as text, as a file read gives it.
QString textOf(const QByteArray& bytes) { return ansi::normalizeLineEnds(ansi::decode(bytes)); }

// Module state that outlives one application, back to its start.
void resetModules() {
    Moduledraw::Iniciadibujos();
    Moduledraw::setCurrentDrawing(QString());
    Modulesimula::Fijapseudocodigo(QString());
    Moduleedita::resetState();
}

// The error log is cut at its head by every report; starting each input with none keeps the work small.
void clearLog() { QFile::remove(workPath(QStringLiteral("Bin/AppErr.log"))); }

// One application object per input, installed as the program's one.
struct Session {
    Session() {
        resetModules();
        clearLog();
    }
    Classcore core;
    PortGuard<Classcore> guard{&core};
};

// Answers the task import dialog with one task of one file; every other dialog is cancelled.
class ImportAnswer : public SilentDialogs {
public:
    QString answer;
    QString Importatareas(const QString&, const QString&, const QString&, const QString&, double, double,
                          double) override {
        return answer;
    }
};

// Every key and text the input names a task by, so that imports and paints reach its tasks.
QStringList taskKeys(const QString& text) {
    QStringList keys;
    for (qsizetype at = text.indexOf(QLatin1String("<;TSK")); at >= 0 && keys.size() < 4;
         at = text.indexOf(QLatin1String("<;TSK"), at + 1))
        keys << text.mid(at + 2, 6);
    if (keys.isEmpty()) keys << QStringLiteral("TSK000");
    return keys;
}

}  // namespace

void setUp() {
    Folders& f = folders();
    if (f.override) return;
    f.work = f.root.path() + QStringLiteral("/work");
    f.program = f.root.path() + QStringLiteral("/program");
    QDir().mkpath(f.work + QStringLiteral("/Bin"));
    QDir().mkpath(f.program + QStringLiteral("/Kvl"));
    for (const char* name : {"Mini.Kvl", "Mini.Sys"})
        QFile::copy(fixture(QStringLiteral("files/") + QString::fromUtf8(name)),
                    f.program + QStringLiteral("/Kvl/") + QString::fromUtf8(name));
    // The application the library target opens: the small application, naming the library under test.
    QByteArray app = readBytes(fixture(QStringLiteral("files/Mini.Kvr")));
    app.replace("\r\nMini.Kvl\r\n", "\r\nFuzz.Kvl\r\n");
    writeBytes(f.work + QStringLiteral("/ConLibreria.Kvr"), app);
    f.override = std::make_unique<Modulegral::FolderOverride>(f.work, f.program);
}

void application(const QByteArray& bytes) {
    Session s;
    const QString path = workPath(QStringLiteral("Aplicacion.Kvr"));
    writeBytes(path, bytes);
    if (s.core.Leerarchivo(path) != -1) return;
    s.core.LoadTask(24);
    s.core.Tasklistcount();
    s.core.Listavariables(QStringLiteral(":INP"), QStringLiteral("B"), 0, 0, QString(), QString(), QString(), QString(),
                          QString(), QString());
    QString path2 = workPath(QStringLiteral("Guardada.Kvr"));
    s.core.Guardarchivo(path2, Moduledraw::Textodibujos());
}

void library(const QByteArray& bytes) {
    Session s;
    writeBytes(folders().program + QStringLiteral("/Kvl/Fuzz.Kvl"), bytes);
    s.core.Leerarchivo(workPath(QStringLiteral("ConLibreria.Kvr")));
    // A refused library leaves nothing loaded; the texts are read from the library directly then.
    Classcore::LibraryTexts lib = s.core.libraryTexts();
    if (lib.amb.isEmpty() && lib.scr.isEmpty()) {
        const QString text = textOf(bytes);
        for (const auto& [name, field] : {std::pair{"AMB", &lib.amb}, std::pair{"SCR", &lib.scr},
                                          std::pair{"DST", &lib.dst}, std::pair{"RSC", &lib.rsc}}) {
            const QString open = QStringLiteral("\r\n<") + QLatin1String(name) + QLatin1Char('>');
            const QString close = QStringLiteral("\r\n</") + QLatin1String(name) + QLatin1Char('>');
            const qsizetype a = text.indexOf(open);
            const qsizetype b = a >= 0 ? text.indexOf(close, a + 1) : -1;
            if (b > a) *field = text.mid(a, b + close.size() - a);
        }
        s.core.setLibraryTexts(lib);
    }
    for (const char* tag : {"$TIPOAMB", "$COMPILADOR", "$MAXTASK", "#INICODE"}) s.core.Ambtag(QString::fromUtf8(tag));
    s.core.Corescript(QString());
    s.core.Corescript(QStringLiteral("COMPILA"));
    s.core.Coredestin();
    s.core.PropiedadesAut(QStringLiteral(":AUTPRP"), QStringLiteral("1"));
    s.core.LeeLibprop(QStringLiteral(":FNH000"), QStringLiteral("FNH"), QStringLiteral("2"));
}

void taskImport(const QByteArray& bytes) {
    ImportAnswer dialog;
    PortGuard<DialogPort> dialogGuard(&dialog);
    const QString destination = textOf(readBytes(fixture(QStringLiteral("store/corefile.txt"))));
    const QString folder = workPath(QStringLiteral("importar"));
    QDir(folder).removeRecursively();

    // The input as a source application.
    writeBytes(folder + QStringLiteral("/Fuente.Kvr"), bytes);
    for (const QString& key : taskKeys(textOf(bytes))) {
        Session s;
        s.core.setCoreText(destination);
        s.core.Importaobjetos(QStringLiteral("LOD_TAREAS"), folder, QString());
        dialog.answer = QStringLiteral("Fuente.Kvr|Importada|") + key + QLatin1Char('|') + folder;
        s.core.Importaobjetos(QStringLiteral("IMP_TAREAS"), folder, QString());
    }

    // The input as the application a task is imported into.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    QFile::copy(fixture(QStringLiteral("import/apps/Origen.Kvr")), folder + QStringLiteral("/Origen.Kvr"));
    Session s;
    s.core.setCoreText(textOf(bytes));
    dialog.answer = QStringLiteral("Origen.Kvr|Importada|TSK000|") + folder;
    s.core.Importaobjetos(QStringLiteral("IMP_TAREAS"), folder, QStringLiteral("100|100"));
}

void image(const QByteArray& bytes) {
    const QString text = textOf(bytes);
    Hc08Memory memory;
    const Hc08Image loaded = hc08::loadImage(memory, text);
    loaded.errorText();
    // The download cuts the same text into its program and data parts.
    firmware::buildTransfer(text, 0xFC00, true);
}

void tokens(const QByteArray& bytes) {
    const QStringList parts = textOf(bytes).split(QStringLiteral("\r\n"));
    const QString list = parts.value(0);
    const QString format = parts.value(1);
    const QString value = parts.value(2);
    const QString mode = parts.value(3);

    Session s;
    s.core.Presentaaccion(list);
    s.core.Presentacondiciones(list);
    const QString pad = QStringLiteral("||||||");
    s.core.setCoreText(
        textOf(readBytes(fixture(QStringLiteral("store/corefile.txt")))) +
        QStringLiteral("\r\n<MNBEST005TSK009>Maniobras\r\n<:MNB000EST005TSK009>|") + list + pad +
        QStringLiteral("\r\n</MNBEST005TSK009>\r\n<TRNEST005TSK009>Transiciones\r\n<:TRN000EST005TSK009>") +
        QStringLiteral(";EST000TSK009|0|0||") + list + pad + QStringLiteral("\r\n</TRNEST005TSK009>"));
    s.core.Editamaniobra(QStringLiteral(":MNB000EST005TSK009"), format, value, QString(), mode, QString(), QString(), 0,
                         0, 0, 0);
    s.core.Editatransicion(QStringLiteral(":TRN000EST005TSK009"), format, value, QString(), QString(), 0, 0, 0, 0);
    s.core.Presentaaccion(s.core.Regpropval(QStringLiteral(":MNB000EST005TSK009"), QStringLiteral("1")));
    s.core.Presentacondiciones(s.core.Regpropval(QStringLiteral(":TRN000EST005TSK009"), QStringLiteral("4")));
}

void editorPaint(const QByteArray& bytes) {
    Session s;
    const QString text = textOf(bytes);
    s.core.setCoreText(text);
    // Every task the text holds is open, the first one in focus.
    QString open;
    for (const QString& key : taskKeys(text)) open += QLatin1Char(';') + key + QLatin1Char(':');
    s.core.Regpropsave(QStringLiteral(":DVC010"), QStringLiteral("|||") + open);
    EditorCanvas view(TextMetrics::canvasFont());
    view.Controledit(QStringLiteral("LOAD"), QString());
    view.Controledit(QStringLiteral("PAINT"), QString());
    view.Controledit(QStringLiteral("SIMULA"), QStringLiteral(";EST001") + taskKeys(text).value(0));
}

QStringList targets() {
    return {QStringLiteral("application"), QStringLiteral("library"), QStringLiteral("taskimport"),
            QStringLiteral("image"),       QStringLiteral("tokens"),  QStringLiteral("editorpaint")};
}

Entry entry(const QString& target) {
    const Entry entries[] = {application, library, taskImport, image, tokens, editorPaint};
    const qsizetype n = targets().indexOf(target);
    return n < 0 ? nullptr : entries[n];
}

}  // namespace fuzz
