// Both windows in the main window: loaded through their factories, reached through the tracer port, and the
// plotter's grid menu going through the main window's popup menu.
#include <gtest/gtest.h>

#include <QAction>

#include "common/fakes.h"
#include "ports/tracerport.h"
#include "shell/commands.h"
#include "shell/tools.h"
#include "shell/ui/commands_host.h"
#include "shell/ui/mformpal.h"
#include "shell/ui/mformpal_ports.h"
#include "tracer/tracertest.h"
#include "tracer/ui/formplot.h"
#include "tracer/ui/tracer_ports.h"
#include "widgets/ui/menus_widgets.h"

using namespace tracertest;

TEST(TracerPorts, TheMainWindowOpensBothWindowsAndRoutesTheGridMenu) {
    Mformpal main;
    MformpalPorts ports(main);
    MformpalCommands commands(main);
    TracerPorts tracers(main);
    FakeIndicators indicators;
    PortGuard<IndicatorPort> indicatorGuard(&indicators);
    Classcore core;
    core.setCoreText(application({QStringLiteral("<:TRZ001>ENTRA_4|INP003|INP|E|0|")}));
    PortGuard<Classcore> store(&core);
    tools::resetState();

    // The tool controller's word: the plotter loads, shows and hands its list back; nothing is marked.
    Modulegral::Controlherramientas(QStringLiteral("GRAFICADOR"), QString());
    auto* plot = qobject_cast<Formplot*>(main.loadedWindow(QStringLiteral("Formplot")));
    ASSERT_NE(plot, nullptr);
    EXPECT_TRUE(plot->isVisible());
    EXPECT_EQ(tools::state().Listagrafica, QStringLiteral("EENTRA_4,"));
    EXPECT_TRUE(indicators.calls.isEmpty());

    // A click on a title fills the main window's popup; choosing an item adds its trace record.
    plot->logic().gridClicked(1, 0);
    EXPECT_EQ(commands.menus().itemCaption(QStringLiteral("mnuPltEdicores"), 2), QStringLiteral("ENTRA_2"));
    commands::itemClicked(QStringLiteral("mnuPltEdicores"), 2);
    EXPECT_TRUE(core.coreText().contains(QStringLiteral("ENTRA_2|INP001|INP|E|0|")));
    EXPECT_TRUE(indicators.calls.contains(QStringLiteral("Marcamodificado(SAVE,0)")));

    // The gateway window is made on first use and hidden by the main window.
    tracerWindows().Controlremoto(QString(), QString());
    QWidget* remote = main.loadedWindow(QStringLiteral("Formremoto"));
    ASSERT_NE(remote, nullptr);
    EXPECT_TRUE(remote->isVisible());
    tracerWindows().hideRemoto();
    EXPECT_FALSE(remote->isVisible());
    main.unloadToolWindow(QStringLiteral("Formremoto"));
    main.unloadToolWindow(QStringLiteral("Formplot"));
}
