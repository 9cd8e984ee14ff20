/*
 * Shows one input's stored record as sheet rows, writes the edited fields back and exchanges
 * calibration and readings with the controller over Modbus. Opcionesentrada routes the commands,
 * and CARGA has to come first, because it sets m_number, from which the record key and the
 * register addresses are derived. The scan button starts a link scan and a timer whose events copy
 * the scan image into the two text rows; those rows also carry the messages. m_rateHeld and
 * m_savedRate are shared by reading and calibrating: holdRate goes before the traffic and
 * restoreRate after it, once nothing else on the sheet needs the rate.
 */
#include "propsheets/sheet_input.h"

#include <algorithm>

#include "platform/basictext.h"
#include "platform/longwork.h"
#include "ports/commport.h"
#include "ports/dialogport.h"
#include "ports/indicatorport.h"
#include "propsheets/formprop_logic.h"
#include "store/classcore.h"
#include "store/modulegral.h"

using namespace txt;

namespace sheet {

namespace {

// The caption doubles as the button's state: scanButton compares the row's text with it, so load
// and stopReading must set exactly this text.
const QString kStart = QStringLiteral("Iniciar la Lectura");
const QString kEnd = QStringLiteral("Finalizar la Lectura");
const QString kReadingRate = QStringLiteral("9600");
// The rate the line is put back to when the rate it had is not known.
const QString kDefaultRate = QStringLiteral("38400");
// The timer runs independently of the 200 ms in the scan text: a tick shows whatever the image
// holds at that moment and does not ask the controller for anything itself.
constexpr int kReadingPeriodMs = 300;
const QString kNotSent = QStringLiteral("Calibración no Enviada");

// The mask keeps the low byte, so callers shift the high byte down first. Zeros are put in front
// and the last two digits kept: 4 becomes "004", then "04".
QString hex2(int value) { return Right(QStringLiteral("00") + Hex(value & 0xFF), 2); }

QString modbus(const QString& word, const QString& argument, const QString& mode = QString()) {
    return commLink().Modbuscontrol(word, argument, nullptr, mode);
}

// Both apply and scanButton ask this before holdRate, so an attempt with the port closed leaves
// the rate alone.
bool portOpen() { return modbus(QStringLiteral("ESTADO"), QString()).startsWith(QLatin1String("COM")); }

}  // namespace

// A refused number leaves the structure untouched. Calibration blocks lie four registers apart
// because an input has four values: input 3 has its measured value at 0x0413, its presented value
// at 0x0003 and its calibration from 0x080C.
bool inputRegisters(int n, InputRegisters& registers) {
    if (n < 0 || n >= kMappedInputs) return false;
    registers.measured = 0x0410 + n;
    registers.presented = 0x0000 + n;
    registers.calibration = 0x0800 + 4 * n;
    return true;
}

// Empty for an input without registers. For slave "01", input 1 and the values 100, 50, 400, 20
// the text is "01|10|08|04|0004|00,64,00,32,01,90,00,14".
QString calibrationRequest(const QString& slave, int n, const QStringList& values) {
    InputRegisters r;
    if (!inputRegisters(n, r)) return {};
    QStringList bytes;
    for (const QString& text : values) {
        // Clamping comes before the split into bytes, so an out-of-range value ends at the nearest
        // limit instead of wrapping: 70000 is sent as 65535 and -5 as 0.
        const int v = std::clamp(ValInt(text), 0, 0xFFFF);
        bytes << hex2(v >> 8) << hex2(v);
    }
    // The register count is fixed at four whatever the list holds, so the caller must pass exactly
    // four values, in register order.
    return slave + QStringLiteral("|10|") + hex2(r.calibration >> 8) + QLatin1Char('|') + hex2(r.calibration) +
           QStringLiteral("|0004|") + bytes.join(QLatin1Char(','));
}

// Two one-register reads joined by ":". For slave "01" and input 2 they ask for "04|12" with
// function 03 and "00|02" with function 04; showReading relies on their order when it picks
// positions 1 and 5.
QString readingScan(const QString& slave, int n) {
    InputRegisters r;
    if (!inputRegisters(n, r)) return {};
    return QStringLiteral("ON;200;01(04)") + slave + QStringLiteral("|03|") + hex2(r.measured >> 8) + QLatin1Char('|') +
           hex2(r.measured) + QStringLiteral("|0001:05(04)") + slave + QStringLiteral("|04|") + hex2(r.presented >> 8) +
           QLatin1Char('|') + hex2(r.presented) + QStringLiteral("|0001");
}

// The cast makes the result unsigned even where the hexadecimal text is read as a signed 16-bit
// number: "FFFF" gives 65535, not -1.
QString imageValue(const QString& image, int start) {
    return QString::number(static_cast<quint16>(ValInt(QStringLiteral("&H") + Mid(image, start, 4))));
}

int InputSheet::inputNumber() const { return ValInt(m_number); }

// Read from the store at each call and not kept, so a changed device record counts from the next
// request on.
QString InputSheet::slaveId() const {
    return Modulegral::Rellenados(core().Regpropval(QStringLiteral(":DVC003"), QStringLiteral("4")));
}

// APLICA leaves the sheet working, while ACEPTA also ends the reading and gives the rate back.
// Button and timer arguments are the row names given in load; other words are ignored.
void InputSheet::Opcionesentrada(const QString& pstrOpcion, const QString& pstrArgumentos) {
    if (pstrOpcion == QLatin1String("CARGA")) load(pstrArgumentos);
    else if (pstrOpcion == QLatin1String("APLICA")) apply(false);
    else if (pstrOpcion == QLatin1String("ACEPTA")) apply(true);
    else if (pstrOpcion == QLatin1String("CANCELA")) close();
    else if (pstrOpcion == QLatin1String("BOTONES") && pstrArgumentos == QLatin1String("scan")) scanButton();
    else if (pstrOpcion == QLatin1String("BOTONES") && pstrArgumentos == QLatin1String("repone")) factoryCalibration();
    else if (pstrOpcion == QLatin1String("EVENTO") && pstrArgumentos == QLatin1String("timread")) showReading();
}

// The digits are taken from position 5: ":INP003" gives the number "003" for the key and "Inp3"
// for the title. m_number must be set before the record is read, since key() is built from it.
void InputSheet::load(const QString& argument) {
    m_number = Mid(argument, 5, 3);
    m_workShown.clear();
    start(QStringLiteral("Opciones de la Entrada:  Inp") + NumText(Val(Mid(argument, 5))));
    const QStringList fields = recordFields(key(), 18);
    // The added separators guarantee that indexes 0 to 3 exist even when the stored field is empty
    // or short; the missing values then show as blanks.
    const QStringList calibration = (fields.at(11) + QStringLiteral(";;;;;")).split(QLatin1Char(';'));
    const QStringList factory = (fields.at(17) + QStringLiteral(";;;;;")).split(QLatin1Char(';'));

    const QString tab = QStringLiteral("TAB");
    const QString val = QStringLiteral("VAL");
    const QString shp = QStringLiteral("SHP");
    const QString txtKind = QStringLiteral("TXT");
    const QString but = QStringLiteral("BUT");
    const QString dots = QString(40, QLatin1Char('.'));
    add(tab, QString(), QStringLiteral("Calibración|300|500"));
    add(QStringLiteral("HLP"), QString(),
        QStringLiteral("3|Se debe hacer la medición en dos puntos distantes, utilizando un instrumento patrón. "
                       "Digitar en las casillas la medición interna del autómata y lo que indica el instrumento"));
    add(QStringLiteral("FRW"), QString(), QStringLiteral("200"));
    // Field 11 holds both measured values and then both presented ones, while the rows go point by
    // point, hence the index order 0, 2, 1, 3. The factory's high measured value is the upper
    // limit of both measured rows.
    add(val, QStringLiteral("MedcH"),
        QStringLiteral("Valor Medido para el Punto Alto|70|100|0|") + factory.at(0) + QStringLiteral("|1|") +
            calibration.at(0));
    add(val, QStringLiteral("PresH"),
        QStringLiteral("Valor a Presentar para el Punto Alto|70|100|0|9999|1|") + calibration.at(2));
    add(shp, QString(), QStringLiteral("100|200"));
    add(val, QStringLiteral("MedcL"),
        QStringLiteral("Valor Medido para el Punto Bajo|70|100|0|") + factory.at(0) + QStringLiteral("|1|") +
            calibration.at(1));
    add(val, QStringLiteral("PresL"),
        QStringLiteral("Valor a Presentar para el Punto Bajo|70|100|0|9999|1|") + calibration.at(3));
    add(shp, QString(), QStringLiteral("100|200"));
    add(but, QStringLiteral("scan"), kStart + QStringLiteral("|XXXX|0|38|Opcionesentrada|BOTONES"));
    add(txtKind, QStringLiteral("txt1"), dots + QStringLiteral("        Valor Medido|70|100|WT|"));
    add(but, QStringLiteral("repone"), QStringLiteral("Repone Calibración|XXXX|0|38|Opcionesentrada|BOTONES"));
    add(txtKind, QStringLiteral("txtxxx"), QStringLiteral("...|10|12|WT|"));
    add(txtKind, QStringLiteral("txt2"), dots + QStringLiteral("       Valor Presenta|70|100|WT|"));
    add(shp, QString(), QStringLiteral("200|200"));
    // Created with period 0, the same value stopReading sets; scanButton gives it a running
    // period.
    add(QStringLiteral("TIM"), QStringLiteral("timread"), QStringLiteral("0|Opcionesentrada|EVENTO"));

    // Field 14 packs a logic digit and a hexadecimal threshold: "0800" shows 2048 with the box
    // ticked, "1800" the same threshold with it clear.
    const QString config = fields.at(14);
    add(tab, QString(), QStringLiteral("Configuración|300|500"));
    add(QStringLiteral("HLP"), QString(),
        QStringLiteral("4|Este menú permite configurar el punto de comparación para el cálculo de las entradas "
                       "digitales. También se puede seleccionar la lógica de la entrada digital."));
    add(QStringLiteral("FRW"), QString(), QStringLiteral("200"));
    add(val, QStringLiteral("umbral"),
        QStringLiteral("Valor del umbral digital|70|100|0|4095|1|") +
            NumText(Val(QStringLiteral("&H") + Mid(config, 2))));
    add(val, QStringLiteral("muestreo"),
        QStringLiteral("Período de muestreo de la entrada|70|100|1|256|1|") + NumText(Val(fields.at(5))));
    // The box is ticked for negative logic ("0"); only the logic digit's lowest bit counts.
    const int negative = (ValInt(Left(config, 1)) ^ 1) & 1;
    add(QStringLiteral("CHK"), QStringLiteral("logic"),
        QStringLiteral("Puerto con lógica Negativa. Aplica a tipo F, C|0|100|LF|") + QString::number(negative));
    add(shp, QString(), QStringLiteral("100|200"));
}

// Forgets the shown work word, so that a work ending later does not erase a newer message. A
// caller that shows such a word must therefore set m_workShown after this call.
void InputSheet::status(const QString& first, const QString& second) {
    m_workShown.clear();
    assign(QStringLiteral("TXT"), QStringLiteral("txt1"), first);
    assign(QStringLiteral("TXT"), QStringLiteral("txt2"), second);
}

void InputSheet::workEnded(const QString& word) {
    if (m_workShown.isEmpty() || word != m_workShown) return;
    m_workShown.clear();
    // What was not sent stays said; what was under way is no longer (unless another sheet has the rows now).
    if (read(QStringLiteral("TXT"), QStringLiteral("txt2")) == word)
        assign(QStringLiteral("TXT"), QStringLiteral("txt2"), QString());
}

// The rate is saved on the first call only. A calibration sent during a reading calls this again,
// and reading the rate then would save 9600 as the one to go back to.
void InputSheet::holdRate() {
    if (!m_rateHeld) {
        m_savedRate = Trim(modbus(QStringLiteral("READBAUD"), QString()));
        m_rateHeld = true;
    }
    modbus(QStringLiteral("SETBAUD"), kReadingRate);
}

// Does nothing when no rate is held, so close may call it on a sheet that never talked. A saved
// text that is not a positive number is replaced by the default rate.
void InputSheet::restoreRate() {
    if (!m_rateHeld) return;
    m_rateHeld = false;
    modbus(QStringLiteral("SETBAUD"), ValInt(m_savedRate) > 0 ? m_savedRate : kDefaultRate);
}

// Returns early when this sheet has no reading, so a scan it did not start is not switched off.
// The rate is left to the callers, which restore it afterwards, once the scan is off.
void InputSheet::stopReading() {
    if (!m_reading) return;
    m_reading = false;
    assign(QStringLiteral("BUT"), QStringLiteral("scan"), kStart);
    assign(QStringLiteral("TIM"), QStringLiteral("timread"), QStringLiteral("0"));
    modbus(QStringLiteral("BARRIDO"), QStringLiteral("OFF"));
}

// The record is stored first and the controller addressed second, so the options stay saved even
// when the port is closed or the calibration is refused.
void InputSheet::apply(bool accept) {
    const QString v = QStringLiteral("VAL");
    // This order, high and low measured, then high and low presented, serves both the stored field
    // and the controller's registers; changing it would swap values in both.
    const QStringList calibration{read(v, QStringLiteral("MedcH")), read(v, QStringLiteral("MedcL")),
                                  read(v, QStringLiteral("PresH")), read(v, QStringLiteral("PresL"))};
    // Inverse of the unpacking in load: a ticked box gives "0", and the threshold is padded to
    // three hexadecimal digits, so 16 becomes "00010" and then "010". Three digits hold up to
    // 4095, the row's limit.
    const QString config = QString::number((ValInt(read(QStringLiteral("CHK"), QStringLiteral("logic"))) ^ 1) & 1) +
                           Right(QStringLiteral("000") + Hex(ValInt(read(v, QStringLiteral("umbral")))), 3);
    const int period = ValInt(read(v, QStringLiteral("muestreo")));

    // Only the three fields the sheet edits are written; an input record too short to hold them is reported.
    if (core().Regpropval(key(), QStringLiteral("ALL")).count(QLatin1Char('|')) >= 15) {
        writeFields(
            key(),
            {{5, QString::number(period < 1 ? 1 : period)}, {11, calibration.join(QLatin1Char(';'))}, {14, config}});
    } else {
        dialogs().Presentamensajes(QStringLiteral("TIME=3000"),
                                   QStringLiteral("El Registro de la Entrada Inp") + NumText(inputNumber()) +
                                       QStringLiteral(" está Incompleto: no se Guardaron sus Opciones"),
                                   QStringLiteral("Ok"));
    }

    // The checks run from port to register map to long work, and holdRate is reached only when all
    // have passed, so a calibration that cannot go out does not touch the rate.
    InputRegisters registers;
    if (!portOpen()) {
        status(QStringLiteral("Para Calibrar"), QStringLiteral("Debe Abrir el Puerto"));
    } else if (!inputRegisters(inputNumber(), registers)) {
        status(QStringLiteral("La Entrada no Tiene Registros"), QStringLiteral("de Calibración en el Autómata"));
    } else if (const QString work = LongWork::running(); !work.isEmpty()) {
        // The line is the long work's (a download holds it): the write is not sent, and the sheet and the status line
        // say why.
        workRefuses();
        status(kNotSent, work);
        // Set after status, which clears it; in the other order workEnded would find nothing to
        // remove.
        m_workShown = work;
    } else {
        holdRate();
        // "NOSEND" means nothing went out, "EXC:" is followed by the exception's number and an
        // empty answer means that no reply came. Whatever else comes back counts as accepted.
        const QString answer = modbus(QStringLiteral("ENVIA"),
                                      calibrationRequest(slaveId(), inputNumber(), calibration),
                                      QStringLiteral("VERIFY_EXC"));
        if (answer == QLatin1String("NOSEND")) status(kNotSent, QStringLiteral("Revise el Puerto Serial"));
        else if (answer.startsWith(QLatin1String("EXC:")))
            status(QStringLiteral("Calibración Rechazada"), QStringLiteral("Excepción Modbus ") + Mid(answer, 5));
        else if (answer.isEmpty())
            status(QStringLiteral("Calibración Enviada"), QStringLiteral("Sin Respuesta del Autómata"));
        else status(QStringLiteral("Calibración Enviada"), QStringLiteral("y Aceptada por el Autómata"));
        // A running reading still needs the rate; it is then restored when that reading ends.
        if (!m_reading) restoreRate();
    }
    if (accept) close();
}

void InputSheet::scanButton() {
    // Any caption but the start text counts as a running reading, so this press ends it. Stopping
    // comes before the long work check and thus stays possible during one.
    if (read(QStringLiteral("BUT"), QStringLiteral("scan")) != kStart) {
        stopReading();
        restoreRate();
        return;
    }
    // The reading's scan would wait for the port under a long work (a download) with the rate held meanwhile: it
    // starts once the work is over.
    if (workRefuses()) return;
    InputRegisters registers;
    if (!portOpen()) {
        status(QStringLiteral("Para Comunicar"), QStringLiteral("Debe Abrir el Puerto"));
        return;
    }
    if (!inputRegisters(inputNumber(), registers)) {
        status(QStringLiteral("La Entrada no Tiene Registros"), QStringLiteral("de Lectura en el Autómata"));
        return;
    }
    // The rate is set before the scan starts, so its first request already goes out at the reading
    // rate. With m_reading set, a later stop or close knows there is a scan to end.
    holdRate();
    m_reading = true;
    assign(QStringLiteral("TIM"), QStringLiteral("timread"), QString::number(kReadingPeriodMs));
    assign(QStringLiteral("BUT"), QStringLiteral("scan"), kEnd);
    modbus(QStringLiteral("BARRIDO"), readingScan(slaveId(), inputNumber()));
}

// Goes through status, so during a reading the next tick replaces any message in the two rows, a
// calibration result included.
void InputSheet::showReading() {
    const QString image = modbus(QStringLiteral("LECTURA"), QString());
    status(imageValue(image, 1), imageValue(image, 5));
}

// Fills the rows only; nothing is stored or sent until the sheet is applied. With fewer than four
// factory values the rows stay as they are.
void InputSheet::factoryCalibration() {
    const QStringList factory = recordFields(key(), 18).at(17).split(QLatin1Char(';'));
    if (factory.size() < 4) return;
    const QString v = QStringLiteral("VAL");
    assign(v, QStringLiteral("MedcH"), factory.at(0));
    assign(v, QStringLiteral("MedcL"), factory.at(1));
    assign(v, QStringLiteral("PresH"), factory.at(2));
    assign(v, QStringLiteral("PresL"), factory.at(3));
}

// Both calls check their own flag, so closing twice, or without having talked, has no effect.
void InputSheet::close() {
    stopReading();
    restoreRate();
}

}  // namespace sheet
