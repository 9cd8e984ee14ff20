#pragma once
// Support of the global data tests: the fixture application Global.Kvr opened with the shipped library in a
// program folder of its own, a property window's row engine without widgets carrying the global data sheets,
// and readers of records and blocks.
#include <QRegularExpression>

#include "globaldata/globalsheets.h"
#include "ports/editorport.h"
#include "propsheets/formprop_logic.h"
#include "store/filestest.h"

// The fixture application: constants Cero, Uno, Velocidad (in use) and Limite; value tables of 4, 1 and 16
// entries; one redirection table (INP005, OUT003); set-points with the array arreglo_1[4] at word position 3;
// event variables EVN000..003 and three events; messages 000..002 (001 in use); device 7, event register 256.
class GlobaldataTest : public FilesTest {
protected:
    void SetUp() override {
        ASSERT_EQ(core.Leerarchivo(testenv::fixture(QStringLiteral("globaldata/Global.Kvr"))), -1);
        indicatorFake.calls.clear();
        dialogFake.calls.clear();
    }

    // Field n of a record ("ALL" the whole field text).
    QString field(const QString& key, int n) { return core.Regpropval(key, QString::number(n)); }
    QString record(const QString& key) { return core.Regpropval(key, QStringLiteral("ALL")); }
    // The record lines of a block, each "<key>fields", in order.
    QStringList block(const QString& name) {
        QStringList lines;
        for (const QString& line : core.Corefile(name).split(QStringLiteral("\r\n")))
            if (line.startsWith(QLatin1Char('<'))) lines << line;
        return lines;
    }
    // Messages the dialog showed.
    QStringList messages() const { return dialogFake.messages(); }

    FakeEditor editorFake;
    PortGuard<EditorPort> editorGuard{&editorFake};
};

// A row engine without a window, with the global data sheets registered.
class SheetTest : public GlobaldataTest {
protected:
    FormpropLogic prop;
    GlobalSheets sheets{prop};

    // The grid text of a sheet's grid, split into rows of cells.
    QList<QStringList> grid(const QString& alias) {
        QList<QStringList> rows;
        for (const QString& row : prop.Leecontrol(QStringLiteral("GRD"), alias, QString()).split(QLatin1Char('\n')))
            rows << row.split(QLatin1Char('\r'));
        return rows;
    }
    sheet::GridModel* gridModel(const QString& alias) {
        const QString& reg = prop.Registrocontroles();
        const QRegularExpression re(QStringLiteral("(\\d\\d)=GRD\\.") + alias + QLatin1Char(';'));
        const QRegularExpressionMatch m = re.match(reg);
        return m.hasMatch() ? prop.grid(m.captured(1).toInt()) : nullptr;
    }
    // A grid event as the grid reports it (mouse over row, column).
    void gridEvent(const QString& alias, int row, int column, int button) {
        sheet::GridModel* g = gridModel(alias);
        ASSERT_NE(g, nullptr);
        g->setMouse(row, column);
        const QRegularExpression re(QStringLiteral("(\\d\\d)=GRD\\.") + alias + QLatin1Char(';'));
        prop.gridMouseReleased(re.match(prop.Registrocontroles()).captured(1).toInt(), button);
    }
    // Chooses the item of the menu popped up last whose caption is given.
    void choose(const QString& caption) {
        const auto& items = prop.menuItems();
        for (int i = 0; i < items.size(); ++i) {
            if (items.at(i).caption == caption) {
                prop.menuChosen(i);
                return;
            }
        }
        ADD_FAILURE() << "no menu item " << caption.toStdString();
    }
    bool itemEnabled(const QString& caption) {
        for (const auto& item : prop.menuItems())
            if (item.caption == caption) return item.enabled;
        return false;
    }
};
