// Textual functions: C routines the user writes, each a record ";COD" nnn of block COD that heads its own code
// block. Created under a name that follows the name rule, opened in the text window, removed unless a maneuver
// still calls it.
#include "store/classcore.h"

#include "editing/namerule.h"
#include "platform/basictext.h"
#include "ports/dialogport.h"
#include "ports/formtextport.h"
#include "store/coretext.h"
#include "store/modulegral.h"

using namespace txt;
using namespace coretext;
using namespace editing;

namespace {

// Fields 1 on of a new textual function: no result, no arguments.
const QString kTextualFields =
    QStringLiteral("|void|void||VOD003.$Void|VOD003.$Void|VOD003.$Void|VOD003.$Void||||||||");

void message(const QString& text, int wait = 0) {
    dialogs().Presentamensajes(QStringLiteral("TIME=2000"), text, QStringLiteral("Ok"), wait, QString());
}

}  // namespace

void Classcore::EditaTextuales(const QString& pstrOpcion, const QString& pstrReftitulo,
                               const QString& pstrComplemento) {
    const QString code = Left(pstrReftitulo, 6);
    if (pstrOpcion == QLatin1String("AGREGA")) {
        const QString answer = dialogs().Editatexto(QStringLiteral("OK_NO_WAIT_TIME=20000"),
                                                    QStringLiteral("Digite el Nombre de la Función Textual"),
                                                    QStringLiteral("Aceptar|Cancelar|"), QString(), 0, 0, 0);
        if (Trim(answer).isEmpty()) return;
        int pos = 0;
        int end = 0;
        QString last;
        if (Ultimoregistro(QStringLiteral(";COD"), QStringLiteral("COD"), pos, end, last, 0) == 0) return;
        // The name becomes a C function's name: blanks inside become "_", the rule and uniqueness hold.
        const QString name = Replace(Trim(answer), QStringLiteral(" "), QStringLiteral("_"));
        const QString fault = nameFault(name);
        if (!fault.isEmpty()) {
            dialogs().Presentamensajes(QStringLiteral("TIME=3000"), fault, QStringLiteral("Ok"), 0,
                                       QStringLiteral("CPL"));
            return;
        }
        if (nameTaken(name, QStringLiteral(";COD"), QStringLiteral("COD"))) {
            dialogs().Presentamensajes(QStringLiteral("TIME=3000"), kNameRepeated, QStringLiteral("Ok"), 0,
                                       QStringLiteral("CPL"));
            return;
        }
        const qint64 number = last.startsWith(QLatin1String(";COD")) ? qint64(ValInt(Mid(last, 5, 3))) + 1 : 0;
        QString key = QStringLiteral(";COD") + ZeroFill(number, 3);
        // After the last number, or where a number beyond it is taken already, the first free one.
        if (number > 999 || InStr(m_corefile, kLfLt + key + QLatin1Char('>')) > 0)
            key = Clavelibre(QStringLiteral(";COD000"), QStringLiteral("COD"), 0, 0, 0);
        if (key.isEmpty()) return;
        QString recordName = name;
        QString complement = kTextualFields;
        Empalmetexto(kCrLf + Plantillaregistro(key, recordName, complement), end, end);
        message(QStringLiteral("Ha Sido Creada la Función Textual ") + kCrLf + kCrLf + name, 200);
    } else if (pstrOpcion == QLatin1String("EDITA")) {
        const QString name = Modulegral::Itemlista(1, QStringLiteral("."), pstrReftitulo);
        textWindow().Editatextual(pstrReftitulo, QStringLiteral("Código de la Función Textual  ") + name);
    } else if (pstrOpcion == QLatin1String("SUPRIME")) {
        if (code == QLatin1String("COD000")) {
            message(QStringLiteral("No se Puede Borrar") + kCrLf + QStringLiteral("La Primera Función Textual "));
            return;
        }
        const int open = InStr(m_corefile, kCrLfLt + QLatin1Char(';') + code + QLatin1Char('>'));
        if (open == 0) return;
        const int close = InStr(m_corefile, kCrLfClose + code + QLatin1Char('>'), open + 1);
        if (close == 0) return;
        // A maneuver that calls the function would name nothing: the function stays.
        const QString caller = textualCaller(code);
        if (!caller.isEmpty()) {
            const QString state = Regpropval(QLatin1Char(';') + Mid(caller, 8, 12), QStringLiteral("0"));
            const QString task = Regpropval(QLatin1Char(';') + Mid(caller, 14, 6), QStringLiteral("0"));
            dialogs().Presentamensajes(QStringLiteral("TIME=3000"),
                                       QStringLiteral("No se Puede Borrar la Función Textual ") +
                                           Mid(pstrReftitulo, 8) + kCrLf + QStringLiteral("La Usa una Maniobra de ") +
                                           state + QStringLiteral(" en la Tarea ") + task,
                                       QStringLiteral("Ok"), 0, QStringLiteral("CPL"));
            return;
        }
        // From the "<" of the opening line through the CR LF that ends the closing line.
        const int closeEnd = InStr(m_corefile, kCrLf, close + 2);
        const int to = closeEnd > 0 ? closeEnd + 2 : Len(m_corefile) + 1;
        m_corefile.remove(open + 1, to - open - 2);
        message(QStringLiteral("Ha Sido Borrada la Función Textual ") + kCrLf + kCrLf + Mid(pstrReftitulo, 8));
    }
}

QString Classcore::textualCaller(const QString& code) {
    // A token that names the function: a kind of three letters, ".", the function's code and ".".
    const QString find = QLatin1Char('.') + code + QLatin1Char('.');
    for (int hit = InStr(m_corefile, find); hit > 0; hit = InStr(m_corefile, find, hit + 1)) {
        if (hit < 5) continue;
        const QChar before = m_corefile.at(hit - 5);
        if (before != QLatin1Char(';') && before != QLatin1Char('|')) continue;
        const int lf = InStrRev(m_corefile, QStringLiteral("\n<"), hit);
        if (lf == 0) continue;
        const int gt = InStr(m_corefile, QStringLiteral(">"), lf);
        const QString key = gt > lf ? Mid(m_corefile, lf + 2, gt - lf - 2) : QString();
        if (key.startsWith(QLatin1String(":MNB")) && gt < hit) return key;
    }
    return QString();
}
