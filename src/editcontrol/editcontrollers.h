#pragma once
// Connects the edit controllers to the task editor and the main window: while alive, the editor's events of the
// application view (Moduleedita::MenuAdmon) and of the task views (Moduleedita::MsecAdmon), its "TASK" word and the
// picks of the application and task popups reach them.
#include <memory>

class EditControllers {
public:
    EditControllers();
    ~EditControllers();
    EditControllers(const EditControllers&) = delete;
    EditControllers& operator=(const EditControllers&) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
