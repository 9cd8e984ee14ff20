#pragma once
// The table editor's frame in the generic dialog (kinds TAB, KTE, ROM and RDR): the message, the "Hex." box,
// the grid with its three floating cell editors and the row menu drawn as a list box. The editing itself is
// TableEditor's; the frame shows its state and reports what the user does.
#include <QObject>
#include <QString>

#include "globaldata/tableeditor.h"
#include "widgets/ui/formdlg_frame.h"

class Formdlg;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollBar;
class QTableWidget;

class FormdlgTables : public QObject, public FormdlgFrame {
    Q_OBJECT
public:
    // Builds the frame's widgets in the dialog and registers it for its four kinds; it goes with the dialog.
    explicit FormdlgTables(Formdlg* dialog);
    ~FormdlgTables() override;

    TableEditor& logic() { return m_logic; }
    QTableWidget* grid() const { return m_grid; }
    QCheckBox* hexBox() const { return m_check; }
    QLineEdit* nameBox() const { return m_name; }
    QLineEdit* valueBox() const { return m_values; }
    QComboBox* chooser() const { return m_chooser; }
    QListWidget* menuList() const { return m_list; }

    // FormdlgFrame.
    void hideFrame() override;
    void hideFloating(bool withMenuList) override;
    void showFrame(const QString& kind, const QString& message, const QString& deflt) override;
    void accepting(const QString& kind) override;
    void entering(const QString& kind) override;
    void applying(const QString& kind) override;
    QString acceptedAnswer(const QString& kind) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Shows the logic's state: grid, editors, menu and sizes.
    void sync();
    void syncEditors();
    void accept();

    Formdlg* m_dlg;
    bool m_dialogGone = false;
    bool m_syncing = false;
    TableEditor m_logic;
    QFrame* m_frame = nullptr;  // Frameeditatablas
    QLabel* m_label = nullptr;
    QCheckBox* m_check = nullptr;
    QTableWidget* m_grid = nullptr;
    QFrame* m_frameName = nullptr;
    QLineEdit* m_name = nullptr;
    QPushButton* m_nameAccept = nullptr;
    QFrame* m_frameValues = nullptr;
    QLineEdit* m_values = nullptr;
    QScrollBar* m_spin = nullptr;
    QLineEdit* m_preview = nullptr;
    QPushButton* m_valuesAccept = nullptr;
    QFrame* m_frameVar = nullptr;
    QComboBox* m_chooser = nullptr;
    QListWidget* m_list = nullptr;
};
