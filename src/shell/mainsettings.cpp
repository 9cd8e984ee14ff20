/*
 * Holds the main window's names and folders and builds its caption. Abresettings fills the members
 * from the settings store and Cierrasettings writes them back, while the editor options and the
 * gateway text pass through to Modulegral and are not kept in the class. In between, the Set
 * methods cut a path down to its parts, and several Get methods replace a stored value before
 * answering, so a read can change what Cierrasettings later saves.
 */
#include "shell/mainsettings.h"

#include "platform/basictext.h"
#include "platform/modulegral_folders.h"
#include "platform/settingsstore.h"
#include "store/modulegral.h"
#include "store/modulegral_version.h"
#include "store/modulegral_workfolder.h"

using namespace txt;

namespace {

const QString kOptions = QStringLiteral("Options");
const QString kAppname = QStringLiteral("Nombre_Aplicacion");
const QString kDirname = QStringLiteral("Directorio_Aplicacion");
const QString kNewdir = QStringLiteral("Directorio_Nuevo");
const QString kTemplatedir = QStringLiteral("Directorio_Plantillas");
const QString kExampledir = QStringLiteral("Directorio_Ejemplos");
const QString kParamRemot = QStringLiteral("Opcion_ParamRemot");

using Modulegral::kOptionKeys;
using Modulegral::OptionKey;

QString work() { return Modulegral::Rutatrabajo(); }

// The folder part of a path, ending in a separator; deflt when the path has none, and again when it is "".
QString folderOf(const QString& path, const QString& deflt) {
    const QString folder = Modulegral::Partearchivo(QStringLiteral("PATH"), path, deflt);
    return folder.isEmpty() ? deflt : folder;
}

// True when the folder's last five characters are the separator, the three letters and the separator.
bool endsInFolder(const QString& folder, const QString& name) {
    // The comparison is case-sensitive and needs the same separator on both sides: "/a/Kvn/"
    // passes for "Kvn", while "/a/Kvn" and "/a/kvn/" do not.
    return folder.endsWith(QLatin1Char('/') + name + QLatin1Char('/')) ||
           folder.endsWith(QLatin1Char('\\') + name + QLatin1Char('\\'));
}

QString get(const QString& key, const QString& deflt) { return settingsstore::GetSetting(kOptions, key, deflt); }
void save(const QString& key, const QString& value) { settingsstore::SaveSetting(kOptions, key, value); }

}  // namespace

const QStringList& MainSettings::keys() {
    static const QStringList list = [] {
        // This list repeats by hand the order used in Abresettings and Cierrasettings, so a new
        // key has to be added in all three.
        QStringList l{kAppname, kDirname, kNewdir, kTemplatedir, kExampledir};
        for (const OptionKey& k : kOptionKeys) l << QLatin1String(k.key);
        l << kParamRemot;
        return l;
    }();
    return list;
}

void MainSettings::Abresettings() {
    m_appname = get(kAppname, Modulegral::defaultApplication());
    m_dirname = get(kDirname, work() + QStringLiteral("/Kvr"));
    // This default has no closing separator, so the test in GetNewfileDir rejects it and stores
    // the same folder with one.
    m_newdir = get(kNewdir, work() + QStringLiteral("/Kvn"));
    m_templatedir = get(kTemplatedir, work() + QStringLiteral("/Kvp"));
    m_exampledir = get(kExampledir, work() + QStringLiteral("/Kvr/Examples"));
    for (const OptionKey& k : kOptionKeys)
        Modulegral::setOption(QLatin1String(k.key), get(QLatin1String(k.key), QLatin1String(k.deflt)));
    Modulegral::Fijaparamremoto(get(kParamRemot, QString()));
}

void MainSettings::Cierrasettings() const {
    // A named local, so the batch spans the saves up to the end of the function.
    const settingsstore::Batch batch;
    save(kAppname, m_appname);
    save(kDirname, m_dirname);
    save(kNewdir, m_newdir);
    save(kTemplatedir, m_templatedir);
    save(kExampledir, m_exampledir);
    for (const OptionKey& k : kOptionKeys) save(QLatin1String(k.key), Modulegral::option(QLatin1String(k.key)));
    save(kParamRemot, Modulegral::Leeparamremoto());
}

void MainSettings::SetAppName(const QString& pstrAppname, int pbolNoext) {
    const QString kvr = work() + QStringLiteral("/Kvr/");
    if (pstrAppname == QLatin1String("CLEAR")) {
        m_dirname = kvr;
        m_appname.clear();
        return;
    }
    // "/data/pump.Kvr" gives the folder "/data/" and the name "pump.Kvr", or "pump" when pbolNoext
    // is -1.
    m_dirname = folderOf(pstrAppname, kvr);
    m_appname = pbolNoext == -1
                    ? Modulegral::Partearchivo(QStringLiteral("NAME"), pstrAppname, QStringLiteral("Noname"))
                    : Modulegral::Partearchivo(QStringLiteral("FILE"), pstrAppname, QStringLiteral("Noname.Kvr"));
}

QString MainSettings::GetAppname() {
    // Abresettings stores the name as read, so a folder in front of it is removed here.
    m_appname = Modulegral::Partearchivo(QStringLiteral("FILE"), m_appname, QString());
    return m_appname;
}

void MainSettings::SetLibDir(const QString& pstrNombre) {
    m_libdir = Modulegral::Partearchivo(QStringLiteral("PATH"), pstrNombre, work() + QStringLiteral("/Kvl/"));
    if (m_libdir.isEmpty()) m_libdir = Modulegral::programFolder() + QStringLiteral("/Kvl/");
}

QString MainSettings::GetLibDir() {
    // The library folder is not among the saved keys, so it starts empty in each run until
    // SetLibDir or this call fills it.
    if (m_libdir.isEmpty()) m_libdir = Modulegral::programFolder() + QStringLiteral("/Kvl/");
    return m_libdir;
}

void MainSettings::SetNewfileDir(const QString& pstrNombre) {
    m_newdir = folderOf(pstrNombre, work() + QStringLiteral("/Kvn/"));
}

QString MainSettings::GetNewfileDir() {
    // After SetNewfileDir("/tmp/x.Kvr") the stored "/tmp/" fails the ending test, so the default
    // overwrites it and is answered.
    if (m_newdir.isEmpty() || !endsInFolder(m_newdir, QStringLiteral("Kvn")))
        m_newdir = work() + QStringLiteral("/Kvn/");
    return m_newdir;
}

void MainSettings::SetExampleDir(const QString& pstrNombre) {
    m_exampledir = folderOf(pstrNombre, work() + QStringLiteral("/Kvr/Examples/"));
}

QString MainSettings::GetExampleDir() {
    // Only an empty value is replaced; a folder of any name is kept, unlike in the getters that
    // test the ending.
    if (m_exampledir.isEmpty()) m_exampledir = work() + QStringLiteral("/Kvr/Examples/");
    return m_exampledir;
}

void MainSettings::SetTemplateDir(const QString& pstrNombre) {
    m_templatedir = folderOf(pstrNombre, work() + QStringLiteral("/Kvp/"));
}

QString MainSettings::GetTemplateDir() {
    if (m_templatedir.isEmpty() || !endsInFolder(m_templatedir, QStringLiteral("Kvp")))
        m_templatedir = work() + QStringLiteral("/Kvp/");
    return m_templatedir;
}

QString MainSettings::captionText(const QString& pstrAppname, int widthTwips) {
    if (pstrAppname.isEmpty())
        return QStringLiteral("Tzo-Modular ") + Modulegral::Versionprograma(QStringLiteral("TEXT"), QString());
    const int limit = widthTwips > 16000 ? 120 : 100;
    // The right end is kept because it carries the file name: a path of 130 characters loses its
    // first 30 at 16000 twips and its first 10 above that.
    if (Len(pstrAppname) > limit)
        return QStringLiteral("Tzo-Modular   [ ... ") + Right(pstrAppname, limit) + QStringLiteral(" ]");
    return QStringLiteral("Tzo-Modular   [ ") + pstrAppname + QStringLiteral(" ]");
}
