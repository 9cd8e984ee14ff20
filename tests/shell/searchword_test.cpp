// The main window's status line while a connection search or a rebuild of the port list runs, with the serial link on
// the test rig's virtual clock and ports: it says what runs, in place of the failure of the search before, whichever
// way the user started it.
#include <gtest/gtest.h>

#include <functional>

#include "seriallink/linkrig.h"
#include "shell/indicators.h"
#include "shell/statusline.h"

namespace {

const QString kSearching = QStringLiteral("Buscando Puertos ... Espere por Favor");
const QString kListing = QStringLiteral("Actualizando la lista de Puertos ... Espere unos Segundos");

struct SearchWordTest : ::testing::Test {
    // What the status line says at every millisecond while the work runs.
    QStringList whileRunning(const std::function<void()>& work) {
        m_said.clear();
        m_looking = true;
        rig.clock.at(rig.clock.now + 1, m_look);
        work();
        m_looking = false;
        return m_said;
    }

    LinkRig rig;
    StatusLine line;
    Indicators status{&line};
    PortGuard<IndicatorPort> statusGuard{&status};

private:
    bool m_looking = false;
    QStringList m_said;
    const std::function<void()> m_look = [this] {
        if (!m_looking) return;
        m_said << line.text;
        rig.clock.at(rig.clock.now + 1, m_look);
    };
};

// Nothing answers on ttyUSB0: the port menu's search of it fails and the status line says so. Then the user searches
// or lists the ports again, from the port menu or from the communications window's port box: while that runs, the
// status line says so from the start, never the failure before; afterwards it says the outcome (the window's own
// searches leave their outcome on its console).
TEST_F(SearchWordTest, WhileASearchRunsTheStatusLineSaysSoInPlaceOfTheFailureBefore) {
    rig.havePorts({QStringLiteral("ttyUSB0"), QStringLiteral("ttyUSB1")});
    const int port = rig.rowOf(QStringLiteral("ttyUSB0"));
    const QString failure = QStringLiteral("El Puerto COMttyUSB0 Se Abrió, pero Ningún Programador ni Controlador");
    const struct {
        const char* way;
        bool menu;          // the port menu, else the window's port box
        int choice;         // the row chosen: the port, 3 "REVISAR", 4 "AUTO"
        bool answered;      // a programmer answers on ttyUSB1
        bool listing;       // the port list made again, else a connection search
        const char* after;  // what the status line says afterwards (begins with)
    } ways[] = {
        {"menu, the port again", true, port, false, false, "El Puerto COMttyUSB0 Se Abrió, pero"},
        {"menu, AUTO", true, 4, false, false, "Se Abrieron los Puertos, pero"},
        {"menu, AUTO answered", true, 4, true, false, "Puerto Serial Conectado a través de  [ COMttyUSB1 ]"},
        {"menu, REVISAR", true, 3, false, true, "Lista de Puertos Actualizada"},
        {"box, the port", false, port, false, false, ""},
        {"box, AUTO answered", false, 4, true, false, ""},
        {"box, REVISAR", false, 3, false, true, "Lista de Puertos Actualizada"},
    };
    for (const auto& c : ways) {
        SCOPED_TRACE(c.way);
        rig.device(QStringLiteral("ttyUSB1")).programmerAnswer.clear();
        rig.link->AdminPuerto(QStringLiteral("SEL"), port);
        ASSERT_TRUE(line.text.startsWith(failure)) << line.text.toStdString();
        if (c.answered) rig.device(QStringLiteral("ttyUSB1")).programmerAnswer = bytesOf("61");
        const QStringList said = whileRunning([&] {
            if (c.menu) rig.link->AdminPuerto(QStringLiteral("SEL"), c.choice);
            else rig.link->chooseRow(c.choice);
        });
        // The way's word from the first millisecond for as long as the work runs, and never the failure before.
        const QString word = c.listing ? kListing : kSearching;
        ASSERT_FALSE(said.isEmpty());
        qsizetype leading = 0;
        while (leading < said.size() && said.at(leading) == word) ++leading;
        EXPECT_GT(leading, 0) << said.first().toStdString();
        EXPECT_EQ(said.filter(word).size(), leading);
        EXPECT_TRUE(said.filter(failure).isEmpty()) << said.join(QStringLiteral(" / ")).toStdString();
        if (QString::fromUtf8(c.after).isEmpty()) {
            EXPECT_EQ(line.text, QString());
        } else {
            EXPECT_TRUE(line.text.startsWith(QString::fromUtf8(c.after))) << line.text.toStdString();
        }
    }
}

}  // namespace
