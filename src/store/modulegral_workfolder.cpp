/*
 * Prepares the work folder and fills it with templates, samples and build tools. Iniciaentorno
 * creates the folders, sets the platform marker and the identity, and runs firstRunCopy when the
 * version changed or a folder was new. The helpers append to one log text, which is saved in Bin
 * at the end. When firstRunCopy finds no template or prototype, it falls back on the built-in
 * lists of Copiarecursos. Files are copied whole through readBytes and writeBytes, so a target is
 * either replaced completely or left as it was.
 */
#include "store/modulegral_workfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/basictext.h"
#include "platform/modulegral_folders.h"
#include "platform/settingsstore.h"
#include "ports/desktopport.h"
#include "ports/dialogport.h"
#include "store/classcore.h"
#include "store/modulegral.h"
#include "store/modulegral_version.h"

using namespace txt;

namespace Modulegral {
namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kOptions = QStringLiteral("Options");
// Applies to each pattern of kCopyPatterns separately, not to the whole copy.
constexpr int kCopyLimit = 100;

// Run-time error numbers of the log text.
constexpr int kPathAccessError = 75;

// Controller models of the default family; each has a template, a sample application and a prototype.
const char* const kModels[] = {"Base",   "S08SH32", "S08SH16", "S08SH8",  "S08QG8", "S08QG4",
                               "S08QD4", "S08AC16", "S08AC32", "S08GT16", "S08GB32"};
const char* const kBuildFiles[] = {"s08.lib", "sdas6808.exe", "sdcc.exe", "sdcpp.exe", "sdld6808.exe"};
const char* const kBuildTools[] = {"sdas6808.exe", "sdcc.exe", "sdcpp.exe", "sdld6808.exe"};

// The built-in resource lists: entries separated by ";", each the source subfolder in characters 1 to 5 ("\"
// and four blanks: the program folder itself), ":", the destination subfolder in characters 7 to 11, ":" and
// the file name.
QString resourceList(const QString& word) {
    // Copiarecursos cuts the entries by position, so both folder parts must be exactly five
    // characters long, as in "\Kvn\:\Kvn\:Base.Kvn", where the name starts at 13. "PROTO" gives 22
    // entries; any other word, "" included, gives 11 templates and 5 build files.
    QStringList entries;
    auto add = [&entries](const QString& from, const QString& to, const QString& name) {
        entries << from + QLatin1Char(':') + to + QLatin1Char(':') + name;
    };
    if (word == QLatin1String("PROTO")) {
        for (const char* m : kModels)
            add(QStringLiteral("\\Kvr\\"), QStringLiteral("\\Kvr\\"), QLatin1String(m) + QStringLiteral(".Kvr"));
        for (const char* m : kModels)
            add(QStringLiteral("\\Kvp\\"), QStringLiteral("\\Kvp\\"), QLatin1String(m) + QStringLiteral(".Kvp"));
    } else {
        for (const char* m : kModels)
            add(QStringLiteral("\\Kvn\\"), QStringLiteral("\\Kvn\\"), QLatin1String(m) + QStringLiteral(".Kvn"));
        for (const char* f : kBuildFiles) add(QStringLiteral("\\    "), QStringLiteral("\\Bin\\"), QLatin1String(f));
    }
    return entries.join(QLatin1Char(';'));
}

// A folder path written with "\" as this system's path.
QString localPath(const QString& path) { return QString(path).replace(QLatin1Char('\\'), QLatin1Char('/')); }

// One pattern of the first-run copy.
struct CopyPattern {
    const char* sourceFolder;  // below the program folder; "" for the program folder itself
    const char* filter;
    const char* destination;  // below the work folder
    const char* label;
    bool keepExisting;  // never replace a file of the same name (the user's own applications)
};

// The order matters. The first four rows are counted as templates by their index. The program
// folder also comes before its subfolder: a template of the same name in the subfolder replaces
// the first copy, while for "*.Kvr" the copy already made is kept.
const CopyPattern kCopyPatterns[] = {
    {"", "*.Kvn", "Kvn", "*.Kvn=", false},
    {"Kvn", "*.Kvn", "Kvn", "Kvn\\*.Kvn=", false},
    {"", "*.Kvp", "Kvp", "*.Kvp=", false},
    {"Kvp", "*.Kvp", "Kvp", "Kvp\\*.Kvp=", false},
    {"", "*.Kvr", "Kvr", "*.Kvr=", true},
    {"Kvr", "*.Kvr", "Kvr", "Kvr\\*.Kvr=", true},
    {"Kvz", "*.Kvr", "Kvr/Examples", "Examples\\*.Kvr=", false},
};
constexpr int kTemplatePatterns = 4;  // the first four: templates and prototypes

// Ordinary files of a folder matching the filter (any case), in name order.
QStringList listFiles(const QString& folder, const QString& filter) {
    // A missing source folder counts as an empty one, so its pattern copies nothing and raises no
    // error.
    if (!QFileInfo(folder).isDir()) return {};
    return QDir(folder).entryList({filter}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

// Replaces the destination file with the bytes, through a temporary file renamed over it.
bool writeBytes(const QString& path, const QByteArray& bytes) {
    // The destination folder must exist already, since QSaveFile does not create it. Until commit
    // succeeds the old file stays in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// ok tells an empty file (true, no bytes) from one that cannot be opened (false, no bytes).
QByteArray readBytes(const QString& path, bool* ok) {
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly);
    return *ok ? file.readAll() : QByteArray();
}

QString g_platformMarker;

// Creates folder when it does not exist, logging its path as logged; answers false when it cannot be made.
bool makeFolder(const QString& folder, const QString& logged, QString& log, bool& firstRun) {
    if (QFileInfo(folder).isDir()) return true;
    log += kCrLf + logged;
    if (!QDir().mkpath(folder)) return false;
    // The flag is set here but not cleared for a folder that exists, so one new folder among
    // several is enough to start the first-run copy.
    firstRun = true;
    return true;
}

void firstRunCopy(const QString& stored, const QString& running, const QString& work, QString& log) {
    const QString program = programFolder();
    log += kCrLf + QStringLiteral("Ver=") + stored + QStringLiteral(" : ") + running;
    int found = 0;
    for (int p = 0; p < int(std::size(kCopyPatterns)); ++p) {
        const CopyPattern& pattern = kCopyPatterns[p];
        const QString folder = *pattern.sourceFolder ? program + QLatin1Char('/') + QLatin1String(pattern.sourceFolder)
                                                     : program;
        const QString destination = work + QLatin1Char('/') + QLatin1String(pattern.destination) + QLatin1Char('/');
        const QStringList names = listFiles(folder, QLatin1String(pattern.filter));
        // Counts the files found, not those copied, and so decides on the fallback at the end.
        if (p < kTemplatePatterns) found += int(names.size());
        const QString label = QLatin1String(pattern.label);
        // Each log line names the file about to be handled and the last one is the label alone.
        // Two files A.Kvn and B.Kvn log "*.Kvn=A.Kvn", "*.Kvn=B.Kvn" and "*.Kvn=".
        log += kCrLf + label + names.value(0);
        for (int i = 0; i < kCopyLimit && i < names.size(); ++i) {
            const QString target = destination + names.at(i);
            if (!(pattern.keepExisting && QFileInfo::exists(target)))
                Copiaarchivo(folder + QLatin1Char('/') + names.at(i), target);
            // value answers "" past the end. When the limit of 100 stops the loop, this line names
            // the 101st file, which is not copied.
            log += kCrLf + label + names.value(i + 1);
        }
    }
    for (const char* tool : kBuildTools) {
        const QString source = program + QLatin1Char('/') + QLatin1String(tool);
        // A tool absent from the program folder is passed over without a log line.
        if (!QFileInfo(source).isFile()) continue;
        const QString target = work + QStringLiteral("/Bin/") + QLatin1String(tool);
        log += kCrLf + target;
        Copiaarchivo(source, target);
    }
    {
        const settingsstore::Batch batch;
        settingsstore::SaveSetting(kOptions, QStringLiteral("Nombre_Aplicacion"), QString());
        // Makes later starts skip the copy. It is stored after the pattern and tool copies, so a
        // run interrupted during them repeats the copy next time.
        settingsstore::SaveSetting(kOptions, QStringLiteral("Ultima_Version"), running);
    }
    // The empty word selects the templates and build files, and the empty message keeps the
    // fallback silent.
    if (found == 0) Copiarecursos(QString(), QString());
}

}  // namespace

QString defaultTemplate() { return QStringLiteral("Base.Kvn"); }
QString defaultApplication() { return QStringLiteral("Base.Kvr"); }

void Iniciaentorno() {
    QDir::setCurrent(programFolder());
    const QString documents = Rutamisdocumentos();
    QString log = kCrLf + documents;
    bool firstRun = false;
    // Without a documents folder the program folder itself serves as the work folder.
    QString work = programFolder();
    bool ok = true;
    if (!documents.isEmpty()) {
        const QString company = documents + QStringLiteral("/Quorvane");
        work = company + QStringLiteral("/Varnok");
        // The two levels are made one by one so that each gets its own log line; the second is not
        // tried when the first fails.
        ok = makeFolder(company, company, log, firstRun) && makeFolder(work, work, log, firstRun);
    }
    // "Kvr" must come before "Kvr/Examples": mkpath creates missing parents, and the parent would
    // then go unlogged.
    const char* const subfolders[] = {"Kvn", "Kvp", "Kvr", "Kvr/Examples", "Bin"};
    for (int i = 0; ok && i < int(std::size(subfolders)); ++i) {
        const QString folder = work + QLatin1Char('/') + QLatin1String(subfolders[i]);
        // The log names the build folder in lower case.
        const QString logged = i == 4 ? work + QStringLiteral("/bin") : folder;
        ok = makeFolder(folder, logged, log, firstRun);
    }
    if (!ok) {
        Reportefallas(QStringLiteral("Modulegral: Sub:Iniciaentorno - %1").arg(kPathAccessError));
        // Leaves before the marker, the identity and the version check, so no files are copied
        // into an incomplete folder tree.
        return;
    }
    Marcaplataforma(QStringLiteral("INIC"));
    core().AdminIdentidad(QStringLiteral("INIC"), QString());
    // With no stored version the default "0.0.0" differs from the running one and starts the copy.
    const QString stored =
        settingsstore::GetSetting(kOptions, QStringLiteral("Ultima_Version"), QStringLiteral("0.0.0"));
    const QString running = Versionprograma(QStringLiteral("TEXT"), QString());
    // Tests for a difference, not for a newer version, so going back to an older program copies
    // its files again.
    if (stored != running || firstRun) firstRunCopy(stored, running, work, log);
    Savefile(work + QStringLiteral("/Bin/zyinictrz.Txt"), log);
}

void Copiaarchivo(const QString& source, const QString& destination) {
    QString target = localPath(destination);
    // A destination ending in a separator is a folder and takes the source's name: "Kvn\" with
    // "C:\x\Base.Kvn" becomes "Kvn/Base.Kvn".
    if (target.endsWith(QLatin1Char('/'))) target += QFileInfo(localPath(source)).fileName();
    bool ok = false;
    const QByteArray bytes = readBytes(localPath(source), &ok);
    // A source that cannot be read leaves the target untouched, and the caller gets no result for
    // either failure.
    if (ok) writeBytes(target, bytes);
}

void Copiarecursos(const QString& mensaje, const QString& word) {
    const QString program = programFolder();
    const QString work = Rutatrabajo();
    const QStringList entries = Split(resourceList(word), QStringLiteral(";"));
    for (const QString& entry : entries) {
        const QString from = Trim(Mid(entry, 1, 5));
        const QString to = Trim(Mid(entry, 7, 5));
        const QString name = Mid(entry, 13);
        bool ok = false;
        const QByteArray bytes = readBytes(localPath(program + from + name), &ok);
        // Files under 3 bytes are skipped like unreadable ones, so a nearly empty source does not
        // replace a good copy.
        if (!ok || bytes.size() < 3) continue;
        if (!writeBytes(localPath(work + to + name), bytes)) return;  // the reload ends at the first failure
    }
    // Reached when no write failed; skipped sources do not hold the message back.
    if (!mensaje.isEmpty())
        dialogs().Presentamensajes(QStringLiteral("TIME=4000"), mensaje, QStringLiteral("Ok"), 0, QString());
}

QString Marcaplataforma(const QString& word) {
    if (word == QLatin1String("INIC")) {
        // Keeps the name as the disk spells it, or "" when there is no such file. Other words
        // answer this stored value, so "INIC" must come first and be repeated to notice a change.
        g_platformMarker = listFiles(programFolder(), QStringLiteral("Plataforma.Hbl")).value(0);
        return QString();
    }
    return g_platformMarker.toUpper();
}

void Abredocumento(const QString& document, qintptr) { desktop().openDocument(document); }

}  // namespace Modulegral
