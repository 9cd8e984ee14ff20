// The communications window: its controls, the port box and boxes driving the link, and the link it installs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

#include "common/activation.h"
#include "platform/settingsstore.h"
#include "seriallink/linkrig.h"
#include "seriallink/ui/formcom.h"

namespace {

struct WindowRig : LinkRig {
    WindowRig() {
        line.existing = {QStringLiteral("ttyUSB0"), QStringLiteral("ttyUSB1")};
        ports.names = QStringList{QStringLiteral("ttyUSB0"), QStringLiteral("ttyUSB1")};
        window = std::make_unique<Formcom>(nullptr, line, ports, clock);
        window->Formload();
    }
    std::unique_ptr<Formcom> window;
};

TEST(Formcom, ControlsStandWhereTheWindowPlacesThem) {
    WindowRig rig;
    Formcom& w = *rig.window;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Comunicaciones Secuenciador"));
    EXPECT_EQ(w.size(), QSize(630, 303));
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.comboport()->geometry(), QRect(366, 5, 136, 21));
    EXPECT_TRUE(w.comboport()->isEditable());
    const char* captions[] = {"Conectar", "Instalar Driver", "Programa", "Actualizar", "Dispositivos"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(w.commandcom(i)->text(), QLatin1String(captions[i]));
    EXPECT_TRUE(w.commandcom(0)->isHidden());
    EXPECT_FALSE(w.checkdtr()->isChecked());
    EXPECT_TRUE(w.checkrts()->isChecked());
    EXPECT_TRUE(w.textcom()->isReadOnly());
    EXPECT_TRUE(w.textcom()->font().bold());
    EXPECT_EQ(w.comboport()->count(), 8);
    EXPECT_EQ(w.comboport()->itemText(7), QStringLiteral("COMttyUSB1"));
    EXPECT_EQ(w.comboport()->currentText(), QStringLiteral("CERRADO"));
}

TEST(Formcom, IsTheProgramsLinkWhileItExists) {
    auto rig = std::make_unique<WindowRig>();
    EXPECT_EQ(&commLink(), &rig->window->link());
    EXPECT_EQ(commLink().Commcontrol(QStringLiteral("ESTADO"), QString()), QStringLiteral("CERRADO"));
    rig->window.reset();
    EXPECT_EQ(&commLink(), &CommPort::nullImpl());
}

TEST(Formcom, ChoosingARowInThePortBoxConnects) {
    WindowRig rig;
    QComboBox* box = rig.window->comboport();
    box->setCurrentIndex(7);
    emit box->activated(7);
    EXPECT_EQ(commLink().Commcontrol(QStringLiteral("ESTADO"), QString()), QStringLiteral("COMttyUSB1"));
    EXPECT_TRUE(rig.window->textcom()->toPlainText().contains(QStringLiteral("Conectado a Puerto  COMttyUSB1")));
    EXPECT_EQ(box->currentText(), QStringLiteral("COMttyUSB1"));
    emit box->activated(0);
    EXPECT_FALSE(rig.line.isOpen());
    EXPECT_EQ(box->currentIndex(), 0);
}

TEST(Formcom, BoxesAndButtonsReachTheLink) {
    WindowRig rig;
    rig.window->checkdtr()->setChecked(true);
    rig.window->checkrts()->setChecked(false);
    EXPECT_EQ(commLink().Checkdtr(), 1);
    EXPECT_EQ(commLink().Checkrts(), 0);
    commLink().setCheckrts(1);
    EXPECT_TRUE(rig.window->checkrts()->isChecked());

    EXPECT_FALSE(rig.window->commandcom(2)->isEnabled());  // the closed port's pattern
    rig.window->link().Commandenable(QStringLiteral("EEEEE"));
    rig.window->commandcom(2)->click();
    EXPECT_TRUE(rig.window->textcom()->toPlainText().contains(QStringLiteral("NO DESCARGA POR EL PUERTO SERIAL")));
    rig.window->link().Showcomdialog(QStringLiteral("ENLACE"));
    EXPECT_TRUE(rig.window->isVisible());
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(rig.window->commandcom(i)->isEnabled());
}

TEST(Formcom, ClosingOnlyHidesWhileTheProgramRuns) {
    WindowRig rig;
    rig.window->show();
    QCloseEvent close;
    QCoreApplication::sendEvent(rig.window.get(), &close);
    EXPECT_FALSE(close.isAccepted());
    EXPECT_FALSE(rig.window->isVisible());
    EXPECT_TRUE(settingsstore::hasSetting(QStringLiteral("Options"), QStringLiteral("Lista_Puertos")));
}

TEST(Formcom, HidesOnlyWhenAnotherWindowOfTheProgramTakesTheActivation) {
    WindowRig rig;
    Formcom& w = *rig.window;
    activation::Window main;
    activation::Window dialog(&w);  // one of the window's own
    main.show();
    activation::give(&main);
    for (const activation::Way& way : activation::ways(&w, &main, &dialog)) {
        w.show();
        activation::follow(&w, way);
        EXPECT_EQ(w.isHidden(), way.left) << way.what;
        dialog.hide();
    }
}

// The input box of the port list shows its whole title beside the title bar's icon and three buttons, and the whole
// list it offers for editing.
TEST(Formcom, InputBoxShowsItsTitleAndTheTextItOffersWhole) {
    WindowRig rig;
    const QString list = rig.window->link().settings().candidates.join(QLatin1Char(','));
    QString answer;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        QFont bold = dialog->font();
        bold.setBold(true);
        const int bar = dialog->style()->pixelMetric(QStyle::PM_TitleBarHeight);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Comunicaciones Secuenciador"));
        EXPECT_GE(dialog->width(), QFontMetrics(bold).horizontalAdvance(dialog->windowTitle()) + 4 * bar);
        auto* edit = dialog->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        EXPECT_GT(edit->width(), edit->fontMetrics().horizontalAdvance(list));
        dialog->reject();
    });
    rig.window->link().Editalista();
    EXPECT_EQ(rig.window->link().settings().candidates.join(QLatin1Char(',')), list);
}

TEST(Formcom, MirrorBoxOfAnotherWindowFollowsThePortBox) {
    WindowRig rig;
    QComboBox mirror;
    commLink().Modbuscontrol(QStringLiteral("COMBO_SET"), QStringLiteral("PLOT"), &mirror);
    rig.window->link().Detectapuertos();
    EXPECT_EQ(mirror.count(), 8);
    EXPECT_EQ(mirror.itemText(4), QStringLiteral(" "));
    rig.window->link().Modbuscontrol(QStringLiteral("COMBO_SEL"), QStringLiteral("6"));
    rig.clock.advance(300);
    EXPECT_EQ(mirror.currentText(), QStringLiteral("COMttyUSB0"));
}

}  // namespace
