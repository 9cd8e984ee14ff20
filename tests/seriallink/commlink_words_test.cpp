// The serial-link service's words and the link settings, on the fake port.
#include <gtest/gtest.h>

#include "common/testenv.h"
#include "platform/settingsstore.h"
#include "seriallink/linkrig.h"

namespace {

// Sends one word through Commcontrol and hands back its answer unchanged. The word is read as
// Latin-1, which suits the plain ASCII words; arguments with other characters must come as a ready
// QString.
QString word(LinkRig& rig, const char* w, const QString& arg = QString()) {
    return rig.link->Commcontrol(QLatin1String(w), arg);
}

TEST(SerialLinkWords, BaudRuleTakesTheFirstNumberOrTheFallbackBelowTheFloor) {
    // The argument holds three items: the wanted baud, the floor and the fallback. In
    // 300,1200,9600 the wanted 300 is under 1200, so 9600 is taken.
    struct Case {
        const char* argument;
        qint32 baud;
    };
    const Case cases[] = {
        {"9600", 38400},             // fewer than three items: nothing changes
        {"300,1200,9600", 9600},     // below the floor: the fallback
        {"19200,1200,9600", 19200},  // at or above the floor: kept
        {"1200,1200,9600", 1200},    // equal to the floor is not below it
        {"abc,1200,9600", 9600},     // no number reads as 0
    };
    for (const Case& c : cases) {
        LinkRig rig;
        rig.havePorts({QStringLiteral("ttyUSB0")});
        rig.connectModbus(QStringLiteral("ttyUSB0"));
        word(rig, "SETBAUD", QLatin1String(c.argument));
        // READBAUD answers a number with a blank in front, so 9600 comes back as " 9600".
        EXPECT_EQ(word(rig, "READBAUD"), QStringLiteral(" %1").arg(c.baud)) << c.argument;
        // When nothing changes, 38400 is only the stored baud. The line may still run at the
        // default baud it was opened with, so its settings are compared just for the rows that set
        // a new one.
        if (c.baud != 38400) {
            EXPECT_EQ(rig.line.settings(), QStringLiteral("%1,n,8,1").arg(c.baud)) << c.argument;
        }
    }
}

TEST(SerialLinkWords, ModbusBaudWordAppliesTheFloorOf1200) {
    LinkRig rig;
    // Modbuscontrol takes the baud alone and brings its own floor and fallback: 600 is under 1200
    // and becomes 9600, while 38400 is kept. No port is open here, yet the line's settings change
    // at once.
    rig.link->Modbuscontrol(QStringLiteral("SETBAUD"), QStringLiteral("600"));
    EXPECT_EQ(word(rig, "READBAUD"), QStringLiteral(" 9600"));
    rig.link->Modbuscontrol(QStringLiteral("SETBAUD"), QStringLiteral("38400"));
    EXPECT_EQ(word(rig, "READBAUD"), QStringLiteral(" 38400"));
    EXPECT_EQ(rig.line.settings(), QStringLiteral("38400,n,8,1"));
}

TEST(SerialLinkWords, ReceiveAnswersExactlyTheCountAskedForAndLeavesTheRest) {
    LinkRig rig;
    rig.havePorts({QStringLiteral("ttyUSB0")});
    rig.connectModbus(QStringLiteral("ttyUSB0"));
    rig.line.deliver("ABCD", 0);
    rig.clock.advance(1);
    // RECIBE gives all or nothing. With 4 bytes waiting and 5 asked for it answers empty and
    // consumes none. Three more make 7, the next call takes ABCDE, and FG is left for the last
    // one.
    EXPECT_EQ(word(rig, "RECIBE", QStringLiteral("5")), QString());
    EXPECT_EQ(rig.line.bytesAvailable(), 4);
    rig.line.deliver("EFG", 0);
    rig.clock.advance(1);
    EXPECT_EQ(word(rig, "RECIBE", QStringLiteral("5")), QStringLiteral("ABCDE"));
    EXPECT_EQ(word(rig, "RECIBE", QStringLiteral("2")), QStringLiteral("FG"));
    // Bytes above 0x7F come back as the program's code page characters, one per byte.
    rig.line.deliver(bytesOf("80 F5"), 0);
    rig.clock.advance(1);
    // Byte 80 becomes the euro sign and F5 becomes õ, as in Windows-1252. Sending the same two
    // characters must give the same two bytes, so binary data survives the trip through a QString
    // in both directions.
    EXPECT_EQ(word(rig, "RECIBE", QStringLiteral("2")), QStringLiteral("€õ"));
    word(rig, "ENVIA", QStringLiteral("€õ"));
    EXPECT_EQ(hexOf(rig.line.written.right(2)), QStringLiteral("80 F5"));
}

TEST(SerialLinkWords, PortWordsOnAClosedPortAnswerNothingAndLogTheFailure) {
    LinkRig rig;
    EXPECT_EQ(word(rig, "ENVIA", QStringLiteral("x")), QString());
    EXPECT_EQ(word(rig, "TXDCHK"), QString());
    EXPECT_EQ(word(rig, "RECIBE", QStringLiteral("1")), QString());
    // Three words were sent to the closed port and each must leave exactly one entry. Counting the
    // line ends as well catches a stray blank line that the count of the text would miss.
    EXPECT_EQ(errorLog().count(QStringLiteral("Formcom: Func:Commcontrol - 8012")), 3);
    // One line each, and no empty line among or after them.
    EXPECT_EQ(errorLog().count(QStringLiteral("\r\n")), 3);
    EXPECT_FALSE(errorLog().contains(QStringLiteral("\r\n\r\n")));
    EXPECT_TRUE(rig.line.written.isEmpty());
}

TEST(SerialLinkWords, OwnerWordNamesWhoHoldsThePort) {
    LinkRig rig;
    rig.havePorts({QStringLiteral("4")});
    EXPECT_EQ(word(rig, "COM_MODE"), QStringLiteral("NONE"));
    // A port listed as 4 is shown as COM4: the prefix is put before whatever name the port has,
    // which is why ttyUSB0 appears elsewhere as COMttyUSB0. The owner word joins the holder and
    // that name with a colon.
    EXPECT_EQ(rig.connectModbus(QStringLiteral("4")), QStringLiteral("COM4"));
    EXPECT_EQ(word(rig, "COM_MODE"), QStringLiteral("PLOT:COM4"));
    // Closing leaves the owner; only COM_CLR empties it.
    word(rig, "LIBERA");
    EXPECT_EQ(word(rig, "COM_MODE"), QStringLiteral("PLOT:COM4"));
    word(rig, "COM_CLR");
    EXPECT_EQ(word(rig, "COM_MODE"), QStringLiteral("NONE"));
}

TEST(SerialLinkWords, ProgrammingMethodSetsBothTypes) {
    // One programming method decides both types. Matching is case-sensitive, so coreprog is as
    // unknown as an empty method and gets the two entries numbered 0.
    struct Case {
        const char* method;
        const char* bootloader;
        const char* firmware;
    };
    const Case cases[] = {
        {"FLDPROG", "0 Búsqueda Automática", "1 Firmware Externo"},
        {"KORPROG", "0 Búsqueda Automática", "2 Firmware Integrado"},
        {"SERPROG", "1 BootLoader Directo", "3 Firmware Serial"},
        {"DIRPROG", "1 BootLoader Directo", "4 Firmware Directo"},
        {"COREPROG", "1 BootLoader Directo", "5 Núcleo Integrado"},
        {"coreprog", "0 Búsqueda Automática", "0 Ningún Firmware"},
        {"", "0 Búsqueda Automática", "0 Ningún Firmware"},
    };
    for (const Case& c : cases) {
        LinkRig rig;
        // The table's accented texts are UTF-8, so they go through fromUtf8; a Latin-1 conversion
        // would split each accented letter into two characters and the comparison would fail.
        word(rig, "FIJATIPO", QString::fromUtf8(c.method));
        EXPECT_EQ(rig.link->settings().bootloaderType, QString::fromUtf8(c.bootloader)) << c.method;
        EXPECT_EQ(rig.link->settings().firmwareType, QString::fromUtf8(c.firmware)) << c.method;
    }
}

TEST(SerialLinkWords, DownloadAndRestartWithoutABootloaderLinkSendNothingAndSaySo) {
    LinkRig rig;
    rig.havePorts({QStringLiteral("ttyUSB0")});
    rig.connectModbus(QStringLiteral("ttyUSB0"));
    // OTRO is no known method, so it leaves the types at automatic search and no firmware, which
    // gives PROGRAMA nothing to download with.
    word(rig, "FIJATIPO", QStringLiteral("OTRO"));
    // The count is taken after the connection, so an equal count at the end shows that neither
    // word touched the line in any recorded way, not only that no byte was written.
    const auto before = rig.line.events.size();
    const QString answer = word(rig, "PROGRAMA");
    EXPECT_TRUE(answer.startsWith(QStringLiteral("ERROR: "))) << answer.toStdString();
    EXPECT_TRUE(rig.console().contains(QStringLiteral("NO DESCARGA POR EL PUERTO SERIAL")));
    word(rig, "REINICIO");
    EXPECT_EQ(rig.line.events.size(), before);
    EXPECT_TRUE(rig.line.written.isEmpty());
}

TEST(SerialLinkWords, FlashEndReadsFourHexDigitsUnsigned) {
    LinkRig rig;
    // FC00 is 15*4096 + 12*256 = 64512. Read as a signed 16-bit number it would be -1024, so a
    // negative value is free to mark a text that is too short, such as FC. INICIO puts the value
    // back to 0.
    word(rig, "FLSHFIN", QStringLiteral("FC00"));
    EXPECT_EQ(rig.link->flashEnd(), 64512);
    word(rig, "FLSHFIN", QStringLiteral("0100"));
    EXPECT_EQ(rig.link->flashEnd(), 256);
    word(rig, "FLSHFIN", QStringLiteral("FC"));
    EXPECT_LT(rig.link->flashEnd(), 0);
    word(rig, "INICIO");
    EXPECT_EQ(rig.link->flashEnd(), 0);
}

TEST(SerialLinkWords, SettingsReadWithDefaultsAndWrittenWithALeadingBlank) {
    LinkRig rig;
    // INICIO loads the settings. With nothing stored, each value checked below is the default that
    // applies on a first start.
    word(rig, "INICIO");
    const LinkSettings& s = rig.link->settings();
    EXPECT_EQ(s.candidates.size(), 16);
    EXPECT_EQ(s.baud, 38400);
    EXPECT_EQ(s.defaultBaud, 9600);
    EXPECT_EQ(s.rts, 1);
    EXPECT_EQ(s.dtr, 0);
    EXPECT_EQ(s.bootloaderType, QStringLiteral("0 Búsqueda Automática"));
    EXPECT_EQ(s.firmwareType, QStringLiteral("1 Firmware Externo"));
    EXPECT_EQ(word(rig, "BREAKSTAT"), QStringLiteral("1"));

    word(rig, "BREAKDISB");
    EXPECT_EQ(word(rig, "BREAKSTAT"), QStringLiteral("0"));
    rig.link->setCheckdtr(1);
    word(rig, "FIJATIPO", QStringLiteral("COREPROG"));
    {
        // The settings go to disk together, as the program ends.
        const testenv::SettingsWrites writes;
        word(rig, "FINALIZA");
        EXPECT_EQ(writes.count(), 1);
    }
    const QString options = QStringLiteral("Options");
    // Numbers are stored with a blank before them, while texts such as the port list and the
    // firmware type are stored as they are. Code that compares stored strings must allow for that
    // blank.
    EXPECT_EQ(settingsstore::GetSetting(options, QStringLiteral("Habilita_Break")), QStringLiteral(" 0"));
    EXPECT_EQ(settingsstore::GetSetting(options, QStringLiteral("Baudios_Puerto")), QStringLiteral(" 38400"));
    EXPECT_EQ(settingsstore::GetSetting(options, QStringLiteral("Activar_Dtr")), QStringLiteral(" 1"));
    EXPECT_EQ(settingsstore::GetSetting(options, QStringLiteral("Lista_Puertos")),
              QStringLiteral("1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16"));
    EXPECT_EQ(settingsstore::GetSetting(options, QStringLiteral("Tipo_Firmware")),
              QStringLiteral("5 Núcleo Integrado"));

    // A new link reads back what was written, blanks and all.
    settingsstore::SaveSetting(options, QStringLiteral("Baudios_Default"), QStringLiteral("  19200"));
    settingsstore::SaveSetting(options, QStringLiteral("Timeout_Recibe"), QStringLiteral("nada"));
    // The second link shares the rig's line and clock but starts with settings of its own, so the
    // values checked below can only have come from the store.
    Commlink other(rig.line, rig.ports, rig.clock, rig.view);
    other.Leeconfiguracion();
    EXPECT_EQ(other.settings().defaultBaud, 19200);
    EXPECT_EQ(other.settings().answerTimeout, 0);
    EXPECT_EQ(other.settings().breakWake, 0);
    EXPECT_EQ(other.settings().dtr, 1);
    EXPECT_EQ(other.settings().bootloaderType, QStringLiteral("1 BootLoader Directo"));
}

TEST(SerialLinkWords, HexReaderTakesUpperCaseDigitsOnly) {
    // The start position counts from 1. In 11,22,_ a start of 4 with length 2 picks the second
    // pair, 22.
    struct Case {
        const char* text;
        int start;
        int length;
        qint32 value;
    };
    // Bad input gives no error. Lower-case ab reads as 0, a text shorter than the length asked for
    // reads as 0, and in G7 the G counts as nothing, which leaves 7.
    const Case cases[] = {
        {"61,_", 1, 2, 0x61}, {"3F,_", 1, 2, 0x3F},    {"ab", 1, 2, 0},        {"0A", 1, 2, 0x0A},
        {"1", 1, 2, 0},       {"11,22,_", 4, 2, 0x22}, {"FFFF", 1, 4, 0xFFFF}, {"G7", 1, 2, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Commlink::Valorhex(QLatin1String(c.text), c.start, c.length), c.value) << c.text;
}

TEST(SerialLinkWords, UnknownWordsAnswerNothing) {
    LinkRig rig;
    EXPECT_EQ(word(rig, "NADA"), QString());
    // Words are matched with their case: estado is unknown and answers empty, while ESTADO answers
    // the state.
    EXPECT_EQ(word(rig, "estado"), QString());
    EXPECT_EQ(rig.link->Modbuscontrol(QStringLiteral("NADA"), QString()), QString());
    EXPECT_EQ(word(rig, "ESTADO"), QStringLiteral("CERRADO"));
}

}  // namespace
