#pragma once
// Makes the property window one of the main window's tool windows, created on first use, and the target of the
// property-sheet port for as long as this object lives. Sheets and row kinds of other subsystems are added to
// the window when it is created.
#include <functional>
#include <memory>

class Formprop;
class ToolWindowHost;

class FormpropInstall {
public:
    explicit FormpropInstall(ToolWindowHost& main);
    ~FormpropInstall();
    FormpropInstall(const FormpropInstall&) = delete;
    FormpropInstall& operator=(const FormpropInstall&) = delete;

    // Called with the window when it is created (at once when it exists already).
    void addSheets(std::function<void(Formprop&)> installer);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
