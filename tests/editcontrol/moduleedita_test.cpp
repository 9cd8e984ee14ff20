// The edit state: open-task list, current state, record counter and simulated-time clock.
#include <gtest/gtest.h>

#include <QStringList>

#include "editcontrol/moduleedita.h"
#include "store/classcore.h"

namespace {

class EditState : public ::testing::Test {
protected:
    EditState() { Moduleedita::resetState(); }
    ~EditState() override { Moduleedita::resetState(); }
    void openTasks(const QString& list) {
        core.setCoreText(QStringLiteral("\r\n<IFZ>x\r\n<:DVC010>Tareas abiertas|0|0|") + list +
                         QStringLiteral("|||||\r\n</IFZ>\r\n<TSK>Tareas\r\n<;TSK000>A\r\n</TSK000>\r\n<;TSK001>B\r\n"
                                        "</TSK001>\r\n<;TSK002>C\r\n</TSK002>\r\n</TSK>"));
    }
    Classcore core;
    PortGuard<Classcore> guard{&core};
};

TEST_F(EditState, OpenTaskList) {
    struct Case {
        const char* list;
        int n;
        const char* answer;
    };
    const Case cases[] = {
        {";TSK000:;TSK002:", 0, ";TSK000:;TSK002:"},
        {";TSK000:;TSK002:", -3, ";TSK000:;TSK002:"},
        {";TSK000:;TSK002:", 1, "TSK002"},
        {";TSK000:;TSK002:", 2, "TSK000"},
        {";TSK000:;TSK002:", 3, "TSK000"},  // fewer entries: the whole list is taken from its start
        {" ;TSK005: ", 1, "TSK005"},        // blanks trimmed
        {" ", 0, ""},
        {" ", 1, ""},
        {";EST005:", 1, ""},
        {"", 1, ""},
    };
    for (const Case& c : cases) {
        openTasks(QString::fromUtf8(c.list));
        EXPECT_EQ(Moduleedita::Tareasabiertas(c.n), QString::fromUtf8(c.answer)) << c.list << " " << c.n;
    }
    core.setCoreText(QString());
    EXPECT_EQ(Moduleedita::Tareasabiertas(1), QString());
}

TEST_F(EditState, RecordCounter) {
    openTasks(QString());
    EXPECT_EQ(Moduleedita::Cuentaregistros(QStringLiteral(";TSK")), 3);
    EXPECT_EQ(Moduleedita::Cuentaregistros(QStringLiteral(":DVC")), 1);
    EXPECT_EQ(Moduleedita::Cuentaregistros(QStringLiteral("/TSK")), 4);  // a prefix: "</TSK>" counts too
    EXPECT_EQ(Moduleedita::Cuentaregistros(QStringLiteral(";EST")), 0);

    core.setCoreText(QStringLiteral("\r\n<:X>").repeated(10005));
    EXPECT_EQ(Moduleedita::Cuentaregistros(QStringLiteral(":X")), 10000);
}

TEST_F(EditState, CurrentStateAndFocus) {
    openTasks(QStringLiteral(";TSK001:;TSK002:"));
    Moduleedita::Fijaestado(QStringLiteral("xx;EST012TSK002"));
    EXPECT_EQ(Moduleedita::Leeestado(), QStringLiteral("EST012TSK002"));
    Moduleedita::Fijaestado(QStringLiteral(";EST650TSK001"));  // special blocks never become current
    EXPECT_EQ(Moduleedita::Leeestado(), QStringLiteral("EST012TSK002"));
    Moduleedita::Fijaestado(QStringLiteral("sin estado"));
    EXPECT_EQ(Moduleedita::Leeestado(), QStringLiteral("EST012TSK002"));
    EXPECT_EQ(Moduleedita::Estadoenfoque(), QStringLiteral("EST012TSK002"));  // already in the focus task

    Moduleedita::Fijaestado(QStringLiteral(";EST300TSK001"));
    EXPECT_EQ(Moduleedita::Leeestado(), QStringLiteral("EST300TSK001"));
    EXPECT_EQ(Moduleedita::Estadoenfoque(), QStringLiteral("EST000TSK002"));  // moved into the focus task

    openTasks(QStringLiteral(" "));
    EXPECT_EQ(Moduleedita::Estadoenfoque(), QString());
    EXPECT_EQ(Moduleedita::Leeestado(), QString());

    Moduleedita::Fijamodo(QStringLiteral("SIZE_BLOK_TSK"));
    EXPECT_EQ(Moduleedita::Leemodo(), QStringLiteral("SIZE_BLOK_TSK"));

    EXPECT_EQ(Moduleedita::Clavetarea(QStringLiteral(";EST003TSK002")), QStringLiteral("TSK002"));
    EXPECT_EQ(Moduleedita::Clavetarea(QStringLiteral("TSK002")), QStringLiteral("TSK002"));
    EXPECT_EQ(Moduleedita::Clavetarea(QStringLiteral("SK002")), QString());
    EXPECT_EQ(Moduleedita::Clavetarea(QStringLiteral(";EST003")), QString());
}

TEST_F(EditState, OpeningClosingAndFocusingTaskWindows) {
    openTasks(QStringLiteral(";TSK002:;TSK005:"));
    Moduleedita::Abretarea(QStringLiteral(";TSK002"));  // already open: moves to the end, becomes the focus
    EXPECT_EQ(Moduleedita::Tareasabiertas(0), QStringLiteral(";TSK005:;TSK002:"));
    EXPECT_EQ(Moduleedita::Leeestado(), QStringLiteral("EST000TSK002"));
    Moduleedita::Abretarea(QStringLiteral(";EST004TSK001"));  // any reference ending in a task key
    EXPECT_EQ(Moduleedita::Tareasabiertas(0), QStringLiteral(";TSK005:;TSK002:;TSK001:"));
    const QString before = core.coreText();
    Moduleedita::Abretarea(QStringLiteral(";EST004"));  // no task key: nothing
    Moduleedita::Cierratarea(QStringLiteral("SK001"));
    EXPECT_EQ(core.coreText(), before);

    // Focusing: only a task that is open and not the focus task.
    EXPECT_EQ(Moduleedita::Enfocatarea(QStringLiteral(";TSK001")), QString());  // already the focus
    EXPECT_EQ(Moduleedita::Enfocatarea(QStringLiteral(";TSK007")), QString());  // not open: not opened
    EXPECT_EQ(Moduleedita::Tareasabiertas(0), QStringLiteral(";TSK005:;TSK002:;TSK001:"));
    EXPECT_EQ(Moduleedita::Enfocatarea(QStringLiteral(";EST001TSK005")), QStringLiteral("TSK005"));
    EXPECT_EQ(Moduleedita::Tareasabiertas(0), QStringLiteral(";TSK002:;TSK001:;TSK005:"));

    // Closing: the new focus task's first state becomes current; closing a task that is not open still writes.
    Moduleedita::Cierratarea(QStringLiteral(";TSK005"));
    EXPECT_EQ(Moduleedita::Tareasabiertas(0), QStringLiteral(";TSK002:;TSK001:"));
    EXPECT_EQ(Moduleedita::Leeestado(), QStringLiteral("EST000TSK001"));
    Moduleedita::Cierratarea(QStringLiteral(";TSK002"));
    Moduleedita::Cierratarea(QStringLiteral(";TSK001"));  // the only open task
    EXPECT_EQ(core.Regpropval(QStringLiteral(":DVC010"), QStringLiteral("3")), QStringLiteral(" "));
    EXPECT_EQ(Moduleedita::Tareasabiertas(0), QString());
    EXPECT_EQ(Moduleedita::Leeestado(), QStringLiteral("EST000"));
    EXPECT_EQ(Moduleedita::Estadoenfoque(), QString());
}

TEST_F(EditState, PopupGate) {
    // Show code 2 always shows; code 0 not while a popup shows, and the refusal clears the flag.
    EXPECT_TRUE(Moduleedita::popupGate(0));
    Moduleedita::setPopupPending(-1);  // a popup shows
    EXPECT_TRUE(Moduleedita::popupGate(2));
    EXPECT_FALSE(Moduleedita::popupGate(0));
    EXPECT_EQ(Moduleedita::popupPending(), 0);
    EXPECT_TRUE(Moduleedita::popupGate(0));
}

TEST_F(EditState, SimulatedTimeClock) {
    QStringList shown;
    Moduleedita::setClockView([&shown](const QString& text, bool visible) {
        shown << text + (visible ? QStringLiteral("+") : QStringLiteral("-"));
    });
    // Hiding or showing before the first computation keeps the clock's initial text.
    Moduleedita::Relojsimulacion(QStringLiteral("HID_TIM"));
    EXPECT_EQ(shown.takeFirst(), QStringLiteral("0:0:0.0-"));
    Moduleedita::Relojsimulacion(QStringLiteral("INI_TIM"));
    EXPECT_EQ(Moduleedita::clockText(), QStringLiteral("0:00.00"));
    EXPECT_TRUE(Moduleedita::clockVisible());
    for (int i = 0; i < 3001; ++i) Moduleedita::Relojsimulacion(QStringLiteral("AVZ_TIM"));
    EXPECT_EQ(Moduleedita::clockText(), QStringLiteral("1:00.02"));  // 6002 hundredths
    Moduleedita::Relojsimulacion(QStringLiteral("HID_TIM"));
    EXPECT_FALSE(Moduleedita::clockVisible());
    Moduleedita::Relojsimulacion(QStringLiteral("OTRA"));
    EXPECT_EQ(shown.first(), QStringLiteral("0:00.00-"));  // computed, then shown
    EXPECT_EQ(shown.at(1), QStringLiteral("0:00.00+"));
    EXPECT_EQ(shown.last(), QStringLiteral("1:00.02-"));
    EXPECT_EQ(shown.size(), 2 + 3001 + 1);

    // Advancing keeps counting from where it was; only INI_TIM zeroes.
    Moduleedita::Relojsimulacion(QStringLiteral("AVZ_TIM"));
    EXPECT_EQ(Moduleedita::clockText(), QStringLiteral("1:00.04"));
    Moduleedita::Relojsimulacion(QStringLiteral("INI_TIM"));
    EXPECT_EQ(Moduleedita::clockText(), QStringLiteral("0:00.00"));
}

}  // namespace
