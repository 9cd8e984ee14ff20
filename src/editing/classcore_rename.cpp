// Renames of records: the name rule, uniqueness inside the record's block, and the write in the record writer's
// rename mode, which carries the name to every reference.
#include "store/classcore.h"

#include "editing/namerule.h"
#include "platform/basictext.h"
#include "ports/dialogport.h"
#include "store/coretext.h"

using namespace txt;
using namespace coretext;
using namespace editing;

namespace {

// The interface variables keep their pseudonym (field 5) when they are renamed.
const QString kInterfaceKinds = QStringLiteral(":INP:CMD:AJS:EVN:OUT:MON:ATR:");

void refuse(const QString& text) {
    dialogs().Presentamensajes(QStringLiteral("TIME=3000"), text, QStringLiteral("Ok"), 0, QStringLiteral("CPL"));
}

}  // namespace

QString Classcore::Editanombre(const QString& pstrReftitulo, const QString& pstrNombre, const QString& pstrFormato,
                               const QString& pstrMensaje, int pbolSeudo, int pbolRepetir, double mnumPosX,
                               double mnumPosY, double mnumCorrX) {
    // An array's dialog shows its base name; its length suffix stays.
    const bool vector = pstrFormato == QLatin1String("VECT");
    const int bracket = InStr(pstrNombre, QStringLiteral("["));
    QString name = vector && bracket > 1 ? Left(pstrNombre, bracket - 1) : pstrNombre;
    // A routine pin is renamed on the task pin it stands for.
    QString key = pstrReftitulo;
    if (key.startsWith(QLatin1String(":CIN")) || key.startsWith(QLatin1String(":COT")))
        key = QStringLiteral(":T") + Mid(key, 3);

    const bool forced = pstrMensaje.isEmpty();
    if (!forced)
        name = dialogs().Editatexto(pstrFormato + QStringLiteral("_OK_NO_WAIT_TIME=20000"), pstrMensaje,
                                    QStringLiteral("Aceptar|Cancelar|"), name, mnumPosX, mnumPosY, mnumCorrX);
    if ((name == pstrNombre && !forced) || name.isEmpty() || !isNameLetter(name.at(0))) return pstrNombre;
    name.replace(QLatin1Char(' '), QLatin1Char('_'));
    if (vector && bracket > 1) name += QLatin1Char('[') + NumText(Val(Mid(pstrNombre, bracket + 1))) + QLatin1Char(']');

    const QStringList fields = Split(Regpropval(key, QStringLiteral("ALL")), QStringLiteral("|"));
    const bool structural = key.startsWith(QLatin1Char(';'));
    const bool pseudonym = !structural && pbolSeudo == -1;
    const QString current = field(fields, pseudonym ? 5 : 0);
    // The name the record already bears: nothing to do.
    if (!fields.isEmpty() && name == current) return pstrNombre;

    // A length suffix only where the operation keeps or sets one; the base name follows the rule unless it is the
    // one the record already holds.
    const QString base = baseName(name);
    const QString suffix = name.mid(base.size());
    QString fault = suffix.isEmpty() || ((vector || forced) && isLengthSuffix(suffix)) ? QString() : kNameInvalid;
    if (fault.isEmpty() && base != baseName(current)) fault = nameFault(base);
    if (!fault.isEmpty()) {
        refuse(fault);
        return pstrNombre;
    }
    if (pbolRepetir == 0 && nameTaken(name, key, Bloquedeclave(key))) {
        refuse(kNameRepeated);
        return QString();
    }

    if (structural) {
        Escriberegistro(name, key, QStringLiteral("NAME"), 0, 0);
    } else if (pseudonym) {
        Escriberegistro(QStringLiteral("|||||") + name, key, QString(), 0, 0);
    } else {
        // A display name that follows the name keeps following it.
        QString value = name;
        const QString kind = QLatin1Char(':') + Mid(key, 2, 3) + QLatin1Char(':');
        if (!kInterfaceKinds.contains(kind) && field(fields, 5) == field(fields, 0))
            value += QStringLiteral("|||||") + name;
        Escriberegistro(value, key, QStringLiteral("NAME:") + field(fields, 0), 0, 0);
    }
    return name;
}

bool Classcore::nameTaken(const QString& name, const QString& key, const QString& block) {
    const QString base = baseName(name);
    int pos = 0;
    int end = 0;
    for (int pass = 0; pass < 1000; ++pass) {
        QString other;
        const int gt = Buscaregistro(Left(key, 4), block, pos, end, other, 0);
        if (gt == 0) return false;
        if (other == key) continue;
        const QString fields = Mid(Leelineapos(pos), Len(other) + 3);
        if (baseName(Item(fields, 0, QStringLiteral("|"))) == base) return true;
    }
    return false;
}
