#pragma once
// Connects the main window to its commands: the menu bar, the hidden popup menus and the toolbar's arrows are
// built or taken over, its toolbar clicks run the command executor, the text window and the task import frame
// are registered as its tool windows, and while alive the command host, the trace button and the text window
// ports reach this main window. Made after the main window's own ports; tests install their fakes after it.
#include <memory>

class Mformpal;
class MainMenus;

class MformpalCommands {
public:
    explicit MformpalCommands(Mformpal& main);
    ~MformpalCommands();
    MformpalCommands(const MformpalCommands&) = delete;
    MformpalCommands& operator=(const MformpalCommands&) = delete;

    MainMenus& menus();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
