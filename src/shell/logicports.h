#pragma once
// Connects the application object to the logic of the subsystems above it: while alive, its load and save reach
// the drawing store, the CPU simulator's pseudo-code and the compiler's operand lists, the main window's commands
// reach its editing operations, the task editor's events and the task popup's picks reach the edit controllers, the
// subsystems reach the tool controller and the menu widgets reach the commands.
// The program and the test and benchmark programs keep one for their whole run.
#include <memory>

class LogicPorts {
public:
    LogicPorts();
    ~LogicPorts();
    LogicPorts(const LogicPorts&) = delete;
    LogicPorts& operator=(const LogicPorts&) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
