#pragma once
// The C generation of the build: the symbol list and the per-build lists, the operand translator, the task code
// frame with its transition conditions, the code sections and textual functions, the output definitions, the
// constant values and lookups, and the display-message templates. Text in, text out: every operation reads the
// application through the application object and the library through its ambient tags, and answers the texts the
// build script pastes together. A generation fault answers a text beginning "ERROR_REF=", the record key of the
// element at fault, the character with code 3 and the reason.
#include <QString>
#include <QStringList>

#include <optional>

#include "compiler/scriptexpression.h"

class BuildPort;

namespace Modulecompila {

// ---- Symbol list and per-build values ----------------------------------------------------------------------------
// Rebuilds the symbol list, the named-value list, the configuration lists, the point and function lists and the
// edge-detector table for a new build. Answers 0.
int Preparasimbolos();
// The name of the item with the code in a "|"-list of code "." name items; "" when absent or empty.
QString Nombreestado(const QString& list, const QString& code);
// The code of the item with the name; "" when absent.
QString Codigoestado(const QString& list, const QString& name);
// The C text of a multiply macro ("%MULT%," or "%MULX%," and two factors): the product as a number when both
// factors are numbers, else a call of the library routine with a request for it; "" for any other text.
QString Expandemultiplica(const QString& symbol, const QString& unused, const QString& variable,
                          const QString& unused2);
// "%VAR%" becomes the variable, "%TKDS%", "%TKSG%" and "%TKDM%" the task's ticks per tenth of a second, second
// and tenth of a minute; any other item stays.
QString Sustituyetick(const QString& item, const QString& variable);
// With count > 0: a new table with that limit, answering "". Otherwise the two-digit number of the key's edge
// detector (allocated on first use); more detectors than the limit are told to the user.
QString Asignadetector(const QString& key, int& count);

// Texts of the build as other subsystems see them.
QString symbolListText();
// The named-value list ("<:" name ">" value entries) that the template expander reads.
QString namedValues();
void appendNamedValue(const QString& name, const QString& value);
// "$CONFINP", "$LISTINP", "$LISTOUT", "$LISTFIL" or "$LISTTBL": the list published under that name.
QString generatedList(const QString& name);
// The edge-detector table ("nn|" and "ii:key|" per detector, newest first).
QString detectorTable();

// ---- Operand translator -----------------------------------------------------------------------------------------
// The C text of an operand (":" kind number) used in a mode ("RDV", "RDD", "WRT", "SET", ...): the operand's C
// name from the symbol list wrapped in the library's function template ("$FNC" mode) and operand template ("$OPR"
// kind). argument is the second operand of the operation (it may hold an index "[" code sep text "]"); base and
// klass receive the operand's C base text and the function template's class; suffix is the task suffix ("TSK"
// nnn); variant an input variant, extra argument or tick factor, or "$=" and a text appended to the base; second
// a text that may hold a second index. An operand not in the symbol list answers deflt and leaves base and klass.
QString Resuelveoperando(const QString& code, const QString& mode, const QString& argument, QString& base,
                         QString& klass, const QString& suffix, const QString& variant, const QString& deflt,
                         const QString& second = QString());

// ---- Task code frame ---------------------------------------------------------------------------------------------
// "CODE": the code block of task cursor (its state machine, special blocks and output pin copies) named by the
// section name, with symbols suffixed by the label ("S1"); the cursor advances; "" when no task is left. Any other
// mode: the "#define" lines of the task compiled last ("" when the cursor is past the count).
QString Compilasecuencia(const QString& mode, const QString& name, const QString& label, int& cursor, int& count);
// The "if" line of a transition's condition tokens (field 0 and field 4 joined by ";" and split at ";"); "" for no
// condition. Set-up lines of compare-and-clear operands are appended to afterPass; factor is the state's ticks per
// second, with which time constants are converted. A fault answers a text beginning "ERROR_".
QString Compilacondicion(const QStringList& tokens, const QString& suffix, QString& afterPass, double factor,
                         const QString& taskId);

// ---- Code sections and textual functions ---------------------------------------------------------------------------
// "CODE": the code section of the next task; with the label "S1" extra receives the translated textual functions.
QString Compilaseccion(const QString& word, const QString& name, const QString& label, int& cursor, int count,
                       QString& extra);
// The textual functions' code with every placeholder ("$@" name, or "v.$", "f.$", "k.$" name) replaced by the C
// text of the item it names, for the task before cursor; lists is the "|" reference "." name "|" list.
QString Traducetextual(const QString& code, int cursor, const QString& lists);
// The symbol lists of the textual functions.
QString textualLists();
// The reference of the item of a "|" reference "." name "|" list whose name matches; "".
QString Buscareferencia(const QString& list, const QString& name);

// ---- Output definitions and code parts ---------------------------------------------------------------------------
// The block "<" name part ">" ... "</" name part ">" of a part word ("DEF", "LOW", "MID", "SNC", "POW", "INI",
// "RAP", "PST", "FST", "TST", "DIG"); "" when it holds nothing.
QString Seccionsalidas(const QString& name, const QString& part);
QString Codigoinsercion(const QString& name, const QString& word);
// Empties the code collected for the fixed insertion points and the function constants (COMPILE(INIC)).
void resetAccumulators();
// The maneuver-block functions (blocks 600 to 699) of the tasks compiled so far.
QString blockFunctions();

// ---- Constant values and lookups ---------------------------------------------------------------------------------
// The number an argument stands for ("#" name: a named constant) as decimal text; "0" for no number.
QString Valorconstante(const QString& argument);
// The number of a constant array index ("#" name or a number, "]" dropped), as decimal text; "0" for none.
QString Valorindice(const QString& index);
// The library routine record of a name (fields joined by the character with code 2); "".
QString Buscafuncion(const QString& name);
// Item n (0 code, 1 name, 2 field 8) of the point list entry of an input or output code; "".
QString Buscasalida(const QString& reference, int item);
QString Datopunto(const QString& code, int item);

// ---- Display-message templates -----------------------------------------------------------------------------------
// "<" name ">" CR LF, the templates of all display messages, CR LF, "</" name ">" CR LF.
QString Listamensajes(const QString& name);
// The C names of the display messages' templates, with the lister's "M" items of the messages (their symbols).
QStringList messageNames(const QString& symbolItems);

// ---- Records the build computes for itself -------------------------------------------------------------------------
// Merge-writes a record that the build computes (":DVC012", ":DVC013", ":TBL005") without marking the application
// modified or needing a build.
void writeComputedRecord(const QString& key, const QString& value);

// ---- Code-template expander ---------------------------------------------------------------------------------------
// Expands every marker of the code template form in the text, pass by pass. The fault that stopped the expansion
// (a marker the expander cannot read: no "[", a number beyond 0 to 32767, a loop without end) or the first failed
// expression; std::nullopt when the whole text expanded.
std::optional<QString> expandTemplate(QString& text);
// The same; the fault is kept for lastTemplateFault().
void Expandeplantilla(QString& text);
QString lastTemplateFault();
// The value of one script expression; a failed evaluation is logged and shown ("Expresión No Permitida: " and the
// description) and gives the empty value.
ScriptValue Evaluascript(const QString& expression);

// ---- Firmware image --------------------------------------------------------------------------------------------
struct ComposedImage {
    QString image;  // the header record, then the linker's records with the run and the marker moved
    QString fault;  // "" when composed
};
// Composes the image from the linker's S-record text (LF or CR LF lines): every record is checked; the run of
// records from the address after finCode is moved, followed by the marker "S104FC019D61", in front of the first
// record at iniFlash after the marker. A missing marker or flash record is a fault, never dropped records.
ComposedImage composeImage(const QString& linkerText, const QString& finCode, const QString& iniFlash);
// The image from the library's "$FINCODE" and "$INIFLASH" ("" on a fault); the first argument is not used.
QString Componeimagen(const QString& binary, const QString& linkerText);
// The text without up to 16 CR LF pairs at its end.
QString Quitasaltos(const QString& text);

// ---- Build script interpreter --------------------------------------------------------------------------------------
// One build: the library's "CPL" script run statement by statement. noReport non-zero (or the box "Ver Compilación"
// not ticked) shows no report; quiet non-zero shows it only for a failed compile; the word "KORTEST" builds the
// test program. Answers the C text followed by the run line and the compile output, or the generator's fault text
// ("ERROR_REF=" ...). Any failed build leaves "ERROR:" in the answer and the needs-compile mark set; only a build
// whose compile was tested and succeeded clears it and says "Aplicación Compilada".
QString Ejecutascript(int& noReport, int& quiet, const QString& word);
// Splits off the statement after the 1-based position: answers its command name ("" when none follows, "ERROR"
// for a malformed line with the fault in argument), its argument and rest; the position becomes the CR LF that
// ends the line. substitution is "<" loop name ">" followed by the loop's two-digit value.
QString Leesentencia(const QString& script, QString& argument, QString& rest, int& position,
                     const QString& substitution);

// ---- Build errors ----------------------------------------------------------------------------------------------------
// A readable name of the element a reference names, as the task window shows it ("Maniobra 2 del Estado Mezcla de
// la Tarea MEZCLADORA" for the second line of the state's list, "Transición a Descarga del Estado Mezcla ...",
// "Origen Inicio de la Tarea ..."): a transition, maneuver, state, origin, connection, task or textual function,
// or the textual functions as a whole; "" for any other reference.
QString elementName(const QString& reference);
// Shows the element a build error names in the editor: its task's window opens as the focus task, and the state
// (the element itself, or the state its maneuver or transition belongs to) becomes the current state and is
// outlined as the editor's notice. Any other reference clears the notice. The editor is repainted.
void showElement(const QString& reference);

// ---- Build controller ----------------------------------------------------------------------------------------------
// "COMPILAR", "QUEMAR", "ACTUAL", "KORTEST", "KORINIC", "CLRTEST"; flag -1 when the program asks. Any other word,
// and a word that arrives while a build or download runs, does nothing (the second is told to wait).
void Controlcompila(const QString& word, int flag);
// "" or "TEST" (the controller holds the test program).
QString testModeWord();
void resetControlState();
// The build subsystem as the rest of the program reaches it.
BuildPort& port();

}  // namespace Modulecompila

namespace Moduleedita {

// "ONLYREAD": the listing of the last encoding; any other word encodes every display message afresh and answers
// the listing: one line "const unsigned char " name "[] = { " bytes " };" per message, lines joined by CR LF.
QString Codificamensajes(const QString& word);
// The place (three digits, from 001) of a message item ("MSG" nnn "." text) in the last encoding; "".
QString Buscaplantilla(const QString& item);

}  // namespace Moduleedita
