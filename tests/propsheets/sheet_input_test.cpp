// The input sheet: its rows from the input record, the record written back, the calibration write and the
// live reading through a recording Modbus service, and the line rate put back as it was.
#include "propsheets/sheet_input.h"
#include "platform/longwork.h"
#include "sheetstest.h"

namespace {

using sheettest::SheetRig;

const QString kInput3 = QStringLiteral(":INP003|ENTRA_4");

class InputSheet : public testing::Test {
protected:
    void openInput(const QString& argument = kInput3) {
        rig.open(QStringLiteral("ENTRADAS"), argument);
        rig.comm.calls.clear();
    }
    void click(const char* alias) { rig.logic.buttonClicked(rig.index("BUT", alias)); }
    QString status() { return rig.read("TXT", "txt1") + QLatin1Char('/') + rig.read("TXT", "txt2"); }
    int timer() { return rig.index("TIM", "timread"); }

    SheetRig rig;
};

TEST(InputRegisters, OneRuleForReadingAndWritingWithinTheMap) {
    const QStringList values{QStringLiteral("4000"), QStringLiteral("200"), QStringLiteral("1000"),
                             QStringLiteral("0")};
    EXPECT_EQ(sheet::calibrationRequest(QStringLiteral("01"), 3, values), "01|10|08|0C|0004|0F,A0,00,C8,03,E8,00,00");
    struct Case {
        int input;
        const char* address;  // of the calibration write, "" when refused
        const char* scan;
    };
    const Case cases[] = {
        {0, "08|00", "ON;200;01(04)07|03|04|10|0001:05(04)07|04|00|00|0001"},
        {3, "08|0C", "ON;200;01(04)07|03|04|13|0001:05(04)07|04|00|03|0001"},
        {5, "08|14", "ON;200;01(04)07|03|04|15|0001:05(04)07|04|00|05|0001"},
        {7, "08|1C", "ON;200;01(04)07|03|04|17|0001:05(04)07|04|00|07|0001"},
        {8, "", ""},
        {64, "", ""},
        {-1, "", ""},
    };
    for (const Case& c : cases) {
        const QString request = sheet::calibrationRequest(QStringLiteral("07"), c.input, values);
        EXPECT_EQ(request.mid(6, 5), QLatin1String(c.address)) << c.input;
        EXPECT_EQ(sheet::readingScan(QStringLiteral("07"), c.input), QLatin1String(c.scan)) << c.input;
    }
    // Each value is one 16-bit register: larger or negative values are held at its bounds.
    EXPECT_EQ(sheet::calibrationRequest(QStringLiteral("01"), 0, {"70000", "-3", "256", "65535"}).mid(17),
              "FF,FF,00,00,01,00,FF,FF");
}

TEST(InputRegisters, ImageValuesAreUnsigned) {
    EXPECT_EQ(sheet::imageValue(QStringLiteral("0FA0FFFF"), 1), "4000");
    EXPECT_EQ(sheet::imageValue(QStringLiteral("0FA0FFFF"), 5), "65535");
    EXPECT_EQ(sheet::imageValue(QStringLiteral("00C8"), 5), "0");
    EXPECT_EQ(sheet::imageValue(QString(), 1), "0");
}

TEST_F(InputSheet, RowsShowTheInputRecord) {
    openInput();
    EXPECT_EQ(rig.view.caption, "Opciones de la Entrada:  Inp3");
    EXPECT_EQ(rig.read("VAL", "MedcH"), "4000");
    EXPECT_EQ(rig.read("VAL", "MedcL"), "200");
    EXPECT_EQ(rig.read("VAL", "PresH"), "1000");
    EXPECT_EQ(rig.read("VAL", "PresL"), "0");
    EXPECT_EQ(rig.read("VAL", "umbral"), "400");
    EXPECT_EQ(rig.read("VAL", "muestreo"), "4");
    EXPECT_EQ(rig.read("CHK", "logic"), "0");
    EXPECT_EQ(rig.read("BUT", "scan"), "Iniciar la Lectura");
    EXPECT_EQ(rig.logic.values()[rig.index("VAL", "MedcH")].maximum, 4095);
    EXPECT_FALSE(rig.timers.isRunning(timer()));
    EXPECT_TRUE(rig.comm.calls.isEmpty());
    // The first group's places: the help, the two rows and the frame around them.
    EXPECT_EQ(rig.logic.helps()[0].place.top, 400);
    EXPECT_EQ(rig.logic.helps()[0].place.height, 840);
    EXPECT_EQ(rig.logic.values()[rig.index("VAL", "MedcH")].place.top, 1440);
    EXPECT_EQ(rig.logic.values()[rig.index("VAL", "PresH")].place.top, 1990);
    EXPECT_EQ(rig.logic.shapes()[0].place.top, 1390);
    EXPECT_EQ(rig.logic.shapes()[0].place.height, 1200);
}

TEST_F(InputSheet, ApplyWritesOnlyWhatChangedAndTheDocumentedRewrites) {
    openInput();
    rig.apply();
    EXPECT_TRUE(rig.changes().isEmpty());
    EXPECT_EQ(status(), "Para Calibrar/Debe Abrir el Puerto");

    rig.set("CHK", "logic", QStringLiteral("1"));
    rig.set("VAL", "umbral", QStringLiteral("2048"));
    rig.set("VAL", "muestreo", QStringLiteral("0"));
    rig.set("VAL", "PresL", QStringLiteral("7"));
    rig.apply();
    EXPECT_EQ(rig.line(QStringLiteral(":INP003")),
              "<:INP003>ENTRA_4|1|p=3|||1||I3||||4000;200;1000;7|||0800|||4095;0;4095;0|03|");
    EXPECT_TRUE(rig.dialogs.calls.isEmpty());
    // A closed port: nothing went to the link, the rate was not touched.
    EXPECT_TRUE(rig.comm.calls.isEmpty());
}

TEST_F(InputSheet, EmptyFieldsAndShortRecords) {
    // Empty threshold and logic: 0 and negative logic; an empty period shows the minimum; no factory maximum.
    openInput(QStringLiteral(":INP000|ENTRA_1"));
    EXPECT_EQ(rig.read("VAL", "umbral"), "0");
    EXPECT_EQ(rig.read("CHK", "logic"), "1");
    EXPECT_EQ(rig.read("VAL", "muestreo"), "1");
    EXPECT_EQ(rig.read("VAL", "MedcH"), "0");
    rig.apply();
    EXPECT_EQ(rig.line(QStringLiteral(":INP000")), "<:INP000>ENTRA_1|1|p=0|||1||I0||||0;0;0;0|||0000||||00|");

    // A record too short to hold the sheet's fields is left alone, and the user is told.
    rig.comm.status = QStringLiteral("COMttyUSB0");
    openInput(QStringLiteral(":INP010|CORTA"));
    rig.apply();
    EXPECT_EQ(rig.changes(), QStringList{"<:INP000>ENTRA_1|1|p=0|||1||I0||||0;0;0;0|||0000||||00|"});
    EXPECT_EQ(rig.dialogs.messages(),
              QStringList{"El Registro de la Entrada Inp10 está Incompleto: no se Guardaron sus Opciones"});
}

TEST_F(InputSheet, CalibrationWriteReportsItsAnswerAndPutsTheRateBack) {
    struct Case {
        const char* answer;
        const char* status;
    };
    const Case cases[] = {
        {"4", "Calibración Enviada/y Aceptada por el Autómata"},
        {"", "Calibración Enviada/Sin Respuesta del Autómata"},
        {"EXC:2", "Calibración Rechazada/Excepción Modbus 2"},
        {"NOSEND", "Calibración no Enviada/Revise el Puerto Serial"},
    };
    rig.comm.status = QStringLiteral("COMttyUSB0");
    for (const Case& c : cases) {
        openInput();
        rig.comm.writeAnswer = QLatin1String(c.answer);
        rig.set("VAL", "MedcH", QStringLiteral("1000"));
        rig.apply();
        EXPECT_EQ(rig.comm.calls,
                  (QStringList{"READBAUD|", "SETBAUD|9600", "ENVIA|01|10|08|0C|0004|03,E8,00,C8,03,E8,00,00|VERIFY_EXC",
                               "SETBAUD|19200"}))
            << c.answer;
        EXPECT_EQ(status(), QString::fromUtf8(c.status));
        rig.cancel();
    }
    // An input the controller's map cannot hold is stored but not sent.
    openInput(QStringLiteral(":INP009|ENTRA_10"));
    rig.apply();
    EXPECT_TRUE(rig.comm.calls.isEmpty());
    EXPECT_EQ(status(), "La Entrada no Tiene Registros/de Calibración en el Autómata");
}

// While a long work waits (a download holds the line) the calibration is stored but not sent: the sheet and the status
// line give the work's word, and nothing of the line (its rate among it) is touched. The work's word goes from the
// sheet when the work ends; what was not sent stays said.
TEST_F(InputSheet, CalibrationIsNotSentDuringALongWork) {
    const QString word = QStringLiteral("Espere: Hay una Compilación o una Programación en Curso");
    rig.comm.status = QStringLiteral("COMttyUSB0");
    for (const bool accept : {false, true}) {
        openInput();
        rig.indicators.calls.clear();
        rig.set("VAL", "MedcH", QStringLiteral("1000"));
        QString during;
        {
            const LongWork downloading(word);
            if (accept) rig.accept();
            else rig.apply();
            during = status();
        }
        EXPECT_TRUE(rig.comm.calls.isEmpty()) << accept << ": " << rig.comm.calls.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(rig.line(QStringLiteral(":INP003")).contains(QStringLiteral("|1000;200;1000;0|"))) << accept;
        EXPECT_EQ(rig.indicators.calls.filter(word).size(), 1) << accept;
        if (!accept) {
            EXPECT_EQ(during, QStringLiteral("Calibración no Enviada/") + word);
            EXPECT_EQ(status(), QStringLiteral("Calibración no Enviada/"));
        }
        rig.cancel();
    }
}

TEST_F(InputSheet, LiveReadingEvery300Milliseconds) {
    rig.comm.status = QStringLiteral("COMttyUSB0");
    openInput();
    click("scan");
    EXPECT_EQ(rig.comm.calls, (QStringList{"READBAUD|", "SETBAUD|9600",
                                           "BARRIDO|ON;200;01(04)01|03|04|13|0001:05(04)01|04|00|03|0001"}));
    EXPECT_EQ(rig.read("BUT", "scan"), "Finalizar la Lectura");
    EXPECT_EQ(rig.timers.interval(timer()), 300);

    rig.comm.image = QStringLiteral("04D2FFFF");
    rig.logic.timerTick(timer());
    EXPECT_EQ(status(), "1234/65535");
    rig.comm.image.clear();
    rig.logic.timerTick(timer());
    EXPECT_EQ(status(), "0/0");

    // The timer runs only while its page shows.
    rig.logic.tabClicked(1);
    EXPECT_FALSE(rig.timers.isRunning(timer()));
    rig.logic.tabClicked(0);
    EXPECT_EQ(rig.timers.interval(timer()), 300);

    rig.comm.calls.clear();
    click("scan");
    EXPECT_EQ(rig.comm.calls, (QStringList{"BARRIDO|OFF", "SETBAUD|19200"}));
    EXPECT_EQ(rig.read("BUT", "scan"), "Iniciar la Lectura");
    EXPECT_FALSE(rig.timers.isRunning(timer()));
}

TEST_F(InputSheet, ClosingPutsBackOnlyWhatTheSheetChanged) {
    // Nothing done: closing touches neither the scan nor the rate.
    rig.comm.status = QStringLiteral("COMttyUSB0");
    openInput();
    rig.cancel();
    EXPECT_TRUE(rig.comm.calls.isEmpty());

    // A reading ends with the sheet, whichever way it closes.
    for (const char* close : {"Cancelar", "Aceptar", "another sheet"}) {
        openInput();
        click("scan");
        rig.comm.calls.clear();
        if (QLatin1String(close) == QLatin1String("another sheet")) rig.open(QStringLiteral("TRAZADO"));
        else rig.logic.fixedButton(QLatin1String(close));
        EXPECT_TRUE(rig.comm.calls.contains("BARRIDO|OFF")) << close;
        EXPECT_EQ(rig.comm.calls.last(), "SETBAUD|19200") << close;
        EXPECT_EQ(rig.comm.rate, " 19200") << close;
        rig.cancel();
    }

    // Applying while the reading runs keeps the reading's rate until it ends.
    openInput();
    click("scan");
    rig.apply();
    EXPECT_EQ(rig.comm.rate, " 9600");
    rig.cancel();
    EXPECT_EQ(rig.comm.rate, " 19200");
}

TEST_F(InputSheet, ReadingNeedsAnOpenPort) {
    openInput();
    click("scan");
    EXPECT_EQ(status(), "Para Comunicar/Debe Abrir el Puerto");
    EXPECT_EQ(rig.read("BUT", "scan"), "Iniciar la Lectura");
    EXPECT_FALSE(rig.timers.isRunning(timer()));
    rig.cancel();
    EXPECT_TRUE(rig.comm.calls.isEmpty());
}

TEST_F(InputSheet, FactoryCalibrationFillsTheRowsOnly) {
    openInput();
    rig.set("VAL", "MedcL", QStringLiteral("500"));
    click("repone");
    EXPECT_EQ(rig.read("VAL", "MedcH"), "4095");
    EXPECT_EQ(rig.read("VAL", "MedcL"), "0");
    EXPECT_EQ(rig.read("VAL", "PresH"), "4095");
    EXPECT_EQ(rig.read("VAL", "PresL"), "0");
    EXPECT_TRUE(rig.changes().isEmpty());
    rig.cancel();
    EXPECT_TRUE(rig.changes().isEmpty());
}

}  // namespace
