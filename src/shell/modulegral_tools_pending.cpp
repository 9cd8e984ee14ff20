// Stand-in until the tool controller is built: every word is ignored and answers "".
#include "shell/modulegral_tools.h"

namespace Modulegral {

QString Controlherramientas(const QString&, const QString&) { return QString(); }

}  // namespace Modulegral
