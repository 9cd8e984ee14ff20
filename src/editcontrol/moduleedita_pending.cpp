// The parts of the edit controllers that the task view reaches before they are built: the menus of a maneuver's
// tokens and the application-view command executor. Until then a maneuver click shows no menu, and the
// application-view executor knows only the command the task view hands it, "Editar la Tarea" (the task R of the
// edit context becomes the focus task; its window keeps the geometry it has).
#include "editcontrol/moduleedita.h"
#include "platform/basictext.h"
#include "ports/editorport.h"
#include "store/classcore.h"

using namespace txt;

namespace Moduleedita {

void Menumaniobra(const QString& text, int position, const QString& tokens, int showCode) {}

QString Comandoaplicacion(const QString& caption, const QString& selection, const QString& number) {
    setPopupPending(0);
    const QString before = core().coreText();
    if (caption == QLatin1String("Editar la Tarea")) Abretarea(Mid(Leeargumento(QStringLiteral("R")), 2));
    if (core().coreText() != before) {
        editor().Controledit(QStringLiteral("ACTUAL"), QStringLiteral("OCULTA"));
    } else {
        Fijamodo(QStringLiteral("OCULTA"));
        editor().Controledit(QStringLiteral("PAINT"), QString());
    }
    return QString();
}

}  // namespace Moduleedita
