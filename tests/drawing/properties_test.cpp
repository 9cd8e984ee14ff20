// Element property editing: the stepping sub-operations, the prompted ones (labels with their relayouts,
// reference, angles, segments), the title, and what happens to a prompt's answer when its element went away.
#include "drawingtest.h"

namespace {

using namespace Moduledraw;

// Fixture for the property edits. put() stores a record and gives back its key, edit() sends one
// sub-operation for that key, and the tests then read the fields back from the drawing. Prompts
// take their answers from view.answers in order, so a test must queue one answer for each prompt
// it causes before it calls edit(). In an answer for two boxes "|" parts left from right and
// "\r\n" parts the lines.
class Properties : public EditorTest {
protected:
    // Stores an element of 40 fields with the fields given (position 1000, 1000 and a frame unless given).
    QString put(std::initializer_list<std::pair<int, QString>> fields) {
        QString record = element(QStringLiteral("ETT000"), fields);
        QStringList f = record.split(QLatin1Char('|'));
        // Defaults go only into fields that are still empty, so a test that gives its own position
        // or frame keeps it. The split puts the opening tag at index 0, which makes the list index
        // the same as the field number.
        if (f.at(16).isEmpty()) f[16] = QStringLiteral("1000");
        if (f.at(17).isEmpty()) f[17] = QStringLiteral("1000");
        // The frame reads left, top, width, height after its mark: here 1000 by 500 centred on the
        // element's own position.
        if (f.at(18).isEmpty()) f[18] = QStringLiteral("FR$;-500;-250;1000;500");
        return add(f.join(QLatin1Char('|')));
    }
    QString edit(const QString& word, const QString& key) {
        return engine(QStringLiteral("EDIT_DRW"), word + QStringLiteral(";CON:R&") + key + QStringLiteral("[00]"));
    }
};

TEST_F(Properties, SteppingSubOperationsKeepTheirBounds) {
    // The sizes stop at 2 and 24, and a list such as "10;1;2;24" is replaced by the stepped value
    // alone. The switches turn a set value to 0 and an empty one to 1. With field 27 given, ROT
    // moves only between the turns listed there, so 1 stays. Field 22 holds step, minimum and
    // maximum, and the limit is tested before the step: 950 goes to 1050, past 1000, and only the
    // next UPD brings it back to 1000.
    const struct {
        const char* word;
        int field;
        const char* before;
        int other;  // a second field given, or 0
        const char* otherValue;
        const char* after;
    } rows[] = {
        {"UPF", 11, "24", 0, "", "24"},
        {"UPF", 11, "10;1;2;24", 0, "", "11"},
        {"DNF", 11, "2", 0, "", "2"},
        {"DNF", 11, "9", 0, "", "8"},
        {"BAK", 21, "7", 0, "", "0"},
        {"BAK", 21, "", 0, "", "1"},
        {"TLN", 20, "4", 0, "", "0"},
        {"TLN", 20, "", 0, "", "1"},
        {"ROT", 19, "3", 0, "", "0"},
        {"ROT", 19, "", 0, "", "1"},
        {"ROT", 19, "0", 27, "0;2", "2"},
        {"ROT", 19, "2", 27, "0;2", "0"},
        {"ROT", 19, "1", 27, "0;2", "1"},
        {"UPD", 14, "900", 22, "100;500;1000", "1000"},
        {"UPD", 14, "950", 22, "100;500;1000", "1050"},
        {"UPD", 14, "1050", 22, "100;500;1000", "1000"},
        {"DND", 14, "550", 22, "100;500;1000", "450"},
        {"DND", 14, "450", 22, "100;500;1000", "500"},
        {"XYZ", 14, "450", 0, "", "450"},
    };
    for (const auto& r : rows) {
        const QString key = r.other ? put({{r.field, QLatin1String(r.before)}, {r.other, QLatin1String(r.otherValue)}})
                                    : put({{r.field, QLatin1String(r.before)}});
        // Cleared after put(), so that the count below sees only the redraw made by the edit
        // itself.
        view.drawingCanvas.ops.clear();
        EXPECT_EQ(edit(QLatin1String(r.word), key), QString());
        EXPECT_EQ(fieldOf(key, r.field), QLatin1String(r.after)) << r.word << " " << r.before;
        // One redraw is expected even where the value stays at its bound, and for the unknown word
        // XYZ.
        EXPECT_EQ(view.drawingCanvas.ops.count(QStringLiteral("clear")), 1) << r.word;  // redrawn
    }
    // An element of another drawing, or a missing one, changes nothing and inserts nothing.
    const QString before = drawingText();
    // BAK would write 1 into an empty field 21 if it found a record. Comparing the whole drawing
    // text also shows a record added by mistake, which a look at one field would miss.
    edit(QStringLiteral("BAK"), QStringLiteral("ETT999"));
    EXPECT_EQ(drawingText(), before);
}

// A change in the number of labels lays out the terminals again at a spacing of 250, centred on 0,
// and takes the x values of terminals and lead ends from items 7 to 10 of field 36. Fields 18, 28,
// 29, 30, 36 and 37 must then agree with field 26, which is why they are checked together.
TEST_F(Properties, LabelListsRelayTheirTerminals) {
    // A single list of three labels; left terminals at x -500, lead ends at -300, both sides "L".
    const QString single = put({{18, QStringLiteral("FR$;-500;-425;1000;850")},
                                {26, QStringLiteral("A;B;C")},
                                {28, QStringLiteral("T1;LIN;T2;LIN;T3;LIN")},
                                {29, QStringLiteral("-500;-250;-500;0;-500;250")},
                                {30, QStringLiteral("CN$;R&ETT005[00];L;;L;;L")},
                                {36, QStringLiteral("01;s;0;0;0;0;0'0;-500;0;-300;0;L;L")}});
    view.answers = {QStringLiteral("A\r\nB\r\nC\r\nD")};
    edit(QStringLiteral("LBL"), single);
    ASSERT_EQ(view.prompts.size(), 1);
    EXPECT_EQ(view.prompts.at(0).title, QStringLiteral("Edición de etiquetas"));
    EXPECT_EQ(view.prompts.at(0).message, QStringLiteral("Digite la lista de etiquetas"));
    EXPECT_EQ(view.prompts.at(0).texts[TextPanel::Left], QStringLiteral("A\r\nB\r\nC"));
    EXPECT_TRUE(view.prompts.at(0).rightReadOnly);
    EXPECT_EQ(fieldOf(single, 26), QStringLiteral("A;B;C;D"));
    EXPECT_EQ(fieldOf(single, 28), QStringLiteral("T1;LIN;T2;LIN;T3;LIN;T4;LIN"));
    // Four labels start at -(4 - 1) * 250 / 2 = -375 and end at 375; the x stays at -500.
    EXPECT_EQ(fieldOf(single, 29), QStringLiteral("-500;-375;-500;-125;-500;125;-500;375"));
    EXPECT_EQ(fieldOf(single, 37), QStringLiteral("-300;-375;-300;-125;-300;125;-300;375"));
    // The relayout builds this list anew, so the link to ETT005 that the first terminal held is
    // gone.
    EXPECT_EQ(fieldOf(single, 30), QStringLiteral("CN$;;L;;L;;L;;L"));
    // The height is 4 * 250 + 100 = 1100 and the top is half of that above the centre; left and
    // width are kept.
    EXPECT_EQ(fieldOf(single, 18), QStringLiteral("FR$;-500;-550;1000;1100"));
    EXPECT_EQ(fieldOf(single, 36), QStringLiteral("02;s;-500;1000;-250;0;0'0;-500;0;-300;0;L;L"));
    // The same number of labels changes the labels only; ";" typed becomes ":".
    view.answers = {QStringLiteral("W\r\nX;1\r\nY\r\nZ")};
    // ";" separates the labels in the field, so a typed one left as it is would make five labels
    // out of four.
    edit(QStringLiteral("LBL"), single);
    EXPECT_EQ(fieldOf(single, 26), QStringLiteral("W;X:1;Y;Z"));
    EXPECT_EQ(fieldOf(single, 29), QStringLiteral("-500;-375;-500;-125;-500;125;-500;375"));
    // Cancelled, or accepted empty: nothing changes.
    const QString before = drawingText();
    view.answers = {view.kCancel, QString()};
    edit(QStringLiteral("LBL"), single);
    edit(QStringLiteral("LBL"), single);
    EXPECT_EQ(drawingText(), before);

    // Paired lists: two and two become four and two; the right side spaced to span the left one.
    const QString paired =
        put({{26, QStringLiteral("A;B;C;D")}, {36, QStringLiteral("00;00;0;0;0;0;0'0;-500;500;-300;300;L;R")}});
    // The paired record gives no terminal fields of its own, so what is read below comes from the
    // new label counts and field 36.
    view.answers = {QStringLiteral("A\r\nB\r\nC\r\nD|E\r\nF")};
    edit(QStringLiteral("LBL"), paired);
    EXPECT_EQ(view.prompts.last().texts[TextPanel::Left], QStringLiteral("A\r\nB"));
    EXPECT_EQ(view.prompts.last().texts[TextPanel::Right], QStringLiteral("C\r\nD"));
    EXPECT_FALSE(view.prompts.last().rightReadOnly);
    EXPECT_EQ(fieldOf(paired, 26), QStringLiteral("A;B;C;D;E;F"));
    // The left side takes 4 * 250 = 1000 in height. The two right terminals share that height, so
    // their spacing is 1000 / 2 = 500 and they sit at -250 and 250.
    EXPECT_EQ(fieldOf(paired, 29), QStringLiteral("-500;-375;-500;-125;-500;125;-500;375;500;-250;500;250"));
    EXPECT_EQ(fieldOf(paired, 37), QStringLiteral("-300;-375;-300;-125;-300;125;-300;375;300;-250;300;250"));
    EXPECT_EQ(fieldOf(paired, 30), QStringLiteral("CN$;;L;;L;;L;;L;;R;;R"));
    EXPECT_EQ(fieldOf(paired, 28), QStringLiteral("T1;LIN;T2;LIN;T3;LIN;T4;LIN;T5;LIN;T6;LIN"));
    // The right spacing is kept after the "'" of item 6, here 500.
    EXPECT_EQ(fieldOf(paired, 36), QStringLiteral("02;00;-500;1000;-250;0;0'500;-500;500;-300;300;L;R"));
    // More right labels than left ones: as many right terminals as left ones, every label kept.
    view.answers = {QStringLiteral("A\r\nB|C\r\nD\r\nE")};
    // Two left labels allow two right terminals, so the third right label is stored without a
    // terminal of its own. The spacing becomes 2 * 250 / 2 = 250.
    edit(QStringLiteral("LBL"), paired);
    EXPECT_EQ(fieldOf(paired, 26), QStringLiteral("A;B;C;D;E"));
    EXPECT_EQ(fieldOf(paired, 29), QStringLiteral("-500;-125;-500;125;500;-125;500;125"));
    EXPECT_EQ(fieldOf(paired, 36).split(QLatin1Char(';')).value(6), QStringLiteral("0'250"));
    // Both boxes empty: a single ";" and no relayout.
    view.answers = {QStringLiteral("|")};
    // The answer "|" fills both boxes with nothing, and unlike the empty answer to the single list
    // above it is written. The terminals stay as the edit before left them.
    edit(QStringLiteral("LBL"), paired);
    EXPECT_EQ(fieldOf(paired, 26), QStringLiteral(";"));
    EXPECT_EQ(fieldOf(paired, 29), QStringLiteral("-500;-125;-500;125;500;-125;500;125"));

    // A mirrored list ("yy") relaid out becomes a paired one.
    const QString mirrored =
        put({{26, QStringLiteral("A;B")}, {36, QStringLiteral("00;yy;0;0;0;0;0'0;-500;500;-300;300;L;R")}});
    // Only the left labels are typed here, yet the relayout makes three terminals on each side,
    // while field 26 keeps the three labels once.
    view.answers = {QStringLiteral("A\r\nB\r\nC")};
    edit(QStringLiteral("LBL"), mirrored);
    EXPECT_EQ(fieldOf(mirrored, 26), QStringLiteral("A;B;C"));
    EXPECT_EQ(fieldOf(mirrored, 30), QStringLiteral("CN$;;L;;L;;L;;R;;R;;R"));
    EXPECT_EQ(fieldOf(mirrored, 36).left(6), QStringLiteral("01;01;"));
}

TEST_F(Properties, ReferencesAnglesAndSegmentsTakeTheirAnswers) {
    const QString key = put({{22, QStringLiteral("0;100;300")}, {24, QStringLiteral("X1")}});
    view.answers = {QStringLiteral("Motor; 3|fase")};
    edit(QStringLiteral("REF"), key);
    // A reference without ";" is asked for in the single-line box; once it holds a list, as after
    // the rewrite below, it is shown in the left box with one item on each line.
    EXPECT_TRUE(view.prompts.last().shown[TextPanel::Line]);
    EXPECT_EQ(view.prompts.last().texts[TextPanel::Line], QStringLiteral("X1"));
    EXPECT_EQ(fieldOf(key, 24), QStringLiteral("Motor: 3¦fase"));  // "|" would split the record
    // 40 fields and the closing tag. A "|" written as typed would make 42 and shift what follows
    // field 24.
    EXPECT_EQ(elementFields(key).size(), 41);
    QStringList f = elementFields(key);
    f[24] = QStringLiteral("a;b");
    rewriteElement(key, f);
    // The first answer is stored; the empty one and the one that reads like a record's opening tag
    // both leave the field alone.
    view.answers = {QStringLiteral("l1\r\nl2\r\nl3"), QString(), QStringLiteral("<ETT000>")};
    edit(QStringLiteral("REF"), key);
    EXPECT_EQ(view.prompts.last().texts[TextPanel::Left], QStringLiteral("a\r\nb"));
    EXPECT_EQ(fieldOf(key, 24), QStringLiteral("l1;l2;l3"));
    edit(QStringLiteral("REF"), key);
    edit(QStringLiteral("REF"), key);
    EXPECT_EQ(fieldOf(key, 24), QStringLiteral("l1;l2;l3"));

    // Segments: pairs of field 22 in two boxes; missing ends read 0; extra ends are dropped.
    view.answers = {QStringLiteral("0\r\n300|100"), QStringLiteral("0\r\n300|1\r\n2\r\n3"), QStringLiteral("|")};
    // The field "0;100;300" ends in half a pair, so the boxes show only 0 and 100. The answer
    // pairs 0 with 100 and 300 with a missing end, which gives "0;100;300;0".
    edit(QStringLiteral("SGM"), key);
    EXPECT_EQ(view.prompts.last().texts[TextPanel::Left], QStringLiteral("0"));
    EXPECT_EQ(view.prompts.last().texts[TextPanel::Right], QStringLiteral("100"));
    EXPECT_EQ(fieldOf(key, 22), QStringLiteral("0;100;300;0"));
    edit(QStringLiteral("SGM"), key);
    EXPECT_EQ(fieldOf(key, 22), QStringLiteral("0;1;300;2"));
    edit(QStringLiteral("SGM"), key);
    EXPECT_EQ(fieldOf(key, 22), QString());

    // Angles: whole degrees, the remainder keeping the sign.
    const struct {
        const char* answer;
        // 400 leaves 40 after a full turn, -30 stays negative, and 370.5 loses its fraction before
        // it becomes 10. One element goes through all the rows, so the last one expects what the
        // row before it left.
        const char* stored;
    } angles[] = {{"400|-30", "40;-30"}, {"370.5|0", "10;0"}, {"|", "0;0"}, {"<cancelar>", "0;0"}};
    for (const auto& a : angles) {
        view.answers = {QLatin1String(a.answer)};
        edit(QStringLiteral("ANG"), key);
        EXPECT_EQ(fieldOf(key, 22), QLatin1String(a.stored)) << a.answer;
    }
    EXPECT_EQ(view.prompts.last().title, QStringLiteral("Edición de inicio y final"));
}

TEST_F(Properties, AnAnswerForAnElementDeletedMeanwhileIsDropped) {
    const QString key = put({{24, QStringLiteral("X1")}});
    const QString other = put({{24, QStringLiteral("X2")}});
    // The hook runs while the prompt is open: it deletes the element being edited and then accepts
    // the prompt itself, so the answer arrives for a key that is no longer in the drawing.
    view.onPrompt = [&] {
        Guardaelemento(QString(), QStringLiteral("CL:") + drawingKey + QLatin1Char('.') + key, nullptr,
                       QStringLiteral("NO_SHOW"));
        view.texts.texts[TextPanel::Line] = QStringLiteral("Nuevo");
        logic.Edittextodibujo(QStringLiteral("ACEPTAR"));
    };
    edit(QStringLiteral("REF"), key);
    // Not written back: the drawing keeps one element and every record its closing tag.
    ASSERT_EQ(elements().size(), 1);
    EXPECT_TRUE(elements().at(0).endsWith(QStringLiteral("|</ETT>")));
    EXPECT_EQ(fieldOf(other, 24), QStringLiteral("X2"));
    // Changed meanwhile: the answer goes into the record as it is now.
    view.onPrompt = [&] {
        // The fields are read inside the hook, so the rewrite changes only the position of the
        // stored record.
        QStringList f = elementFields(other);
        f[16] = QStringLiteral("3000");
        rewriteElement(other, f);
        view.texts.texts[TextPanel::Line] = QStringLiteral("Nuevo");
        logic.Edittextodibujo(QStringLiteral("ACEPTAR"));
    };
    edit(QStringLiteral("REF"), other);
    EXPECT_EQ(fieldOf(other, 24), QStringLiteral("Nuevo"));
    // If the answer were written into a copy taken before the prompt, field 16 would fall back to
    // 1000.
    EXPECT_EQ(fieldOf(other, 16), QStringLiteral("3000"));
}

TEST_F(Properties, TheTitleTakesAnAnswerThatKeepsTheLinkReadable) {
    view.titleText = QStringLiteral("Antes");
    // One answer for each of the four calls below: the first is taken, the second cancels, and the
    // last two are refused because they hold link or tag text.
    view.answers = {QStringLiteral("Motor principal"), view.kCancel, QStringLiteral("Otro DO$=DRW005"),
                    QStringLiteral("</DOC000>")};
    logic.Menudibujo(QStringLiteral("btnEditatitulo"), QString());
    EXPECT_EQ(view.prompts.last().texts[TextPanel::Line], QStringLiteral("Antes"));
    EXPECT_EQ(view.prompts.last().title, QStringLiteral("Edición del título"));
    EXPECT_EQ(view.prompts.last().message, QStringLiteral("Digite el título de la documentación"));
    EXPECT_EQ(view.titleText, QStringLiteral("Motor principal"));
    for (int i = 0; i < 3; ++i) logic.Menudibujo(QStringLiteral("btnEditatitulo"), QString());
    EXPECT_EQ(view.titleText, QStringLiteral("Motor principal"));
    EXPECT_TRUE(view.status.at(3).startsWith(QStringLiteral("Texto no aceptado")));
}

TEST_F(Properties, TheProgramsConnectorDrawsEveryLabelAfterARelayout) {
    loadShippedLibrary();
    const QString key = add(Armaelemento(QStringLiteral("ET%001.ETT035"), placing(3000, 3000)));
    ASSERT_FALSE(key.isEmpty());
    // Counts the texts of a fresh redraw, so labels are checked as drawn and not only as stored.
    const auto drawn = [&] {
        view.drawingCanvas.ops.clear();
        redrawCurrent(&view.drawingCanvas);
        return view.drawingCanvas.of(QStringLiteral("text")).size();
    };
    EXPECT_EQ(drawn(), 3);
    view.answers = {QStringLiteral("L1\r\nL2\r\nN\r\nPE\r\nT")};
    edit(QStringLiteral("LBL"), key);
    // Five labels reach from -500 to 500, since (5 - 1) * 250 / 2 = 500.
    EXPECT_EQ(fieldOf(key, 29), QStringLiteral("-500;-500;-500;-250;-500;0;-500;250;-500;500"));
    EXPECT_EQ(drawn(), 5);
    const QStringList texts = view.drawingCanvas.of(QStringLiteral("text"));
    EXPECT_TRUE(texts.last().contains(QStringLiteral("\"T\""))) << texts.last().toStdString();
    // Its terminals connect at their new places.
    engine(QStringLiteral("INI_CONN"));
    // The fifth terminal lies at (3000 - 500, 3000 + 500) = (2500, 3500). The point given is 10
    // off in x and still finds it.
    engine(QStringLiteral("MAK_CONN"), QStringLiteral("1"), 2510, 3500);
    EXPECT_EQ(engine(QStringLiteral("STA_CONN")), QStringLiteral("CONN_F"));
    // The number in brackets is the place of the terminal's x in field 29: two values for each
    // terminal put the fifth at 8.
    EXPECT_EQ(Estadoedicion()[4], QStringLiteral("CONN_F:L&") + key + QStringLiteral("[08]"));
}

}  // namespace
