#pragma once
// The program's version as text ("4.3.1") and as a version value (major * 100 + minor * 10 + revision).
#include <QString>

namespace Modulegral {

// mode "TEXT": the version text; "VAL": the version value of the text, missing parts counting 0; any other mode "".
// An empty version text stands for the running program's version.
QString Versionprograma(const QString& mode, const QString& version = QString());

}  // namespace Modulegral
