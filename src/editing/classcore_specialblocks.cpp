// The special maneuver blocks of a task: the four fixed ones (700 power-up, 750 restart, 800 before and 900 after
// every pass), shown or hidden by the flags in field 12 of the task record, and the reusable ones (600 to 699),
// added and removed as state records of the task.
#include "store/classcore.h"

#include "platform/basictext.h"
#include "ports/editorport.h"
#include "store/coretext.h"

using namespace txt;
using namespace coretext;

namespace {

// The pairs "70", "75", "80", "90" at characters 1, 3, 5 and 7 give the place of a block's flag in field 12.
const QString kFlagPlaces = QStringLiteral("70758090");

}  // namespace

void Classcore::Activabloques(const QString& pstrOpcion, const QString& pstrReftitulo, const QString& pstrNombre) {
    const QString suffix = Mid(pstrReftitulo, 4);
    const QString task = QLatin1Char(';') + suffix;
    const QString flags = field(Split(Regpropval(task, QStringLiteral("ALL")), QStringLiteral("|")), 12);
    if (Len(flags) < 7) return;
    const bool open = pstrOpcion == QLatin1String("OPEN");
    const bool close = pstrOpcion == QLatin1String("CLOSE");

    if (pstrNombre.startsWith(QLatin1String("EST6"))) {
        if (open) {
            // The block state goes in front of the task's first state, under the first free number from 600.
            int pos = 0;
            int end = 0;
            QString first;
            if (Buscaregistro(QStringLiteral(";EST000") + suffix, pstrReftitulo, pos, end, first, 0) > 0) {
                const QString key = Clavelibre(QStringLiteral(";EST600") + suffix, pstrReftitulo, 0, 0, 600);
                const int number = ValInt(Mid(key, 5, 3));
                if (!key.isEmpty() && number >= 600 && number <= 699) {
                    QString name = QStringLiteral("Maniobras_") + Mid(key, 6, 2);
                    QString position = QStringLiteral("150|200");
                    Empalmetexto(kCrLf + Plantillaregistro(key, name, position), pos - 1, pos - 1);
                }
            }
        } else if (close) {
            Quitarregistro(QLatin1Char(';') + pstrNombre + suffix, pstrReftitulo, 0, 0);
        }
    } else if (open || close) {
        const QString pair = Mid(pstrNombre, 4, 2);
        const int at = Len(pair) == 2 ? InStr(kFlagPlaces, pair) : 0;
        if (at % 2 == 1) {
            QString changed = flags;
            changed[at - 1] = open ? QLatin1Char('1') : QLatin1Char('0');
            Regpropsave(task, QString(12, QLatin1Char('|')) + changed);
        }
    }
    editor().Controledit(QStringLiteral("ACTUAL"), QStringLiteral("OCULTA"));
}
