/*
 * Gives the property window its settings sheets together with the two helpers they use, a web
 * source and a folder tree drawn in the window's cover frame. One holder object per window keeps
 * all three alive. The tree is built at the first showList; later calls reuse it and move its
 * current item.
 */
#include "propsheets/ui/settingsheets_install.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QTreeView>

#include <memory>

#include "propsheets/settingsheets.h"
#include "propsheets/sheet_examples.h"
#include "propsheets/ui/formprop.h"
#include "propsheets/ui/formprop_install.h"
#include "propsheets/ui/sheetgeometry.h"
#include "propsheets/websource.h"

namespace {

// The directory list "Dirlist" in the window's cover frame: folders only, the current one the folder chosen.
class DirList final : public sheet::FolderListView {
public:
    explicit DirList(QFrame* cover) : m_cover(cover) {}

    void showList(const QString& folder) override {
        ensureBuilt();
        QString path = folder;
        // A folder that does not exist opens the nearest one above it that does (the home folder at last).
        while (!path.isEmpty() && !QFileInfo(path).isDir()) {
            const QString parent = QFileInfo(QDir::cleanPath(path)).path();
            // The root is its own parent, so the path is emptied there and the loop ends. With
            // only /a existing, /a/b/c goes to /a/b and then stops at /a.
            path = parent == path ? QString() : parent;
        }
        // An empty folder skips the loop and arrives here too.
        if (path.isEmpty()) path = QDir::homePath();
        const QModelIndex index = m_model->index(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
        m_tree->setCurrentIndex(index);
        m_tree->scrollTo(index);
        m_tree->expand(index);
        m_cover->setGeometry(sheetpx::rect(120, 480, 5655, 5655));
        m_cover->show();
        m_cover->raise();
        m_tree->show();
    }

    QString currentFolder() const override {
        // Before the first showList there is no tree, and the answer is a null string.
        if (!m_tree) return {};
        return m_model->filePath(m_tree->currentIndex());
    }

    void hideList() override {
        if (m_tree) m_tree->hide();
        m_cover->hide();
    }

private:
    // Both objects are children of the cover, which deletes them.
    void ensureBuilt() {
        if (m_tree) return;
        m_model = new QFileSystemModel(m_cover);
        m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
        m_model->setRootPath(QDir::rootPath());
        m_tree = new QTreeView(m_cover);
        m_tree->setObjectName(QStringLiteral("Dirlist"));
        m_tree->setModel(m_model);
        m_tree->setHeaderHidden(true);
        // Column 0 holds the name; the file details in the others are hidden.
        for (int c = 1; c < m_model->columnCount(); ++c) m_tree->hideColumn(c);
        m_tree->setGeometry(sheetpx::rect(360, 360, 5055, 4815));
    }

    QFrame* m_cover;
    QFileSystemModel* m_model = nullptr;
    QTreeView* m_tree = nullptr;
};

// Owns the sheets and what they use; a child of the window, so it goes with it.
class SheetsHolder final : public QObject {
public:
    // The sheets receive pointers to the source and the folder list, so m_sheets has to stay the
    // last member: it is built after both and destroyed before them.
    explicit SheetsHolder(Formprop& window)
        : QObject(&window), m_folders(window.coverFrame()), m_sheets(window.logic(), &m_source, &m_folders) {}
    sheet::FolderListView* folders() { return &m_folders; }

private:
    sheet::HttpWebSource m_source;
    DirList m_folders;
    sheet::SettingsSheets m_sheets;
};

}  // namespace

// The plain new is owned by the window through the parent passed to QObject.
sheet::FolderListView* addSettingsSheets(Formprop& window) { return (new SheetsHolder(window))->folders(); }

void installSettingsSheets(FormpropInstall& install) {
    install.addSheets([](Formprop& window) { addSettingsSheets(window); });
}
