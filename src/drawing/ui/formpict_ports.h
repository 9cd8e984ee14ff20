#pragma once
// Connects the Ladder and plan window to the main window: the window is registered as its tool window
// "Formpict", a child of the frame made on first use, and while alive the tool controller's "LADDER" and
// "CIRCUIT" reach it. Made after the main window's own ports; tests install their fakes after it.
#include <memory>

class ToolWindowHost;

class FormpictPorts {
public:
    explicit FormpictPorts(ToolWindowHost& main);
    ~FormpictPorts();
    FormpictPorts(const FormpictPorts&) = delete;
    FormpictPorts& operator=(const FormpictPorts&) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
