// The main window's status line while a connection search or a rebuild of the port list runs, with the serial link on
// the test rig's virtual clock and ports: it says what runs, in place of the failure of the search before, whichever
// way the user started it.
#include <gtest/gtest.h>

#include <functional>

#include "globaldata/eventtable.h"
#include "platform/longwork.h"
#include "seriallink/linkrig.h"
#include "shell/commands.h"
#include "shell/indicators.h"
#include "shell/statusline.h"

namespace {

const QString kSearching = QStringLiteral("Buscando Puertos ... Espere por Favor");
const QString kListing = QStringLiteral("Actualizando la lista de Puertos ... Espere unos Segundos");
// What a command refused during a search is told.
const QString kSearchWork = QStringLiteral("Espere: Hay una Búsqueda de Puertos en Curso");

struct SearchWordTest : ::testing::Test {
    // Runs each at every millisecond while the work runs.
    void atEveryMs(const std::function<void()>& work, std::function<void()> each) {
        m_each = std::move(each);
        rig.clock.at(rig.clock.now + 1, m_tick);
        work();
        m_each = nullptr;
    }
    // What the status line says at every millisecond while the work runs.
    QStringList whileRunning(const std::function<void()>& work) {
        QStringList said;
        atEveryMs(work, [&] { said << line.text; });
        return said;
    }

    LinkRig rig;
    StatusLine line;
    Indicators status{&line};
    PortGuard<IndicatorPort> statusGuard{&status};
    PortGuard<CommPort> linkGuard{rig.link.get()};

private:
    std::function<void()> m_each;
    const std::function<void()> m_tick = [this] {
        if (!m_each) return;
        m_each();
        rig.clock.at(rig.clock.now + 1, m_tick);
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

// While a search runs, every command that needs the port or would close or replace the application is refused with
// the search's word on the status line. The word says what is under way: it goes when the search ends, whichever way
// the user started the search and whatever was refused, and an outcome the search leaves shows as it would alone.
TEST_F(SearchWordTest, TheWordOfACommandRefusedDuringASearchGoesWithTheSearch) {
    rig.havePorts({QStringLiteral("ttyUSB0"), QStringLiteral("ttyUSB1")});
    rig.device(QStringLiteral("ttyUSB1")).programmerAnswer = bytesOf("61");
    const int port = rig.rowOf(QStringLiteral("ttyUSB0"));
    const struct {
        const char* way;
        std::function<void(Commlink&)> start;
        const char* after;  // what the status line says afterwards (begins with)
    } ways[] = {
        {"menu, the port", [port](Commlink& l) { l.AdminPuerto(QStringLiteral("SEL"), port); },
         "El Puerto COMttyUSB0 Se Abrió, pero"},
        {"menu, AUTO", [](Commlink& l) { l.AdminPuerto(QStringLiteral("SEL"), 4); },
         "Puerto Serial Conectado a través de  [ COMttyUSB1 ]"},
        {"box, the port", [port](Commlink& l) { l.chooseRow(port); }, ""},
        {"box, AUTO", [](Commlink& l) { l.chooseRow(4); }, ""},
        // The communications window's "Conectar" on the port the search found.
        {"box, AUTO, then Conectar",
         [](Commlink& l) {
             l.chooseRow(4);
             l.Commandcom_Click(0);
         },
         ""},
    };
    const struct {
        const char* what;
        std::function<void()> refused;
    } refusals[] = {
        {"a command that closes or replaces the application", [] { gateRefuses([] {}); }},
        {"a build", [] { commands::Ejecutacomando(QStringLiteral("tbnCompilar")); }},
        {"a port choice", [this, port] { rig.link->chooseRow(port); }},
        {"the window's download", [this] { rig.link->Commandcom_Click(2); }},
        {"the clock sent", [] { commands::Ejecutacomando(QStringLiteral("tbnTimePrg")); }},
        {"the events table sent", [] { events::sendTable(); }},
    };
    for (const auto& w : ways) {
        for (const auto& r : refusals) {
            SCOPED_TRACE(std::string(w.way) + ", " + r.what);
            rig.link->AdminPuerto(QStringLiteral("SEL"), 0);
            int given = 0;
            int told = 0;
            atEveryMs([&] { w.start(*rig.link); },
                      [&] {
                          if (LongWork::running() != kSearchWork) return;
                          ++given;
                          line.text.clear();
                          r.refused();
                          if (line.text.contains(kSearchWork)) ++told;
                      });
            EXPECT_GT(given, 10);
            EXPECT_EQ(told, given);
            EXPECT_FALSE(line.text.contains(kSearchWork)) << line.text.toStdString();
            if (QString::fromUtf8(w.after).isEmpty()) {
                EXPECT_EQ(line.text, QString());
            } else {
                EXPECT_TRUE(line.text.startsWith(QString::fromUtf8(w.after))) << line.text.toStdString();
            }
        }
    }
}

}  // namespace
