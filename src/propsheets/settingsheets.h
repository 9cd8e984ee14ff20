#pragma once
// The settings sheets of the property window, entered in its table of procedures by their names: the input,
// output, task, application, peripherals, communications, trace and function call sheets, the example download
// and the examples folder. They live as long as the window's logic they are given.
#include <memory>

class FormpropLogic;

namespace sheet {

class FolderListView;
class WebSource;

class SettingsSheets {
public:
    // source and folders may be nullptr (no examples are listed; the examples folder is the one given).
    SettingsSheets(FormpropLogic& logic, WebSource* source, FolderListView* folders);
    ~SettingsSheets();
    SettingsSheets(const SettingsSheets&) = delete;
    SettingsSheets& operator=(const SettingsSheets&) = delete;

    struct Sheets;
    Sheets& sheets() { return *m_sheets; }

private:
    std::unique_ptr<Sheets> m_sheets;
};

}  // namespace sheet
