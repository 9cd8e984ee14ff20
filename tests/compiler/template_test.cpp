// The code-template expander over a small application text: every marker kind, the order of the passes, the
// limits, and the faults that stop a build.
#include "compilertest.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Lines joined by CR LF, with a line break in front (markers of blocks need one before them).
QString block(std::initializer_list<const char*> lines) {
    QString t;
    for (const char* l : lines) t += kCrLf + QString::fromUtf8(l);
    return t + kCrLf;
}

class TemplateTest : public CompilerTest {
protected:
    TemplateTest() {
        open(QStringLiteral("Una.Kvr"));
        // Records the markers read: K (the Part's example) and N (numbers in the forms the formats read).
        core.setCoreText(block({"<:KEY000>A|B|7,1F,3|12abc", "<:NUM000>x| 12abc|FFFF|1F|-3|2|3", "<INP>Entradas|2||2|",
                                "<:INP000>In1|1", "<:INP001>In2|1", "</INP>"}));
        Modulecompila::state().namedValues =
            QStringLiteral("<:$UNO>1<:$VACIO><:$FUNCDIV>Ok<:$X>equis<:$CONFINP>11<END>");
    }
    // Expands a text; the fault (or "") goes to fault.
    QString expand(const QString& in) {
        QString t = in;
        fault = Modulecompila::expandTemplate(t).value_or(QString());
        return t;
    }
    QString fault;
};

TEST_F(TemplateTest, MarkersOfEveryKind) {
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {QStringLiteral("int a; /* 1 < 2 */"), QStringLiteral("int a; /* 1 < 2 */")},
        // Record fields: the Part's example, elements, formats, a missing record or field stays.
        {QStringLiteral("<$1>:KEY000[1]</1>,<$1>:KEY000[2:01]</1>,<$H1>:KEY000[2:01]</1>,<$#1>:KEY000[2]</1>"),
         QStringLiteral("B,1F,31,7")},
        {QStringLiteral("<$1>:KEY000[2:1]</1>"), QStringLiteral("7,1F,3")},  // one digit: the whole field
        {QStringLiteral("<$1>:KEY000[2:07]</1>|<$#1>:KEY000[2:07]</1>"), QStringLiteral("|0")},
        {QStringLiteral("<$H1>:NUM000[2]</1> <$H1>:NUM000[3]</1> <$#1>:NUM000[1]</1>"), QStringLiteral("-1 31 12")},
        {QStringLiteral("<$1>:NADA000[1]</1>;<$1>:KEY000[9]</1>"),
         QStringLiteral("<$1>:NADA000[1]</1>;<$1>:KEY000[9]</1>")},
        {QStringLiteral("<$1>:KEY000[<$2>:NUM000[5]</2>]</1>"), QStringLiteral("7,1F,3")},  // nested
        {QStringLiteral("<$1>:KEY<?2>Right(\"00\" & 0, 3)</2>[1]</1>"), QStringLiteral("B")},
        {QStringLiteral("<$H>:KEY000[1]</H> <$1>:KEY000[1]</1>"),
         QStringLiteral("<$H>:KEY000[1]</H> <$1>:KEY000[1]</1>")},
        // Named values: the first entry, one character, empty, side by side, missing.
        {QStringLiteral("<&1>$UNO</1><&1>$VACIO</1><&1>$X</1>[<&1>$NADA</1>]"), QStringLiteral("1equis[]")},
        {QStringLiteral("#if (<&1>$FUNCDIV</1>+0) && (<&1>$FUNCMUL</1>+0)"), QStringLiteral("#if (Ok+0) && (+0)")},
        // Record lists.
        {QStringLiteral("{<%1>LSTVAR :INP(&;0;)</1> }"), QStringLiteral("{ &In1, &In2 }")},
        {QStringLiteral("<%1>OTRA :INP(&;0;)</1>"), QStringLiteral("<%1>OTRA :INP(&;0;)</1>")},
        // Slots: the library's slot texts.
        {QStringLiteral("<GETINT+><GETINT+><GETINT=><GETCHR->"),
         QStringLiteral("m_slotint(0)m_slotint(1)m_slotint(2)m_slotchr(0)")},
        // Script expressions, with a named value inside; a value that is a marker stays as text.
        {QStringLiteral("<*1>2*8</1> <*1>Right(\"00\" & 7, 3)</1> <*1>\"<&2>$X</2>\" & \"!\"</1>"),
         QStringLiteral("16 007 equis!")},
        {QStringLiteral("<*2>Chr(60) & \"$1>:KEY000[0]</1>\"</2>"), QStringLiteral("<$1>:KEY000[0]</1>")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        EXPECT_EQ(expand(c.in), c.out);
        EXPECT_EQ(fault, QString());
    }
}

TEST_F(TemplateTest, LoopsAndConditionalBlocks) {
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {block({"a", "<#T01FOR(2;4;1)", "x<#T01;", "<#T01NEXT", "b"}), block({"a", "x2;", "x3;", "x4;", "b"})},
        {block({"a", "<#T01FOR(5;4;1)", "x<#T01;", "<#T01NEXT", "b"}), block({"a", "b"})},
        {block({"a", "<#T01FOR(0;-3;1)", "x<#T01;", "<#T01NEXT"}), block({"a", "x0;"})},
        // The end read from a record field; each copy reads another field.
        {block({"<#T01FOR(1;<$1>:NUM000[5]</1>;1)", "<$1>:KEY000[<#T01]</1>", "<#T01NEXT"}), block({"B", "7,1F,3"})},
        // A loop on the first line of an outer body, in every copy; a loop right after a loop without copies.
        {block({"<#A01FOR(1;2;1)", "<#B01FOR(1;2;1)", "<#A01.<#B01", "<#B01NEXT", "<#A01NEXT", "<#C01FOR(3;1;1)", "no",
                "<#C01NEXT", "<#D01FOR(7;7;1)", "d<#D01", "<#D01NEXT"}),
         block({"1.1", "1.2", "2.1", "2.2", "d7"})},
        // A conditional block in a loop body is decided per copy.
        {block({"<#T01FOR(1;3;1)", "<#C01IF <?1><#T01 Mod 2 = 1</1>", "impar <#T01", "<#C01ELSE", "par <#T01",
                "<#C01ENDIF", "<#T01NEXT"}),
         block({"impar 1", "par 2", "impar 3"})},
        // ELSE right after the IF line; two blocks with one label, only the second with ELSE.
        {block({"<#C01IF <?1>1 = 1</1>", "<#C01ELSE", "no", "<#C01ENDIF", "z"}), block({"", "z"})},
        {block({"<#C01IF <?1>1 = 2</1>", "<#C01ELSE", "si", "<#C01ENDIF"}), block({"si"})},
        {block({"<#C01IF <?1>True</1>", "uno", "<#C01ENDIF", "<#C01IF <?1>False</1>", "dos", "<#C01ELSE", "tres",
                "<#C01ENDIF"}),
         block({"uno", "tres"})},
        // Only True and -1 hold; a block without ENDIF stays.
        {block({"<#C01IF <?1>1</1>", "si", "<#C01ELSE", "no", "<#C01ENDIF"}), block({"no"})},
        {block({"<#C01IF <?1>True</1>", "si"}), block({"<#C01IF <?1>True</1>", "si"})},
        // Malformed loops stay: no body, two arguments, no NEXT.
        {block({"<#T01FOR(1;2;1)", "<#T01NEXT"}), block({"<#T01FOR(1;2;1)", "<#T01NEXT"})},
        {block({"<#T01FOR(1;2)", "x", "<#T01NEXT"}), block({"<#T01FOR(1;2)", "x", "<#T01NEXT"})},
        {block({"<#T01FOR(1;2;1)", "x"}), block({"<#T01FOR(1;2;1)", "x"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        EXPECT_EQ(expand(c.in), c.out);
        EXPECT_EQ(fault, QString());
    }
}

TEST_F(TemplateTest, PassLimits) {
    QString many;
    for (int i = 0; i < 130; ++i) many += QStringLiteral("<GETINT+>");
    const QString out = expand(many);
    EXPECT_TRUE(out.startsWith(QStringLiteral("m_slotint(0)m_slotint(1)")));
    EXPECT_TRUE(out.endsWith(QStringLiteral("m_slotint(127)<GETINT+><GETINT+>"))) << out.right(60).toStdString();

    // A named value that reproduces its own marker ends at the pass limit instead of growing without end.
    Modulecompila::state().namedValues = QStringLiteral("<:$OTRA>&2>$OTRA</2><END>");
    EXPECT_FALSE(expand(QStringLiteral("<&1>$OTRA</1>")).isEmpty());
}

TEST_F(TemplateTest, FaultsStopTheBuildWithTheirMessage) {
    const struct {
        QString in;
        const char* fault;
    } cases[] = {
        {QStringLiteral("<$1>:KEY000</1>"), "Falta el Corchete [ en la Plantilla: <$1>:KEY000</1>"},
        {QStringLiteral("<$1>:KEY000[40000]</1>"), "Número Fuera de Rango en la Plantilla: <$1>:KEY000[40000]</1>"},
        {QStringLiteral("<$1>:KEY000[1:-1]</1>"), "Número Fuera de Rango en la Plantilla: <$1>:KEY000[1:-1]</1>"},
        {block({"<#T01FOR(1;2;0)", "x", "<#T01NEXT"}), "Ciclo sin Fin en la Plantilla: <#T01FOR(1;2;0)"},
        {block({"<#T01FOR(1;2;)", "x", "<#T01NEXT"}), "Ciclo sin Fin en la Plantilla: <#T01FOR(1;2;)"},
        {block({"<#T01FOR(1;99999;1)", "x", "<#T01NEXT"}),
         "Número Fuera de Rango en la Plantilla: <#T01FOR(1;99999;1)"},
        {QStringLiteral("a <*1>Foo(1)</1> b"), "Expresión No Permitida: Nombre Desconocido: FOO (Foo(1))"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        expand(c.in);
        EXPECT_EQ(fault, QString::fromUtf8(c.fault));
    }
    // A step of 0 that never starts is no fault: the block has no copy.
    EXPECT_EQ(expand(block({"a", "<#T01FOR(3;2;0)", "x", "<#T01NEXT"})), block({"a"}));
    EXPECT_EQ(fault, QString());
}

TEST_F(TemplateTest, AFailedExpressionIsShownLoggedAndSelectsTheFalseBranch) {
    dialogFake.calls.clear();
    EXPECT_EQ(expand(block({"<#C01IF <?1>1 +</1>", "si", "<#C01ELSE", "no", "<#C01ENDIF"})), block({"no"}));
    EXPECT_EQ(dialogFake.calls,
              QStringList{QStringLiteral("MSG|TIME=2000|Expresión No Permitida: Error de Sintaxis en 1 +|Ok|0|CPL")});
    EXPECT_TRUE(fault.startsWith(QStringLiteral("Expresión No Permitida: ")));
    EXPECT_EQ(Modulecompila::Evaluascript(QStringLiteral("2 +")).kind, Modulecompila::ScriptValue::Kind::Empty);
    EXPECT_EQ(Modulecompila::Evaluascript(QStringLiteral("2 + 2")).toText(), QStringLiteral("4"));
}

TEST_F(TemplateTest, TruncatedTemplatesNeverCrash) {
    const QString full = block({"<#T01FOR(1;2;1)", "<$1>:KEY000[<#T01]</1> <&2>$X</2> <*3>1+<#T01</3>", "<#T01NEXT",
                                "<#C01IF <?1>\"<&2>$UNO</2>\" = \"1\"</1>", "<%1>LSTVAR :INP(&;0;)</1> <GETINT+>",
                                "<#C01ELSE", "no", "<#C01ENDIF"});
    for (qsizetype n = 0; n <= full.size(); ++n) {
        expand(full.left(n));
        expand(full.mid(n));
    }
    EXPECT_EQ(expand(full), block({"B equis 2", "7,1F,3 equis 3", " &In1, &In2 m_slotint(0)"}));
}

}  // namespace
