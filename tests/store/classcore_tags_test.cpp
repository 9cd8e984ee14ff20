// Ambient tags of the library, reference expansion with its limits, path words and the library texts.
#include "store/storetest.h"

namespace {

class AmbientTags : public StoreTest {
protected:
    void setLibrary(const QString& amb, const QString& scr = QString(), const QString& dst = QString(),
                    const QString& rsc = QString()) {
        Classcore::LibraryTexts lib;
        lib.amb = amb;
        lib.scr = scr;
        lib.dst = dst;
        lib.rsc = rsc;
        core.setLibraryTexts(lib);
    }
    QString tag(const char* name) { return core.Ambtag(QString::fromUtf8(name)); }
};

QString nineReferences() {
    QString v;
    for (int i = 1; i <= 9; ++i) v += QStringLiteral("<@a>N%1</a>").arg(i);
    return v;
}

QString amb(std::initializer_list<const char*> tags) {
    QString t = QStringLiteral("\r\n<AMB>");
    for (const char* tag : tags) t += QStringLiteral("\r\n") + QString::fromUtf8(tag);
    return t + QStringLiteral("\r\n</AMB>");
}

TEST_F(AmbientTags, ReferencesAreExpandedRecursively) {
    setLibrary(amb({"<:A>x<@a>B</a>y", "<:B>1", "<:C>x<@a>Falta</a>y", "<:D><@a>A</a>-<@a>B</a>", "<:E>",
                    "<:F>sin <@a>cierre", "<:$COMPILADOR>sdcc", "<:$COMPILADOR>otro"}));
    EXPECT_EQ(tag("A"), QStringLiteral("x1y"));
    EXPECT_EQ(tag("C"), QStringLiteral("xy"));  // a missing tag expands to nothing
    EXPECT_EQ(tag("D"), QStringLiteral("x1y-1"));
    EXPECT_EQ(tag("E"), QString());
    EXPECT_EQ(tag("F"), QStringLiteral("sin <@a>cierre"));  // unterminated: left as it is
    EXPECT_EQ(tag("$COMPILADOR"), QStringLiteral("sdcc"));  // the first line with the name counts
    EXPECT_EQ(tag("Nada"), QString());
    EXPECT_EQ(tag("B>"), QString());
}

TEST_F(AmbientTags, AtMostEightReferencesPerValue) {
    const QString n =
        QStringLiteral("<:N1>1\r\n<:N2>2\r\n<:N3>3\r\n<:N4>4\r\n<:N5>5\r\n<:N6>6\r\n<:N7>7\r\n<:N8>8\r\n<:N9>9");
    const QString nine = nineReferences();
    setLibrary(QStringLiteral("\r\n<AMB>\r\n") + n + QStringLiteral("\r\n<:A>") + nine +
                   QStringLiteral("\r\n<:B><@a>A</a>") + QStringLiteral("\r\n</AMB>"),
               QStringLiteral("\r\n<SCR>\r\n") + nine + QStringLiteral("\r\n</SCR>"));
    EXPECT_EQ(tag("A"), QStringLiteral("12345678<@a>N9</a>"));
    // What a nested value left is found again after it was inserted, and counts among the outer eight.
    EXPECT_EQ(tag("B"), QStringLiteral("123456789"));
    // A whole library text has no limit.
    EXPECT_EQ(core.Corescript(QString()), QStringLiteral("\r\n<SCR>\r\n123456789\r\n</SCR>"));
}

// In a whole text the search goes on one character into each value put in place of a reference: a reference may
// begin in what is left of the value and end in the text after it, or stand wholly after it.
TEST_F(AmbientTags, AReferenceMayRunFromAValueIntoTheTextAfterIt) {
    const struct {
        const char* a;  // the tag A; B is "b"
        const char* text;
        const char* expanded;
    } cases[] = {
        {"<:A>x<@a>", "<@a>A</a>B</a>!", "xb!"},         {"<:A>x<@a>B", "<@a>A</a></a>!", "xb!"},
        {"<:A>x<@a>B</", "<@a>A</a>a>!", "xb!"},         {"<:A>x<@a>B</a>", "<@a>A</a><@a>B</a>", "xbb"},
        {"<:A><@a>", "<@a>A</a>B</a>", "<@a>B</a>"},  // the value's first character is passed
        {"<:A>x", "<@a>A</a>B</a><@a>B</a>", "xB</a>b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        setLibrary(amb({c.a, "<:B>b"}), lines({"<SCR>", c.text, "</SCR>"}));
        EXPECT_EQ(core.Corescript(QString()), lines({"<SCR>", c.expanded, "</SCR>"}));
    }
}

TEST_F(AmbientTags, CircularReferencesStopAndAreLogged) {
    struct Case {
        const char* name;
        const char* value;
    };
    setLibrary(amb({"<:A>x<@a>A</a>y", "<:P>p<@a>Q</a>", "<:Q>q<@a>P</a>", "<:R><@a>R</a><@a>R</a><@a>R</a><@a>R</a>",
                    "<:S>s<@a>P</a>"}),
               QStringLiteral("\r\n<SCR>\r\n<@a>A</a>|<@a>R</a>|<@a>S</a>\r\n</SCR>"));
    const Case cases[] = {
        {"A", "x<@a>A</a>y"},                           // itself: the reference stays as written
        {"P", "pq<@a>P</a>"},                           // through another tag
        {"R", "<@a>R</a><@a>R</a><@a>R</a><@a>R</a>"},  // several times itself: no blow-up
        {"S", "spq<@a>P</a>"},                          // a cycle below the tag asked for
    };
    for (const Case& c : cases) EXPECT_EQ(tag(c.name), QString::fromUtf8(c.value)) << c.name;
    EXPECT_TRUE(errorLog().contains(QStringLiteral("Classcore: Func:Adminambiente - Referencia circular: A > A")));
    EXPECT_TRUE(errorLog().contains(QStringLiteral("Referencia circular: S > P > Q > P")));

    // A whole text with circular tags ends, each value inserted once.
    EXPECT_EQ(core.Corescript(QString()),
              QStringLiteral("\r\n<SCR>\r\nx<@a>A</a>y|<@a>R</a><@a>R</a><@a>R</a><@a>R</a>|spq<@a>P</a>\r\n</SCR>"));
}

TEST_F(AmbientTags, NestingStopsAtAFixedDepth) {
    QString t = QStringLiteral("\r\n<AMB>");
    for (int i = 0; i < 20; ++i) t += QStringLiteral("\r\n<:T%1><@a>T%2</a>").arg(i).arg(i + 1);
    t += QStringLiteral("\r\n<:T20>fin\r\n</AMB>");
    setLibrary(t);
    EXPECT_EQ(tag("T0"), QStringLiteral("<@a>T16</a>"));  // sixteen tags deep
    EXPECT_EQ(tag("T5"), QStringLiteral("fin"));
    EXPECT_TRUE(errorLog().contains(QStringLiteral("T15 > T16")));
}

TEST_F(AmbientTags, ABranchingCycleEndsQuickly) {
    // Ten tags in a ring, each naming the next eight times: the work is bounded, not eight to the tenth.
    QString t = QStringLiteral("\r\n<AMB>");
    for (int i = 0; i < 10; ++i)
        t += QStringLiteral("\r\n<:C%1>").arg(i) + QStringLiteral("<@a>C%1</a>").arg((i + 1) % 10).repeated(8);
    setLibrary(t + QStringLiteral("\r\n</AMB>"));
    const QString value = tag("C0");
    EXPECT_TRUE(value.contains(QStringLiteral("<@a>C")));
    EXPECT_LT(value.size(), 1 << 20);
    EXPECT_TRUE(errorLog().contains(QStringLiteral("Referencia circular: C0 > C1")));
}

// Tags that refer to each other eight times per level over five levels: the expansion is bounded in size and
// work, the value is answered unexpanded, and the failure is logged once.
TEST_F(AmbientTags, AnExpansionBeyondItsBoundsIsAnsweredUnexpanded) {
    QString t = QStringLiteral("\r\n<AMB>");
    for (int i = 0; i < 5; ++i)
        t += QStringLiteral("\r\n<:T%1>").arg(i) + QStringLiteral("(<@a>T%1</a>)").arg(i + 1).repeated(8);
    t += QStringLiteral("\r\n<:T5>") + QString(200, QLatin1Char('h')) + QStringLiteral("\r\n<:G>") +
         QString(60000, QLatin1Char('g')) + QStringLiteral("\r\n</AMB>");
    const QString scr = QStringLiteral("\r\n<SCR>\r\n<@a>T0</a>;<@a>T4</a>\r\n</SCR>");
    setLibrary(t, scr);
    const QString raw = QStringLiteral("(<@a>T1</a>)").repeated(8);
    EXPECT_EQ(tag("T0"), raw);
    EXPECT_EQ(tag("T3").size(), 8 * (8 * (200 + 2) + 2));  // within the bounds: expanded whole
    EXPECT_EQ(errorLog().count(QStringLiteral("Expansión demasiado grande: T0")), 1);

    // In a whole text the value is inserted unexpanded and passed over.
    EXPECT_EQ(core.Corescript(QString()),
              QStringLiteral("\r\n<SCR>\r\n") + raw + QLatin1Char(';') + tag("T4") + QStringLiteral("\r\n</SCR>"));

    // A whole text that would grow beyond its bound is answered as it was.
    const QString many = QStringLiteral("\r\n<SCR>\r\n") + QStringLiteral("<@a>G</a>").repeated(100) +
                         QStringLiteral("\r\n</SCR>");
    setLibrary(t, many);
    EXPECT_EQ(core.Corescript(QString()), many);
    EXPECT_EQ(tag("G").size(), 60000);
}

TEST_F(AmbientTags, PathWordsAreReplacedInTagValuesOnly) {
    setLibrary(amb({"<:$LIB>@APPATH\\Kvl", "<:$BIN>@KVPATH\\Bin\\@APPATH", "<:$REF><@a>$LIB</a>"}),
               QStringLiteral("\r\n<SCR>\r\n@APPATH\\Kvl <@a>$LIB</a>\r\n</SCR>"));
    const QString program = Modulegral::programFolder();
    EXPECT_EQ(tag("$LIB"), program + QStringLiteral("\\Kvl"));
    EXPECT_EQ(tag("$BIN"), work.path() + QStringLiteral("\\Bin\\") + program);
    EXPECT_EQ(tag("$REF"), program + QStringLiteral("\\Kvl"));
    // The script keeps the words for its reader.
    EXPECT_EQ(core.Corescript(QString()), QStringLiteral("\r\n<SCR>\r\n@APPATH\\Kvl @APPATH\\Kvl\r\n</SCR>"));
    EXPECT_EQ(Classcore::Routpath(QStringLiteral("a@KVPATH@APPATHb@apppath")),
              QStringLiteral("a") + work.path() + program + QStringLiteral("b@apppath"));
}

TEST_F(AmbientTags, SettingATagChangesOnlyAnExistingTagInMemory) {
    setLibrary(amb({"<:$TEST>0", "<:B>1"}));
    core.Ambtag(QStringLiteral("$TEST"), QStringLiteral("<@a>B</a>!"));
    EXPECT_EQ(core.libraryTexts().amb, amb({"<:$TEST><@a>B</a>!", "<:B>1"}));  // kept unexpanded
    EXPECT_EQ(tag("$TEST"), QStringLiteral("1!"));
    core.Ambtag(QStringLiteral("$TEST"), QString());             // an empty value changes nothing
    core.Ambtag(QStringLiteral("#NUEVO"), QStringLiteral("5"));  // nor does a missing tag
    EXPECT_EQ(core.libraryTexts().amb, amb({"<:$TEST><@a>B</a>!", "<:B>1"}));
    EXPECT_EQ(tag("#NUEVO"), QString());
}

TEST_F(AmbientTags, LibraryTextsAreHandedOutExpanded) {
    const QString scr = lines({"<SCR>", "INICIO <@a>$COMPILADOR</a>", "<COMPILA>", "run <@a>$COMPILADOR</a> xx.c",
                               "</COMPILA>", "<ABIERTO>", "sin cierre", "</SCR>"});
    setLibrary(amb({"<:$COMPILADOR>sdcc"}), scr, lines({"<DST>", "int a; // <@a>$COMPILADOR</a>", "</DST>"}));
    EXPECT_EQ(core.Corescript(QStringLiteral("COMPILA")), QStringLiteral("\r\nrun sdcc xx.c"));
    EXPECT_EQ(core.Corescript(QStringLiteral("ABIERTO")), QStringLiteral("\r\nsin cierre\r\n</SCR>"));
    EXPECT_EQ(core.Corescript(QStringLiteral("FALTA")), QString());
    EXPECT_TRUE(core.Corescript(QString()).startsWith(QStringLiteral("\r\n<SCR>\r\nINICIO sdcc\r\n<COMPILA>")));
    EXPECT_EQ(core.Coredestin(), QStringLiteral("int a; // sdcc"));
    EXPECT_EQ(core.Corebinario(), QString());

    // Empty blocks have empty bodies.
    setLibrary(amb({"<:$COMPILADOR>sdcc"}), lines({"<SCR>", "<VACIO>", "</VACIO>", "<OTRO>", "x", "</OTRO>", "</SCR>"}),
               lines({"<DST>", "</DST>"}));
    EXPECT_EQ(core.Corescript(QStringLiteral("VACIO")), QString());
    EXPECT_EQ(core.Corescript(QStringLiteral("OTRO")), QStringLiteral("\r\nx"));
    EXPECT_EQ(core.Coredestin(), QString());
}

TEST_F(AmbientTags, WindowEventsRunBetweenReferences) {
    int events = 0;
    core.setEventHook([&events] { ++events; });
    setLibrary(amb({"<:A>1"}), lines({"<SCR>", "<@a>A</a><@a>A</a><@a>A</a>", "</SCR>"}));
    EXPECT_EQ(core.Corescript(QString()), lines({"<SCR>", "111", "</SCR>"}));
    EXPECT_GE(events, 3);

    // A tag set by an event between two references gives its new value to the references after it.
    events = 0;
    core.setEventHook([this, &events] {
        if (++events == 2) core.Ambtag(QStringLiteral("A"), QStringLiteral("2"));  // before the second reference
    });
    EXPECT_EQ(core.Corescript(QString()), lines({"<SCR>", "122", "</SCR>"}));
}

TEST_F(AmbientTags, ResourceRecordsAndHelpRecords) {
    const QString rsc =
        lines({"<RSC>", "<:AUTPRP>Controlador|KV-8|VARNOK|", "<FNH>Ayudas", "<:FNH000>Retardo|ms|espera",
               "<:FNH001>Pulso|", "</FNH>", "<GRP>Grupo", "<:GRP000>a", "</GRP>", "</RSC>"});
    setLibrary(QString(), QString(), QString(), rsc);
    struct Case {
        const char* tag;
        const char* mode;
        const char* answer;
    };
    const Case props[] = {
        {":AUTPRP", "1", "KV-8"},
        {":AUTPRP", "", "\r\n<:AUTPRP>Controlador|KV-8|VARNOK|"},
        {":AUTPRP", "0", "\r\n<:AUTPRP>Controlador"},
        {":AUTPRP", "4", ""},
        {"GRP", "", "\r\n<GRP>Grupo\r\n<:GRP000>a\r\n</GRP>"},
        {":FALTA", "1", ""},
    };
    for (const Case& c : props)
        EXPECT_EQ(core.PropiedadesAut(QString::fromUtf8(c.tag), QString::fromUtf8(c.mode)), QString::fromUtf8(c.answer))
            << c.tag << " " << c.mode;

    const Case help[] = {
        {":FNH000", "ALL", "<:FNH000>Retardo|ms|espera"},
        {":FNH000", "2", "espera"},
        {":FNH000", "0", "<:FNH000>Retardo"},
        {":FNH000", "5", ""},
        {":FNH001", "ALL", "<:FNH001>Pulso|"},
        {":AUTPRP", "ALL", ""},  // outside the block
        {":FNH009", "ALL", ""},
    };
    for (const Case& c : help)
        EXPECT_EQ(core.LeeLibprop(QString::fromUtf8(c.tag), QStringLiteral("FNH"), QString::fromUtf8(c.mode)),
                  QString::fromUtf8(c.answer))
            << c.tag << " " << c.mode;
    EXPECT_EQ(core.LeeLibprop(QStringLiteral(":FNH000"), QStringLiteral("XYZ"), QStringLiteral("ALL")), QString());
}

}  // namespace
