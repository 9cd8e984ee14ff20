#pragma once
// The work folder and the program folder, from which every path of the work tree and of the installed files
// is built. Tests point both at temporary folders with FolderOverride.
#include <QString>

namespace Modulegral {

// The work folder: the user's documents folder followed by "/Quorvane/Varnok", or the program folder when
// there is no documents folder. No trailing separator. Computed on every call.
QString Rutatrabajo();

// The folder of the program's executable, without a trailing separator.
QString programFolder();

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

}  // namespace Modulegral
