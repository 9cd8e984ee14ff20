// Operand lists of the build: operand codes turned into the library's operand expressions, as every load runs it.
#include "compiler/modulecompila_operands.h"
#include "store/filestest.h"

namespace {

using LoadServices = FilesTest;

TEST_F(LoadServices, OperandCodesBecomeTheLibraryOperators) {
    Classcore::LibraryTexts lib;
    lib.amb = lines({"<AMB>", "<:$OPRMED>ACC:m_med", "<:$OPROUT>ACC:m_out", "</AMB>"});
    files.setLib(lib);
    struct Row {
        const char* source;
        const char* stored;
        const char* after;
    } rows[] = {
        {"INP001;OUT004", "&m_med(9)", "&m_med(1);&m_out(4)"},
        {"INP001;OUT004", "", "m_med(1);&m_out(4)"},  // over an empty field the leading "&" is the fill marker
        {"CMD012", "x", "&(12)"},                     // a kind without its operator tag
        {"", "x", "x"},                               // an empty source changes nothing
    };
    for (const Row& r : rows) {
        setText(lines({"<PRG>P", "<:TBL003>Rdr|1|FIND=>RDR|S||R||", "<:TBL004>Rdi|1|FIND=>RDI|D||||", "</PRG>"})
                    .replace(QStringLiteral("|S|"), QLatin1Char('|') + QString::fromUtf8(r.source) + QLatin1Char('|'))
                    .replace(QStringLiteral("|D|"), QLatin1Char('|') + QString::fromUtf8(r.stored) + QLatin1Char('|')));
        Modulecompila::Traduceoperandos(QStringLiteral(":TBL003[03]"), QStringLiteral(":TBL004[03]"));
        EXPECT_EQ(core.Regpropval(QStringLiteral(":TBL004"), QStringLiteral("ALL")),
                  QStringLiteral("Rdi|1|FIND=>RDI|%1||||").arg(QString::fromUtf8(r.after)))
            << r.source << "|" << r.stored;
    }
}

}  // namespace
