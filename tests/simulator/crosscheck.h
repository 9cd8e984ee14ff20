#pragma once
// The application that the task simulator and the firmware built from it must run alike,
// tests/fixtures/simulator/cruce.Kvr, with the inputs of every pass and the states its tasks must go through.
//
// Task 0 (CONTADOR) counts the rising edges of its input Pulso (:INP000) in the state Cuenta, which lasts one pass;
// at the third edge it goes to Lleno, where its output pin Listo (an intermediate variable) is on for 90 s
// ("1:30"), then to Fin. Task 1 (SEGUIDOR) has its input pin Aviso connected to task 0's output pin Listo: it is
// in Encendido, with its output pin Luz (:OUT000) on, while Listo is on.
#include <QRegularExpression>
#include <QString>

#include <cstdint>
#include <vector>

#include "common/testenv.h"

namespace crosscheck {

// The firmware's fixed memory (the library places it; the build tests check the addresses).
namespace firmware {
constexpr uint16_t kPassEnd = 0xF000;  // _TASKL24_
constexpr uint16_t kStates = 0x0100;   // _ESTADO_
constexpr uint16_t kValues = 0x0118;   // _BUF03_
constexpr uint16_t kFlags = 0x0128;    // _BUF0C_
constexpr uint16_t kLed = 0x0130;      // _BUFLED_
constexpr uint16_t kOutputs = 0x0132;  // _BUF0B_
}  // namespace firmware

// The linked address of a global of the linker map, -1 when it is not there.
inline int mapAddress(const QString& map, const QString& name) {
    const QRegularExpression line(
        QStringLiteral("^\\s*([0-9A-Fa-f]{4,8})\\s+") + QRegularExpression::escape(name) + QStringLiteral("\\s"),
        QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = line.match(map);
    return m.hasMatch() ? m.captured(1).right(4).toInt(nullptr, 16) : -1;
}

inline QString fixturePath() { return testenv::fixture(QStringLiteral("simulator/cruce.Kvr")); }

// The first input at pass p (from 1): three pulses of 20 passes, 20 passes apart, from pass 40.
inline bool inputOn(int pass) { return pass >= 40 && pass < 160 && (pass - 40) % 40 < 20; }
// Passes enough for the whole sequence at the firmware's 50 to the second.
constexpr int kFirmwarePasses = 5000;

// The states of each task in the order they are entered, from the start pseudo-state (-1).
inline const std::vector<int>& task0States() {
    static const std::vector<int> s{-1, 0, 1, 0, 1, 0, 1, 2, 3};
    return s;
}
inline const std::vector<int>& task1States() {
    static const std::vector<int> s{-1, 0, 1, 0};
    return s;
}

}  // namespace crosscheck
