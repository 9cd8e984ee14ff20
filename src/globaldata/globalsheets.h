#pragma once
// The global data sheets of one property window: the constants, tables and display formats sheets and the LCD
// character-cell row kind, registered with the window's row engine by their procedure names. They must live as
// long as the engine is used.
#include "globaldata/constantssheet.h"
#include "globaldata/displaysheet.h"
#include "globaldata/lcdcontrol.h"
#include "globaldata/tablessheet.h"

class FormpropLogic;

struct GlobalSheets {
    explicit GlobalSheets(FormpropLogic& prop);
    GlobalSheets(const GlobalSheets&) = delete;
    GlobalSheets& operator=(const GlobalSheets&) = delete;

    ConstantsSheet constants;
    TablesSheet tables;
    DisplaySheet display;
    LcdControl lcd;
};
