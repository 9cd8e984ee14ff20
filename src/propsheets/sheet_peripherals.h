#pragma once
// The peripherals sheet ("PERIFERICOS"): the HMI's interface type, the task that drives it and the code each
// of the 16 keys of its keypad sends.
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

#include "propsheets/sheet_base.h"

namespace sheet {

// The keypad map: entry c is the position (0 to 15) of the key that sends code c.
using KeypadMap = std::array<int, 16>;
// The stored map; an empty or invalid one (an entry missing, or not a whole number from 0 to 15) reads as the
// identity map.
KeypadMap keypadMap(const QString& stored);
// The code each position shows: code c at the position of entry c, the higher code where two entries name
// one position, a position no entry names its own number.
std::array<int, 16> keypadCodes(const KeypadMap& map);
// The map of the codes the 16 key rows carry (row r is position r); a code no row carries keeps its own number
// as position, a cell that is no whole number from 0 to 15 is ignored. The first code carried by two rows,
// when there is one, in duplicate.
KeypadMap keypadFromCodes(const QStringList& codes, std::optional<int>* duplicate = nullptr);
QString keypadText(const KeypadMap& map);

class PeripheralsSheet : public SettingsSheet {
public:
    using SettingsSheet::SettingsSheet;

    void Opcionesperifericos(const QString& pstrOpcion, const QString& pstrArgumentos);

private:
    void load();
    void apply();
    void identity();
};

}  // namespace sheet
