// The menu-spec and edit-context language and its application to item arrays.
#include <gtest/gtest.h>

#include "editcontrol/editcontroltest.h"
#include "editcontrol/modulegral_menus.h"
#include "ports/menus_tables.h"

namespace {

using namespace editcontroltest;

// Builds the starting array from the program's own menu table, so positions, numbers, captions and
// separators are the real ones. The table stores a hidden flag while the item stores a visible
// one, hence the negation. The name must exist in the table, because the result is dereferenced at
// once.
PopupArray design(const char* array) {
    PopupArray out;
    for (const menus::MenuItem& m : menus::menuArray(QLatin1String(array))->items)
        out.append(PopupItem{m.number, QString::fromUtf8(m.caption), !m.hidden, m.checked, QString()});
    return out;
}

// Items for the submenu tests, where only position and caption matter: each has number 0, is
// visible and has no tag.
PopupArray captions(std::initializer_list<const char*> list) {
    PopupArray out;
    for (const char* c : list) out.append(PopupItem{0, QString::fromUtf8(c), true, false, QString()});
    return out;
}

// "caption" for a visible item, "-" for a hidden one; "tag.caption" when it has a tag.
QStringList shown(const PopupArray& items) {
    // A hidden item's caption and tag are lost here, so comparisons through this helper do not
    // check what text a hidden item keeps.
    QStringList out;
    for (const PopupItem& i : items)
        out << (i.visible ? (i.tag.isEmpty() ? i.caption : i.tag + QLatin1Char('.') + i.caption) : QStringLiteral("-"));
    return out;
}

TEST(MenuSpec, BuildingAppendingAndClearing) {
    QString spec;
    // The stored spec has a bar at both ends, so an entry can be found by searching for "|" plus
    // its key, even the first one.
    Modulegral::Armamenu(spec, QStringLiteral("10=A|11=B"));
    // The "+" is dropped and the new entry follows the existing closing bar: "|10=A|11=B|" plus
    // "20=C|".
    Modulegral::Armamenu(spec, QStringLiteral("+20=C"));
    EXPECT_EQ(spec, QStringLiteral("|10=A|11=B|20=C|"));
    Modulegral::Armamenu(spec, QStringLiteral("30=D"));  // a plain entry starts anew
    EXPECT_EQ(spec, QStringLiteral("|30=D|"));
    Modulegral::Armamenu(spec, QStringLiteral("CLS"));
    EXPECT_EQ(spec, QString());

    QString context;
    // Only the menu spec treats CLS as a command that empties it; the context stores it like other
    // text.
    Modulegral::Armacontexto(context, QStringLiteral("CLS"));  // an ordinary entry in a context
    EXPECT_EQ(context, QStringLiteral("|CLS|"));
    Modulegral::Armacontexto(context, QStringLiteral("+R:;TSK001"));
    EXPECT_EQ(context, QStringLiteral("|CLS|R:;TSK001|"));
}

TEST(MenuSpec, ReadingValuesAndBracketedItems) {
    struct Case {
        const char* text;
        const char* key;
        const char* value;
    };
    // A plain value runs from after the key's colon to the next bar. A key ending in "[" reads to
    // "]|" instead, so the value may hold bars: "X[ 1200| 3400]|" gives "1200| 3400", with the
    // leading blank trimmed and the inner one kept. A missing key and a missing end marker both
    // answer "", the same as an entry that is present but empty.
    const Case cases[] = {
        {"|R:;TSK001|X[ 1200| 3400]|", "X[", "1200| 3400"},
        {"|R:;TSK001|X[ 1200| 3400]|", "R", ";TSK001"},
        {"|R:;TSK001|X[ 1200| 3400]|", "Q", ""},
        {"|R:ESTTSK001|[ 2400| 1800]|", "[", "2400| 1800"},
        {"|00:OPRTRN~05|10=Quitar Transición|", "00", "OPRTRN~05"},
        {"|N:|F:NAME|", "N", ""},
        {"|R:sin fin", "R", ""},        // no end marker
        {"|X[ 1200| 3400|", "X[", ""},  // no "]|"
        {"|NR:a|R:b|", "R", "b"},       // the key starts right after a "|"
        {"|R:a|R:b|", "R", "a"},        // the first occurrence
    };
    for (const Case& c : cases)
        EXPECT_EQ(Modulegral::Leecontexto(QString::fromUtf8(c.text), QString::fromUtf8(c.key)),
                  QString::fromUtf8(c.value))
            << c.text << " " << c.key;
}

TEST(MenuSpec, AdjustingShowsListedItemsAndTheSeparatorsAfterThem) {
    PopupArray items = design("mnuTskEdicores");
    Modulegral::Ajustamenu(items, QStringLiteral("|10=Renombrar|x40=Ver Documentación|44=Seleccionar Tarea|"));
    // Each visible item is noted with its index, because separators share the caption "-" and
    // could not be told apart otherwise.
    QStringList visible;
    for (int i = 0; i < items.size(); ++i)
        if (items.at(i).visible) visible << QStringLiteral("%1:%2").arg(i).arg(items.at(i).caption);
    // Item 10 (index 0), the separator after it (index 9) and item 44 (index 32); "x40=" hides item 40.
    EXPECT_EQ(visible, (QStringList{"0:Renombrar", "9:-", "32:Seleccionar Tarea"}));

    // An empty caption keeps the item's caption; an empty spec changes nothing at all.
    Modulegral::Ajustamenu(items, QStringLiteral("|10=|11=Otro|"));
    // Each spec that is not empty decides visibility afresh: item 11, hidden by the first call,
    // shows again, and item 44 (index 32), shown before, is now hidden.
    EXPECT_EQ(items.at(0).caption, QStringLiteral("Renombrar"));
    EXPECT_EQ(items.at(1).caption, QStringLiteral("Otro"));
    EXPECT_FALSE(items.at(32).visible);
    Modulegral::Ajustamenu(items, QString());
    // The same three states as after the previous call, which shows that an empty spec does not
    // mean "hide everything".
    EXPECT_TRUE(items.at(0).visible && items.at(1).visible && !items.at(32).visible);

    // Item 0 is never hidden, even when the spec does not list it.
    Modulegral::Ajustamenu(items, QStringLiteral("|44=|"));
    EXPECT_TRUE(items.at(0).visible);
    // Item 0 is visible here but does not count as listed, so the separator at index 9 stays
    // hidden although item 44 follows it.
    EXPECT_FALSE(items.at(9).visible);  // nothing listed before it
}

TEST(MenuSpec, ListSubmenus) {
    // The arrays before and after may differ in length: a list longer than the array adds items,
    // and a shorter one hides the surplus.
    struct Case {
        const char* name;
        const char* spec;
        const char* key;
        const char* filter;
        QStringList before;
        QStringList after;
    };
    // The number in braces is the tag width including its dot: with {07}, "FNE001.Alfa" splits
    // into tag "FNE001" and caption "Alfa"; with {04}, "LNK. an" keeps the blank in its caption.
    // In the filter, entry n is governed by bar-separated field n + 4, counted from 0, and "#"
    // suppresses it: "|||x|#|y" has "#" in field 4 and "y" in field 5, so entry 0 goes and entry 1
    // stays.
    const Case cases[] = {
        {"absent list: item 0 untouched, loaded items hidden", "|10=A|", "51", "", {"x", "y", "z"}, {"x", "-", "-"}},
        {"absent list, key with *: item 0 hidden too", "|10=A|", "60*", "", {"x", "y"}, {"-", "-"}},
        {"tagged list", "|64[!{07}FNE001.Alfa|FNE002.Beta!]|", "64", "", {"x"}, {"FNE001.Alfa", "FNE002.Beta"}},
        {"tag width 4", "|60[!{04}LNK. an|LNK. or!]|", "60", "", {"x", "y", "z"}, {"LNK. an", "LNK. or", "-"}},
        {"untagged list, empty entry hidden", "|23[!uno||tres!]|", "23", "", {"x"}, {"uno", "-", "tres"}},
        {"empty list: every item hidden", "|23[!!]|", "23", "", {"x", "y"}, {"-", "-"}},
        {"unterminated list: every item hidden", "|23[!uno", "23", "", {"x", "y"}, {"-", "-"}},
        {"filter suppresses entry 0: item 0 hidden",
         "|61[!{07}BOL000.ON|BOL001.OFF!]|",
         "61",
         "|||x|#|y",
         {"x"},
         {"-", "BOL001.OFF"}},
        {"filter suppresses every entry: item 0 stays",
         "|61[!{07}BOL000.ON|BOL001.OFF!]|",
         "61",
         "||||#|#",
         {"x", "y"},
         {"x", "-"}},
        {"filter suppresses a later entry",
         "|61[!{07}BOL000.ON|BOL001.OFF!]|",
         "61",
         "||||a|#",
         {"x"},
         {"BOL000.ON", "-"}},
    };
    for (const Case& c : cases) {
        PopupArray items;
        // Every item starts visible, so a "-" in the result can only come from the call under
        // test.
        for (const QString& caption : c.before) items.append(PopupItem{0, caption, true, false, QString()});
        Modulegral::Cargasubmenus(items, QString::fromUtf8(c.spec), QString::fromUtf8(c.key),
                                  QString::fromUtf8(c.filter));
        EXPECT_EQ(shown(items), c.after) << c.name;
    }
}

TEST_F(EditControlTest, TheTaskListSubmenu) {
    // More items than the fixture has tasks, so the two left over must end up hidden instead of
    // keeping their old captions.
    PopupArray items = captions({"Tareas", "vieja_1", "vieja_2", "vieja_3"});
    QString spec = QStringLiteral("|10=A|44=Seleccionar Tarea|");
    Modulegral::Cargatareas(items, spec);
    EXPECT_EQ(shown(items), (QStringList{"PRINCIPAL", "PANEL", "-", "-"}));
    // The spec is passed to be changed, but with tasks to list it must come back untouched.
    EXPECT_EQ(spec, QStringLiteral("|10=A|44=Seleccionar Tarea|"));

    // Without "|44=" nothing is filled.
    PopupArray untouched = captions({"Tareas"});
    QString other = QStringLiteral("|10=A|");
    Modulegral::Cargatareas(untouched, other);
    EXPECT_EQ(shown(untouched), QStringList{"Tareas"});

    // Without a task, the parent item is hidden through its number.
    setText(QString());
    core.LoadTask(1);
    Modulegral::Cargatareas(items, spec);
    // Only the number is overwritten. With "44=" gone from the spec, Ajustamenu no longer finds
    // the item listed and hides it.
    EXPECT_EQ(spec, QStringLiteral("|10=A|XX=Seleccionar Tarea|"));
}

TEST_F(EditControlTest, ModuleSpecContextAndTaggedEntries) {
    Moduleedita::Escribemenu(QStringLiteral("00:OPRTRN_01|10=Quitar Transición|"));
    Moduleedita::Escribemenu(QStringLiteral("+64[!{07}FNE001.Alfa|FNE002.Beta!]|"));
    // This entry comes without its closing bar; the append supplies it, so the list still ends in
    // the "!]|" that reading needs.
    Moduleedita::Escribemenu(QStringLiteral("+60[!{04}CMP.>=        Mayor o igual|CMP.<           Menor que!]"));
    EXPECT_EQ(Moduleedita::Leemenu(QStringLiteral("00")), QStringLiteral("OPRTRN_01"));
    struct Case {
        const char* caption;
        const char* key;
        const char* entry;
    };
    // The lookup goes from a caption back to the whole entry, tag included. For "Beta" under 64
    // the width is 7, so "FNE002.Beta" matches once its first seven characters are skipped. Where
    // nothing matches, the caption itself is returned.
    const Case cases[] = {
        {"Beta", "64", "FNE002.Beta"},
        {"Alfa", "64", "FNE001.Alfa"},
        {">=        Mayor o igual", "60", "CMP.>=        Mayor o igual"},
        {"Gamma", "64", "Gamma"},  // not in the spec
        {"Beta", "21", "Beta"},    // no such list: no tag width
        {"Quitar Transición", "10", "Quitar Transición"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Moduleedita::Buscaetiqueta(QString::fromUtf8(c.caption), QString::fromUtf8(c.key)),
                  QString::fromUtf8(c.entry))
            << c.caption;

    Moduleedita::Escribecontexto(QStringLiteral("R::MNB000EST000TSK000|N:x"));
    Moduleedita::Escribecontexto(QStringLiteral("+P:a;b"));
    EXPECT_EQ(Moduleedita::editContext(), QStringLiteral("|R::MNB000EST000TSK000|N:x|P:a;b|"));
    // Only the first colon ends the key; the second belongs to the record key and stays in the
    // value.
    EXPECT_EQ(Moduleedita::Leeargumento(QStringLiteral("R")), QStringLiteral(":MNB000EST000TSK000"));

    EXPECT_EQ(Moduleedita::Textoprevio(QStringLiteral(" Limite  = 250"), QStringLiteral("=")),
              QStringLiteral("Limite"));
    // A mark at the very start and a mark that is absent give the same empty answer.
    EXPECT_EQ(Moduleedita::Textoprevio(QStringLiteral("=250"), QStringLiteral("=")), QString());
    EXPECT_EQ(Moduleedita::Textoprevio(QStringLiteral("Limite"), QStringLiteral("=")), QString());
    // The leading sign and the first three-digit number are dropped, and later numbers stay:
    // ":TRN002EST003TSK001" becomes "TRNEST003TSK001".
    EXPECT_EQ(Modulegral::Crealimitador(QStringLiteral(";EST003TSK001")), QStringLiteral("ESTTSK001"));
    EXPECT_EQ(Modulegral::Crealimitador(QStringLiteral(":EVN001")), QStringLiteral("EVN"));
    EXPECT_EQ(Modulegral::Crealimitador(QStringLiteral(":TRN002EST003TSK001")), QStringLiteral("TRNEST003TSK001"));
}

TEST_F(EditControlTest, ConditionalEntries) {
    // A maneuver naming an input in field 5 gets the input's property row in the context.
    core.Regpropsave(QStringLiteral(":MNB000EST000TSK000"), QStringLiteral("|||||:INP000|Marcha"));
    Moduleedita::Escribemenu(QStringLiteral("10=Insertar Maniobra|"));
    Moduleedita::Escribecontexto(QStringLiteral("R::MNB000EST000TSK000"));
    Moduleedita::Agregacondicional(QStringLiteral("PRPMNB"), QStringLiteral("+25=Propiedades Entrada|"),
                                   QStringLiteral(":MNB000EST000TSK000"), QStringLiteral("|1"));
    // The doubled bars are expected: both entries were passed with a closing bar of their own, and
    // the writer adds another.
    EXPECT_EQ(Moduleedita::menuSpec(), QStringLiteral("|10=Insertar Maniobra||25=Propiedades Entrada||"));
    // The bar of the "|1" argument is stored as character 3, since a real bar would end the T
    // entry when the context is read back.
    EXPECT_EQ(Moduleedita::Leeargumento(QStringLiteral("T")), QStringLiteral(":INP000") + QChar(3) + "1");

    // No input, an unknown word, or a conditional-block line: nothing is added.
    const QString before = Moduleedita::menuSpec();
    // This maneuver has no record yet, so there is no field 5 to name an input. Its record is
    // saved only further down, for the EVLMNB case.
    Moduleedita::Agregacondicional(QStringLiteral("PRPMNB"), QStringLiteral("+25=X|"),
                                   QStringLiteral(":MNB000EST651TSK000"), QString());
    Moduleedita::Agregacondicional(QStringLiteral("OTRO"), QStringLiteral("+26=X|"),
                                   QStringLiteral(":MNB000EST000TSK000"), QString());
    EXPECT_EQ(Moduleedita::menuSpec(), before);
    Moduleedita::Agregacondicional(QStringLiteral("EVLMNB"), QStringLiteral("+13=Cortar Maniobra|"),
                                   QStringLiteral(":MNB000EST000TSK000"), QString());
    // Unlike PRPMNB, this word does not depend on an input; an ordinary maneuver is enough for the
    // entry to be added.
    EXPECT_TRUE(Moduleedita::menuSpec().endsWith(QLatin1String("13=Cortar Maniobra||")));
    core.Regpropsave(QStringLiteral(":MNB000EST651TSK000"),
                     QStringLiteral("|FLG.BHV000.All;VAR.NOQ002.No_Sale;FNC.EVL.};CPL.NAC003.No_Acción;XTN.EVL007."));
    Moduleedita::Agregacondicional(QStringLiteral("EVLMNB"), QStringLiteral("+14=Copiar Maniobra|"),
                                   QStringLiteral(":MNB000EST651TSK000"), QString());
    // The menu text is the same kind as the one accepted above; only the maneuver's record, now a
    // conditional-block line, makes the difference.
    EXPECT_FALSE(Moduleedita::menuSpec().contains(QLatin1String("Copiar Maniobra")));
}

}  // namespace
