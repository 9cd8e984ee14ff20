#pragma once
// Adds the settings sheets to the property window when it is created: the sheets themselves, the web source
// of the example download and the directory list of the examples folder sheet, placed in the window's cover.
class FormpropInstall;
class Formprop;

namespace sheet {
class FolderListView;
}

// Installs the settings sheets into every property window the installer creates.
void installSettingsSheets(FormpropInstall& install);
// Adds the settings sheets to one window; they live as long as it does. Answers the directory list view.
sheet::FolderListView* addSettingsSheets(Formprop& window);
