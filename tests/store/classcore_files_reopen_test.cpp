// Open, save, open again: every application the program opens reads back as the application its first open gave,
// with no word of damage and not changed. The shipped examples and template; every application of the test fixtures,
// files and application texts; the damaged files of the tests; the shipped files lacking each library group or table
// record, or with a group block cut short; a file of an older version whose upgrade counts its lengths anew.
#include "filestest.h"

#include <QDirIterator>

#include <functional>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kHeader = QStringLiteral("//ARCHIVO FUENTE DE CONTROL SECUENCIAL GRAFICO (Vr.4.3.1)");
const char* const kShipped[] = {"Kvn/Base.Kvn", "Kvz/Bomba.Kvr", "Kvz/Marcha_Paro.Kvr", "Kvz/Semaforo.Kvr"};
// The fixtures with a pin linked to an element that does not exist.
const QStringList kLinksToNothing{"Origen.Kvr", "seed-origen.Kvr"};

class ReopenedFiles : public FilesTest {
protected:
    ReopenedFiles() {
        for (const char* lib : {"Mini.Kvl", "Mini.Sys", "Otro.Kvl", "Kx.Kvl"})
            installLibrary(QLatin1String(lib), QLatin1String(lib));
    }

    // The file opened, saved by the program and opened again. False when the program does not open it.
    bool reopens(const QString& path, const std::string& what) {
        SCOPED_TRACE(what);
        dialogFake.calls.clear();
        if (core.Leerarchivo(path) != -1) return false;
        core.tellLoadRepairs();
        told = dialogFake.messages();
        const QString opened = text();
        QString saved = workPath(QStringLiteral("Guardada.Kvr"));
        EXPECT_TRUE(core.Guardarchivo(saved, Moduledraw::Textodibujos()));
        dialogFake.calls.clear();
        EXPECT_EQ(core.Leerarchivo(saved), -1);
        core.tellLoadRepairs();
        EXPECT_EQ(dialogFake.messages(), QStringList());
        EXPECT_EQ(text(), opened);
        EXPECT_TRUE(core.isFileText());
        return true;
    }
    // The text written as a file of the work folder, then as above; the program must open it.
    void textReopens(const QString& fileText, const std::string& what) {
        const QString path = workPath(QStringLiteral("Variante.Kvr"));
        ASSERT_TRUE(ansi::writeFileAtomic(path, fileText));
        EXPECT_TRUE(reopens(path, what)) << what << ": not opened";
    }
    QString shipped(const char* file) { return fileText(programPath(QLatin1String(file))); }

    QStringList told;  // what the first open told
};

// The group blocks of the interface of a file's lines: first and closing line.
QList<QPair<qsizetype, qsizetype>> groupBlocks(const QStringList& lines) {
    QList<QPair<qsizetype, qsizetype>> out;
    const qsizetype ifz = lines.indexOf(QStringLiteral("<IFZ>Interfaz"));
    const qsizetype end = lines.indexOf(QStringLiteral("</IFZ>"), ifz);
    for (qsizetype i = ifz + 1; i < end; ++i) {
        const QString& line = lines.at(i);
        if (line.size() < 5 || line.at(4) != u'>' || line.at(1) == u':' || line.at(1) == u'/') continue;
        const qsizetype close = lines.indexOf(QStringLiteral("</%1>").arg(line.mid(1, 3)), i);
        if (close > i && close < end) out << qMakePair(i, close);
    }
    return out;
}

TEST_F(ReopenedFiles, EveryShippedApplicationAndEveryApplicationOfTheFixtures) {
    QStringList paths;
    for (const char* file : kShipped) paths << programPath(QLatin1String(file));
    QDirIterator it(testenv::fixture(QString()), {QStringLiteral("*.Kvr"), QStringLiteral("*.Kvn")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) paths << it.next();
    paths.sort();
    QStringList refused;
    for (const QString& path : paths)
        if (!kLinksToNothing.contains(QFileInfo(path).fileName()) && !reopens(path, path.toStdString()))
            refused << QFileInfo(path).fileName();
    // Files that are no applications, and applications of a library that is not installed.
    EXPECT_EQ(refused, (QStringList{"Binario.Kvr", "Notas.Kvr", "Utf8.Kvr", "Utf8Bom.Kvr", "Vacio.Kvr", "lf_lines.Kvr",
                                    "roundtrip.Kvr"}));

    // The application texts of the fixtures, as files of the shipped library.
    QDirIterator texts(testenv::fixture(QString()), {QStringLiteral("*.txt"), QStringLiteral("*.app")}, QDir::Files,
                       QDirIterator::Subdirectories);
    int wrapped = 0;
    while (texts.hasNext()) {
        const QString application = fileText(texts.next());
        const qsizetype prg = application.indexOf(QStringLiteral("\r\n<PRG>"));
        if (prg < 0 || !application.contains(QStringLiteral("\r\n</PRG>"))) continue;
        ++wrapped;
        textReopens(kHeader + QStringLiteral("\r\n<LIB>Libreria\r\nS08SH32.Kvl\r\n</LIB>") + application.mid(prg) +
                        QStringLiteral("\r\n//Final del Documento\r\n"),
                    texts.filePath().toStdString());
    }
    EXPECT_EQ(wrapped, 11);
}

// The damages the tests of damaged files make in the shipped files, and damaged numbers of Bomba.
TEST_F(ReopenedFiles, TheDamagedFilesOfTheTests) {
    const auto firstLine = [](QString file, const QString& start, const std::function<QString(QString)>& edit) {
        const qsizetype at = file.indexOf(kCrLf + start) + 2;
        if (at < 2) return QString();
        const qsizetype end = file.indexOf(kCrLf, at);
        return file.replace(at, end - at, edit(file.mid(at, end - at)));
    };
    const struct {
        const char* what;
        std::function<QString(QString)> damage;
    } damages[] = {
        {"six NULs", [](QString f) { return f.replace(5000, 6, QString(6, QChar(0))); }},
        {"a cut transition", [&](QString f) { return firstLine(f, "<:TRN", [](QString l) { return l.left(40); }); }},
        {"a transition whose condition is whole",
         [&](QString f) {
             return firstLine(f, "<:TRN", [](QString l) { return l.left(l.indexOf(QStringLiteral(" __|")) + 3); });
         }},
        {"a cut origin", [&](QString f) { return firstLine(f, "<:ORG", [](QString l) { return l.left(30); }); }},
        {"no closing line of the first task", [](QString f) { return f.replace("\r\n</TSK000>\r\n", kCrLf); }},
    };
    for (const char* file : kShipped)
        for (const auto& d : damages) {
            const QString damaged = d.damage(shipped(file));
            if (!damaged.isEmpty()) textReopens(damaged, std::string(file) + ": " + d.what);
        }

    const struct {
        const char* line;
        const char* becomes;
    } numbers[] = {
        {"<:DVC014>Trazado|SYSTEM|200|8|8|1|", "<:DVC014>Trazado|SYSTEM|200|8|8|9E9|"},
        {"<:DVC014>Trazado|SYSTEM|200|8|8|1|", "<:DVC014>Trazado|SYSTEM|200|8|8|-5|"},
        {"<:TBL001>Tbl_Ajustes||FIND=>AJS|0;0|", "<:TBL001>Tbl_Ajustes||FIND=>AJS|0;0;7;7;7|"},
        {"<:AJS000>setpoint_1|1|", "<:AJS000>setpoint_1|9E9|"},
        {"<:ROM000>tabla_1[1]|1|", "<:ROM000>tabla_1[1]|99999|"},
        {"<;TSK000>BOMBA||6000|750|", "<;TSK000>BOMBA||9E99|-750|"},
    };
    for (const char* version : {"4.3.1", "4.3.0"})
        for (const auto& n : numbers)
            textReopens(
                shipped("Kvz/Bomba.Kvr")
                    .replace(QLatin1String(n.line), QLatin1String(n.becomes))
                    .replace(QStringLiteral("(Vr.4.3.1)"), QStringLiteral("(Vr.%1)").arg(QLatin1String(version))),
                std::string(version) + " " + n.becomes);
}

// A pin linked to an element that does not exist, in the fixtures and made in the shipped examples: the save the
// first open's word speaks of ends it.
TEST_F(ReopenedFiles, FilesWithAPinLinkedToNothing) {
    for (const QString& name : kLinksToNothing) {
        QDirIterator it(testenv::fixture(QString()), {name}, QDir::Files, QDirIterator::Subdirectories);
        ASSERT_TRUE(it.hasNext()) << name.toStdString();
        EXPECT_TRUE(reopens(it.next(), name.toStdString()));
    }
    for (const char* file : {"Kvz/Bomba.Kvr", "Kvz/Marcha_Paro.Kvr", "Kvz/Semaforo.Kvr"}) {
        QString linked = shipped(file);
        ASSERT_EQ(linked.count(QStringLiteral("|||:INP000||")), 1) << file;
        textReopens(linked.replace(QStringLiteral("|||:INP000||"), QStringLiteral("|||:INP077||")), file);
    }
}

// Files of this version that lack a group of the library, or a table record, take it from the library once: the
// groups it makes stand where the next load leaves them, and a table it adds reads as the next load writes it.
TEST_F(ReopenedFiles, FilesLackingALibraryGroupOrTable) {
    for (const char* file : kShipped) {
        const QStringList lines = shipped(file).split(kCrLf);
        const QList<QPair<qsizetype, qsizetype>> blocks = groupBlocks(lines);
        ASSERT_GE(blocks.size(), 30) << file;
        for (const auto& [open, close] : blocks) {
            QStringList without = lines;
            without.remove(open, close - open + 1);
            textReopens(without.join(kCrLf), std::string(file) + " without " + lines.at(open).toStdString());
        }
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines.at(i).startsWith(QLatin1String("<:TBL"))) {
                QStringList without = lines;
                without.removeAt(i);
                textReopens(without.join(kCrLf), std::string(file) + " without " + lines.at(i).left(9).toStdString());
            }
    }
}

// A group block cut short (its closing line lost, with none, half or all of its records, or its last record cut) is
// completed, or taken out and made afresh, once: never joined to a closing line of its name further on.
TEST_F(ReopenedFiles, FilesWithAGroupBlockCutShort) {
    // The groups the library does not hold are no part of the merge.
    const QStringList own{"CMD", "AJS", "MON", "ATR", "EVN", "VRI", "ROM", "RDR", "TRZ", "EIP", "EOT"};
    // The examples' interfaces hold the template's groups, in its order.
    for (const char* file : {"Kvn/Base.Kvn", "Kvz/Bomba.Kvr"}) {
        const QStringList lines = shipped(file).split(kCrLf);
        for (const auto& [open, close] : groupBlocks(lines)) {
            const QString group = lines.at(open).mid(1, 3);
            const std::string block = std::string(file) + " " + lines.at(open).toStdString();
            // The note names the group by its caption.
            QString title = lines.at(open).mid(5).section(QLatin1Char('|'), 0, 0);
            if (title.isEmpty()) title = group;
            const QString note = title + QStringLiteral(": se completó el grupo, que estaba cortado");
            const auto tellsIt = [&] {
                const bool noted = !told.isEmpty() && told.first().contains(kCrLf + QStringLiteral("- ") + note);
                EXPECT_EQ(noted, !own.contains(group)) << told.join(kCrLf).toStdString();
            };
            for (const qsizetype from : {open + 1, (open + 1 + close) / 2, close}) {
                QStringList cut = lines;
                cut.remove(from, close - from + 1);
                textReopens(cut.join(kCrLf), block + " cut before its line " + std::to_string(from - open));
                tellsIt();
            }
            if (close - open > 1) {
                QStringList cut = lines;
                cut.remove(close - 1, 2);
                cut.insert(close - 1, lines.at(close - 1).left(12));
                textReopens(cut.join(kCrLf), block + " cut in its last record");
                tellsIt();
            }
        }
    }
}

// A file of an older version whose upgrade counts the lengths anew (a set-point array whose length field was not
// counted): the set-point table and the trace map follow the lengths the upgrade counted.
TEST_F(ReopenedFiles, AnOlderFileWhoseUpgradeCountsTheLengths) {
    for (const char* version : {"3.2.3", "2.2.9"})
        textReopens(shipped("Kvz/Bomba.Kvr")
                        .replace(QStringLiteral("<:AJS000>setpoint_1|1|"), QStringLiteral("<:AJS000>setpoint_1[4]|1|"))
                        .replace(QStringLiteral("<:MON000>monitor_1|1|"), QStringLiteral("<:MON000>monitor_1[3]|1|"))
                        .replace(QStringLiteral("(Vr.4.3.1)"), QStringLiteral("(Vr.%1)").arg(QLatin1String(version))),
                    version);
}

}  // namespace
