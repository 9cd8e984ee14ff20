#pragma once
// The work folder and the program folder, from which every path of the work tree and of the installed files
// is built, and the user's documents folder below which the work folder lies. Tests point them at temporary
// folders with FolderOverride and DocumentsOverride.
#include <QString>

#include <optional>

namespace Modulegral {

// The work folder: the user's documents folder followed by "/Quorvane/Varnok", or the program folder when
// there is no documents folder. No trailing separator. Computed on every call.
QString Rutatrabajo();

// The folder of the program's executable, without a trailing separator.
QString programFolder();

// The user's documents folder without a trailing separator, or "" when the system gives none.
QString Rutamisdocumentos();

// While alive, Rutatrabajo() and programFolder() answer the given folders ("" keeps the normal answer).
class FolderOverride {
public:
    FolderOverride(const QString& workFolder, const QString& programFolder);
    ~FolderOverride();
    FolderOverride(const FolderOverride&) = delete;
    FolderOverride& operator=(const FolderOverride&) = delete;

private:
    QString m_oldWork;
    QString m_oldProgram;
};

// While alive, Rutamisdocumentos() answers the given folder; "" stands for a system that gives none.
class DocumentsOverride {
public:
    explicit DocumentsOverride(const QString& documents);
    ~DocumentsOverride();
    DocumentsOverride(const DocumentsOverride&) = delete;
    DocumentsOverride& operator=(const DocumentsOverride&) = delete;

private:
    std::optional<QString> m_old;
};

}  // namespace Modulegral
