/*
 * Turns the calendar event records into the hex byte table of a controller, then either stores
 * that table in two records or sends it over Modbus. Both saveTable and sendTable build a fresh
 * operand list and pass it to assemble, which codes one record after another through eventBytes.
 * The fault text is the shared signal: the first record that cannot be coded fills it, the visit
 * ends and no table comes back. Callers must therefore test the fault before they look at the
 * table, because an empty table without a fault means there are no events.
 */
#include "globaldata/eventtable.h"

#include <QStringList>

#include "platform/basictext.h"
#include "platform/longwork.h"
#include "platform/waitcursor.h"
#include "ports/commport.h"
#include "ports/dialogport.h"
#include "ports/indicatorport.h"
#include "store/classcore.h"

using namespace txt;

namespace events {

namespace {

// Eight bytes, so every write of this form passes the count "8" with it; the two must change
// together.
const QString kEmptyForm = QStringLiteral("0xFF;0xFF;0xFF;0xFF;0xFF;0xFF;0xFF;0xFF");

// The grid's header of each field, to name a field that is missing.
const char* const kHeaders[] = {"Evento",        "Tipo Evento",      "Valor Evento", "Hora",
                                "Minuto",        "Días Evento",      "Duración",     "Variable Evento",
                                "Valor Compara", "Variable Compara", "Descripción"};

// A field that holds a value: neither empty nor one of the marks "#" (does not apply) and "..." (not given).
bool given(const QString& f) {
    const QString t = Trim(f);
    return !f.isEmpty() && t != QLatin1String("#") && t != QLatin1String("...");
}

// The last two hex digits of a value.
QString byteOf(qint64 v) { return Right(HexPad(v, 2), 2); }

// Two bytes of a value: the whole part of value / 256, and the value made whole, low 8 bits.
QString wordOf(double v) {
    // For 300 the high byte is 300 / 256 cut to 1 and the low byte is 300 & 0xFF = 44, giving
    // "01,2C".
    return byteOf(static_cast<qint64>(v / 256.0)) + QLatin1Char(',') + byteOf(RoundEven(v) & 0xFF);
}

// The code of a variable name in the operand code list: area "," index, or "" when it is not listed.
QString operandCode(const QString& operands, const QString& name) {
    if (name.isEmpty()) return {};
    // Searching with the leading bar and the trailing "=#" keeps a name from matching inside a
    // longer one. The first hit wins, so a name present in two lists gets the code of the earlier
    // list.
    const int at = InStr(operands, QLatin1Char('|') + name + QStringLiteral("=#"));
    if (at == 0) return {};
    // Positions count from 1, and the 3 covers the bar and "=#". In "|ABC=#00,05|" the hit is at
    // 1, so the code starts at 1 + 3 + 3 = 7.
    const int from = at + Len(name) + 3;
    const int end = InStr(operands, QStringLiteral("|"), from);
    const QString code = end == 0 ? Mid(operands, from) : Mid(operands, from, end - from);
    return code.size() == 5 && code.at(2) == QLatin1Char(',') ? code : QString();
}

QString dayMask(const QString& days) {
    // Seven added blanks make every position readable even when the field is shorter than seven
    // characters.
    const QString d = days + QString(7, QLatin1Char(' '));
    int mask = 0;
    // Position k sets bit k, so bit 0 stays clear. Marks in positions 1 and 3 give 2 + 8 = 10, or
    // 0x0A.
    for (int k = 1; k <= 7; ++k)
        if (d.at(k - 1) != QLatin1Char(' ')) mask |= 1 << k;
    return byteOf(mask);
}

// The event's eight bytes, or the fault that keeps it from being coded.
QString eventBytes(const QStringList& f, const QString& operands, int row, QString& fault) {
    const QString where = QStringLiteral("Fila %1 de eventos: ").arg(row);
    const auto missing = [&](int field) {
        fault = where + QStringLiteral("falta \"%1\"").arg(QString::fromUtf8(kHeaders[field]));
        return QString();
    };
    // False has two meanings: the field is not given (fault still empty) or it is not a number
    // (fault set). Callers check the fault to tell them apart, which relies on it being empty on
    // entry.
    const auto needNumber = [&](int field) {
        if (!given(f.at(field))) return false;
        if (IsNumeric(f.at(field))) return true;
        fault = where + QStringLiteral("\"%1\" no es un número").arg(QString::fromUtf8(kHeaders[field]));
        return false;
    };

    // Only the first character has to be a digit, since Val reads the leading number and ignores
    // text after it.
    if (!IsNumeric(Left(f.at(1), 1)) || Trim(f.at(1)).isEmpty()) {
        fault = where + QStringLiteral("tipo de evento desconocido");
        return {};
    }
    const int kind = static_cast<int>(RoundEven(Val(f.at(1))));
    if (kind < 0 || kind > 4) {
        fault = where + QStringLiteral("tipo de evento desconocido");
        return {};
    }
    // The key is accepted with or without its colon; the checks then want ":EVN" plus three
    // characters and an existing record.
    const QString eventKey = f.at(12).startsWith(QLatin1Char(':')) ? f.at(12) : QLatin1Char(':') + f.at(12);
    if (!eventKey.startsWith(QLatin1String(":EVN")) || eventKey.size() != 7 ||
        core().Regpropval(eventKey, QStringLiteral("ALL")).isEmpty()) {
        fault = where + QStringLiteral("la variable de evento \"%1\" no existe").arg(f.at(0));
        return {};
    }
    const int number = static_cast<int>(RoundEven(Val(Mid(f.at(12), 5))));
    if (!needNumber(2)) return fault.isEmpty() ? missing(2) : QString();

    // The low four bits of the number fill the upper half of the byte and the kind the lower half:
    // number 3 with kind 2 gives 0x32.
    QStringList bytes{byteOf(((number & 15) << 4) + (kind & 15))};
    if (kind == 0) {
        if (!needNumber(3)) return fault.isEmpty() ? missing(3) : QString();
        if (!needNumber(4)) return fault.isEmpty() ? missing(4) : QString();
        if (!given(f.at(5))) return missing(5);
        // Hour and minute go in as their decimal digits, not converted to hex, so hour 14 becomes
        // the byte 0x14. The two "00" bytes keep this form at eight bytes, like the other kinds.
        bytes << dayMask(f.at(5)) << ZeroFill(Trim(f.at(3)), 2) << ZeroFill(Trim(f.at(4)), 2) << QStringLiteral("00")
              << QStringLiteral("00");
    } else {
        // Read from the field's start: " Seg." ends the number, and "..." (not given yet) reads as 0.
        const double seconds = Val(QString(f.at(6)).replace(QLatin1Char(','), QLatin1Char('.')));
        if (!given(f.at(7))) return missing(7);
        const QString first = operandCode(operands, f.at(7));
        if (first.isEmpty()) {
            fault = where + QStringLiteral("la variable \"%1\" no existe").arg(f.at(7));
            return {};
        }
        // The duration is coded in tenths of a second: 2.5 gives 25, or 0x19. A single byte holds
        // at most 25.5 seconds.
        bytes << byteOf(RoundEven(seconds * 10)) << first;
        // Kinds 1 and 2 compare the variable with a fixed number, kinds 3 and 4 with a second
        // variable; either way two bytes are added.
        if (kind <= 2) {
            if (!needNumber(8)) return fault.isEmpty() ? missing(8) : QString();
            bytes << wordOf(Val(f.at(8)));
        } else {
            if (!given(f.at(9))) return missing(9);
            const QString second = operandCode(operands, f.at(9));
            if (second.isEmpty()) {
                fault = where + QStringLiteral("la variable \"%1\" no existe").arg(f.at(9));
                return {};
            }
            bytes << second;
        }
    }
    bytes << wordOf(Val(f.at(2)));
    return bytes.join(QLatin1Char(','));
}

void show(const QString& text) {
    dialogs().Presentamensajes(QStringLiteral("TIME=2000"), text, QStringLiteral("Ok"), 0, QStringLiteral("CPL"));
}

// Writes fields 1 to 3 of a table record unless it holds them already (a write marks the application).
void writeTableRecord(const QString& key, const QString& count, const QString& bytes) {
    Classcore& c = core();
    // Index 0 is not compared. Reading with value() gives an empty string for an absent field, so
    // a short or empty record simply counts as different and is written.
    const QStringList stored = c.Regpropval(key, QStringLiteral("ALL")).split(QLatin1Char('|'));
    if (stored.value(1) == count && stored.value(2) == QLatin1String("B") && stored.value(3) == bytes) return;
    c.Regpropsave(key, QLatin1Char('|') + count + QStringLiteral("|B|") + bytes);
}

}  // namespace

QString operandList() {
    static const char* const kinds[][2] = {{":INP", "00,"}, {":OUT", "02,"}, {":CMD", "04,"},
                                           {":AJS", "06,"}, {":MON", "08,"}, {":ATR", "0A,"}};
    QString list = QStringLiteral("|");
    for (const auto& k : kinds) {
        QString items = core().Listavariables(QLatin1String(k[0]), QStringLiteral("H"), 0, 0, QString(), QString(),
                                              QLatin1String(k[1]));
        // operandCode looks for a bar before the name, so the first item of a list could not be
        // found without this one.
        if (!items.isEmpty() && !items.startsWith(QLatin1Char('|'))) items.prepend(QLatin1Char('|'));
        list += items + QLatin1Char('|');
    }
    return list;
}

Assembly assemble(const QString& operands) {
    Assembly a;
    QStringList events;
    core().visitBlockRecords(QStringLiteral(":EVT"), QStringLiteral("EVT"), 0,
                             [&](QStringView, const Classcore::FieldViews& fields, int) {
                                 // Counted before coding, so it also serves as the row number,
                                 // from 1, in the fault text.
                                 ++a.events;
                                 QStringList f;
                                 // Short records are padded to 17 fields because eventBytes reads
                                 // up to index 12 with at(), which requires a valid index.
                                 for (const QStringView v : fields) f << v.toString();
                                 while (f.size() < 17) f << QString();
                                 events << eventBytes(f, operands, a.events, a.fault);
                                 return a.fault.isEmpty() && a.events < kMaxEvents;
                             });
    if (a.fault.isEmpty()) a.table = events.join(QLatin1Char(','));
    return a;
}

bool saveTable() {
    const Assembly a = assemble(operandList());
    // Checked before the empty table below; otherwise a fault would overwrite the stored table
    // with the empty form.
    if (!a.fault.isEmpty()) {
        dialogs().Presentamensajes(QStringLiteral("TIME=5000"),
                                   a.fault + QStringLiteral(": la tabla de eventos no se guardó"), QStringLiteral("Ok"),
                                   0, QStringLiteral("CPL"));
        return false;
    }
    if (a.table.isEmpty()) {
        writeTableRecord(QStringLiteral(":TBL006"), QStringLiteral("8"), kEmptyForm);
        writeTableRecord(QStringLiteral(":TBL007"), QStringLiteral("8"), kEmptyForm);
        return true;
    }
    const QString bytes = QStringLiteral("0x") + QString(a.table).replace(QLatin1Char(','), QStringLiteral(";0x"));
    // Each byte takes five characters with its separator, except the last: 8 bytes are 39
    // characters, and (39 + 1) / 5 = 8.
    const int n = (Len(bytes) + 1) / 5;
    if (n <= 256) {
        writeTableRecord(QStringLiteral(":TBL006"), QString::number(n), bytes);
        // Resetting the second record removes the rest of an earlier, longer table.
        writeTableRecord(QStringLiteral(":TBL007"), QStringLiteral("8"), kEmptyForm);
    } else {
        // 256 bytes take 256 * 5 - 1 = 1279 characters. Character 1280 is the separator, dropped
        // here, and byte 257 starts at 1281. With 33 events, 264 bytes, the second record gets 8.
        writeTableRecord(QStringLiteral(":TBL006"), QStringLiteral("256"), Left(bytes, 1279));
        writeTableRecord(QStringLiteral(":TBL007"), QString::number(n - 256), Mid(bytes, 1281));
    }
    return true;
}

QString sentText(const QString& device) { return QStringLiteral("Eventos Enviados al Autómata Número: ") + device; }

QString notReadyText(const QString& device) {
    return QStringLiteral(" El Autómata Número: ") + device + QStringLiteral(" No está Preparado");
}

void sendTable() {
    // The port is another work's while it runs (a download, a connection search): the status line says which, as
    // for every command refused under it, until the work ends.
    if (const QString work = LongWork::running(); !work.isEmpty()) {
        indicators().Muestraprogreso(work, QStringLiteral("NO_FOCUS"), QStringLiteral(" "));
        return;
    }
    CommPort& link = commLink();
    if (link.Commcontrol(QStringLiteral("ESTADO"), QString()) == QLatin1String("CERRADO")) {
        show(QStringLiteral("Primero Debe Abrir el Puerto Serial"));
        return;
    }
    link.Modbuscontrol(QStringLiteral("SETBAUD"), QStringLiteral("9600"));
    // Built from the current event records, not from the stored table, so sending does not depend
    // on an earlier save.
    const Assembly a = assemble(operandList());
    if (!a.fault.isEmpty()) {
        dialogs().Presentamensajes(QStringLiteral("TIME=5000"),
                                   a.fault + QStringLiteral(": los eventos no se enviaron"), QStringLiteral("Ok"), 0,
                                   QStringLiteral("CPL"));
        return;
    }
    QString answer;
    QString count;
    const QString device = ZeroFill(Trim(core().Regpropval(QStringLiteral(":DVC003"), QStringLiteral("4"))), 2);
    {
        // Both objects last only for this block, so the wait cursor and the running work end
        // before the outcome is shown.
        const WaitCursor busy;
        const LongWork sending(kSendingWord);
        const QString address =
            HexPad(RoundEven(Val(core().Regpropval(QStringLiteral(":MDB010"), QStringLiteral("5")))) & 0xFFFF, 4);
        // Without events the controller gets the empty form the application stores.
        const QString table = a.table.isEmpty() ? QStringLiteral("FF,FF,FF,FF,FF,FF,FF,FF") : a.table;
        // Function 16 counts registers of two bytes, and each takes six characters with its
        // commas: one event is 23 characters, (23 + 1) / 6 = 4 registers.
        count = QString::number((Len(table) + 1) / 6);
        const QString record = device + QStringLiteral("|10|") + Left(address, 2) + QLatin1Char('|') +
                               Right(address, 2) + QLatin1Char('|') + count + QLatin1Char('|') + table;
        answer = link.Modbuscontrol(QStringLiteral("ENVIA"), record, nullptr, QStringLiteral("VERIFY"));
    }
    // Success means the answer equals the register count as text; anything else is reported as not
    // ready.
    show(answer == count ? sentText(device) : notReadyText(device));
}

}  // namespace events
