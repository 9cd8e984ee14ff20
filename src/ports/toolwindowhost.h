#pragma once
// The main window as the windows of the subsystems reach it to become its tool windows: a tool window is
// registered by name with its factory, created by it the first time it is touched (placed, hidden, shown) and then
// only hidden and shown until it is unloaded. The main window passes itself to the installers of those windows.
#include <QString>

#include <functional>

class QMdiArea;
class QWidget;

class ToolWindowHost {
public:
    virtual ~ToolWindowHost() = default;

    using ToolWindowFactory = std::function<QWidget*(ToolWindowHost&)>;
    virtual void registerToolWindow(const QString& name, ToolWindowFactory factory) = 0;
    // The window, loaded hidden when it was not loaded; nullptr without a factory or when loading failed.
    virtual QWidget* toolWindow(const QString& name) = 0;
    // The window when loaded, else nullptr.
    virtual QWidget* loadedWindow(const QString& name) const = 0;
    // The main window itself, the parent of its tool windows.
    virtual QWidget* hostWindow() = 0;
    // The frame's area of child windows.
    virtual QMdiArea* mdiArea() const = 0;
    // The task editor's window; nullptr before it is made.
    virtual QWidget* taskEditor() const = 0;
};
