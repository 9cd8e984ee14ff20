#pragma once
// The settings that several parts of the program share for a run: the six editor options and the gateway window's
// scan parameters. The main window reads them from the settings group "Options" at start-up and writes them back
// at shut-down.
#include <QString>

namespace Modulegral {

// The six shared editor options with their defaults, in the order in which they are read and written.
struct OptionKey {
    const char* key;
    const char* deflt;
};
inline constexpr OptionKey kOptionKeys[] = {
    {"Opcion_Clickizquierdo", "0"}, {"Opcion_Moverfondo", "0"},   {"Opcion_Edicionrapida", "1"},
    {"Opcion_Opcionfuncion", "1"},  {"Opcion_LineasCurvas", "1"}, {"Opcion_VerCoordenadas", "0"},
};

// The six shared editor options ("Opcion_Clickizquierdo" ...), "0" or "1", held for the whole run; an
// unknown key answers "".
QString option(const QString& key);
void setOption(const QString& key, const QString& value);
// The gateway window's remembered scan parameters.
QString Leeparamremoto();
void Fijaparamremoto(const QString& text);

}  // namespace Modulegral
