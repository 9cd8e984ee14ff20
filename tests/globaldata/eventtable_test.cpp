// The controller event table: assembly of the EVT records, its refusals, and its storage as :TBL006/:TBL007.
#include <gtest/gtest.h>

#include "globaldata/eventtable.h"
#include "globaldatatest.h"

namespace {

// Three events of eight hex bytes. The first byte holds the event number in its high half and the
// kind in its low half, so 11 is event 1 of kind 1. The last two bytes are the code, high byte
// first.
const QString kFixtureTable = QStringLiteral("30,2A,07,05,00,00,01,2C,11,19,02,03,03,E8,00,05,03,01,00,00,06,00,00,07");
// This is the stored notation, with 0x and semicolons, where an assembled table has bare digits
// and commas. A table without events is stored as these eight bytes, not as an empty field.
const QString kEmptyForm = QStringLiteral("0xFF;0xFF;0xFF;0xFF;0xFF;0xFF;0xFF;0xFF");

class EventTableTest : public GlobaldataTest {
protected:
    // The whole EVT block is replaced, so none of the fixture's events remain, and an empty list
    // leaves no events.
    void setEvents(const QStringList& records) {
        core.Reemplazabloque(records.join(QStringLiteral("\r\n")), QStringLiteral("EVT"), QStringLiteral("/EVT"));
    }
    // n time events raising event variable 2 at 10:30 on Mondays, codes 0 to n - 1.
    void manyEvents(int n) {
        QStringList records;
        for (int k = 0; k < n; ++k)
            records << QStringLiteral("<:EVT%1>riego|0: Evento de Tiempo|%2|10|30|L       |#|#|#|#|...||:EVN002|")
                           .arg(k, 3, 10, QLatin1Char('0'))
                           .arg(k % 256);
        setEvents(records);
    }
    events::Assembly assemble() { return events::assemble(events::operandList()); }
    QString count(const QString& key) { return field(key, 1); }
    // Counts the stored bytes themselves, independently of the count kept in field 1. An empty
    // field would give 1, since split() returns one empty part.
    int bytes(const QString& key) { return static_cast<int>(field(key, 3).split(';').size()); }
};

TEST_F(EventTableTest, OperandCodesOfTheComparableVariables) {
    const QString list = events::operandList();
    // An entry is a name and its two code bytes in hex, with the index counted from 0, so SALIDA_4
    // ends in 03. The bars in the searched text make the whole name match, not just a part of it.
    EXPECT_TRUE(list.startsWith(QStringLiteral("||ENTRA_1=#00,00|ENTRA_2=#00,01|")));
    EXPECT_TRUE(list.contains(QStringLiteral("|SALIDA_4=#02,03|")));
    EXPECT_TRUE(list.contains(QStringLiteral("|comando_1=#04,00|")));
    EXPECT_TRUE(list.contains(QStringLiteral("|arreglo_1[4]=#06,03|")));
    EXPECT_TRUE(list.contains(QStringLiteral("|monitor_1=#08,00|")));
    EXPECT_TRUE(list.endsWith(QStringLiteral("|memoria_1=#0A,00|")));
}

TEST_F(EventTableTest, EightBytesAnEvent) {
    // A time event (number 3, code 300, 7:05 on Monday, Wednesday and Friday), a comparison with a constant
    // (number 1, output index 03, 2.5 s, 1000, code 5) and a comparison of two variables.
    const events::Assembly a = assemble();
    EXPECT_EQ(a.fault, QString());
    EXPECT_EQ(a.table, kFixtureTable);
    // 24 bytes of two digits and 23 commas make 71 characters.
    EXPECT_EQ(a.table.size(), 71);
    EXPECT_EQ(core.Procesaeventos(QStringLiteral("ASSEMBLE"), events::operandList()), kFixtureTable);
    // An unknown command gives an empty text, the same result as a refused table.
    EXPECT_EQ(core.Procesaeventos(QStringLiteral("OTRA"), events::operandList()), QString());

    struct Case {
        const char* record;
        const char* bytes;
    };
    // The second byte is tenths of a second for comparisons, so 1,5 gives 15 or 0F. For time
    // events it holds the days, L being bit 1 and D bit 7, so the full week gives FE and the
    // letter E adds no bit. Hour and minute keep their decimal digits: 23:59 is 23,59.
    const Case cases[] = {
        // Seconds 25.5 with the suffix give FF; a comma is a decimal point.
        {"riego|2: Compara Menor a Constante|0|#|#|#|25.5 Seg.|ENTRA_2|65535|#|...||:EVN002|",
         "22,FF,00,01,FF,FF,00,00"},
        {"riego|4: Compara Menor a Variable|255|#|#|#|1,5 Seg.|monitor_1|#|memoria_1|x||:EVN002|",
         "24,0F,08,00,0A,00,00,FF"},
        {"riego|0: Evento de Tiempo|1|23|59|LMMJVSDE|#|#|#|#|...||:EVN002|", "20,FE,23,59,00,00,00,01"},
        {"riego|0: Evento de Tiempo|1|0|0|        |#|#|#|#|...||:EVN002|", "20,00,00,00,00,00,00,01"},
        // Seconds not given yet, as a change of kind leaves them, are 0.
        {"riego|1: Compara Mayor Igual a Constante|1|#|#|#|...|ENTRA_1|5|#|...||:EVN002|", "21,00,00,00,00,05,00,01"},
        // The event number keeps its low four bits.
        {"diecisiete|0: Evento de Tiempo|2|12|0|L|#|#|#|#|...||:EVN017|", "10,02,12,00,00,00,00,02"},
    };
    QString text = core.coreText();
    // The last case needs an event variable numbered above 15: 17 is 0x11, its low four bits are
    // 1, and with kind 0 the first byte is 10. The search text must match the fixture's EVN003
    // line exactly, or nothing is inserted and that case is refused.
    text.replace(QStringLiteral("<:EVN003>tercero|1|p=3|||||"),
                 QStringLiteral("<:EVN003>tercero|1|p=3|||||\r\n<:EVN017>diecisiete|1|p=17|||||"));
    core.setCoreText(text);
    for (const Case& c : cases) {
        setEvents({QStringLiteral("<:EVT000>") + QString::fromUtf8(c.record)});
        const events::Assembly one = assemble();
        EXPECT_EQ(one.fault, QString()) << c.record;
        EXPECT_EQ(one.table, QString::fromUtf8(c.bytes)) << c.record;
    }
}

TEST_F(EventTableTest, AnEventThatCannotBeCodedRefusesTheTableNamingItsRow) {
    struct Case {
        const char* record;
        const char* fault;
    };
    // Both "..." and "#" count as a value not given, while other text that is not a number has a
    // message of its own. For an unknown event variable the message quotes the name in field 0.
    const Case cases[] = {
        {"riego|0: Evento de Tiempo|1|...|0|L|#|#|#|#|...||:EVN002|", "Fila 2 de eventos: falta \"Hora\""},
        {"riego|0: Evento de Tiempo|1|10|#|L|#|#|#|#|...||:EVN002|", "Fila 2 de eventos: falta \"Minuto\""},
        {"riego|0: Evento de Tiempo|...|10|0|L|#|#|#|#|...||:EVN002|", "Fila 2 de eventos: falta \"Valor Evento\""},
        {"riego|0: Evento de Tiempo|1|1x|0|L|#|#|#|#|...||:EVN002|", "Fila 2 de eventos: \"Hora\" no es un número"},
        {"riego|1: Compara Mayor Igual a Constante|1|#|#|#|1 Seg.|...|5|#|...||:EVN002|",
         "Fila 2 de eventos: falta \"Variable Evento\""},
        {"riego|1: Compara Mayor Igual a Constante|1|#|#|#|1 Seg.|BORRADA|5|#|...||:EVN002|",
         "Fila 2 de eventos: la variable \"BORRADA\" no existe"},
        {"riego|3: Compara Mayor Igual a Variable|1|#|#|#|1 Seg.|ENTRA_1|#|#|...||:EVN002|",
         "Fila 2 de eventos: falta \"Variable Compara\""},
        {"riego|7: Otro|1|#|#|#|#|#|#|#|...||:EVN002|", "Fila 2 de eventos: tipo de evento desconocido"},
        {"riego|0: Evento de Tiempo|0|12|0|LMMJVSD |...|#|#|#|...||EVN005|",
         "Fila 2 de eventos: la variable de evento \"riego\" no existe"},
    };
    for (const Case& c : cases) {
        // A valid event comes first, so the bad one is row 2 and the empty table shows that the
        // good row is not delivered alone.
        setEvents({QStringLiteral("<:EVT000>tercero|0: Evento de Tiempo|1|7|5|L|#|#|#|#|...||:EVN003|"),
                   QStringLiteral("<:EVT001>") + QString::fromUtf8(c.record)});
        const events::Assembly a = assemble();
        EXPECT_EQ(a.fault, QString::fromUtf8(c.fault)) << c.record;
        EXPECT_EQ(a.table, QString()) << c.record;
        EXPECT_EQ(core.Procesaeventos(QStringLiteral("ASSEMBLE"), events::operandList()), QString());
    }
    // The caller of ASSEMBLE gets just an empty text, so the error log is where that refusal
    // leaves a trace.
    EXPECT_TRUE(errorLog().contains(QStringLiteral("Procesaeventos")));
}

TEST_F(EventTableTest, SavedTablesSplitAt256Bytes) {
    ASSERT_TRUE(events::saveTable());
    EXPECT_EQ(count(QStringLiteral(":TBL006")), QStringLiteral("24"));
    EXPECT_EQ(field(QStringLiteral(":TBL006"), 3),
              QStringLiteral("0x") + QString(kFixtureTable).replace(QLatin1Char(','), QStringLiteral(";0x")));
    EXPECT_EQ(field(QStringLiteral(":TBL006"), 0), QStringLiteral("Tbl_Eventos"));
    EXPECT_EQ(field(QStringLiteral(":TBL007"), 3), kEmptyForm);
    // Saving again what is stored writes nothing (and marks nothing).
    indicatorFake.calls.clear();
    ASSERT_TRUE(events::saveTable());
    EXPECT_TRUE(indicatorFake.calls.isEmpty());

    struct Case {
        int events;
        const char* count6;
        const char* count7;
        int bytes7;
    };
    // 256 bytes hold 32 events. With 32 the second table is the empty form and with 33 it holds
    // one event, both counted as 8, so the contents are compared further down. With 70 it takes
    // the other 38, 304 bytes, so the limit of 256 applies to :TBL006 alone.
    for (const Case& c :
         {Case{32, "256", "8", 8}, Case{33, "256", "8", 8}, Case{64, "256", "256", 256}, Case{70, "256", "304", 304}}) {
        manyEvents(c.events);
        ASSERT_TRUE(events::saveTable()) << c.events;
        EXPECT_EQ(count(QStringLiteral(":TBL006")), QLatin1String(c.count6)) << c.events;
        EXPECT_EQ(bytes(QStringLiteral(":TBL006")), 256) << c.events;
        EXPECT_EQ(count(QStringLiteral(":TBL007")), QLatin1String(c.count7)) << c.events;
        EXPECT_EQ(bytes(QStringLiteral(":TBL007")), c.bytes7) << c.events;
    }
    // 33 events: the 33rd is the whole of :TBL007.
    manyEvents(33);
    events::saveTable();
    // Codes start at 0, so the 33rd event has code 32 (0x20) and :TBL006 ends with code 31 (0x1F).
    EXPECT_EQ(field(QStringLiteral(":TBL007"), 3), QStringLiteral("0x20;0x02;0x10;0x30;0x00;0x00;0x00;0x20"));
    EXPECT_TRUE(field(QStringLiteral(":TBL006"), 3).endsWith(QStringLiteral("0x00;0x1F")));
    // 70 events: the 70th (code 69) ends :TBL007.
    manyEvents(70);
    ASSERT_TRUE(events::saveTable());
    EXPECT_TRUE(field(QStringLiteral(":TBL007"), 3).endsWith(QStringLiteral("0x00;0x45")));
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(EventTableTest, NoEventsStoreTheEmptyFormAndARefusedEventKeepsTheTable) {
    setEvents({});
    // Having no events is not a refusal: the save succeeds and both tables take the empty form.
    ASSERT_TRUE(events::saveTable());
    EXPECT_EQ(count(QStringLiteral(":TBL006")), QStringLiteral("8"));
    EXPECT_EQ(field(QStringLiteral(":TBL006"), 3), kEmptyForm);
    EXPECT_EQ(field(QStringLiteral(":TBL007"), 3), kEmptyForm);

    // A refused event keeps the stored table and says which row.
    setEvents({QStringLiteral("<:EVT000>riego|0: Evento de Tiempo|1|...|0|L|#|#|#|#|...||:EVN002|")});
    EXPECT_FALSE(events::saveTable());
    EXPECT_EQ(field(QStringLiteral(":TBL006"), 3), kEmptyForm);
    // The save without events showed nothing, so the single message belongs to the refused one.
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().last().startsWith(QStringLiteral("Fila 1 de eventos")));
}

}  // namespace
