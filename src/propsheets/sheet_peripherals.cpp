/*
 * Edits the HMI's type, its task and its keypad map, which exists in two directions. The store
 * keeps a position for each code, while the grid shows a code for each position: load turns the
 * map round with keypadCodes, and apply turns it back with keypadFromCodes. Apply refuses
 * duplicate codes before it writes anything, so a refusal leaves all three device records as they
 * were.
 */
#include "propsheets/sheet_peripherals.h"

#include <algorithm>

#include "platform/basictext.h"
#include "ports/dialogport.h"
#include "propsheets/formprop_logic.h"
#include "store/classcore.h"
#include "store/modulegral.h"

using namespace txt;

namespace sheet {

namespace {

const QString kHmi = QStringLiteral(":DVC000");
// In the grid's text CR starts a cell and LF parts the rows. keyRows writes this form and apply
// splits it, so both must change together.
const QChar kCR = QLatin1Char('\r');
const QChar kLF = QLatin1Char('\n');

// A whole number from 0 to 15 written in decimal (blanks around it allowed).
std::optional<int> keyNumber(const QString& text) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    // An empty or fractional text fails the conversion and is refused, so an empty cell is not
    // mistaken for code 0.
    if (!ok || n < 0 || n > 15) return std::nullopt;
    return n;
}

// A row begins with CR, which leaves cell 0 empty and puts the position in cell 1 and the code in
// cell 2, the one apply reads.
QString keyRows(const std::array<int, 16>& codes) {
    QStringList rows;
    for (int p = 0; p < 16; ++p) rows << QString(kCR) + QString::number(p) + kCR + QString::number(codes[p]);
    return rows.join(kLF);
}

QString taskKey(int k) { return QStringLiteral("TSK") + Modulegral::Rellenatres(QString::number(k)); }

}  // namespace

KeypadMap keypadMap(const QString& stored) {
    KeypadMap map;
    const QStringList entries = stored.split(QLatin1Char(','));
    bool valid = entries.size() >= 16;
    for (int c = 0; c < 16 && valid; ++c) {
        const std::optional<int> p = keyNumber(entries.at(c));
        if (p) map[c] = *p;
        else valid = false;
    }
    // One bad entry discards the whole map: entries read before it are overwritten too, so a
    // half-read map is never returned. Entries past the sixteenth are not looked at.
    if (!valid)
        for (int c = 0; c < 16; ++c) map[c] = c;
    return map;
}

// The entries are used as indexes without a check, so the map must hold 0 to 15, as keypadMap
// ensures. With entry 0 at 5 and entry 5 at 0, position 5 shows code 0 and position 0 shows code
// 5.
std::array<int, 16> keypadCodes(const KeypadMap& map) {
    std::array<int, 16> codes;
    for (int p = 0; p < 16; ++p) codes[p] = p;
    for (int c = 0; c < 16; ++c) codes[map[c]] = c;
    return codes;
}

// One pass looks for repeated codes and a second fills the map. With code 3 in rows 0 and 4,
// duplicate becomes 3 and entry 3 is position 0. The duplicate reported is the one whose
// repetition is met first going down; a null pointer skips the report.
KeypadMap keypadFromCodes(const QStringList& codes, std::optional<int>* duplicate) {
    KeypadMap map;
    for (int c = 0; c < 16; ++c) map[c] = c;
    std::array<bool, 16> carried{};
    if (duplicate) duplicate->reset();
    for (int r = 0; r < 16 && r < codes.size(); ++r) {
        const std::optional<int> c = keyNumber(codes.at(r));
        if (!c) continue;
        if (carried[*c] && duplicate && !*duplicate) *duplicate = *c;
        carried[*c] = true;
    }
    // From the bottom up, so that the topmost row wins.
    for (int r = std::min<int>(15, static_cast<int>(codes.size()) - 1); r >= 0; --r)
        if (const std::optional<int> c = keyNumber(codes.at(r))) map[*c] = r;
    return map;
}

QString keypadText(const KeypadMap& map) {
    QStringList entries;
    for (int e : map) entries << QString::number(e);
    return entries.join(QLatin1Char(','));
}

void PeripheralsSheet::Opcionesperifericos(const QString& pstrOpcion, const QString& pstrArgumentos) {
    if (pstrOpcion == QLatin1String("CARGA")) load();
    else if (pstrOpcion == QLatin1String("APLICA") || pstrOpcion == QLatin1String("ACEPTA")) apply();
    else if (pstrOpcion == QLatin1String("BOTONES")) identity();
}

void PeripheralsSheet::load() {
    start(QStringLiteral("Opciones de los Periféricos"));
    add(QStringLiteral("TAB"), QString(), QStringLiteral("Interfaz HMI|300|400"));
    add(QStringLiteral("CMB"), QStringLiteral("tipdisp"),
        QStringLiteral("Tipo de Interfaz HMI|52|100|") +
            NumText(Val(recordFields(QStringLiteral(":DVC012"), 3).at(2))) +
            QStringLiteral("|Hmi Kor;I2C Pcf8574T;I2C Pcf8574AT"));
    const QStringList hmi = recordFields(kHmi, 9);
    // Entry 0 of the list is "Ninguno", so tasks are shifted by one: "TSK002" selects position 3.
    // A zero in field 1 also shows "Ninguno", even when a task is named.
    int position = 0;
    if (hmi.at(8) != QLatin1String("TSKNON") && Val(hmi.at(1)) != 0) position = ValInt(Mid(hmi.at(8), 4)) + 1;
    add(QStringLiteral("CMB"), QStringLiteral("selhmi"),
        QStringLiteral("Tarea de Interfaz HMI|52|100|") + QString::number(position) + QStringLiteral("|Ninguno;") +
            core().Tasklist().replace(QLatin1Char('|'), QLatin1Char(';')));
    add(QStringLiteral("SHP"), QString(), QStringLiteral("200|100"));
    const KeypadMap map = keypadMap(recordFields(QStringLiteral(":DVC001"), 11).at(10));
    add(QStringLiteral("GRD"), QStringLiteral("kybgrd"),
        QStringLiteral("<4200|4|17|1;15;30;59|*;*;#;*| ;Posición;Código Tecla;|") + keyRows(keypadCodes(map)));
    add(QStringLiteral("FRW"), QString(), QStringLiteral("-250"));
    add(QStringLiteral("BUT"), QStringLiteral("repon"),
        QStringLiteral("Reponer|XXXX|0|20|Opcionesperifericos|BOTONES"));
}

void PeripheralsSheet::apply() {
    QStringList codes;
    // A row without a third cell gives an empty code, which keypadFromCodes skips.
    for (const QString& row : read(QStringLiteral("GRD"), QStringLiteral("kybgrd")).split(kLF))
        codes << row.split(kCR).value(2);
    std::optional<int> duplicate;
    const KeypadMap map = keypadFromCodes(codes, &duplicate);
    if (duplicate) {
        dialogs().Presentamensajes(QStringLiteral("TIME=5000"),
                                   QStringLiteral("El Código de Tecla %1 Está Asignado a Varias Teclas. "
                                                  "No se Guardaron los Cambios")
                                       .arg(*duplicate),
                                   QStringLiteral("Ok"));
        return;
    }

    const int type = ValInt(read(QStringLiteral("CMB"), QStringLiteral("tipdisp"), QStringLiteral("INDEX")));
    // A negative index, with no type chosen, leaves the stored type alone.
    if (type >= 0) writeFields(QStringLiteral(":DVC012"), {{2, QString::number(type)}});

    // A task that drives the display from its maneuvers is the HMI task, whatever the combo shows.
    QString holder;
    // The search stops at the first task that uses the display, so the lowest number wins when
    // several do.
    const int tasks = core().Tasklistcount();
    for (int k = 0; k < tasks && holder.isEmpty(); ++k)
        if (usesDisplay(QStringLiteral(";") + taskKey(k))) holder = taskKey(k);
    if (holder.isEmpty()) {
        // Undoes the shift made in load: index 3 is task 2, while 0 or no selection stores
        // "TSKNON".
        const int chosen = ValInt(read(QStringLiteral("CMB"), QStringLiteral("selhmi"), QStringLiteral("INDEX")));
        holder = chosen < 1 ? QStringLiteral("TSKNON") : taskKey(chosen - 1);
    }
    writeFields(kHmi, {{8, holder}});
    writeFields(QStringLiteral(":DVC001"), {{10, keypadText(map)}});
}

// Changes the grid only; the identity map reaches the store when the sheet is applied.
void PeripheralsSheet::identity() {
    std::array<int, 16> codes;
    for (int p = 0; p < 16; ++p) codes[p] = p;
    assign(QStringLiteral("GRD"), QStringLiteral("kybgrd"), QString(kLF) + keyRows(codes));
}

}  // namespace sheet
