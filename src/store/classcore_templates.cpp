// New records: default names and the templates of new records and blocks.
//
// Only the code templates (";COD" blocks and "CODE" bodies) are here so far: the text primitives need them to
// make a missing task code block. Every other kind answers "" until its template is added.
#include "store/classcore.h"

#include "platform/basictext.h"
#include "store/coretext.h"

using namespace txt;
using namespace coretext;

namespace {

const QString kKindTable =
    QStringLiteral("XXX:00|INP:00|CMD:01|AJS:02|EVN:03|TIN:04|TOT:05|OUT:06|MON:07|ATR:08|RIN:09|ROT:10|CNS:11|"
                   "TSK:12|EST:13|RUT:14|MNB:15|CNX:16|ROM:17|");
const char* const kStems[] = {"ENTRA",   "comando", "setpoint",  "evento", ".Varinp", ".Vorout",
                              "SALIDA",  "monitor", "memoria",   ".Subinp", ".Subout", "Constante",
                              "TAREA",   "Estado",  "Rutina",    "No_Salida", "Connect", "tabla"};

}  // namespace

QString Classcore::Nombredefecto(const QString& key) {
    if (Mid(key, 2, 3) == QLatin1String("EVT")) return QStringLiteral("No_Evento");
    if (key.startsWith(QLatin1String(":CIN")) || key.startsWith(QLatin1String(":COT"))) {
        const QString pin = QStringLiteral(":T") + Mid(key, 3);
        return Leeregistrobloque(pin, Bloquedeclave(pin), QStringLiteral("0"));
    }
    QString current = key;
    QString name;
    // A taken name moves on to the next key number; after 1000 tries the last name built is kept.
    for (int tries = 0; tries < 1000; ++tries) {
        const int at = InStr(kKindTable, QLatin1Char('|') + Mid(current, 2, 3) + QLatin1Char(':'));
        const int index = static_cast<int>(Val(at > 0 ? Mid(kKindTable, at + 5, 2) : Mid(kKindTable, 5, 2)));
        const QString stem = QLatin1String(kStems[qBound(0, index, 17)]);
        const qint64 n = static_cast<qint64>(Val(Mid(current, 5, 3)));
        name = stem + QLatin1Char('_') + QString::number(n + 1);
        if (stem.startsWith(QLatin1Char('.')))
            name = Mid(name, 2) + QLatin1Char('_') + QString::number(static_cast<qint64>(Val(Mid(current, 11, 3))));
        if (Existenombre(name, Bloquedeclave(current)) == 0) break;
        current = Left(current, 4) + ZeroFill(QString::number(n + 1), 3) + Mid(current, 8);
    }
    return name;
}

int Classcore::Existenombre(const QString& name, const QString& block) {
    int start = 0;
    const int end = Buscabloque(block, start, 0, 0, 0);
    if (start == 0 || end == 0) return 0;
    const int hit = InStr(m_corefile, QLatin1Char('>') + name + QLatin1Char('|'), start + 1);
    return hit > 0 && hit < end ? -1 : 0;
}

QString Classcore::Plantillaregistro(const QString& key, QString& name, QString& complement) {
    if (name.isEmpty()) name = Nombredefecto(key);
    if (key.startsWith(QLatin1String("CODE"))) {
        return Mid(key, 5) + QLatin1Char(' ') + name + QLatin1Char('(') + complement + QStringLiteral("){") + kCrLf +
               QLatin1Char('}');
    }
    if (key.startsWith(QLatin1String(";COD"))) {
        const QString owner = Mid(key, 5);
        QString bodyName = name;
        QString bodyComplement = QStringLiteral("void");
        return QStringLiteral("<;COD") + owner + QLatin1Char('>') + name + complement + kCrLf +
               Plantillaregistro(QStringLiteral("CODEvoid"), bodyName, bodyComplement) + kCrLf +
               QStringLiteral("</COD") + owner + QLatin1Char('>');
    }
    return QString();
}
