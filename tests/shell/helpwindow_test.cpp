// The help pages and the web page go to the desktop's opener; a desktop that cannot open them gets the pages in the
// program's own window and the web page's address in a message. Real processes are started: the waits are generous
// and assert what happened, not how long it took.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QProcess>
#include <QTextBrowser>

#include "common/testenv.h"
#include "shell/ui/helpwindow.h"
#include "shell/ui/systemdesktop.h"

namespace {

HelpWindow* helpWindow(QWidget* owner) { return owner->findChild<HelpWindow*>(QStringLiteral("Formayuda")); }

// Processes events until the launcher started for a page or address has ended (generous limit).
bool launcherEnded() {
    QDeadlineTimer limit(20000);
    while (qApp->findChild<QProcess*>(QStringLiteral("desktopLauncher")) && !limit.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return !qApp->findChild<QProcess*>(QStringLiteral("desktopLauncher"));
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
        desktop.setLauncher(QLatin1String(c.launcher));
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

TEST(DesktopOpener, AWebAddressTheDesktopCannotOpenIsShownToBeCopied) {
    const QString address = QStringLiteral("http://www.quorvane.com");
    struct Case {
        const char* name;
        const char* launcher;
        bool message;
    };
    const Case cases[] = {
        {"no opener", "/nonexistent/opener-of-documents", true},
        {"the opener finds no browser", "false", true},
        {"the desktop opens it", "true", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QMainWindow main;
        SystemDesktop desktop;
        desktop.setLauncher(QLatin1String(c.launcher));
        EXPECT_TRUE(desktop.openDocument(address));
        ASSERT_TRUE(launcherEnded());
        auto* box = main.findChild<QMessageBox*>(QStringLiteral("Avisodireccion"));
        if (!c.message) {
            EXPECT_EQ(box, nullptr);
            continue;
        }
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isVisible());
        EXPECT_EQ(box->text(),
                  QStringLiteral("No hay un navegador para abrir la página web. Su dirección es:\n\n") + address);
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
        EXPECT_TRUE(label->textInteractionFlags().testFlag(Qt::TextSelectableByKeyboard));
        box->close();
    }
}
