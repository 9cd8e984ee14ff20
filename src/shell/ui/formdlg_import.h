#pragma once
// The task import frame of the generic dialog (kind ITK): a grid of the tasks that the application files of one
// folder offer, a folder list to change the folder, and the selection the dialog answers with
// ("file|task|key|folder"). Registered with Formdlg::setFrame("ITK") by its constructor; an object made with new
// goes with its dialog.
#include <QObject>
#include <QString>

#include "widgets/ui/formdlg_frame.h"

class Formdlg;
class QFileSystemModel;
class QFrame;
class QLabel;
class QPushButton;
class QTableWidget;
class QTreeView;

class FormdlgImport : public QObject, public FormdlgFrame {
    Q_OBJECT
public:
    explicit FormdlgImport(Formdlg* dialog);
    ~FormdlgImport() override;

    // The engine: "IMP_LOAD" (folder, used while none is remembered), "IMP_SIZE", "IMP_OPENDIR", "IMP_SELDIR"
    // (the pressed folder button's index), "IMP_SELECT" ("OK" when a data cell is current), "IMP_GETSEL" (the
    // selection text), "IMP_UPDATE", "IMP_ACEPT" (the pending answer), "IMP_TOOLTT" (x, y in twips over the
    // grid's cells). Any other word does nothing and answers "".
    QString Controlimporta(const QString& word, const QString& argument = QString(), const QString& extra = QString());

    // FormdlgFrame.
    void hideFrame() override;
    void showFrame(const QString& kind, const QString& message, const QString& deflt) override;
    void accepting(const QString& kind) override;
    bool declining(const QString& kind) override;
    QString acceptedAnswer(const QString& kind) override;

    // State read by tests.
    QString rememberedFolder() const { return m_folder; }
    int selectedRow() const { return m_row; }
    QTableWidget* grid() const { return m_grid; }
    QFrame* folderFrame() const { return m_framedirlist; }
    QTreeView* folderList() const { return m_dirimport; }
    // Makes folder the one chosen in the folder list.
    void chooseFolder(const QString& folder);
    int frameHeightTwips() const { return m_frameHeight; }
    int gridHeightTwips() const { return m_gridHeight; }

private:
    void gridClicked(int row, int column);
    void folderButton(int index);
    QString chosenFolder() const;
    bool eventFilter(QObject* watched, QEvent* event) override;

    Formdlg* m_dlg;
    bool m_dialogGone = false;
    QFrame* m_frameimport = nullptr;
    QLabel* m_textlabelimport = nullptr;
    QTableWidget* m_grid = nullptr;
    QFrame* m_framedirlist = nullptr;
    QTreeView* m_dirimport = nullptr;
    QFileSystemModel* m_dirModel = nullptr;
    QPushButton* m_commanddirlist[2] = {nullptr, nullptr};

    QString m_folder;  // the folder whose tasks the grid shows; kept for the window's life
    int m_row = 0;     // selected data row and column (from 1), 0 = nothing selected
    int m_column = 0;
    int m_gridHeight = 0;
    int m_frameHeight = 2600;
};
