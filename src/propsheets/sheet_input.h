#pragma once
// The input sheet ("ENTRADAS"): one physical input's calibration points, digital threshold, sampling period
// and logic, with the controller's measured and presented values of the input read live over Modbus and the
// calibration written to the controller when the sheet is applied.
//
// The sheet changes the serial line's rate only while it talks to the controller: the rate found before its
// first change is put back when the reading ends, after a calibration write without a reading running, and
// when the sheet closes. A sheet that talked to nobody touches neither the rate nor the link's scan.
#include <QString>

#include "platform/longwork.h"
#include "propsheets/sheet_base.h"

namespace sheet {

// The controller registers of an input: its measured value (holding register), its presented value (input
// register) and its four calibration registers, one addressing rule for reading and writing.
struct InputRegisters {
    int measured = 0;
    int presented = 0;
    int calibration = 0;
};
// The controller holds the registers of this many inputs (0 to kMappedInputs - 1): its input registers
// from 0x0000 end where the outputs' begin, at 0x0008.
constexpr int kMappedInputs = 8;
// The registers of input n; false for an input the controller's register map cannot hold.
bool inputRegisters(int n, InputRegisters& registers);

// The Modbus request record that writes the four calibration values (each held within 16 bits, high byte
// first) of input n for a slave id text.
QString calibrationRequest(const QString& slave, int n, const QStringList& values);
// The scan text that reads input n's measured and presented values every 200 ms into image positions 1 and 5.
QString readingScan(const QString& slave, int n);
// The 16-bit unsigned value of four hexadecimal characters of the scan image from position start (from 1);
// "0" when none are there.
QString imageValue(const QString& image, int start);

class InputSheet : public SettingsSheet {
public:
    using SettingsSheet::SettingsSheet;

    void Opcionesentrada(const QString& pstrOpcion, const QString& pstrArgumentos);

    // Whether the sheet has the line at its reading rate, and whether its scan runs.
    bool holdsRate() const { return m_rateHeld; }
    bool reading() const { return m_reading; }

private:
    void load(const QString& argument);
    void apply(bool accept);
    void scanButton();
    void showReading();
    void factoryCalibration();
    void close();

    QString key() const { return QStringLiteral(":INP") + m_number; }
    int inputNumber() const;
    QString slaveId() const;
    void status(const QString& first, const QString& second);
    // Puts the line at the reading rate, remembering the rate it had.
    void holdRate();
    void restoreRate();
    void stopReading();

    QString m_number;  // the three digits of the input's key
    bool m_rateHeld = false;
    QString m_savedRate;
    bool m_reading = false;
    // The word of the long work that kept a calibration from going out, while the sheet shows it: it goes when the
    // work ends.
    QString m_workShown;
    LongWork::Ends m_workEnds{[this](const QString& word) { workEnded(word); }};

    void workEnded(const QString& word);
};

}  // namespace sheet
