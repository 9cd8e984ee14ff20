#pragma once
// The example download sheet ("IMPORT"), which lists the example applications of the maker's web server and
// downloads the chosen one into the examples folder, and the examples folder sheet ("DIRLIST"), in which the
// user picks that folder in a directory list.
#include <QString>
#include <QStringList>

#include "propsheets/sheet_base.h"

namespace sheet {

class WebSource;

// The names of the example listing, in order; "|" cannot stand in a name and drops it. isListing tells
// whether the answer is a listing at all (it begins with "<EJEMPLOS>").
QStringList exampleNames(const QString& answer, bool* isListing = nullptr);
// Whether a name can be fetched and saved as a file of the examples folder: not empty, not beginning with ".",
// without "\", "/", ":", ".." or control characters.
bool isExampleName(const QString& name);

class ExamplesSheet : public SettingsSheet {
public:
    ExamplesSheet(FormpropLogic& logic, WebSource* source) : SettingsSheet(logic), m_source(source) {}

    void Opcionesimporta(const QString& pstrOpcion, const QString& pstrArgumentos);

private:
    void load(const QString& argument);
    void download();
    // The outcome of a download, as the status line shows it.
    QString downloadStatus(const QString& name);

    WebSource* m_source;
    QString m_argument;
    bool m_busy = false;
};

// The directory list of the examples folder sheet, which the window places in its cover frame.
class FolderListView {
public:
    virtual ~FolderListView() = default;
    // Shows the list in front of the sheet, opened on a folder.
    virtual void showList(const QString& folder) = 0;
    // The folder opened in the list.
    virtual QString currentFolder() const = 0;
    virtual void hideList() = 0;
};

class FolderSheet : public SettingsSheet {
public:
    FolderSheet(FormpropLogic& logic, FolderListView* view) : SettingsSheet(logic), m_view(view) {}

    void Opcionesdirlist(const QString& pstrOpcion, const QString& pstrArgumentos);

private:
    FolderListView* m_view;
    QString m_argument;
};

}  // namespace sheet
