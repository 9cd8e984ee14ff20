// Services of the simulator that every load runs: the pseudo-code kept from the library and the trace register map.
#include "simulator/modulesimula_pseudo.h"
#include "store/filestest.h"

namespace {

using LoadServices = FilesTest;

// The text is kept from its first opening brace to its last closing one, so whatever stands
// between two blocks stays. A missing brace leaves its own side uncut, and a closing brace in the
// very first place cuts nothing, while the one in "a}b" drops the tail.
TEST_F(LoadServices, PseudoCodeIsCutToItsBlocks) {
    struct Row {
        const char* given;
        const char* kept;
    } rows[] = {
        {"texto {C000 JPA $$$$ #03 x} {0080 MV1 0080 #1 x} resto", "{C000 JPA $$$$ #03 x} {0080 MV1 0080 #1 x}"},
        {"sin bloques", "sin bloques"},
        {"antes {C000 x", "{C000 x"},
        {"} solo cierre", "} solo cierre"},
        {"a}b", "a}"},
        {"", ""},
    };
    // The kept text is static, so each row replaces the one before and is read back at once.
    for (const Row& r : rows) {
        Modulesimula::Fijapseudocodigo(QString::fromUtf8(r.given));
        EXPECT_EQ(Modulesimula::pseudoCode(), QString::fromUtf8(r.kept)) << r.given;
    }
}

TEST_F(LoadServices, TraceMapIsRebuiltFromTheTracedCounts) {
    // Only the DVC014 line ends in the X field, so the replacement puts the six counts there and
    // touches no other record.
    const auto app = [](const char* counts) {
        return lines({"<PRG>P",
                      "<IFZ>I",
                      "<INP>E",
                      "<:INP000>a|4.2|p=0|",
                      "<:INP001>b|0|p=4|",
                      "<:INP002>c|1|p=5|",
                      "</INP>",
                      "<OUT>S",
                      "<:OUT000>d|1|p=0|",
                      "</OUT>",
                      "<CMD>C",
                      "<:CMD000>e||p=0|",
                      "</CMD>",
                      "<MON>M",
                      "<:MON000>f|2|p=0|",
                      "</MON>",
                      "<EIP>Trazado de Entradas",
                      "<:EIP000>viejo",
                      "</EIP>",
                      "<EOT>Trazado de Salidas",
                      "</EOT>",
                      "<DVC>D",
                      "<:DVC014>Trazado|SYSTEM|200|X",
                      "</DVC>",
                      "</IFZ>",
                      "</PRG>"})
            .replace(QStringLiteral("|X\r\n"), QLatin1Char('|') + QString::fromUtf8(counts) + QStringLiteral("\r\n"));
    };
    // Two inputs and one CMD are traced on the input side, two outputs and two MON on the output
    // side. INP002 exists but lies beyond its count, so it must not appear.
    setText(app("2|2|1|0|2|0"));
    core.Actualizatrazados();
    int a = 0;
    int b = 0;
    EXPECT_EQ(core.Leepropgrupo(QStringLiteral("EIP"), QStringLiteral("ALL"), a, b),
              QStringLiteral("Trazado de Entradas"));
    // Each p= is the sum of the word counts before it: INP000 declares 4.2 and takes 4 words, so
    // INP001 starts at 4. Its own 0 still takes one word, which puts CMD000 at 5. The old EIP000
    // record is gone, and the IP numbers run on across the kinds of item.
    EXPECT_TRUE(text().contains(lines({"<EIP>Trazado de Entradas", "<:EIP000>:INP000|0|400|p=0|0|65535|4|IP00|||",
                                       "<:EIP001>:INP001|0|400|p=4|0|65535|1|IP01|||",
                                       "<:EIP002>:CMD000|0|1|p=5|0|65535|1|IP02|||", "</EIP>"})));
    // A missing variable record counts one word; the fourth output item is OT03.
    EXPECT_TRUE(text().contains(
        lines({"<EOT>Trazado de Salidas", "<:EOT000>:OUT000|0|1|p=0|0|65535|1|OT00|||",
               "<:EOT001>:OUT001|0|1|p=1|0|65535|1|OT01|||", "<:EOT002>:MON000|0|1|p=2|0|65535|2|OT02|||",
               "<:EOT003>:MON001|0|1|p=4|0|65535|1|OT03|||", "</EOT>"})));
    EXPECT_EQ(marks(), 0);

    // With no counts both blocks stay, empty.
    setText(app("0|0|0|0|0|0"));
    // The text was set afresh, so the old EIP000 record is there again and has to go although no
    // new one replaces it.
    core.Actualizatrazados();
    EXPECT_TRUE(
        text().contains(lines({"<EIP>Trazado de Entradas", "", "</EIP>", "<EOT>Trazado de Salidas", "", "</EOT>"})));

    // A map block the application lacks is not made.
    setText(lines(
        {"<PRG>P", "<INP>E", "<:INP000>a|1|p=0|", "</INP>", "<:DVC014>Trazado|SYSTEM|200|1|0|0|0|0|0", "</PRG>"}));
    // The counts ask for one traced item, so an unchanged text shows that the absent blocks
    // stopped the write, not a lack of items.
    const QString before = text();
    core.Actualizatrazados();
    EXPECT_EQ(text(), before);
}

}  // namespace
