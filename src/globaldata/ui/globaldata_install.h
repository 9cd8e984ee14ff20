#pragma once
// Puts the global data editors into the program: the constants, tables and display formats sheets with the LCD
// character-cell row kind into the property window, and the events window as the main window's tool window
// "Formeven" (the target of the events port while this object lives).
#include <memory>

class FormpropInstall;
class MainMenus;
class ToolWindowHost;

class GlobaldataInstall {
public:
    GlobaldataInstall(ToolWindowHost& main, FormpropInstall& properties, MainMenus& menus);
    ~GlobaldataInstall();
    GlobaldataInstall(const GlobaldataInstall&) = delete;
    GlobaldataInstall& operator=(const GlobaldataInstall&) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
