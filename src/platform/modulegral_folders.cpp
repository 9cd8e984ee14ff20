/*
 * Works out the work, program and documents folders on each call, from file-wide overrides first
 * and from Qt otherwise. The work folder is built on the documents folder and falls back to the
 * program folder. Each override object saves the values it replaces and puts them back when
 * destroyed, so nested ones must end in reverse order.
 */
#include "platform/modulegral_folders.h"

#include <QCoreApplication>
#include <QStandardPaths>

namespace Modulegral {
namespace {

QString g_workOverride;
QString g_programOverride;
// Optional because an empty text is an answer of its own here: it sends Rutatrabajo() to
// programFolder().
std::optional<QString> g_documentsOverride;

// Stops at one character, so the root "/" stays; "/tmp//" becomes "/tmp".
QString withoutTrailingSeparator(QString path) {
    while (path.size() > 1 && (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\')))) path.chop(1);
    return path;
}

}  // namespace

QString programFolder() {
    if (!g_programOverride.isEmpty()) return g_programOverride;
    return withoutTrailingSeparator(QCoreApplication::applicationDirPath());
}

QString Rutamisdocumentos() {
    if (g_documentsOverride) return withoutTrailingSeparator(g_documentsOverride->trimmed());
    return withoutTrailingSeparator(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).trimmed());
}

QString Rutatrabajo() {
    if (!g_workOverride.isEmpty()) return g_workOverride;
    const QString documents = Rutamisdocumentos();
    if (documents.isEmpty()) return programFolder();
    return documents + QStringLiteral("/Quorvane/Varnok");
}

FolderOverride::FolderOverride(const QString& workFolder, const QString& programFolder)
    : m_oldWork(g_workOverride), m_oldProgram(g_programOverride) {
    g_workOverride = withoutTrailingSeparator(workFolder);
    g_programOverride = withoutTrailingSeparator(programFolder);
}

FolderOverride::~FolderOverride() {
    g_workOverride = m_oldWork;
    g_programOverride = m_oldProgram;
}

DocumentsOverride::DocumentsOverride(const QString& documents) : m_old(g_documentsOverride) {
    g_documentsOverride = documents;
}

DocumentsOverride::~DocumentsOverride() { g_documentsOverride = m_old; }

}  // namespace Modulegral
