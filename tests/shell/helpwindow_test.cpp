// The help pages go to the desktop's opener; a desktop that cannot open them gets them in the program's own
// window. Real processes are started: the waits are generous and assert what happened, not how long it took.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QMainWindow>
#include <QProcess>
#include <QTextBrowser>

#include "common/testenv.h"
#include "shell/ui/helpwindow.h"
#include "shell/ui/systemdesktop.h"

namespace {

HelpWindow* helpWindow(QWidget* owner) { return owner->findChild<HelpWindow*>(QStringLiteral("Formayuda")); }

// Processes events until the launcher started for a page has ended (generous limit).
bool launcherEnded() {
    QDeadlineTimer limit(20000);
    while (qApp->findChild<QProcess*>(QStringLiteral("helpLauncher")) && !limit.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return !qApp->findChild<QProcess*>(QStringLiteral("helpLauncher"));
}

}  // namespace

TEST(HelpWindow, PagesTheDesktopCannotOpenAreShownInTheProgramsWindow) {
    const QString page = testenv::programDir() + QStringLiteral("/help/1030.html");
    ASSERT_TRUE(QFileInfo::exists(page));
    struct Case {
        const char* name;
        const char* launcher;
        bool window;
    };
    const Case cases[] = {
        {"no opener", "/nonexistent/opener-of-documents", true},
        {"the opener finds no program", "false", true},
        {"the desktop opens it", "true", false},
    };
    for (const Case& c : cases) {
        QMainWindow main;
        SystemDesktop desktop;
        desktop.setHelpLauncher(QLatin1String(c.launcher));
        desktop.openHelp(page);
        ASSERT_TRUE(launcherEnded()) << c.name;
        HelpWindow* help = helpWindow(&main);
        if (!c.window) {
            EXPECT_TRUE(!help || !help->isVisible()) << c.name;
            continue;
        }
        ASSERT_NE(help, nullptr) << c.name;
        EXPECT_TRUE(help->isVisible()) << c.name;
        EXPECT_EQ(help->windowTitle(), QStringLiteral("Ayudas de Varnok"));
        EXPECT_EQ(help->browser()->source().toLocalFile(), page) << c.name;
        EXPECT_TRUE(help->browser()->toPlainText().contains(QStringLiteral("La vista de la aplicación"))) << c.name;
        // Its links lead to the other pages.
        help->browser()->setSource(QUrl(QStringLiteral("index.html")));
        EXPECT_TRUE(help->browser()->toPlainText().contains(QStringLiteral("Ayudas de Varnok"))) << c.name;
    }
}
