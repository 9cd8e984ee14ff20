// Arrays of variables, the initial values kept for a variable kind, and the property sheets of the constants,
// value tables and redirections.
//
// A variable of length n occupies n consecutive elements of its kind: field 1 holds n, field 2 "p=" and its
// position, its name the suffix "[" n "]". The initial-value table of a kind is field 3 of the record marked
// "FIND=>" and the kind: decimal bytes joined by ";", two per element, the high byte first.
#include "store/classcore.h"

#include <QStringList>

#include "platform/basictext.h"
#include "ports/dialogport.h"
#include "ports/indicatorport.h"
#include "ports/propport.h"
#include "store/coretext.h"

using namespace txt;
using namespace coretext;

namespace {

const QString kValueMode = QStringLiteral("OK_NO_WAIT_TIME=20000");
const QString kValueCaptions = QStringLiteral("Aceptar|Cancelar|");
const QString kLengthPrompt = QStringLiteral("Digite la Longitud del Vector");
const QString kValuePrompt = QStringLiteral("Digite el Valor Iniciaal");
// Caps a length typed in the dialog, and also the number of elements that one ADD_ITEM call can
// insert or remove.
constexpr qint64 kMaxLength = 128;

// An entry of an initial-value table as a number.
qint64 entry(const QStringList& entries, qint64 i) {
    // An index outside the table reads as 0, so callers can ask for an entry without checking the
    // size first.
    return i >= 0 && i < entries.size() ? RoundEven(Val(entries.at(static_cast<int>(i)))) : 0;
}

// A length answered by the value dialog, as a whole number; 0 when there is none.
qint64 lengthAnswer(const QString& answer) {
    // The answer is clamped, not refused: 500 becomes 128 and -3 becomes 0. Callers apply a length
    // only when it exceeds 1, so a blank answer and a 0 both leave the variable's length alone.
    return Trim(answer).isEmpty() ? 0 : qBound(qint64(0), RoundEven(Val(answer)), kMaxLength);
}

}  // namespace

// Runs one array or initial-value operation, chosen by the word in pstrOpcion. GETVAL alone
// returns a value; the other words, and unknown ones, give an empty string. The meaning of some
// parameters depends on the word: ADD_ITEM takes a signed element count in pstrNombre and an
// element offset in pnumCorrX.
QString Classcore::Adminarreglo(const QString& pstrOpcion, const QString& pstrReftitulo, const QString& pstrNombre,
                                float pnumDlgXpos, float pnumDlgYpos, float pnumCorrX) {
    // Positions in Mid count from 1, so the key ":AJS000" gives "AJS".
    const QString kind = Mid(pstrReftitulo, 2, 3);
    const QString& w = pstrOpcion;
    const auto is = [&w](const char* word) { return w == QLatin1String(word); };
    const auto askLength = [&](const QString& deflt) {
        return lengthAnswer(dialogs().Editavalor(kValueMode, kLengthPrompt, kValueCaptions, deflt, pnumDlgXpos,
                                                 pnumDlgYpos, pnumCorrX));
    };
    // The new length goes to field 1 first, then the name takes its suffix (refused names keep the old one, and
    // the recount reads the length from the name).
    const auto setLength = [&](const QString& base, qint64 length) {
        const QString n = QString::number(length);
        Regpropsave(pstrReftitulo, n, 1, 12, QString(), 12);
        Editanombre(pstrReftitulo, base + QLatin1Char('[') + n + QLatin1Char(']'), QString(), QString(), 0, 0,
                    pnumDlgXpos, pnumDlgYpos, pnumCorrX);
    };
    // The variable's position (field 2 without "p=") and the key of its kind's table record.
    const auto position = [&]() {
        const QString p = Regpropval(pstrReftitulo, QStringLiteral("2"));
        // "p=12" gives 12, since Mid from the third character drops the prefix; a field without
        // the prefix is read whole.
        return RoundEven(Val(p.startsWith(QLatin1String("p=")) ? Mid(p, 3) : p));
    };
    const auto tableRecord = [&]() {
        int refPosition = 0;
        int start = 0;
        return GetRefName(QStringLiteral("FIND=>") + kind, refPosition, start, -1, QString(), QString());
    };

    if (is("ARRAY")) {
        const qint64 length = askLength(QStringLiteral("2|1|2|128"));
        // A length of 0 or 1 leaves the variable as it was. The recount has to follow setLength,
        // because it takes the new length from the renamed variable.
        if (length > 1) setLength(pstrNombre, length);
        Recalculaposiciones(kind);
    } else if (is("REDIM")) {
        const int bracket = InStr(pstrNombre, QStringLiteral("["));
        // 0 means the name has no bracket and 1 means nothing stands in front of it; in both cases
        // there is no array name to resize.
        if (bracket <= 1) return QString();
        // Val stops at the closing bracket: for "Nivel[8]" the bracket is at 6, the text from 7 is
        // "8]" and the current length is 8.
        const qint64 current = RoundEven(Val(Mid(pstrNombre, bracket + 1)));
        const qint64 length = askLength(QString::number(current) + QStringLiteral("|1|2|128"));
        // The length it has already: nothing changes.
        if (length == current) return QString();
        // The old suffix is cut off before setLength adds the new one, so "Nivel[8]" becomes
        // "Nivel[4]" and not "Nivel[8][4]". An answer of 0 or 1 does not turn the array into a
        // scalar; that is the work of SCALAR.
        if (length > 1) setLength(Left(pstrNombre, bracket - 1), length);
        Recalculaposiciones(kind);
    } else if (is("SCALAR")) {
        // The length field is overwritten with a blank before the rename, the same order as in
        // setLength: field first, name second, recount last.
        Regpropsave(pstrReftitulo, QStringLiteral(" "), 1, 12, QString(), 12);
        const int bracket = InStr(pstrNombre, QStringLiteral("["));
        const QString base = Trim(bracket > 0 ? Left(pstrNombre, bracket - 1) : pstrNombre);
        Editanombre(pstrReftitulo, base, QString(), QString(), 0, 0, pnumDlgXpos, pnumDlgYpos, pnumCorrX);
        Recalculaposiciones(kind);
    } else if (is("EDIT")) {
        const QString p = Regpropval(pstrReftitulo, QStringLiteral("2"));
        // The sheet receives one text split by bars: the tag, the name, the variable's key, its
        // length, its position as a bare number and the key of the table record. The order of
        // these parts is a contract with the sheet.
        propertySheets().Propcontrol(QStringLiteral("TABLAS"),
                                     QStringLiteral("AJS|") + pstrNombre + QLatin1Char('|') + pstrReftitulo +
                                         QLatin1Char('|') + Regpropval(pstrReftitulo, QStringLiteral("1")) +
                                         QLatin1Char('|') + Replace(p, QStringLiteral("p="), QString()) +
                                         QLatin1Char('|') + tableRecord());
    } else if (is("VALUE") || is("GETVAL")) {
        // Each element takes two entries, so position 5 starts at entry 10 and its low byte is
        // entry 11.
        const qint64 i = 2 * position();
        const QString table = tableRecord();
        if (table.isEmpty()) return QString();
        QStringList entries = Split(Regpropval(table, QStringLiteral("3")), QStringLiteral(";"));
        // Both bytes must already exist, because the writes further down index the list directly.
        // A table that is too short is not extended here; ADJUST does that.
        if (i < 0 || i + 1 >= entries.size()) return QString();
        // The high byte comes first: entries "1;44" give 1 * 256 + 44 = 300.
        const qint64 value = entry(entries, i) * 256 + entry(entries, i + 1);
        if (is("GETVAL")) return QString::number(value);
        const QString answer = dialogs().Editavalor(kValueMode, kValuePrompt, kValueCaptions,
                                                    QString::number(value) + QStringLiteral("|1|0|65535"), pnumDlgXpos,
                                                    pnumDlgYpos, pnumCorrX);
        // An empty answer changes nothing, whereas a typed "0" is a real value and gets stored.
        if (answer.isEmpty()) return QString();
        // The clamp keeps the value within two bytes; 70000 is stored as 65535.
        const qint64 v = qBound(qint64(0), RoundEven(Val(answer)), qint64(65535));
        // The value it holds: the table keeps its own writing.
        if (v == value) return QString();
        // The reverse of the reading above: 300 splits into 300 / 256 = 1 and 300 % 256 = 44.
        entries[static_cast<int>(i)] = QString::number((v / 256) & 255);
        entries[static_cast<int>(i + 1)] = QString::number(v % 256);
        // The three leading bars put the joined bytes in field 3, the field they were read from.
        Regpropsave(table, QStringLiteral("|||") + entries.join(QLatin1Char(';')));
    } else if (is("ADJUST")) {
        // The kind's initial-value table: two entries per element of the kind's total length.
        int a = 0;
        int b = 0;
        const qint64 length = RoundEven(Val(Leepropgrupo(kind, QStringLiteral("1"), a, b)));
        // True for a total length of 0 or less, so a kind without elements keeps its table
        // untouched; a length of 1 gives 1 and goes on.
        if (2 * length - 1 <= 0) return QString();
        const QString table = tableRecord();
        if (table.isEmpty()) return QString();
        QStringList entries = Split(Regpropval(table, QStringLiteral("3")), QStringLiteral(";"));
        // The cap is even, so a table cut at it still ends on a whole pair.
        const int size = static_cast<int>(qMin<qint64>(2 * length, 65534));
        // Entries past the kind's total length are dropped and missing ones are added as blanks,
        // which the next loop turns into "0" along with blanks already in the table. With length
        // 3, "1;44" becomes "1;44;0;0;0;0".
        entries = entries.mid(0, size);
        while (entries.size() < size) entries << QString();
        for (QString& e : entries)
            if (e.isEmpty()) e = QStringLiteral("0");
        Regpropsave(table, QStringLiteral("|||") + entries.join(QLatin1Char(';')));
    } else if (is("ADD_ITEM") && kind == QLatin1String("AJS")) {
        // Two entries per element, from the element pnumCorrX places after the variable's position.
        const qint64 d = 2 * qBound(-qint64(kMaxLength), RoundEven(Val(pstrNombre)), kMaxLength);
        const qint64 i = 2 * (position() + RoundEven(pnumCorrX));
        const QString table = tableRecord();
        if (table.isEmpty() || i < 0) return QString();
        QStringList entries = Split(Regpropval(table, QStringLiteral("3")), QStringLiteral(";"));
        const qint64 size = entries.size();
        if (d > 1) {
            for (qint64 k = 0; k < d; ++k) entries << QString();
            // Amounts to size >= i. An insertion point beyond the end skips the shift, and the
            // added blanks simply stay at the tail, where entry reads them as 0.
            if (size + d - 1 >= i + d - 1) {
                // Runs from the end downwards so that no entry is overwritten before it has moved.
                // With "1;2;3;4;5;6", i = 2 and d = 2, the result is "1;2;0;0;3;4;5;6".
                for (qint64 j = size + d - 1; j >= i + d; --j) entries[int(j)] = entries.at(int(j - d));
                for (qint64 j = i; j < i + d; ++j) entries[int(j)] = QStringLiteral("0");
            }
        } else if (d < 0) {
            const qint64 e = -d;
            const qint64 last = size - 1;
            // Removal shifts the other way, so it runs upwards, and the leftover tail is cut
            // afterwards. With "1;2;3;4;5;6", i = 2 and d = -2, entries 5 and 6 move to places 2
            // and 3 and four entries remain: "1;2;5;6".
            if (i <= last)
                for (qint64 j = i; j <= last - e; ++j) entries[int(j)] = entries.at(int(j + e));
            if (last > e) entries = entries.mid(0, int(size - e));
        }
        if (d != 0 && !entries.isEmpty()) Regpropsave(table, QStringLiteral("|||") + entries.join(QLatin1Char(';')));
    }
    return QString();
}

// Fits the AJS table to its kind's total length while indicator marks are held back, then passes
// them on only if the core text really changed. An adjustment that rewrites the same text
// therefore leaves no marks.
void Classcore::fitLengthTables() {
    const QString before = m_corefile;
    HeldMarks marks(indicators());
    {
        // The inner block ends the guard's life before passOn runs, so the held marks do not go
        // back into their own holder.
        PortGuard<IndicatorPort> held(&marks);
        // ADJUST uses nothing but the kind in the key, so number 000 stands for no particular
        // variable.
        Adminarreglo(QStringLiteral("ADJUST"), QStringLiteral(":AJS000"), QStringLiteral("AJS"), 0, 0, 0);
        Actualizatrazados();
    }
    if (m_corefile != before) marks.passOn();
}

// Opens the property sheet for the constants, the ROM tables or the redirections, as pstrReftitulo
// says. pstrMensaje serves here as a switch: when it is empty, no sheet opens.
void Classcore::Editaconstante(const QString& pstrValor, int pnumIndex, const QString& pstrReftitulo,
                               const QString& pstrMensaje, const QString& pstrPrefijo, const QString& pstrSufijo,
                               double pnumDlgXpos, double pnumDlgYpos, double pnumCorrX) {
    if (pstrMensaje.isEmpty()) return;
    const QString bar = QStringLiteral("|");
    const auto marked = [this](const char* kind) {
        int refPosition = 0;
        int start = 0;
        return GetRefName(QStringLiteral("FIND=>") + QLatin1String(kind), refPosition, start, -1, QString(), QString());
    };
    // One item per record, ":" name ";" length ";" position ";" key without its ":".
    const auto tableList = [this](const QString& prefix) {
        const QString items =
            Replace(Listavariables(prefix, QStringLiteral("K1")), QStringLiteral(";p="), QStringLiteral(";"));
        // The first item gets its colon here; an empty list stays empty and does not become a lone
        // ":".
        return items.isEmpty() ? items : QLatin1Char(':') + items;
    };

    if (pstrReftitulo == QLatin1String("KTE")) {
        propertySheets().Propcontrol(QStringLiteral("CONSTANTE"), QString());
    } else if (pstrReftitulo == QLatin1String("ROM")) {
        const int count = Cantidadvariables(QStringLiteral(":ROM"));
        // With no ROM variable there is nothing to show, so the sheet does not open.
        if (count < 1) return;
        const QString t = marked("ROM");
        propertySheets().Propcontrol(QStringLiteral("TABLAS"),
                                     QStringLiteral("ROM|Tablas_ROM|") + t + bar + QString::number(count) + bar +
                                         Regpropval(t, QStringLiteral("1")) + bar + Regpropval(t, QStringLiteral("3")) +
                                         bar + tableList(QStringLiteral(":ROM")) + QStringLiteral("|||||#"));
    } else if (pstrReftitulo == QLatin1String("RDR")) {
        const int count = Cantidadvariables(QStringLiteral(":RDR"));
        if (count < 1) return;
        const QString r = marked("RDR");
        const QString i = marked("RDI");
        // Field 3 of this record holds keys without their colon, joined by ";". Each gets the
        // colon back to look up its name, and names keeps the order of targets, so equal places in
        // both lists belong together.
        const QString targets = Regpropval(r, QStringLiteral("3"));
        QStringList names;
        for (const QString& e : Split(targets, QStringLiteral(";")))
            names << Regpropval(QLatin1Char(':') + e, QStringLiteral("0"));
        // Every kind's items ("INP001.name") joined by ";", each kind after one more ";".
        QString variables;
        // The order of the kinds is fixed by this list, and a kind without variables still adds
        // its ";".
        for (const char* kind : {":INP", ":OUT", ":CMD", ":AJS", ":MON", ":ATR"})
            variables += QLatin1Char(';') + Replace(Listavariables(QLatin1String(kind), QString()), QStringLiteral("|"),
                                                    QStringLiteral(";"));
        // The text joins data from two records: the RDR record supplies the key, field 1 and the
        // targets, and the RDI record supplies its own field 3 and, near the end, its key.
        propertySheets().Propcontrol(QStringLiteral("TABLAS"),
                                     QStringLiteral("RDR|Redirecciones|") + r + bar + QString::number(count) + bar +
                                         Regpropval(r, QStringLiteral("1")) + bar + names.join(QLatin1Char(';')) + bar +
                                         tableList(QStringLiteral(":RDR")) + bar + targets + bar +
                                         Regpropval(i, QStringLiteral("3")) + bar + variables + bar + i +
                                         QStringLiteral("|%"));
    }
}
