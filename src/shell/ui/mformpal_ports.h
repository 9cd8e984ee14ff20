#pragma once
// Connects the main window to the logic code: while alive, the ports of the indicators, the generic dialog, the
// desktop services, the main window's names and folders, the file dialogs, the undo controls and the editor
// options reach this main window. Tests install their fakes after it.
#include <memory>

class Mformpal;

class MformpalPorts {
public:
    explicit MformpalPorts(Mformpal& main);
    ~MformpalPorts();
    MformpalPorts(const MformpalPorts&) = delete;
    MformpalPorts& operator=(const MformpalPorts&) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
