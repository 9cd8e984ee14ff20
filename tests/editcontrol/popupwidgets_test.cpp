// The task popup on the main window's real menus: the controllers' item arrays applied to the actions, a click
// while the popup is open, and the command running once the popup has closed.
#include <gtest/gtest.h>

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QTimer>

#include "editcontrol/editcontroltest.h"
#include "widgets/ui/menus_widgets.h"

namespace {

using namespace editcontroltest;

// The main window's popup service over its menus, as the program installs it.
class MenusPopup : public PopupMenuPort {
public:
    explicit MenusPopup(MainMenus& menus) : m_menus(menus) {}
    std::function<void(QMenu*)> whileOpen;
    void popupMenu(const QString& title, const QMap<QString, PopupArray>& arrays) override {
        for (auto it = arrays.cbegin(); it != arrays.cend(); ++it) m_menus.applyPopupArray(it.key(), it.value());
        QMenu* menu = m_menus.menu(title);
        QTimer::singleShot(0, menu, [this, menu] {
            if (whileOpen) whileOpen(menu);
            menu->close();
        });
        m_menus.execPopup(title);
    }

private:
    MainMenus& m_menus;
};

class PopupWidgets : public EditControlTest {
protected:
    QMainWindow window;
    MainMenus menus{&window};
    MenusPopup popup{menus};
    PortGuard<PopupMenuPort> popupGuard{&popup};
    // The visible action of an item array whose given caption is the text.
    QAction* shown(const QString& array, const QString& caption) {
        for (int i = 0; i < menus.itemCount(array); ++i) {
            QAction* a = menus.item(array, i);
            if (a->isVisible() && menus.itemCaption(array, i) == caption) return a;
        }
        return nullptr;
    }
};

TEST_F(PopupWidgets, AStateMenuPickRunsAfterThePopupClosed) {
    QString seenWhileOpen;
    popup.whileOpen = [&](QMenu*) {
        QAction* remove = shown(QStringLiteral("mnuTskEdicores"), QStringLiteral("Quitar Estado"));
        ASSERT_NE(remove, nullptr);
        EXPECT_EQ(remove->data().toInt(), 26);
        EXPECT_FALSE(shown(QStringLiteral("mnuTskEdicores"), QStringLiteral("Clonar Estado")));
        remove->trigger();
        seenWhileOpen = text().contains(QLatin1String("<;EST001TSK000>")) ? QStringLiteral("intact") : QString();
    };
    event(QStringLiteral("MNUEST"), QStringLiteral("R:;EST001TSK000|N:Estado_2|A:EST001TSK000|F:NAME_TITLE"));
    EXPECT_EQ(seenWhileOpen, QStringLiteral("intact"));
    EXPECT_FALSE(text().contains(QLatin1String("<;EST001TSK000>")));
    EXPECT_EQ(undoPoints(), 1);
}

TEST_F(PopupWidgets, CaptionsKeepTheirAmpersandsAndListsLoadItems) {
    core.Regpropsave(QStringLiteral(":KTE000"), QStringLiteral("Alto&Bajo"));
    QString picked;
    Moduleedita::setCommandObserver(
        [&](const QString& c, const QString& item, const QString&) { picked = c + QLatin1Char('|') + item; });
    popup.whileOpen = [&](QMenu*) {
        QAction* constant = shown(QStringLiteral("mnuTskEdicorvalores"), QStringLiteral("Alto&Bajo = 250"));
        ASSERT_NE(constant, nullptr);
        EXPECT_EQ(constant->text(), QStringLiteral("Alto&&Bajo = 250"));  // shown as text, not as an accelerator
        constant->trigger();
    };
    const QString tokens = QStringLiteral("(;OPR.TIN000.Arranque;CND.LOG.?;ARG.ONN000.ON;); __");
    const QString display = conditionText(tokens);
    event(QStringLiteral("MNUCND"), QStringLiteral("R::TRN000EST000TSK000|N:%1|P:%2|X:0|Y:0|W:0").arg(display, tokens),
          QString::number(display.indexOf(QStringLiteral("ON)")) + 1));
    EXPECT_EQ(picked, QStringLiteral("Seleccion Constantes|Alto&Bajo = 250"));
    // The inline list's items were loaded into the popup and show the task's pins.
    EXPECT_EQ(menus.itemCount(QStringLiteral("mnuTskEdicorvars")), 3);
    EXPECT_EQ(menus.itemCaption(QStringLiteral("mnuTskEdicorvars"), 2), QStringLiteral("Motor"));
}

}  // namespace
