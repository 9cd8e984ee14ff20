// New records: default names and the templates of every kind of new record and block.
#include "store/classcore.h"

#include "platform/basictext.h"
#include "ports/dialogport.h"
#include "store/coretext.h"
#include "store/modulegral.h"

using namespace txt;
using namespace coretext;

namespace {

// Kind and stem index; the first entry makes a kind that is not listed read index "00".
const QString kKindTable = QStringLiteral(
    "XXX:00|INP:00|CMD:01|AJS:02|EVN:03|TIN:04|TOT:05|OUT:06|MON:07|ATR:08|RIN:09|ROT:10|CNS:11|"
    "TSK:12|EST:13|RUT:14|MNB:15|CNX:16|ROM:17|");
// The place in this list is the index that kKindTable gives, so both must change together, along
// with the limit of 17 in Nombredefecto. A leading dot marks a stem whose name also takes a number
// from the owner part of the key.
const char* const kStems[] = {"ENTRA",  "comando", "setpoint", "evento",    ".Varinp", ".Vorout",
                              "SALIDA", "monitor", "memoria",  ".Subinp",   ".Subout", "Constante",
                              "TAREA",  "Estado",  "Rutina",   "No_Salida", "Connect", "tabla"};

const QString kDefaultAction =
    QStringLiteral("FLG.BHV000.All;VAR.NOQ002.No_Sale;FNC.LET.=;CPL.NAC003.No_Acción;XTN.NOV000.No_Var");
const QString kEmptyCondition = QStringLiteral("(;OPR.NCN001.Condición;CND.LOG.?;ARG.ONN000.ON;); __");

// The key's number (characters 5 to 7) as its numeric text without leading zeros ("0" when not digits).
QString keyNumber(const QString& key) { return NumText(Val(Mid(key, 5, 3))); }

}  // namespace

// Joins the kind's stem with the key number plus one and tries further numbers until Existenombre
// finds the name free in the key's block. For ":INP000" with ENTRA_1 taken the result is ENTRA_2.
// The caller's key is not moved on, so key number and name number can drift apart.
QString Classcore::Nombredefecto(const QString& key) {
    if (Mid(key, 2, 3) == QLatin1String("EVT")) return QStringLiteral("No_Evento");
    // The key becomes that of the matching :TIN or :TOT record, ":CIN002TSK001" turning into
    // ":TIN002TSK001", and what that record holds is the answer. This path makes no check for a
    // taken name.
    if (key.startsWith(QLatin1String(":CIN")) || key.startsWith(QLatin1String(":COT"))) {
        const QString pin = QStringLiteral(":T") + Mid(key, 3);
        return Leeregistrobloque(pin, Bloquedeclave(pin), QStringLiteral("0"));
    }
    const QString block = Bloquedeclave(key);
    QString current = key;
    // A taken name moves on to the next key number (after 999 back to 000): at most the 1000 numbers.
    for (int tries = 0; tries < 1000; ++tries) {
        // The bar and the colon make the kind match whole. The index digits stand five characters
        // after the bar: for CMD the bar is at 14 and "01" is read at 19.
        const int at = InStr(kKindTable, QLatin1Char('|') + Mid(current, 2, 3) + QLatin1Char(':'));
        const int index = static_cast<int>(Val(at > 0 ? Mid(kKindTable, at + 5, 2) : Mid(kKindTable, 5, 2)));
        const QString stem = QLatin1String(kStems[qBound(0, index, 17)]);
        const double n = Val(Mid(current, 5, 3));
        QString name = stem + QLatin1Char('_') + NumText(n + 1);
        // A dotted stem loses its dot and gains the number in characters 11 to 13 of the key:
        // ":TIN000TSK002" gives Varinp_1_2, which keeps the names of different tasks apart.
        if (stem.startsWith(QLatin1Char('.')))
            name = Mid(name, 2) + QLatin1Char('_') + NumText(Val(Mid(current, 11, 3)));
        if (Existenombre(name, block) == 0) return name;
        current = Left(current, 4) + Modulegral::Rellenatres(NumText(n + 1)) + Mid(current, 8);
    }
    // Every number gives a name that is taken: no new record of this kind can be named.
    dialogs().Presentamensajes(QStringLiteral("TIME=3000"),
                               QStringLiteral("No Quedan Nombres Libres en el Bloque ") + block);
    return QString();
}

// Returns -1 for a name taken in the block and 0 for a free one; a missing block counts as free.
// The ">" and "|" in the search demand the whole first field after the key, so looking for ENTRA_1
// does not hit ENTRA_10.
int Classcore::Existenombre(const QString& name, const QString& block) {
    int start = 0;
    const int end = Buscabloque(block, start, 0, 0, 0);
    if (start == 0 || end == 0) return 0;
    const int hit = InStr(m_corefile, QLatin1Char('>') + name + QLatin1Char('|'), start + 1);
    return hit > 0 && hit < end ? -1 : 0;
}

// Returns the text of a new record or block without a final CR LF; the caller has to insert it. An
// empty name is filled with the default name, and an empty complement of a :MNB record with the
// default action, so the caller sees what was used. An unknown kind gives an empty text.
QString Classcore::Plantillaregistro(const QString& key, QString& name, QString& complement) {
    if (name.isEmpty()) {
        name = Nombredefecto(key);
        // No free default name: nothing is made.
        if (name.isEmpty() && Mid(key, 2, 3) != QLatin1String("EVT")) return QString();
    }
    const QString kind = Left(key, 4);
    const QString n = keyNumber(key);
    const QString head = QLatin1Char('<') + key + QLatin1Char('>');
    const auto is = [&kind](const char* k) { return kind == QLatin1String(k); };

    if (is(":INP") || is(":OUT")) return head + name + QStringLiteral("|1|") + n + QString(17, QLatin1Char('|'));
    if (is(":CMD") || is(":AJS") || is(":MON") || is(":ATR"))
        return head + name + QStringLiteral("|1|") + n + QStringLiteral("|||") + name + QStringLiteral("||||||");
    // The 4 in brackets, the length field and the four zeros belong together: Recalculaposiciones
    // takes the length from the number after the bracket.
    if (is(":ROM")) return head + name + QStringLiteral("[4]|4|p=0||0;0;0;0|||||||");
    if (is(":VRI"))
        return head + name + QStringLiteral("|1|") + n + QStringLiteral("|||") + complement + QStringLiteral("||");
    if (is(":TRZ")) return head + name + QLatin1Char('|') + complement + QStringLiteral("|E|0|");
    if (is(":TIN") || is(":TOT")) return head + name + QStringLiteral("|||||") + name + QStringLiteral("||");
    if (is(":CNX")) return head + name + QStringLiteral("|||") + complement + QStringLiteral("||||");
    // An event is refused with an empty text once its number reaches $MAXEVENT: with the tag at
    // 64, 063 is made and 064 is not.
    if (is(":CNS") || is(":EVN")) {
        // The key is rebuilt from its kind and number: an owner suffix is dropped.
        if (is(":EVN") && Val(n) >= Val(Ambtag(QStringLiteral("$MAXEVENT")))) return QString();
        return QLatin1Char('<') + kind + Modulegral::Rellenatres(Trim(Mid(key, 5, 3))) + QLatin1Char('>') + name +
               (is(":CNS") ? QStringLiteral("|0|") : QStringLiteral("|Mix|")) + n + QStringLiteral("|||||");
    }
    // The number is read without the three-digit cut of keyNumber, so ":MSG1234" gives 1234 and
    // not 123.
    if (is(":MSG"))
        return head + name + QStringLiteral("|plantilla_|") + NumText(Val(Mid(key, 5))) + QStringLiteral("|||||");
    if (is(":EVT")) return head + name + QStringLiteral("|0: Evento de Tiempo|0|12|0|LMMJVSD |...|#|#|#|...||EVN005|");
    if (is(":KTE")) return head + name + QLatin1Char('|') + complement + QStringLiteral("|Fix|||||||||");
    if (is(":MNB")) {
        if (complement.isEmpty()) complement = kDefaultAction;
        return head + QLatin1Char('|') + complement + QStringLiteral("||||||");
    }
    if (is(":TRN"))
        return head + name + QLatin1Char('|') + complement + QStringLiteral("||") + kEmptyCondition +
               QStringLiteral("||||");
    if (is(":ORG"))
        return head + complement + QStringLiteral("||") + kEmptyCondition + QLatin1Char('|') + name +
               QStringLiteral("|||");
    if (is(";EST")) {
        // The state record opens its block: documentation, maneuvers and, for ordinary states, transitions.
        const QString k = Mid(key, 2);
        // The complement may hold bars and so fill several fields, as "5000|450" does for a task's
        // first state. Inner maneuver and transition blocks are named by kind plus k, the form
        // Bloquedeclave derives: ":MNB001EST000TSK001" belongs to block MNBEST000TSK001.
        QString t = head + name + QLatin1Char('|') + complement + QStringLiteral("|||||") + kCrLf +
                    QStringLiteral("<DOC000") + k + QLatin1Char('>') + kCrLf + QStringLiteral("</DOC000") + k +
                    QLatin1Char('>') + kCrLf + QStringLiteral("<MNB") + k + QStringLiteral(">Maniobras") + kCrLf +
                    QStringLiteral("</MNB") + k + QLatin1Char('>') + kCrLf;
        // Numbers up to 300 count as ordinary states; the 700, 750, 800 and 900 of taskTemplate
        // lie above and get no transitions block.
        if (Val(n) <= 300)
            t += QStringLiteral("<TRN") + k + QStringLiteral(">Transiciones") + kCrLf + QStringLiteral("</TRN") + k +
                 QLatin1Char('>') + kCrLf;
        return t + QStringLiteral("</") + k + QLatin1Char('>');
    }
    // The rest of the key is the return type: "CODEvoid" with name Inicio and complement void
    // gives "void Inicio(void){" and a line with "}".
    if (key.startsWith(QLatin1String("CODE"))) {
        return Mid(key, 5) + QLatin1Char(' ') + name + QLatin1Char('(') + complement + QStringLiteral("){") + kCrLf +
               QLatin1Char('}');
    }
    if (is(";COD")) {
        const QString owner = Mid(key, 5);
        QString bodyName = name;
        QString bodyComplement = QStringLiteral("void");
        return QStringLiteral("<;COD") + owner + QLatin1Char('>') + name + complement + kCrLf +
               Plantillaregistro(QStringLiteral("CODEvoid"), bodyName, bodyComplement) + kCrLf +
               QStringLiteral("</COD") + owner + QLatin1Char('>');
    }
    if (is(";TSK")) return taskTemplate(key, name, complement);
    return QString();
}

// The task block: the task record, its documentation, pin, connection and origin blocks, and its state block
// with the four special maneuver blocks and the first state.
QString Classcore::taskTemplate(const QString& key, const QString& name, const QString& complement) {
    // The opening line keeps the semicolon and the closing line drops it: ";TSK001" opens with
    // "<;TSK001>" and ends with "</TSK001>". Leebloque builds its two markers on the same rule.
    const QString t = Mid(key, 2);
    const auto block = [&t](const char* kind, const char* caption) {
        const QString k = QLatin1String(kind) + t;
        return QLatin1Char('<') + k + QLatin1Char('>') + QString::fromUtf8(caption) + kCrLf + QStringLiteral("</") + k +
               QLatin1Char('>') + kCrLf;
    };
    // Plantillaregistro takes name and complement by non-const reference, hence the two local
    // strings. State names are read as Latin-1 here, whereas block reads its captions as UTF-8 for
    // their accents.
    const auto state = [this, &t](const char* number, const char* stateName, const char* position) {
        QString n = QLatin1String(stateName);
        QString c = QLatin1String(position);
        return Plantillaregistro(QStringLiteral(";EST") + QLatin1String(number) + t, n, c) + kCrLf;
    };
    // The time base is read when the task is made.
    const QString base = Regpropval(QStringLiteral(":SHD000"), QStringLiteral("0")) + QStringLiteral(" = ") +
                         Regpropval(QStringLiteral(":SHD000"), QStringLiteral("1")) + QStringLiteral(" Hz");
    QString text = QLatin1Char('<') + key + QLatin1Char('>') + UCase(name) + QStringLiteral("||") + complement +
                   QStringLiteral("|Secuencial|50|||SEQ_START||0|") + base + QStringLiteral("|0;0;0;0||") + kCrLf;
    text += block("DOC000", "Documentación");
    text += block("TIN", "Entradas");
    text += block("TOT", "Salidas");
    text += block("CNX", "Conexiones");
    text += QStringLiteral("<ORG") + t + QStringLiteral(">Orígenes") + kCrLf;
    // The origin points at state 000, which is made further down, so the two numbers must stay the
    // same.
    text += QStringLiteral("<:ORG000") + t + QStringLiteral(">;EST000") + t +
            QStringLiteral("|6000|1200||(;OPR.TST000.Tiempo;CND.CMP.>=;ARG.CTI001.0.2;); __|Inicio|||") + kCrLf;
    text += QStringLiteral("</ORG") + t + QLatin1Char('>') + kCrLf;
    text += QStringLiteral("<EST") + t + QStringLiteral(">Estados") + kCrLf;
    text += state("700", "Maniobras_Encendido", "150|200");
    text += state("750", "Maniobras_Iniciales", "150|1600");
    text += state("800", "Maniobras_Previas", "150|3000");
    text += state("900", "Maniobras_Posteriores", "150|4400");
    text += state("000", "Estado_1", "5000|450");
    text += QStringLiteral("</EST") + t + QLatin1Char('>') + kCrLf;
    return text + QStringLiteral("</") + t + QLatin1Char('>');
}
