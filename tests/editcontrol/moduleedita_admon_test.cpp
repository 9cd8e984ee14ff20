// The entries of the edit controllers: the mode first, a failure logged.
#include <gtest/gtest.h>

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include <stdexcept>

#include "editcontrol/moduleedita.h"
#include "platform/ansicodec.h"
#include "ports/editcontrollerport.h"
#include "store/classcore.h"
#include "store/modulegral.h"

namespace {

// Records the controllers' events; one event word fails.
class Controllers : public EditControllerPort {
public:
    // One line per event, in order of arrival. The mode is read inside the callback, so the line
    // proves which mode was already set when the controller ran.
    QStringList calls;
    QString MenuAdmon(const QString& e, const QString& m, const QString& c, const QString& msg) override {
        calls << QStringLiteral("MenuAdmon|%1|%2|%3|%4|mode=%5").arg(e, m, c, msg, Moduleedita::Leemodo());
        // The call is recorded before this throw. The exception leaves the port, and the edit
        // entry that called it has to turn it into an empty answer.
        if (e == QLatin1String("FALLA")) throw std::runtime_error("failure");
        return QStringLiteral("answer");
    }
    QString MsecAdmon(const QString& e, int t, const QString& m, const QString& c, const QString& msg) override {
        // The integer needs its own arg call, as the overload with several arguments takes only
        // strings. The last call then fills the remaining markers, %3 to %6.
        calls << QStringLiteral("MsecAdmon|%1|%2|%3|%4|%5|mode=%6").arg(e).arg(t).arg(m, c, msg, Moduleedita::Leemodo());
        if (e == QLatin1String("FALLA")) throw std::runtime_error("failure");
        return QStringLiteral("answer");
    }
};

TEST(EditControllers, TheModeComesFirstAndFailuresAreLogged) {
    // The edit state is shared by the whole process, so it is reset here and again at the end to
    // keep tests independent.
    Moduleedita::resetState();
    QTemporaryDir work;
    // The log is read back from Bin under the overridden folder, so that directory is made before
    // anything can fail.
    QDir(work.path()).mkpath(QStringLiteral("Bin"));
    Modulegral::FolderOverride folders(work.path(), QString());

    // Without controllers the mode is still kept and every event answers "".
    EXPECT_EQ(Moduleedita::MenuAdmon(QStringLiteral("MNUAPP"), QStringLiteral("MENU"), QString(), QString()),
              QString());
    EXPECT_EQ(Moduleedita::Leemodo(), QStringLiteral("MENU"));

    Controllers controllers;
    // Declared after the controllers, so the guard is destroyed first and the port does not
    // outlive its object.
    PortGuard<EditControllerPort> guard(&controllers);
    EXPECT_EQ(Moduleedita::MenuAdmon(QStringLiteral("PRPSAVE"), QStringLiteral("EDIT"), QStringLiteral("||1|2"),
                                     QStringLiteral(";TSK000")),
              QStringLiteral("answer"));
    EXPECT_EQ(Moduleedita::MsecAdmon(QStringLiteral("MNUEST"), 3, QStringLiteral("MENU"), QStringLiteral("R:;EST"),
                                     QString()),
              QStringLiteral("answer"));
    // The context "||1|2" carries its own bars, which is why three follow EDIT; the empty message
    // leaves two bars before the second mode.
    EXPECT_EQ(controllers.calls, (QStringList{"MenuAdmon|PRPSAVE|EDIT|||1|2|;TSK000|mode=EDIT",
                                              "MsecAdmon|MNUEST|3|MENU|R:;EST||mode=MENU"}));

    EXPECT_EQ(Moduleedita::MenuAdmon(QStringLiteral("FALLA"), QStringLiteral("EDIT"), QString(), QString()), QString());
    EXPECT_EQ(Moduleedita::MsecAdmon(QStringLiteral("FALLA"), 0, QStringLiteral("MOVE"), QString(), QString()),
              QString());
    // The failing call still leaves its own mode behind: MOVE, not the EDIT of the call before it.
    EXPECT_EQ(Moduleedita::Leemodo(), QStringLiteral("MOVE"));
    const QString log = ansi::readFile(work.path() + QStringLiteral("/Bin/AppErr.log")).text;
    EXPECT_TRUE(log.contains(QStringLiteral("Moduleedit: Func:MenuAdmon - 5")));
    EXPECT_TRUE(log.contains(QStringLiteral("Moduleedit: Func:MsecAdmon - 5")));
    Moduleedita::resetState();
}

}  // namespace
