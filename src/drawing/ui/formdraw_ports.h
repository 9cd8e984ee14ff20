#pragma once
// Connects the drawing subsystem to the main window: the drawing window is registered as its tool window
// "Formdraw", and while alive the drawing port (task import of drawings, documentation commands, the drawing
// menus), the drawing summary port and the drawing prompts reach the drawing store and that window. Made after the
// main window's own ports and commands; tests install their fakes after it.
#include <memory>

class ToolWindowHost;

class FormdrawPorts {
public:
    explicit FormdrawPorts(ToolWindowHost& main);
    ~FormdrawPorts();
    FormdrawPorts(const FormdrawPorts&) = delete;
    FormdrawPorts& operator=(const FormdrawPorts&) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
