// Actions: the builder for every operator family, the readable text of every result, and maneuver editing
// with its dialog and marks.
#include "editingtest.h"

namespace {

// The maneuver that the edits in these tests write to. Its key also names the block that holds it,
// so actionsApp() must keep a record with this key inside its MNB section.
const QString kManeuver = QStringLiteral(":MNB000EST000TSK000");

// Lists used by the tables.
const QString kAssign = QStringLiteral("FLG.BHV000.All;VAR.ATR000.$x;FNC.LET.=;CPL.SON000.$ON;XTN.NOV000.No_Var");
// Opens a conditional block. The last token carries the block's link, here 3, and the closing line
// made by closingLine(3) carries the same one, which is how the two are paired.
const QString kOpener = QStringLiteral("FLG.BHV000.All;VAR.ATR000.$x;FNC.EVL.>;CPL.CTE002.0;XTN.EVL007.3");
// What choosing FUN001 gives: the record's defaults $r, $a, $b and 1 go to the VAR, CPL, XTN and
// XTP tokens in that order. The suffix _3 makes the readable text show three arguments, so the 1
// is stored but not shown.
const QString kCall =
    QStringLiteral("FLG.BHV000.All;VAR.ATR001.$r;FNC.ASG.=!Suma_3 (;CPL.ATR002.$a;XTN.ATR003.$b;XTP.CTE002.1");
// Eight tokens at positions 0 to 7. The comparison takes CPL, XTN and XTP, the two results XTQ and
// XTR: No_Var, ==, 0, 1 and 0 read as "(No_Var == 0)? 1 : 0". It is stored with family LET so that
// a result with ASG shows that the builder changed the family.
const QString kConditional = QStringLiteral(
    "FLG.BHV000.All;VAR.ATR000.$x;FNC.LET.=(;CPL.NOV000.No_Var;XTN.CPR001.==;XTP.CTE002.0;XTQ.CTE002.1;XTR.CTE002.0");

// Functions (one with its full record, one short), a macro register, and a maneuver using link 3 and 7.
QString actionsApp(const QString& action = kNoAction) {
    // The records matter beyond the maneuver being edited. FUN001 supplies default arguments,
    // while FUN002 stops after its first fields and makes the builder fall back to No_Var. MNB001
    // to MNB003 occupy links 3 and 7, so the openers built in the tests are expected to get link
    // 0. The bar before the action leaves field 0 empty and puts the token list in field 1.
    return appText({QStringLiteral("<FUN>Funciones"),
                    rec(":FUN001",
                        "Suma|x|x|3|x|x|V:0|V:0|V:0|V:0|V:0|V:0|ATR001.$r|ATR002.$a|ATR003.$b|CTE002.1|NOV000.No_Var|"
                        "NOV000.No_Var|",
                        20),
                    rec(":FUN002", "Resta|x|x|2", 8), QStringLiteral("</FUN>"), QStringLiteral("<MCR>Registros"),
                    rec(":MCR000", "Reg|CTE002.4", 8), QStringLiteral("</MCR>"),
                    QStringLiteral("<MNBEST000TSK000>Maniobras"), rec(":MNB000EST000TSK000", "|" + action, 8),
                    rec(":MNB001EST000TSK000", "|FLG.BHV000.All;VAR.ATR001.$y;FNC.EVL.==;CPL.CTE002.2;XTN.EVL007.3", 8),
                    rec(":MNB002EST000TSK000", "|" + closingLine(3), 8),
                    rec(":MNB003EST000TSK000",
                        "|FLG.BHV000.All;VAR.NOQ002.No_Sale;FNC.EVL.};CPL.NAC003.No_Acción;XTN.EVL007.7", 8),
                    QStringLiteral("</MNBEST000TSK000>")});
}

// The text with every a replaced by b.
QString with(QString s, const char* a, const char* b) { return s.replace(QString::fromUtf8(a), QString::fromUtf8(b)); }

// Fixture for the tests below. They either hand a token list straight to the builder, which
// returns the new list, or edit a maneuver stored in the application text and read it back.
class Actions : public EditingTest {
protected:
    // Runs before each test, since the framework builds a new fixture for each one. A test that
    // edits in a loop has to call setText again, or a case would start from the result of the one
    // before.
    Actions() { setText(actionsApp()); }
    // Field 1 of the record is the whole token list, separated by semicolons. Field 0 is the empty
    // one before the bar.
    QString action(const QString& key = kManeuver) { return fieldOf(key, 1); }
};

// One call of the builder with what it must return. The input list is given here and not read from
// the application, so a case can start from a list that no record holds.
struct BuildCase {
    QString list;
    // Three letters name the token, and the last two digits give its position in the list, counted
    // from 0. The character between marks the scope: "_" addresses the whole token and "~" just
    // the index in its brackets. "VARMNB~01" thus edits the index of token 1.
    const char* format;
    const char* value;
    // An operator family to impose, such as "LET", or "" to let the builder choose. In the tables
    // a call keeps its own family even when LET is given.
    const char* mode;
    // Because "" stands for an unchanged list, a case cannot use it to expect an empty result.
    QString result;       // "" when the list stays as it was
    // "ADD_MNB:" is followed by the complete token list of the closing line to add, "DEL_MNB:" by
    // the link token whose partner lines are to go, and "" means that nothing else has to change.
    const char* request;  // what the builder asks its caller to do
    const char* readable;
};

// Checks three things for each case: the list built, the request handed back and the readable
// text. The expectations do not stop the loop, so one run reports the failures of a whole table.
void checkBuilds(EditingProbe& editing, Classcore& core, std::initializer_list<BuildCase> cases) {
    for (const BuildCase& c : cases) {
        // Declared inside the loop so that a request from one case cannot show up in the next,
        // where "" is expected.
        QString request;
        const QString built = editing.Armaaccion(c.list, QString::fromUtf8(c.format), QString::fromUtf8(c.value),
                                                 QString::fromUtf8(c.mode), request);
        EXPECT_EQ(built, c.result.isEmpty() ? c.list : c.result)
            << c.format << " " << c.value << " on " << c.list.toStdString();
        EXPECT_EQ(request, QString::fromUtf8(c.request)) << c.format << " " << c.value;
        // The text is made from the list that was built, not from the expected one, so a wrong
        // build can fail here too. Unchanged lists are read as well.
        EXPECT_EQ(core.Presentaaccion(built), QString::fromUtf8(c.readable)) << c.format << " " << c.value;
    }
}

// Choosing a target can rewrite the rest of the list, because the operator and arguments must suit
// the new kind of target. Replacing an opener by a function also gives up its block: kOpener with
// FUN009 asks for the partners of link 3 to be removed.
TEST_F(Actions, TargetsBehavioursAndIndexes) {
    // The behaviour cases use mid(14) because "FLG.BHV000.All" has 14 characters, so what remains
    // starts at the semicolon before VAR. In the array cases the number in "$Arr[8]" is not taken
    // as an index: 8 and 128 both give the index #Cero. The register "$Reg[]" gets 4, the value in
    // its record. Turning kCall back into an assignment leaves its sixth token in the list, and
    // the readable text does not show it.
    checkBuilds(
        editing, core,
        {
            // A variable as target: the action ON with no extra argument.
            {kNoAction, "VARMNB_01", "ATR000.$x", "", kAssign, "", "a.$x = $ON"},
            {kNoAction, "VRFMNB_01", "ATR000.$x", "",
             "FLG.BHV000.All;VAR.ATR000.$x;FNC.LET.=;CPL.NAC003.No_Acción;XTN.NOV000.No_Var", "", "a.$x = No_Acción"},
            // Messages and display items.
            {kAssign, "VARMNB_01", "MSG003.$Hola", "",
             "FLG.BHV000.All;VAR.MSG003.$Hola;FNC.MSG;CPL.NOV000.No_Var;XTN.NOV000.No_Var", "", "a.$Hola"},
            {kAssign, "VARMNB_01", "VIS002.$Pantalla", "",
             "FLG.BHV000.All;VAR.VIS002.$Pantalla;FNC.VIS.=;CPL.NOV000.No_Var;XTN.NOV000.No_Var", "",
             "a.$Pantalla = No_Var"},
            // A function as target: its default arguments from its record, or "No_Var" from a substitute.
            {kNoAction, "VARMNB_01", "FUN001.Suma_3", "", kCall, "", "a.!Suma_3 ($r,$a,$b)"},
            {kNoAction, "VARMNB_01", "FUN002.Resta_2", "",
             "FLG.BHV000.All;VAR.NOV000.No_Var;FNC.ASG.=!Resta_2 (;CPL.NOV000.No_Var;XTN.NOV000.No_Var", "",
             "a.!Resta_2 (No_Var,No_Var)"},
            {kOpener, "VARMNB_01", "FUN009.Nada_0", "",
             "FLG.BHV000.All;VAR.NOV000.No_Var;FNC.ASG.=!Nada_0 (;CPL.NOV000.No_Var;XTN.NOV000.No_Var",
             "DEL_MNB:XTN.EVL007.3", "a.!Nada_0 (No_Var)"},
            {kConditional, "VARMNB_01", "FUN001.Suma_3", "", kCall, "", "a.!Suma_3 ($r,$a,$b)"},
            // A variable replacing a call reverts to an assignment; a closing line keeps its link.
            {kCall, "VARMNB_01", "ATR000.$x", "", kAssign + ";XTP.CTE002.1", "", "a.$x = $ON"},
            {closingLine(4), "VARMNB_01", "ATR000.$x", "",
             "FLG.BHV000.All;VAR.ATR000.$x;FNC.EVL.};CPL.SON000.$ON;XTN.EVL007.4", "", "a.}"},
            {with(closingLine(4), "EVL007.4", "EVL007."), "VARMNB_01", "ATR000.$x", "",
             "FLG.BHV000.All;VAR.ATR000.$x;FNC.EVL.};CPL.SON000.$ON;XTN.EVL007.", "", "a.}"},
            // Behaviours.
            {kAssign, "FLGMNB_00", "BHV001.Initializing", "", "FLG.BHV001.Initializing" + kAssign.mid(14), "",
             "i.$x = $ON"},
            {kAssign, "FLGMNB_00", "BHV002.Finishing", "", "FLG.BHV002.Finishing" + kAssign.mid(14), "", "f.$x = $ON"},
            // Indexes: "~" replaces the index only; an array element as index changes nothing.
            {"FLG.BHV000.All;VAR.ATR001.$Arr[KTE000.#Cero];FNC.LET.=;CPL.SON000.$ON;XTN.NOV000.No_Var", "VARMNB~01",
             "CTE002.3", "", "FLG.BHV000.All;VAR.ATR001.$Arr[CTE002.3];FNC.LET.=;CPL.SON000.$ON;XTN.NOV000.No_Var", "",
             "a.$Arr[3] = $ON"},
            {"FLG.BHV000.All;VAR.ATR001.$Arr[KTE000.#Cero];FNC.LET.=;CPL.SON000.$ON;XTN.NOV000.No_Var", "VARMNB~01",
             "ATR002.$B[KTE000.#Cero]", "", "", "", "a.$Arr[#Cero] = $ON"},
            // An array chosen by name gets the zero index whatever its length; a macro register its record's index.
            {kAssign, "VARMNB_01", "ATR000.$Arr[8]", "", with(kAssign, "$x", "$Arr[KTE000.#Cero]"), "",
             "a.$Arr[#Cero] = $ON"},
            {kAssign, "VARMNB_01", "ATR000.$Arr[128]", "", with(kAssign, "$x", "$Arr[KTE000.#Cero]"), "",
             "a.$Arr[#Cero] = $ON"},
            {kAssign, "VARMNB_01", "MCR000.$Reg[]", "",
             "FLG.BHV000.All;VAR.MCR000.$Reg[CTE002.4];FNC.LET.=;CPL.SON000.$ON;XTN.NOV000.No_Var", "",
             "a.$Reg[4] = $ON"},
            {kAssign, "XTNMNB_04", "CTE004.[ab]", "",
             "FLG.BHV000.All;VAR.ATR000.$x;FNC.LET.=;CPL.SON000.$ON;XTN.CTE004.[ab]", "", "a.$x = $ON"},
            // A position beyond the list or an unknown element changes nothing.
            {kAssign, "VARMNB_05", "ATR002.$y", "", "", "", "a.$x = $ON"},
            {kAssign, "ZZZMNB_01", "ATR002.$y", "", "", "", "a.$x = $ON"},
        });
}

// A change of operator decides three things together: the family, the number of tokens and the
// block link. Entering the EVL family needs a closing line with the same link, moving within it
// keeps the link, and leaving it asks for the partners to be removed.
TEST_F(Actions, OperatorsOfEveryFamily) {
    // The family asked for is not necessarily the one written. "LET.+=" on kAssign gives ASG.+=
    // and turns $ON into #Uno. "LET.=" on an opener gives ASG.= when the complement is the number
    // 5 but LET.= when it is $y. A new loop gets values that make one pass: "--" starts at 1 and
    // runs while above 0, and "++" starts at 0 and runs while below 1, both with step 1.
    checkBuilds(
        editing, core,
        {
            // Compound operators are written with family ASG; the action ON becomes the constant one.
            {kAssign, "FNCMNB_02", "LET.+=", "",
             "FLG.BHV000.All;VAR.ATR000.$x;FNC.ASG.+=;CPL.KTE001.#Uno;XTN.NOV000.No_Var", "", "a.$x += #Uno"},
            {kAssign, "FNCMNB_02", "ASG.>>=", "",
             "FLG.BHV000.All;VAR.ATR000.$x;FNC.ASG.>>=;CPL.KTE001.#Uno;XTN.NOV000.No_Var", "", "a.$x >>= #Uno"},
            {kAssign, "FNCMNB_02", "ASG.<<=", "",
             "FLG.BHV000.All;VAR.ATR000.$x;FNC.ASG.<<=;CPL.KTE001.#Uno;XTN.NOV000.No_Var", "", "a.$x <<= #Uno"},
            {kAssign, "FNCMNB_02", "LET.xr=", "",
             "FLG.BHV000.All;VAR.ATR000.$x;FNC.ASG.xr=;CPL.KTE001.#Uno;XTN.NOV000.No_Var", "", "a.$x xr= #Uno"},
            // The conditional assignment has eight tokens.
            {kAssign, "FNCMNB_02", "ASG.=(", "", with(kConditional, "LET.=(", "ASG.=("), "",
             "a.$x = (No_Var == 0)? 1 : 0"},
            {kAssign, "FNCMNB_02", "LET.=(", "", with(kConditional, "LET.=(", "ASG.=("), "",
             "a.$x = (No_Var == 0)? 1 : 0"},
            // A function chosen as operator keeps the target.
            {kAssign, "FNCMNB_02", "FUN001.Suma_3", "",
             "FLG.BHV000.All;VAR.ATR000.$x;FNC.ASG.=!Suma_3 (;CPL.ATR002.$a;XTN.ATR003.$b;XTP.CTE002.1", "",
             "a.!Suma_3 ($x,$a,$b)"},
            {kConditional, "FNCMNB_02", "FUN002.Resta_2", "",
             "FLG.BHV000.All;VAR.ATR000.$x;FNC.ASG.=!Resta_2 (;CPL.NOV000.No_Var;XTN.NOV000.No_Var", "",
             "a.!Resta_2 ($x,No_Var)"},
            // Back to the plain assignment: the option slot comes back; kinds that need it force family ASG.
            {"FLG.BHV000.All;VAR.ATR000.$x;FNC.ASG.+=;CPL.KTE001.#Uno;XTN.NOV000.No_Var", "FNCMNB_02", "LET.=", "",
             "FLG.BHV000.All;VAR.ATR000.$x;FNC.LET.=;CPL.KTE001.#Uno;XTN.OPC000.__", "", "a.$x = #Uno __"},
            {"FLG.BHV000.All;VAR.ATR000.$x;FNC.ASG.+=;CPL.TIN000.$a;XTN.NOV000.No_Var", "FNCMNB_02", "LET.=", "",
             "FLG.BHV000.All;VAR.ATR000.$x;FNC.ASG.=;CPL.TIN000.$a;XTN.OPC000.__", "", "a.$x = $a __"},
            // The same operator changes nothing.
            {kAssign, "FNCMNB_02", "LET.=", "", "", "", "a.$x = $ON"},
            // Openers take a free link and ask for their closing line; loops get their start, limit and step.
            {kAssign, "FNCMNB_02", "EVL.>", "", "FLG.BHV000.All;VAR.ATR000.$x;FNC.EVL.>;CPL.CTE002.0;XTN.EVL007.0",
             "ADD_MNB:FLG.BHV000.All;VAR.NOQ002.No_Sale;FNC.EVL.};CPL.NAC003.No_Acción;XTN.EVL007.0", "a.if($x > 0){"},
            {kAssign, "FNCMNB_02", "EVL.an", "", "FLG.BHV000.All;VAR.ATR000.$x;FNC.EVL.an;CPL.CTE002.0;XTN.EVL007.0",
             "ADD_MNB:FLG.BHV000.All;VAR.NOQ002.No_Sale;FNC.EVL.};CPL.NAC003.No_Acción;XTN.EVL007.0", "a.if($x an 0){"},
            {kAssign, "FNCMNB_02", "EVL.--", "",
             "FLG.BHV000.All;VAR.ATR000.$x;FNC.EVL.--;CPL.CTE002.1;XTN.EVL007.0;XTP.CTE002.0;XTQ.CTE002.1",
             "ADD_MNB:FLG.BHV000.All;VAR.NOQ002.No_Sale;FNC.EVL.};CPL.NAC003.No_Acción;XTN.EVL007.0",
             "a.for($x = 1; > 0; - 1){"},
            {kAssign, "FNCMNB_02", "EVL.++", "",
             "FLG.BHV000.All;VAR.ATR000.$x;FNC.EVL.++;CPL.CTE002.0;XTN.EVL007.0;XTP.CTE002.1;XTQ.CTE002.1",
             "ADD_MNB:FLG.BHV000.All;VAR.NOQ002.No_Sale;FNC.EVL.};CPL.NAC003.No_Acción;XTN.EVL007.0",
             "a.for($x = 0; < 1; + 1){"},
            // One opener into another keeps its link and its closing line.
            {kOpener, "FNCMNB_02", "EVL.<", "", "FLG.BHV000.All;VAR.ATR000.$x;FNC.EVL.<;CPL.CTE002.0;XTN.EVL007.3", "",
             "a.if($x < 0){"},
            // Leaving the family dissolves the block: the partners are to go.
            {"FLG.BHV000.All;VAR.ATR000.$x;FNC.EVL.>;CPL.CTE002.5;XTN.EVL007.3", "FNCMNB_02", "LET.=", "",
             "FLG.BHV000.All;VAR.ATR000.$x;FNC.ASG.=;CPL.CTE002.5;XTN.OPC000.__", "DEL_MNB:XTN.EVL007.3",
             "a.$x = 5 __"},
            {"FLG.BHV000.All;VAR.ATR000.$x;FNC.EVL.>;CPL.ATR002.$y;XTN.EVL007.3", "FNCMNB_02", "LET.=", "",
             "FLG.BHV000.All;VAR.ATR000.$x;FNC.LET.=;CPL.ATR002.$y;XTN.OPC000.__", "DEL_MNB:XTN.EVL007.3",
             "a.$x = $y __"},
            // A closing or else line never becomes an opener.
            {closingLine(3), "FNCMNB_02", "EVL.>", "", "", "", "a.}"},
            {with(closingLine(3), "EVL.}", "EVL.}else{"), "FNCMNB_02", "EVL.==", "", "", "", "a.}else{"},
            {closingLine(3), "FNCMNB_02", "LET.=", "",
             "FLG.BHV000.All;VAR.NOQ002.No_Sale;FNC.LET.=;CPL.NAC003.No_Acción;XTN.OPC000.__", "DEL_MNB:XTN.EVL007.3",
             "a.No_Sale = No_Acción __"},
            // Messages.
            {kAssign, "FNCMNB_02", "MSG", "", "FLG.BHV000.All;VAR.ATR000.$x;FNC.MSG;CPL.SON000.$ON;XTN.NOV000.No_Var",
             "", "a.$x"},
        });
}

// The complement and the arguments after it depend on each other: the kind of complement decides
// whether token 4 is an option slot (OPC000.__) or No_Var, and an option put in that slot adds a
// sixth token for its second operand.
TEST_F(Actions, ComplementsAndExtraArguments) {
    // A plain assignment whose option slot is still free, which the readable text shows as a
    // trailing "__".
    const QString slot = QStringLiteral("FLG.BHV000.All;VAR.ATR000.$x;FNC.LET.=;CPL.ATR002.$y;XTN.OPC000.__");
    // Filling the slot of "$x = $y __" with "an" gives "$x = $y an No_Var". Setting token 5 then
    // gives "an $z", and changing "an" to "or" keeps $z. In the last two cases the fourth argument
    // of Suma_3 changes while the readable text stays the same, because that text stops after
    // three arguments.
    checkBuilds(
        editing, core,
        {
            // A typed number needs family ASG; a plain assignment keeps its option slot.
            {kAssign, "CPLMNB_03", "CTE002.5", "", "FLG.BHV000.All;VAR.ATR000.$x;FNC.ASG.=;CPL.CTE002.5;XTN.OPC000.__",
             "", "a.$x = 5 __"},
            {"FLG.BHV000.All;VAR.ATR000.$x;FNC.ASG.+=;CPL.KTE001.#Uno;XTN.NOV000.No_Var", "CPLMNB_03", "CTE002.5", "",
             "FLG.BHV000.All;VAR.ATR000.$x;FNC.ASG.+=;CPL.CTE002.5;XTN.NOV000.No_Var", "", "a.$x += 5"},
            // An action takes the slot away; the mode imposes its family.
            {"FLG.BHV000.All;VAR.ATR000.$x;FNC.ASG.=;CPL.CTE002.5;XTN.OPC000.__", "CPLMNB_03", "SON000.$ON", "",
             "FLG.BHV000.All;VAR.ATR000.$x;FNC.ASG.=;CPL.SON000.$ON;XTN.NOV000.No_Var", "", "a.$x = $ON"},
            {"FLG.BHV000.All;VAR.ATR000.$x;FNC.ASG.=;CPL.CTE002.5;XTN.OPC000.__", "CPLMNB_03", "ATR002.$y", "LET", slot,
             "", "a.$x = $y __"},
            // A call keeps its family and its arguments; an opener its link; a conditional assignment its comparison.
            {kCall, "CPLMNB_03", "TIN000.$t", "LET", with(kCall, "ATR002.$a", "TIN000.$t"), "", "a.!Suma_3 ($r,$t,$b)"},
            {kOpener, "CPLMNB_03", "ATR002.$y", "", "FLG.BHV000.All;VAR.ATR000.$x;FNC.EVL.>;CPL.ATR002.$y;XTN.EVL007.3",
             "", "a.if($x > $y){"},
            {kConditional, "CPLMNB_03", "PLS001.$Pulso", "",
             with(kConditional, "LET.=(;CPL.NOV000.No_Var", "ASG.=(;CPL.PLS001.$Pulso"), "",
             "a.$x = ($Pulso == 0)? 1 : 0"},
            // An option extends the list with the slot of its second operand and forces family ASG.
            {slot, "XTNMNB_04", "OPC006.an", "",
             "FLG.BHV000.All;VAR.ATR000.$x;FNC.ASG.=;CPL.ATR002.$y;XTN.OPC006.an;XTP.NOV000.No_Var", "",
             "a.$x = $y an No_Var"},
            {"FLG.BHV000.All;VAR.ATR000.$x;FNC.ASG.=;CPL.ATR002.$y;XTN.OPC006.an;XTP.NOV000.No_Var", "XTPMNB_05",
             "ATR003.$z", "", "FLG.BHV000.All;VAR.ATR000.$x;FNC.ASG.=;CPL.ATR002.$y;XTN.OPC006.an;XTP.ATR003.$z", "",
             "a.$x = $y an $z"},
            {"FLG.BHV000.All;VAR.ATR000.$x;FNC.ASG.=;CPL.ATR002.$y;XTN.OPC006.an;XTP.ATR003.$z", "XTNMNB_04",
             "OPC007.or", "", "FLG.BHV000.All;VAR.ATR000.$x;FNC.ASG.=;CPL.ATR002.$y;XTN.OPC007.or;XTP.ATR003.$z", "",
             "a.$x = $y or $z"},
            // Only the first extra argument changes the family.
            {kConditional, "XTPMNB_05", "TIN000.$t", "", with(kConditional, "XTP.CTE002.0", "XTP.TIN000.$t"), "",
             "a.$x = (No_Var == $t)? 1 : 0"},
            {kConditional, "XTNMNB_04", "CPR004.<", "", with(kConditional, "XTN.CPR001.==", "XTN.CPR004.<"), "",
             "a.$x = (No_Var < 0)? 1 : 0"},
            {kConditional, "XTNMNB_04", "TOT001.$o", "",
             with(with(kConditional, "LET.=(", "ASG.=("), "XTN.CPR001.==", "XTN.TOT001.$o"), "",
             "a.$x = (No_Var $o 0)? 1 : 0"},
            {kCall, "XTPMNB_05", "ATR004.$Arr[KTE000.#Cero]", "",
             with(kCall, "XTP.CTE002.1", "XTP.ATR004.$Arr[KTE000.#Cero]"), "", "a.!Suma_3 ($r,$a,$b)"},
            {with(kCall, "XTP.CTE002.1", "XTP.ATR004.$Arr[KTE000.#Cero]"), "XTPMNB~05", "CTE002.2", "",
             with(kCall, "XTP.CTE002.1", "XTP.ATR004.$Arr[CTE002.2]"), "", "a.!Suma_3 ($r,$a,$b)"},
        });
}

// Covers lists that the builder tables do not reach, above all short ones, which must still give a
// text because the reader does not reject them.
TEST_F(Actions, ReadableTextOfEveryForm) {
    struct Case {
        QString list;
        const char* readable;
    };
    // A list without a complement token reads as a prompt to delete the maneuver, with the
    // behaviour letter still taken from the first token: "i." for BHV001 and "a." for an empty
    // list. A loop with five tokens leaves its limit and step blank. Doble has no record here, so
    // its two shown arguments come from the suffix _2. An operator without "!" keeps the target
    // outside the brackets, and a message keeps its index as stored.
    const Case cases[] = {
        {kNoAction, "a.No_Sale = No_Acción"},
        {closingLine(2), "a.}"},
        {QString(), "a.Borre Esta Maniobra . . ."},
        {QStringLiteral("FLG.BHV001.Initializing;VAR.ATR000.$x;FNC.LET.="), "i.Borre Esta Maniobra . . ."},
        {QStringLiteral("FLG.BHV000.All;VAR.ATR000.$x;FNC.EVL.++;CPL.CTE002.0;XTN.EVL007.1"), "a.for($x = 0; < ; + ){"},
        {QStringLiteral("FLG.BHV000.All;VAR.ATR001.$Arr[KTE000.#Cero];FNC.LET.=;CPL.SON000.$ON;XTN.NOV000.No_Var"),
         "a.$Arr[#Cero] = $ON"},
        {QStringLiteral("FLG.BHV000.All;VAR.ATR001.$Arr[5];FNC.LET.=;CPL.SON000.$ON;XTN.NOV000.No_Var"),
         "a.$Arr[5] = $ON"},
        {QStringLiteral("FLG.BHV000.All;VAR.MSG001.$Texto[KTE000.#Cero];FNC.MSG;CPL.NOV000.No_Var;XTN.NOV000.No_Var"),
         "a.$Texto[KTE000.#Cero]"},
        {QStringLiteral("FLG.BHV000.All;VAR.ATR001.$r;FNC.ASG.=!Doble_2 (;CPL.ATR002.$a;XTN.ATR003.$b;XTP.ATR004.$c"),
         "a.!Doble_2 ($r,$a)"},
        {QStringLiteral("FLG.BHV000.All;VAR.ATR001.$r;FNC.ASG.=.fn (;CPL.ATR002.$a;XTN.ATR003.$b"),
         "a.$r =.fn ($a,$b)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(core.Presentaaccion(c.list), QString::fromUtf8(c.readable)) << c.list.toStdString();
}

// Values arrive here without the mark that the stored token carries. The edit adds "#" to a named
// constant and "$" to a variable, and leaves numbers, comparisons, options, symbols, behaviours
// and operators unmarked.
TEST_F(Actions, ValuesGetTheirMarks) {
    struct Case {
        const char* format;
        const char* value;
        const char* token;  // the token written at the format's position
    };
    // "OPC006.an   extra" also shows that what follows the spaces is dropped, so the token written
    // is XTN.OPC006.an. The last case passes through the builder's family rule and comes out as
    // ASG.
    const Case cases[] = {
        {"CPLMNB_03", "KTE005.Tres", "CPL.KTE005.#Tres"},
        {"CPLMNB_03", "ATR002.y", "CPL.ATR002.$y"},
        {"CPLMNB_03", "CTE002.5", "CPL.CTE002.5"},
        {"XTNMNB_04", "CPR004.<", "XTN.CPR004.<"},
        {"XTNMNB_04", "OPC006.an   extra", "XTN.OPC006.an"},
        {"XTNMNB_04", "SYB001.'>'", "XTN.SYB001.'>'"},
        {"FLGMNB_00", "BHV001.Initializing", "FLG.BHV001.Initializing"},
        {"FNCMNB_02", "LET.+=", "FNC.ASG.+="},
    };
    for (const Case& c : cases) {
        // Restores the list before each edit, since several cases write to the same position and
        // would otherwise build on one another.
        setText(actionsApp(kAssign));
        core.Editamaniobra(kManeuver, QString::fromUtf8(c.format), QString::fromUtf8(c.value), QString(), QString(),
                           QString(), QString(), 0, 0, 0, 0);
        // In "CPLMNB_03" characters 7 and 8 are "03", which gives position 3. The first token is
        // item 0, so item 3 is the CPL token.
        const int position = static_cast<int>(txt::Val(QString::fromUtf8(c.format).mid(7, 2)));
        EXPECT_EQ(txt::Item(action(), position, QStringLiteral(";")), QString::fromUtf8(c.token)) << c.value;
    }
    // A function gets no mark.
    setText(actionsApp(kNoAction));
    // The edit must add the "!" of a call and no "$" or "#", and fill the arguments from the
    // function's record, as the builder does when it is called directly.
    core.Editamaniobra(kManeuver, QStringLiteral("VARMNB_01"), QStringLiteral("FUN001.Suma_3"), QString(), QString(),
                       QString(), QString(), 0, 0, 0, 0);
    EXPECT_EQ(action(), kCall);
}

// Here the format carries a type after a semicolon and a dialog title is given, so the value comes
// from the dialog. The type becomes the middle part of the token: "CPLMNB_03;CTE002" with the
// answer "2,5" writes CPL.CTE002.2.5.
TEST_F(Actions, DialogValuesAndPrefixes) {
    struct Case {
        const char* format;
        // Text ending in "<" is put around the answer and closed with ">", so "Texto<" and "abc"
        // give Texto<abc>. Without the "<" the prefix is left out of the token.
        const char* prefix;
        const char* answer;  // nullptr: the dialog is left without an answer
        // Decides what a dialog without an answer does: 0 writes the starting value, and -1 leaves
        // the maneuver as it is.
        int conserva;
        const char* token;  // nullptr: nothing written
    };
    const Case cases[] = {
        {"CPLMNB_03;CTE002", "", "2,5", 0, "CPL.CTE002.2.5"},
        {"XTNMNB_04;CTE004", "Texto<", "abc", 0, "XTN.CTE004.Texto<abc>"},
        {"XTNMNB_04;CTE004", "Texto", "abc", 0, "XTN.CTE004.abc"},
        {"CPLMNB_03;CTE002", "", nullptr, 0, "CPL.CTE002.7.5"},
        {"CPLMNB_03;CTE002", "", nullptr, -1, nullptr},
    };
    for (const Case& c : cases) {
        setText(actionsApp(kAssign));
        // The fake dialog keeps its calls and answers between cases. Both are emptied so that the
        // comparison below sees this case's call alone and an unused answer cannot reach a case
        // that expects none.
        dialogFake.calls.clear();
        dialogFake.answers.clear();
        if (c.answer) dialogFake.answers << QString::fromUtf8(c.answer);
        // The starting value "7,5;" tests two conversions. The comma becomes a point before the
        // dialog opens, and the semicolon, which the dialog still receives, must not reach the
        // token, because there it would separate one token from the next.
        core.Editamaniobra(kManeuver, QString::fromUtf8(c.format), QStringLiteral("7,5;"),
                           QStringLiteral("Editar Valor"), QStringLiteral("ASG"), QString::fromUtf8(c.prefix),
                           QStringLiteral("1|0|65535"), 0, 0, 0, c.conserva);
        // Comparing the whole list of calls also proves that the dialog opened exactly once.
        EXPECT_EQ(dialogFake.calls, QStringList{QStringLiteral("VAL|OK_NO_KEEP_WAIT_TIME=20000|Editar "
                                                               "Valor|Aceptar|Cancelar||7.5;|1|0|65535")});
        const int position = static_cast<int>(txt::Val(QString::fromUtf8(c.format).mid(7, 2)));
        if (c.token)
            EXPECT_EQ(txt::Item(action(), position, QStringLiteral(";")), QString::fromUtf8(c.token)) << c.format;
        else EXPECT_EQ(text(), actionsApp(kAssign));
    }
}

// Accepting a dialog without changing the number must not rewrite the token, or a named constant
// would turn into a plain number. The comparison is by value: #Limite holds 250, so the answer 250
// keeps KTE000.#Limite, while 251 replaces it with CTE002.251.
TEST_F(Actions, ANumberAnsweredAsTheManeuverHoldsItIsLeftAsStored) {
    const struct {
        const char* stored;   // the maneuver's tokens after its behaviour
        const char* format;   // the token the value dialog edits
        const char* answer;   // the value dialog's
        const char* written;  // the token afterwards; nullptr: nothing written
    } cases[] = {
        {"VAR.ATR000.$x;FNC.ASG.=;CPL.CTE002.250;XTN.OPC000.__", "CPLMNB_03;CTE002", "250", nullptr},
        {"VAR.ATR000.$x;FNC.ASG.=;CPL.CTE002.-5;XTN.OPC000.__", "CPLMNB_03;CTE002", "-5", nullptr},
        {"VAR.ATR000.$x;FNC.ASG.=;CPL.KTE000.#Limite;XTN.OPC000.__", "CPLMNB_03;CTE002", "250", nullptr},
        {"VAR.ATR000.$x[KTE001.#K1];FNC.ASG.=;CPL.CTE002.1;XTN.OPC000.__", "VARMNB~01;CTE004", "5", nullptr},
        {"VAR.NOV000.No_Var;FNC.ASG.=!Vis_3 (;CPL.CTE002.VISMOD[12]", "CPLMNB~03;CTE004", "12", nullptr},
        {"VAR.NOV000.No_Var;FNC.ASG.=!Vis_3 (;CPL.CTE002.1;XTN.CTE002.VISPOS[CTE004.5]", "XTNMNB~04;CTE004", "5",
         nullptr},
        // Another number is written; the constant's value given as a number in its place.
        {"VAR.ATR000.$x;FNC.ASG.=;CPL.KTE000.#Limite;XTN.OPC000.__", "CPLMNB_03;CTE002", "251", "CPL.CTE002.251"},
        {"VAR.ATR000.$x[KTE001.#K1];FNC.ASG.=;CPL.CTE002.1;XTN.OPC000.__", "VARMNB~01;CTE004", "6",
         "VAR.ATR000.$x[CTE004.6]"},
        // A token that holds no number takes the number answered.
        {"VAR.ATR000.$x;FNC.LET.=;CPL.ATR002.$a;XTN.OPC000.__", "CPLMNB_03;CTE002", "0", "CPL.CTE002.0"},
    };
    // The cases that expect no change stand first in the table. The loop has no step of its own
    // that resets marks(), so the check for 0 further down runs before any case that writes.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " " + c.format + " " + c.answer);
        // Appends the constants section to the usual application text. Without these records
        // #Limite and #K1 would have no value to compare the answer with.
        setText(actionsApp(QStringLiteral("FLG.BHV000.All;") + QLatin1String(c.stored)) +
                appText({QStringLiteral("<KTE>Constantes"), rec(":KTE000", "Limite|250|Fix", 12),
                         rec(":KTE001", "K1|5|Fix", 12), QStringLiteral("</KTE>")}));
        const QString before = text();
        dialogFake.answers = QStringList{QString::fromUtf8(c.answer)};
        // The starting value passed is 1, which none of the stored tokens edited here holds, so
        // leaving a token alone must depend on what is stored and not on this argument. A
        // complement such as $a holds no number and does not count as 0, so the answer 0 is
        // written there.
        core.Editamaniobra(kManeuver, QLatin1String(c.format), QStringLiteral("1"), QStringLiteral("Editar Valor"),
                           QStringLiteral("ASG"), QString(), QStringLiteral("1|0|65535"), 0, 0, 0, -1);
        if (c.written) {
            const int position = txt::ValInt(QString::fromUtf8(c.format).mid(7, 2));
            EXPECT_EQ(txt::Item(action(), position, QStringLiteral(";")), QString::fromUtf8(c.written));
        } else {
            EXPECT_EQ(text(), before);
            EXPECT_EQ(marks(), 0);
        }
    }
}

// Two ways for an edit to have nothing to do: an empty value for a maneuver that exists, and a
// good value for a key that has no record. Neither may change the text or leave a mark.
TEST_F(Actions, NothingIsWrittenWithoutAValueOrAnAction) {
    const QString before = text();
    core.Editamaniobra(kManeuver, QStringLiteral("CPLMNB_03"), QString(), QString(), QString(), QString(), QString(), 0,
                       0, 0, 0);
    // The application ends at MNB003, so MNB009 is not found. The edit must not create it.
    core.Editamaniobra(QStringLiteral(":MNB009EST000TSK000"), QStringLiteral("CPLMNB_03"), QStringLiteral("ATR002.y"),
                       QString(), QString(), QString(), QString(), 0, 0, 0, 0);
    EXPECT_EQ(text(), before);
    EXPECT_EQ(marks(), 0);
}

}  // namespace

namespace {

// Every prefix of a list, at every position and with every element code, builds and reads without failing.
TEST_F(Actions, TruncatedListsAreHandled) {
    // A second XTR token makes nine, at positions 0 to 8, with an index in the last. Position 9 in
    // the loop below therefore lies beyond even the longest list.
    const QString full = kConditional + QStringLiteral(";XTR.ATR004.$Arr[KTE000.#Cero]");
    // Both scopes are tried, and the letters are combined with positions that do not belong to
    // them, such as FLG at 7, since the builder has to cope with a format that does not fit the
    // list.
    const char* codes[] = {"FLGMNB_", "VARMNB_", "VARMNB~", "VRFMNB~", "FNCMNB_",
                           "CPLMNB_", "CPLMNB~", "XTNMNB_", "XTPMNB~"};
    // Picks one or more values from the groups that take different ways through the builder:
    // targets, functions with a full and a short record, operators of several families, options,
    // actions, numbers, a register without an index and an empty value.
    const char* values[] = {"ATR000.$x",  "FUN001.Suma_3", "FUN002.Resta_2", "MSG001.$m", "VIS001.$v",
                            "ASG.=(",     "LET.+=",        "EVL.--",         "LET.=",     "OPC006.an",
                            "SON000.$ON", "CTE002.5",      "MCR000.$Reg[]",  ""};
    // The test has no expectations: it passes when the calls return. Cuts fall inside tokens as
    // well as between them, for example "FLG" at 3 and "FLG.BHV000.All;" at 15, which ends in an
    // empty token. Each cut is built with 9 codes, 10 positions and 14 values, so 1260 times.
    for (int cut = 0; cut <= full.size(); cut += 3) {
        const QString list = full.left(cut);
        core.Presentaaccion(list);
        for (const char* code : codes)
            for (int p = 0; p <= 9; ++p)
                for (const char* value : values) {
                    QString request;
                    // Pads the position to two digits, as the builder reads it from a fixed place:
                    // 3 gives "CPLMNB_03".
                    const QString format = QString::fromUtf8(code) +
                                           QStringLiteral("%1").arg(p, 2, 10, QLatin1Char('0'));
                    // The built list is read in turn, because a damaged input can give a list that
                    // the builder returns without trouble but the reader has to survive.
                    core.Presentaaccion(editing.Armaaccion(list, format, QString::fromUtf8(value), QString(), request));
                }
    }
}

}  // namespace
