#pragma once
// The application object: it holds the open application as one text (Corefile) of CR LF lines, and every read
// or change of the model is a search or a splice on that text through its operations.
//
// Where its members are defined (each section below names its files again):
//   Application text, text primitives            store/classcore_text.cpp
//   Property queries                              store/classcore_props.cpp
//   Name and reference queries                    store/classcore_names.cpp
//   Record writer                                 store/classcore_writer.cpp
//   New records: default names and templates      store/classcore_templates.cpp
//   Members and task caches                       store/classcore_members.cpp
//   Ambient tags and library texts                store/classcore_tags.cpp
//   Record lister                                 store/classcore_lister.cpp
//   Undo ring                                     store/classcore_undo.cpp
//   Application and library files                 store/classcore_files.cpp, classcore_files_merge.cpp,
//                                                 classcore_files_mend.cpp, classcore_upgrade.cpp
//   Routine code, messages, documentation texts   store/classcore_code.cpp
//   Task import                                   store/classcore_import.cpp
//   Display texts of the task editor              taskeditor/classcore_display.cpp
//   Model editing: records and links              editing/classcore_records.cpp, classcore_links.cpp
//   Model editing: connection drag and rules      editing/classcore_connection.cpp
//   Model editing: conditions and actions         editing/classcore_conditions.cpp, classcore_actions.cpp,
//                                                 classcore_maneuvers.cpp
//   Model editing: clipboard, moves and clones    editing/classcore_clipboard.cpp, classcore_clones.cpp
//   Model editing: names and textual functions    editing/classcore_rename.cpp, classcore_textual.cpp
//   Model editing: arrays, tables and constants   editing/classcore_arrays.cpp
//   Model editing: special blocks                 editing/classcore_specialblocks.cpp
//   Load services                                 editing/classcore_arrays.cpp, classcore_identity.cpp,
//                                                 simulator/classcore_trace.cpp
//   Reads of the build, place of a build fault    compiler/classcore_build.cpp
//   Global data editors                           globaldata/classcore_globaldata.cpp
//   Trace selection records                       tracer/classcore_tracesel.cpp
// Every file that defines members is named classcore_*.cpp; a subsystem that adds a section adds its files here.
//
// Grammar in short: every line is preceded by CR LF; a record line is "<" key ">" fields, with fields split at
// "|" and numbered from 0; a key is ":" (data record) or ";" (structural record), a kind of three letters, three
// digits and an optional owner suffix (":TIN001TSK002"); a structural record opens the block named by its key
// without the ";", closed by "</" name ">"; a plain block opens with "<" name ">" caption.
//
// Positions are 1-based character positions of the text with 0 for "not found"; a search after p begins at
// p + 1; a search anchored on LF "<" reports the LF, one anchored on CR LF "<" the CR; a line end is the CR of
// the CR LF that ends a line. Flags are -1 (true) and 0 (false). Which in/out arguments an operation changes,
// and what it leaves in them when it finds nothing, is part of its contract: callers chain them.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>

#include <functional>
#include <limits>
#include <memory>
#include <optional>

#include "ports/port.h"
#include "store/textsnapshot.h"

class Classcore {
public:
    Classcore() = default;
    Classcore(const Classcore&) = delete;
    Classcore& operator=(const Classcore&) = delete;

    // The program's one instance, used while no other instance is installed with Port<Classcore>.
    static Classcore& nullImpl();

    // ---- Application text (classcore_text.cpp) ---------------------------------------------------------------
    // The whole application text. This is its one reader: Corefile("") and GetMainFile answer the same text under
    // the names other subsystems call it by.
    const QString& coreText() const { return m_corefile; }
    // Replaces the whole text directly, setting no mark (the file reader, the undo ring, tests).
    void setCoreText(const QString& text) { m_corefile = text; }

    // ---- Property queries (classcore_props.cpp) ---------------------------------------------------------------
    // Reads the record pstrReferencia found after pnumInicio (which becomes the LF before its line): "ALL" the
    // field text, "TRN" fields 0 and 4 joined by ";", "" nothing, a number n field n modulo the field count.
    // pstrSepara "ab" turns every "a" of the answer into "b". "" when missing or without fields.
    QString Regpropval(const QString& pstrReferencia, const QString& pstrModo, const QString& pstrSepara,
                       int& pnumInicio);
    QString Regpropval(const QString& pstrReferencia, const QString& pstrModo, const QString& pstrSepara = QString());
    // Merge-writes a field list (or pstrValor alone at pnumIndex of pnumCantid fields) into an existing record.
    void Regpropsave(const QString& pstrReftitulo, const QString& pstrValor, int pnumIndex = 0, int pnumCantid = 0,
                     const QString& pstrSepara = QString(), int pnumRedim = 0);
    // Writes defaults: a field "*v" forces v, "&v" gives v only where the stored field is "", pstrVacio or
    // pstrDisponible.
    void Regpropupdate(const QString& pstrReftitulo, const QString& pstrValor, const QString& pstrSepara, int pnumRedim,
                       const QString& pstrVacio, const QString& pstrDisponible);
    // Reads the group record (caption text) of block pstrReferencia: "ALL" or field n.
    QString Leepropgrupo(const QString& pstrReferencia, const QString& pstrModo, int& pnumPosini, int& pnumPosfin);
    // Merges a field list into a group record ("ACTUAL": "*" forces, "&" fills; other modes replace).
    void Guardapropgrupo(const QString& pstrReferencia, const QString& pstrPropiedades, const QString& pstrModo,
                         int pnumLimits);
    // "PRES" presents a group record; "ACTUAL" with "ROM" recounts the value tables.
    QString Admingrupvars(const QString& pstrReferencia, const QString& pstrModo);
    // Walks the records of one kind and owner, one per call (start with pnumAvance = pnumLimite = 0); answers
    // a position > 0 while a record was found, 0 when the walk is over.
    int Sigtereferencia(const QString& pstrFormato, int& pnumAvance, int& pnumLimite, QString& pstrResultado,
                        QString& pstrPropiedad, const QString& pstrModo, QString& pstrTags);
    // The key of the record whose line holds the first occurrence of pstrMuestra, or "".
    QString Detrefreg(const QString& pstrMuestra);

    // ---- Name and reference queries (classcore_names.cpp) -----------------------------------------------------
    // pstrNombre (or pstrPatron when blank) when it occurs nowhere; else the first free of pstrPatron,
    // pstrPatron_1 ... pstrPatron_999; "" when all are taken.
    QString RevisaVarnom(const QString& pstrNombre, const QString& pstrPatron);
    // Replaces pstrMuestra by pstrNuevo inside one element (record line or block, closing line excluded).
    void ReplaceText(const QString& pstrTitulo, const QString& pstrMuestra, const QString& pstrNuevo);
    // -1 when pstrElemento occurs in the element pstrBloque, or ("" block) in the text after pnumIndice (which
    // becomes the position found).
    int Buscaelemento(const QString& pstrElemento, int& pnumIndice, const QString& pstrBloque);
    // The key (or key and leading fields) of the record that carries pstrName as selected by pstrModo ("XPR",
    // "FINAL", "INIVAR", "TABVAR"), optionally inside the element pstrLimite.
    QString GetRefName(const QString& pstrName, int& pnumPosicion, int& pnumStart, int pbolOnlyName,
                       const QString& pstrModo, const QString& pstrLimite);
    // The special state blocks of a task (pstrFormato ";EST6##" and the task's owner suffix) as a "|" list.
    QString Listabloques(const QString& pstrFormato, const QString& pstrModo, const QString& pstrFiltro,
                         const QString& pstrPrefijo, const QString& pstrSufijo);

    // ---- Display texts of the task editor (taskeditor/classcore_display.cpp) -----------------------------------
    // What one task window shows: answers the origin and transition list ("|" x "|" y "|" third "|" key "|"
    // target "|" condition "|" lock "|" per entry, origins first); pstrSecuence gets the header and one segment
    // per state joined by "<$>", pstrPoslist has "|" X ":" Y "=" state id appended per state, pstrProps gets the
    // default state and "|". A missing task answers "" and leaves the three texts as they were. Fields that a
    // record lacks read as empty.
    QString Getsec(const QString& pstrTask, QString& pstrSecuence, QString& pstrPoslist, QString& pstrProps);
    // The window geometry Getsec's header gives a task (x;y;width;height: field 7 of its record, or the default
    // where that is empty); "" for a missing task.
    QString taskWindowGeometry(const QString& taskKey);
    // What the application view shows: the caption, the input column, the output column and one block per task,
    // joined by "<!>". pstrConnect has "|" destination "=" source appended per connection; pstrReconn becomes "|"
    // and the output-side entries; pstrDocref the 14-character drawing reference of every task.
    QString Getapp(QString& pstrConnect, QString& pstrReconn, QString& pstrDocref);

    // ---- Model editing: records, links, conditions and actions (editing/classcore_*.cpp) -----------------------
    // Adds a record of the kind of pstrReftitulo (key or key pattern: its first four characters, a free number
    // and its owner suffix) to block pstrLimitador: at the block's end, or with "INSERT" in front of the first
    // record whose key begins with pstrReftitulo, or with "CLOSE" after it (before the next line of its kind).
    // An empty pstrNombre takes the kind's default name and hands it back. Answers the new key ("" when the block
    // is missing); a new task output pin gets its intermediate variable; pbolActualiza -1 recalculates positions.
    QString Agregaregistro(const QString& pstrReftitulo, const QString& pstrLimitador, QString& pstrNombre,
                           int pbolSlave, const QString& pstrComplemento, int pbolActualiza,
                           const QString& pstrMode = QString());
    // Adds a variable in front of the variable pstrReftitulo: "ARRAY" moves the new line there and answers its
    // key; any other mode shifts the contents of the records numbered after the reference and answers "".
    QString Insertaregistro(const QString& pstrReftitulo, const QString& pstrLimitador, QString& pstrNombre,
                            int pbolSlave, const QString& pstrComplemento, int pbolActualiza, const QString& pstrModo);
    // Replaces the body of the block opened by the line "<" pstrInicial and closed by "<" pstrFinal with
    // pstrBloque (lines joined by CR LF). Sets no mark.
    void Reemplazabloque(const QString& pstrBloque, const QString& pstrInicial, const QString& pstrFinal);
    // Removes the first record of block pstrLimitador whose key begins with pstrReftitulo (a structural record
    // with its whole block), its output pins first, then clears what referred to it, its intermediate
    // variable and its owner's connection records.
    void Quitarregistro(const QString& pstrReftitulo, const QString& pstrLimitador, int pbolSlave, int pbolActualiza);
    // Removes a state with its maneuvers and transitions, every transition of its task that targets it and every
    // origin of its task that leads to it.
    void Quitarestado(const QString& pstrReftitulo, const QString& pstrLimitador);

    // The readable text of a condition token list: one comparison per line, links in front, "__" at the end.
    QString Presentacondiciones(const QString& pstrExpresion, const QString& pstrFormato = QString());
    // Changes one element of the condition of a TRN or ORG record (element format pstrFormato, "TIM:" in front
    // for a time), asking for the value first when pstrMensaje is not empty. Always answers "".
    QString Editatransicion(const QString& pstrReftitulo, const QString& pstrFormato, const QString& pstrNombre,
                            const QString& pstrMensaje, const QString& pstrVarmode, double pnumDlgXpos,
                            double pnumDlgYpos, double pnumCorrX, int pbolConserva);

    // The readable text of an action token list: a behaviour mark ("a.", "i.", "f.") and a C-like rendering.
    QString Presentaaccion(const QString& pstrExpresion, const QString& pstrFormato = QString());
    // Changes one token of the maneuver pstrReftitulo, asking for the value first when pstrMensaje is not
    // empty, and adds or removes the partner lines of a conditional block as the change requires. Answers "".
    QString Editamaniobra(const QString& pstrReftitulo, const QString& pstrFormato, const QString& pstrNombre,
                          const QString& pstrMensaje, const QString& pstrModo, const QString& pstrPrefijo,
                          const QString& pstrVarmode, double pnumDlgXpos, double pnumDlgYpos, double mnumCorrX,
                          int pbolConserva);
    // Makes the same change (no dialog) in every maneuver, at most 16, that holds the token pstrRefvalor.
    void Sincronizaestructuras(const QString& pstrRefvalor, const QString& pstrFormato, const QString& pstrNombre);
    // "FIND_IF" with the key of a closing line: the key of an opening comparison line that may take an else
    // line, or "". Any other option answers "".
    QString Admincondicion(QString& pstrOpcion, const QString& pstrReftitulo);
    // Removes a maneuver; an opening or closing line takes the other lines of its block with it.
    void Quitamaniobra(const QString& pstrReftitulo, const QString& pstrLimitador);
    // The number a value dialog starts from for a token of a condition or an action, or with index for the element
    // between its brackets: a typed number as the build reads it, the value of the named constant it names (0 for
    // one that no longer exists), or the number the program gives a logic value (ON and SET 1, OFF and RESET 0);
    // none when the element holds no number (a pin, a variable, an edge, a toggle, a sign, an unset argument).
    std::optional<double> heldNumber(const QString& token, bool index);

    // ---- Model editing: clipboard, moves, clones, names, textual functions, constants, special blocks ----------
    // (editing/classcore_clipboard.cpp, classcore_clones.cpp, classcore_rename.cpp, classcore_textual.cpp,
    // classcore_arrays.cpp, classcore_specialblocks.cpp)
    // Copy, cut and paste of maneuvers and conditions through the application object's own clipboard, moves of a
    // maneuver or task pin one place up or down, clones of a state or a task. "TIPOCLIP" answers the clipboard's
    // kind ("MNB", "TRN" or ""); every other word answers "". Copies get block links of their own; no move puts a
    // line of a conditional block beyond another line of the same block.
    QString Adminedicion(const QString& pstrOpcion, const QString& pstrReftitulo);
    // Renames the record pstrReftitulo (asking with the text dialog when pstrMensaje is not empty, else taking
    // pstrNombre as given), carrying the name to what refers to it; pbolSeudo -1 writes the pseudonym (field 5)
    // instead. A name outside the name rule, or (unless pbolRepetir is -1) taken in the record's block, is refused
    // with a message. Answers the name written; pstrNombre when nothing changed or the name was refused by the
    // rule; "" when it was taken.
    QString Editanombre(const QString& pstrReftitulo, const QString& pstrNombre, const QString& pstrFormato,
                        const QString& pstrMensaje, int pbolSeudo, int pbolRepetir, double mnumPosX, double mnumPosY,
                        double mnumCorrX);
    // Textual functions: "AGREGA" asks for a name and adds one, "EDITA" opens the one named by the reference
    // ("COD" nnn "." name) in the text window, "SUPRIME" removes it (never the first one, nor one a maneuver
    // calls).
    void EditaTextuales(const QString& pstrOpcion, const QString& pstrReftitulo, const QString& pstrComplemento);
    // Opens the constants sheet ("KTE"), or the tables sheet for the value tables ("ROM") or the redirections
    // ("RDR") when the application has any; nothing for an empty message.
    void Editaconstante(const QString& pstrValor, int pnumIndex, const QString& pstrReftitulo,
                        const QString& pstrMensaje, const QString& pstrPrefijo, const QString& pstrSufijo,
                        double pnumDlgXpos, double pnumDlgYpos, double pnumCorrX);
    // "OPEN" or "CLOSE" of a special block ("EST700", "EST750", "EST800", "EST900": its visibility flag in field 12
    // of the task) or of a reusable maneuver block ("EST6..": added or removed) of the task whose state block is
    // pstrReftitulo ("EST" and the task's key); the editor then repaints.
    void Activabloques(const QString& pstrOpcion, const QString& pstrReftitulo, const QString& pstrNombre);

    // ---- Model editing: connection drag and rules (editing/classcore_connection.cpp) ---------------------------
    // Starts a connection gesture from the element pstrReftitulo (shown with pstrMensaje in the status line) and
    // returns only when it has ended; events keep running meanwhile, and the one that finishes the gesture calls
    // Finalconexion. pstrModo "Cambia" retargets the source transition or origin; pstrComplemento carries a new
    // origin's name and position. A start while a gesture runs is ignored.
    void Inicioconexion(const QString& pstrReftitulo, const QString& pstrMensaje, const QString& pstrModo,
                        const QString& pstrComplemento);
    // The pending source; "" when no gesture is pending.
    QString StatusConexion();
    // Finishes the pending gesture on a target ("{CANCEL_CONEXION}" cancels, "{EVITA_CONEXION}" is refused):
    // applies the connection rules, shows the outcome in the status line and ends the wait. -1 when the rules
    // answered (made, refused or cancelled), else 0.
    int Finalconexion(const QString& pstrReftitulo);
    // Removes the connections of an element. Always 0.
    int Quitarconexion(const QString& pstrReftitulo);
    // The connection status word: "CONIFZ" or "CONEST" while a gesture of the application view or of a task view
    // runs (set by the controllers before they start it), "CONOK" after every finish, "CONFAIL" when the rules gave
    // no answer; "" before the first gesture. While a gesture runs, a new "CONIFZ" or "CONEST" belongs to a start
    // that will be ignored, and is ignored too; a start without a source puts back the word that stood before.
    const QString& connectionStatus() const { return m_gesture.status; }
    void setConnectionStatus(const QString& word);
    // Cancels a pending gesture as Escape does; nothing when none is pending. Commands that change or replace the
    // document call it first.
    void cancelConnection();
    // How a pending gesture waits: run() returns once end() was called (or the program is quitting). The default
    // runs a local event loop; tests install a scripted wait.
    class ConnectionWait {
    public:
        virtual ~ConnectionWait() = default;
        virtual void run() = 0;
        virtual void end() = 0;
    };
    // Installs a wait (nullptr: the event loop again); the caller keeps it alive while it is installed.
    void setConnectionWait(ConnectionWait* wait) { m_gesture.wait = wait; }

    // ---- Members of the application object and task caches (classcore_members.cpp) ----------------------------
    // The application file's full path.
    void Filenme(const QString& vData) { m_filenme = vData; }
    QString Filenme() const { return m_filenme; }
    // The connection list ("" the whole list; otherwise its items holding ":" vData ">", joined by "|").
    QString Appconn(const QString& vData) const;
    // Cached name, default state and scan frequency of task vData (0..23; "" above). TaskFrec answers "100"
    // where the cached text reads below 1. A negative number is logged and answers "".
    QString Taskname(int vData) const;
    QString TaskDefl(int vData) const;
    QString TaskFrec(int vData) const;
    // The focus task as its number, "=;" and its key ("012=;TSK012"); "=;" when no task window is open.
    QString TaskFocus();
    // The open-task list kept in field 3 of ":DVC010" (8-character entries ";TSK" nnn ":", the focus task last):
    // n <= 0 the whole list, blanks trimmed; n >= 1 the key ("TSK" nnn) of the n-th entry from the end (1 = the
    // focus task), "" when there is no such entry.
    QString openTasks(int n);
    // The number of lines of the text that begin with "<" and the prefix (at most 10000).
    int countRecordLines(const QString& prefix) const;
    // The non-empty cached task names in task order, joined by "|".
    QString Tasklist() const;
    // vData "": the whole application text (coreText()); otherwise the body of block vData from the CR LF that
    // ends its opening line up to the CR LF before its closing line (the rest of the text without a closing line).
    QString Corefile(const QString& vData) const;
    // -1 while an application text is loaded, else 0.
    int ChkCore() const { return m_corefile.isEmpty() ? 0 : -1; }
    // The whole application text (coreText()) copied into vData.
    void GetMainFile(QString& vData) const { vData = coreText(); }
    // The version text of the loaded file (of the program after a save).
    QString Version(const QString& vData = QString()) const { return m_version; }
    // -1 while a connection drag is pending, else 0.
    int Conectando() const { return m_conectando; }
    // Refills the task caches from the task records 000..pnumIndex (at most 023); pnumIndex <= 0 keeps them.
    void LoadTask(int pnumIndex);
    // The number of tasks counted in the text, cut at the first task whose cached name is empty (at most 24).
    int Tasklistcount();

    // ---- Ambient tags and library texts (classcore_tags.cpp) ---------------------------------------------------
    // The library's sections, each with its markers: the LIB text, AMB, SCR, DST, BIN, RSC and the system file.
    struct LibraryTexts {
        QString lib, amb, scr, dst, bin, rsc, sys;
    };
    const LibraryTexts& libraryTexts() const { return m_lib; }
    void setLibraryTexts(const LibraryTexts& texts) { m_lib = texts; }
    // Value of a tag with its "<@a>" name "</a>" references expanded (at most eight per value, recursively; a
    // reference that comes back to a tag being expanded, or nests deeper than 16, stays as written and is
    // logged; a value whose expansion takes more than 4096 tags or grows beyond 64K characters is answered
    // unexpanded and logged) and "@APPATH" / "@KVPATH" replaced; "" for a missing tag.
    QString Ambtag(const QString& vData);
    // Replaces the stored value of an existing tag (unexpanded); a missing tag or an empty value changes nothing.
    void Ambtag(const QString& vData, const QString& vDatval);
    // vData with "@APPATH" replaced by the program folder, then "@KVPATH" by the work folder.
    static QString Routpath(const QString& vData);
    // The build script: "" the whole SCR section with its markers, otherwise the body of its block vData;
    // references expanded, path placeholders kept.
    QString Corescript(const QString& vData);
    // The bodies of the DST and BIN sections without their leading CR LF, references expanded.
    QString Coredestin();
    QString Corebinario();
    // A record (":" tag: its line with the CR LF before it) or block of the RSC section; vMode n: its field n.
    QString PropiedadesAut(const QString& vData, const QString& vMode) const;
    // The record pstrReftitle inside block pstrLimitador of the RSC section: "ALL" its line from "<", or field n.
    QString LeeLibprop(const QString& pstrReftitle, const QString& pstrLimitador, const QString& pstrModo) const;
    // Runs between the references of a whole library text so that window events go on; without a hook the
    // pending events of the running application are processed.
    void setEventHook(std::function<void()> hook) { m_eventHook = std::move(hook); }

    // ---- Trace selection records (tracer/classcore_tracesel.cpp) ----------------------------------------------
    // The argument is the trace record number (three digits), ":" and a variable item (KKKnnn.name) or nothing.
    // "CLEAR" removes the record :TRZ and that number (nothing without a number); "EDIT" removes the empty
    // placeholder :TRZ000 and adds a trace record for the variable at the end of block TRZ. Answers "".
    QString Editatrazado(const QString& pstrOpcion, const QString& pstrArgumento);

    // ---- Record lister (classcore_lister.cpp) ------------------------------------------------------------------
    // One "|"-list with one item per record of the blocks named by the key prefixes of pstrFormato (";MAB":
    // the special state blocks of task pstrTarea), the item chosen by the mode code pstrModo.
    QString Listavariables(const QString& pstrFormato, const QString& pstrModo, int pbolGetany = 0, int pnumStart = 0,
                           const QString& pstrSepara = QString(), const QString& pstrFiltro = QString(),
                           const QString& pstrPrefijo = QString(), const QString& pstrSufijo = QString(),
                           const QString& pstrExclusion = QString(), const QString& pstrTarea = QString());
    // The number of records that Listavariables lists for pstrFormato.
    int Cantidadvariables(const QString& pstrFormato);

    // ---- Undo ring (classcore_undo.cpp) ------------------------------------------------------------------------
    // "RESET" empties the ring (the current text its only snapshot), "BACK" records a snapshot, "UNDO" steps
    // back one snapshot (the application then counts as modified and needing a compile, the task caches are
    // refilled and the editor reloads), "STATUS" enables pobjBoton while a step back is available.
    // pobjBoton names the control ("tbnDeshacer", or the Edit menu's entry), reached through undoControls().
    void Deshacerfunc(const QString& pstrOpcion, const QString& pobjBoton = QStringLiteral("tbnDeshacer"));
    // Bytes held by the ring's snapshots: their distinct text pieces and piece lists (shared ones counted once).
    qint64 undoRingBytes() const;

    // ---- The application as its file holds it (classcore_undo.cpp) ---------------------------------------------
    // Whether the application was read from a file or written to one.
    bool hasFileText() const { return m_fileKnown; }
    // Whether the application, its text and its drawing section, is what its file held when it was last read or
    // written; false while it was neither. A load keeps the file's text as it was before the load's upgrades, so
    // that an application the load changed counts as changed.
    bool isFileText();
    // The same right after the undo ring recorded or restored the text ("BACK", "UNDO"): the ring's current snapshot
    // is compared, and the pieces it shares with the file's text are not read.
    bool snapshotIsFileText();
    // The application as it stands is what its file now holds, with the drawing section drawings (after a save).
    void keepAsFileText(const QString& drawings);

    // ---- Application and library files (classcore_files*.cpp, classcore_upgrade.cpp) -----------------------------
    // Opens the application file at path with the library file its LIB block names (read by its file name
    // from the program folder's Kvl folder), runs the load-time upgrades and merges and hands the drawing
    // section to the drawing store. Answers -1 when the application and a library of this program's type were
    // read. Otherwise answers 0 and the store keeps the application it held before (an unreadable file, a
    // missing library, a library whose "$TIPOAMB" is not "VARNOK", the last one refused with a message).
    int Leerarchivo(const QString& path);
    // How many applications Leerarchivo has read so far: a view can tell that the application it shows was replaced.
    quint64 documentsRead() const { return m_documentsRead; }
    // Writes the application file: header with the program's version, LIB text, the application text, CR LF,
    // complement (the drawing section) and "//Final del Documento". path "" writes to Filenme and hands it
    // back; another path becomes Filenme. Answers false when the file could not be written (already shown).
    bool Guardarchivo(QString& path, const QString& complement);
    // The library file name of the LIB text; when there is none the user picks a library file and its file
    // name becomes the LIB text (also "" for a cancelled dialog).
    QString Libreria();
    // Sets the LIB text to name, with ".Kvl" appended unless it already ends so in any case.
    void setLibreria(const QString& name);
    // Moves the saved, named application to a compatible library chosen by the user, saving and reopening it.
    void Cambiarlibreria();
    // Tells, in one message, what the last open mended in a damaged file (characters no application file holds taken
    // out, a task's closing line added, transition and origin records cut short completed or taken out, the set-point
    // table or the trace map of a file of this version fitted anew, links that name no element taken out): a few by
    // name and a count of the rest. Then forgets them; nothing when there is nothing to tell.
    void tellLoadRepairs();

    // ---- Routine code, display messages and documentation texts (classcore_code.cpp) -------------------------
    // The code of a textual function (reference "COD" number, optionally "." and more), its braces and the line
    // breaks next to them left out; "ALL_COD" every textual function's body, each followed by CR LF.
    QString Rutcode(const QString& vData, int vDatshf = 0);
    // Replaces the code of a textual function; the text after its closing brace is dropped.
    void setRutcode(const QString& vData, int vDatshf, const QString& vDatval);
    // Field 0 of the first message whose key begins with vData; with "" the list of the messages.
    QString Lcdstr(const QString& vData);
    // Adds a message (vData "") or changes or (vDatval "") removes the message vData and its uses.
    void setLcdstr(const QString& vData, const QString& vDatval);
    // The body of the documentation block of an owner ("APP", "TSK" number, a state's block name), every line
    // with its CR LF; "ERROR:NO_DOC" when the block is missing or broken.
    QString Documento(const QString& vData);
    // Replaces that body; sets no mark.
    void setDocumento(const QString& vData, const QString& vDatval);

    // ---- Load services (editing/classcore_arrays.cpp, classcore_identity.cpp, simulator/classcore_trace.cpp) ----
    // Arrays of a kind's variables and their initial values (field 3 of the record marked "FIND=>" kind, two
    // entries per element): "ARRAY", "REDIM" and "SCALAR" change a variable's length (asked with the value
    // dialog), "EDIT" opens the table sheet of a set-point array, "VALUE" asks and "GETVAL" answers an initial
    // value, "ADJUST" fits the table to twice the kind's total length, "ADD_ITEM" inserts (pstrNombre > 0) or
    // removes elements of the set-point table at pnumCorrX elements after the variable's position. Answers ""
    // except for "GETVAL".
    QString Adminarreglo(const QString& pstrOpcion, const QString& pstrReftitulo, const QString& pstrNombre,
                         float pnumDlgXpos, float pnumDlgYpos, float pnumCorrX);
    // The device identity 1..64 (field 4 of ":DVC003"): "INIC" reads it and builds the identity menu, "SELEC"
    // reads it (2 outside 1..64) after a load, "CHOOSE" stores menu index + 1. Answers "".
    QString AdminIdentidad(const QString& pstrOpcion, const QString& pstrArgumento);
    // Rebuilds the trace register map (blocks EIP and EOT) from the counts of ":DVC014" fields 3 to 8.
    void Actualizatrazados();
    // Fits the set-point table ("ADJUST") and the trace map to the lengths and numbers of the variables, as a load
    // does, after an edit that may have changed them; the application is marked changed only where they changed.
    void fitLengthTables();

    // ---- Global data editors (globaldata/classcore_globaldata.cpp) ------------------------------------------------
    // "ASSEMBLE" with the operand code list: the controller event table of the EVT records (two hex digits a byte,
    // joined by ","), "" when there are no events or when an event cannot be coded (logged). Other words: "".
    QString Procesaeventos(const QString& pstrOpcion, const QString& pstrArgumentos);
    // Asks for one field of an event record with the number dialog (prompt pstrMensaje, limits pstrVarmode
    // "step|min|max") and writes the answer with the suffix pstrPrefijo, "..." for "Borrar"; nothing when no
    // answer comes. The field number is characters 8 and 9 of pstrFormato ("CODEVN_06;CTE002"). Answers "".
    QString Editaevento(const QString& pstrReftitulo, const QString& pstrFormato, const QString& pstrNombre,
                        const QString& pstrMensaje, const QString& pstrModo, const QString& pstrPrefijo,
                        const QString& pstrVarmode, double pnumDlgXpos, double pnumDlgYpos, double mnumCorrX,
                        int pbolConserva);

    // ---- Reads of the build and the place of a build fault (compiler/classcore_build.cpp) ---------------------------
    // The time base of an ordinary state (pstrReferencia "EST" nnn "TSK" nnn): pnumFactor becomes the task's scan
    // frequency, the ticks per second; when the longest time that the state's transitions compare with (constants
    // after ";" pstrPatron ".") exceeds 65535 ticks, pnumFactor becomes 1 and the answer is the line that makes the
    // state count seconds, else "". The transition block is looked for after pnumDesde.
    QString Calculabasetiempo(const QString& pstrReferencia, const QString& pstrPatron, double& pnumFactor,
                              int pnumDesde = 0);
    // Tells the user which element a build fault belongs to: pstrArgumentos is the element's reference, the
    // character with code 3 and the message; the message box names the task, state and element.
    void Ubicaerrores(const QString& pstrArgumentos);
    // The fields of a record line as views of the application text.
    using FieldViews = QVarLengthArray<QStringView, 32>;
    // Visits the records of the key prefix (":MNB") in the block (its first opening after position from), in text
    // order, at most 1000: their keys, fields and the positions of the CR that ends their lines. The visitor
    // answers false to stop; it must not change the text, whose views it gets.
    void visitBlockRecords(QStringView prefix, QStringView block, int from,
                           const std::function<bool(QStringView key, const FieldViews& fields, int lineEnd)>& visit);

    // ---- Task import (classcore_import.cpp) --------------------------------------------------------------------
    // "LOD_TAREAS": the grid text of the tasks that the application files (*.Kvr) of folder pstrArgumentos offer:
    // the row count (three digits), "|", the folder, the column layout and the rows "file;task;description;key"
    // joined by ":". "IMP_TAREAS": asks for a task in the import dialog (default folder pstrArgumentos) and adds
    // it as the last task under a free number and name, with the messages, constants and tables it refers to,
    // its drawings and renamed pins; pstrComplemento "x|y" places it in the application view, "" staggers it
    // from its source position. Answers "OK" when a task was imported, else "" with the application unchanged.
    QString Importaobjetos(const QString& pstrOpcion, const QString& pstrArgumentos, const QString& pstrComplemento);

private:
    friend class ClasscoreProbe;  // tests

    // ---- Text primitives (classcore_text.cpp) ----------------------------------------------------------------
    QString Claveregistro(const QString& find, int& pos, int& lineend);
    QString Leeregistro(const QString& key, int& start, int& lineend, int from);
    void Empalmetexto(const QString& text, int from, int to);
    QString Leebloque(const QString& blockkey, int& start, int& end, int from);
    QString Leelinea(int& pos, int limit);
    QString Leelineapos(int pos);
    int Buscabloque(const QString& name, int& start, int end, int from, int refresh);
    int Buscaregistro(const QString& prefix, const QString& block, int& pos, int& end, QString& key, int from);
    int Buscaregistroprevio(const QString& prefix, const QString& stopprefix, int& pos, int& stop, QString& key);
    int Ultimoregistro(const QString& prefix, const QString& block, int& pos, int& end, QString& key, int from);
    static QString Extraebloque(const QString& text, const QString& open, const QString& close, int& pos,
                                int withmarker, int needclose);
    static int Extraemarcado(const QString& text, const QString& tag, QString& out);
    // Extraebloque (text, open, close, 0, without marker, closing line not required), except that a block whose
    // closing line directly follows its opening line has the empty body "".
    static QString bodyOf(const QString& text, const QString& open, const QString& close);
    void Recalculaposiciones(const QString& kinds);
    QString Clavelibre(const QString& pattern, const QString& block, int blockstart, int blockend, int first);
    static QString Bloquedeclave(const QString& key);

    // ---- Record writer (classcore_writer.cpp) ----------------------------------------------------------------
    void Escriberegistro(const QString& value, const QString& key, const QString& mode, int startpos, int lastfield);
    static void Reemplazaindices(QString& text, const QString& name, const QString& replacement, const QString& prefix);
    QString Leeregistrobloque(const QString& prefix, const QString& block, const QString& fieldnumber);
    void carryRename(const QString& key, const QString& mode, const QString& oldName, const QString& newName,
                     int recordEnd);
    void renamePinReferences(const QString& key, const QString& oldName, QString newName);

    // ---- Property queries, private part (classcore_props.cpp) ------------------------------------------------
    QString Siguienteregistro(const QString& marker, const QString& kind, int offset, int length);

    // ---- New records: default names and templates (classcore_templates.cpp) ----------------------------------
    QString Plantillaregistro(const QString& key, QString& name, QString& complement);
    QString Nombredefecto(const QString& key);
    int Existenombre(const QString& name, const QString& block);
    QString taskTemplate(const QString& key, const QString& name, const QString& complement);

    // ---- Routine and task code (classcore_code.cpp) ------------------------------------------------------------
    QString Admincodigo(const QString& mode, const QString& reference, const QString& oldName, const QString& text,
                        int position);

    // ---- Display texts of the task editor, private part (taskeditor/classcore_display.cpp) -------------------
    QString Listacolumna(const QString& kind, const QString& label, QString& list);
    QString Bloquestareas(QString& connections, QString& docrefs);
    // The "|" fields of one record line as views of the application text, valid while the text is unchanged;
    // an empty line has no fields.
    struct RecordFields {
        QVarLengthArray<QStringView, 32> items;
        qsizetype size() const { return items.size(); }
        QStringView at(qsizetype i) const { return items.at(i); }
        // Field n, empty when the record lacks it.
        QStringView field(qsizetype n) const { return n >= 0 && n < items.size() ? items.at(n) : QStringView(); }
    };
    // Visits the records with the key prefix inside the block, in text order, at most 1000, searching the block
    // after position from (and, with a limit above 0, only where it opens before the limit); the visitor gets the
    // whole key, the fields and the position of the line's CR, and answers false to stop. No search runs past the
    // block's closing line. The visitor must not change the text. A visitor that knows that no further record
    // begins before an index of the text may set m_visitResume to it: the search for the next record starts there.
    // With the line feeds of a stretch of the text at hand (lines), searches inside that stretch visit line
    // starts only; the records visited are the same. The walk raises m_visitReach to the end of what it read.
    class LineIndex;
    void visitRecords(QStringView prefix, QStringView block, int from, int limit,
                      const std::function<bool(QStringView, const RecordFields&, int)>& visit,
                      const LineIndex* lines = nullptr);
    // Where the first record line of each task key stands (the LF before it; -1 when there is none) in the text
    // they were found in, held as a copy that shares its characters: any change of the text makes it differ. Every
    // task record line that begins before `covered` is in `first`; a key not there is searched from `covered` on.
    struct TaskLines {
        QString text;
        QHash<QString, qsizetype> first;
        qsizetype covered = 0;
    };
    TaskLines m_taskLines;
    // The LF before the first record line of the key in the text, -1 when there is none.
    qsizetype firstTaskLine(const QString& key);
    // What Getsec last answered for each task, with the text it was made from: from the LF before the task's first
    // record line through the end of the last line it read (its closing line, or the closing line of one of its
    // blocks that ends after it). Getsec reads nothing else, so a task whose first record line begins the same text
    // answers the same.
    struct TaskDisplay {
        QString text;
        QString list;
        QString sequence;
        QString positions;
        QString props;
    };
    QHash<QString, TaskDisplay> m_taskDisplays;
    // What Bloquestareas made of each task record line it met, with the text it was made from, as above, and whether
    // that text holds no other task record line.
    struct TaskBlock {
        QString text;
        QString part;
        QString connections;
        QString docref;
        bool alone = false;
    };
    QHash<QString, TaskBlock> m_taskBlocks;
    qsizetype m_visitResume = -1;
    // How far the record walks read the text since it was last set: the end of the last closing line they relied
    // on, or kWholeText when a search that found nothing ran to the end of the text.
    static constexpr qsizetype kWholeText = std::numeric_limits<qsizetype>::max();
    qsizetype m_visitReach = 0;

    // ---- Model editing, private part (editing/classcore_*.cpp) -------------------------------------------------
    friend class EditingProbe;  // tests

    // Cuts the line after the line feed at pos (":" key) or the whole block it opens (";" key). Sets no mark.
    void Borraregistro(int pos, const QString& key);
    // Removes the output pins of a task or routine, last first, each with its clean-up; -1 when any went.
    int Limpiapines(const QString& key);
    // Intermediate variables of task and routine output pins: creation, removal ("DEL") and purge ("DEBUG").
    QString Adminintermedias(const QString& subject, const QString& second, const QString& mode);
    // Rebuilds the connection block of the owner of a task output pin. Always "".
    QString Actualizaconexiones(const QString& subject, const QString& second, const QString& mode);
    // The connection engine: "INIC" the wait of a gesture, "STAT" the pending source, "CONN" the rules, "DELT" removes
    // the connection of an element.
    QString Motorconexion(const QString& word, const QString& reference, const QString& message);
    // The first record (key cut to seven characters) holding key as a whole field whose kind is in kinds.
    QString Primerenlace(const QString& key, const QString& kinds);
    // Of two keys, the one whose kind stands later in kinds; of one kind, the lower-numbered one.
    static QString Enlacepreferido(const QString& a, const QString& b, const QString& kinds);
    // The connection engine's words "INIC" (the wait), "STAT" and "CONN" (the rules), and what they use.
    QString waitForConnection(const QString& source, const QString& message);
    QString connectionRules(const QString& target);
    // Writes one link: "ENTRA" into an input pin, "SALE" out of a task output pin into a driven variable.
    void Enlazaterminal(const QString& mode, const QString& source, const QString& target);
    // The label position "x|y" of a new transition from the source state to the target state (";DTN": the
    // previous state).
    QString Ubicaetiqueta(const QString& source, const QString& target, double p, double q);
    ConnectionWait& connectionWait();
    struct ConnectionGesture {
        QString source;        // the pending source, "" when none
        QString mode;          // "Cambia" retargets
        QString complement;    // a new origin's "name|x|y"
        QString status;        // the connection status word
        QString statusBefore;  // the word before a start's "CONIFZ" or "CONEST"
        bool busy = false;     // set while Inicioconexion runs
        ConnectionWait* wait = nullptr;
        std::unique_ptr<ConnectionWait> loop;  // the default wait, made on first use
    } m_gesture;
    // Clears the links that refer to key; for a state key removes the transitions of its task that target state.
    void Quitareferencias(const QString& key, const QString& unused, const QString& state, const QString& name);
    // The condition token list with one element replaced and its neighbours kept consistent.
    QString Armacondicion(const QString& list, const QString& format, const QString& text, const QString& recordKey);
    // The action token list with one token replaced; request receives "ADD_MNB:" and a closing line,
    // "DEL_MNB:" and a link token, or "FULL_MNB:" when no link number is left for a new block.
    QString Armaaccion(const QString& list, const QString& format, const QString& value, const QString& mode,
                       QString& request);
    // Whether the element of a token list that a format addresses (its position, "~" for its index) holds the number
    // a value dialog answered: the dialog answered what it started from, the element keeps its own writing.
    bool holdsNumber(const QString& list, const QString& format, const QString& answer);
    // Removes the maneuvers holding token as a whole token, except keep, at most limit of them.
    void removeTokenHolders(const QString& token, const QString& keep, int limit);
    // The lowest block link number from 0 to 99 whose link token occurs nowhere; -1 when none is free.
    int freeBlockLink() const;
    bool m_removingPins = false;  // set while Limpiapines removes pins

    // Clipboard, moves and clones (editing/classcore_clipboard.cpp, classcore_clones.cpp).
    void copyRecord(const QString& word, const QString& key);
    void pasteManeuver(const QString& target);
    void pasteCondition(const QString& target);
    void moveRecord(const QString& key, bool up);
    void cloneState(const QString& key);
    void cloneTask(const QString& key);
    void renameClonePins(const QString& task);
    // Gives every block link of copy a number of its own, free in the application text: every holder of one link
    // in copy gets the same new number. False (copy unchanged) when there are not enough free numbers.
    bool freshBlockLinks(QString& copy) const;
    QString m_clipboard;  // kind "=<" key ">" fields; kept while the program runs
    // Names and textual functions (editing/classcore_rename.cpp, classcore_textual.cpp).
    // Whether a record of the key's kind other than the key in block has a name with the same base name.
    bool nameTaken(const QString& name, const QString& key, const QString& block);
    // The maneuver key that refers to the textual function code ("COD" nnn), or "".
    QString textualCaller(const QString& code);

    // ---- Members of the application object and task caches, private part (classcore_members.cpp) -------------
    QString m_filenme;
    QString m_version;
    QString m_appconn;
    int m_conectando = 0;
    static constexpr int kTaskCache = 24;
    QString m_taskName[kTaskCache], m_taskDefl[kTaskCache], m_taskFrec[kTaskCache];

    // ---- Ambient tags and library texts, private part (classcore_tags.cpp) -------------------------------------
    struct TagExpansion;
    QString Adminambiente(const QString& tag, const QString& value);
    // Adminambiente within one expansion, which tracks the tags being expanded and the nesting depth.
    QString expandTag(const QString& tag, const QString& value, TagExpansion& expansion);
    QString Expandereferencias(const QString& text);
    LibraryTexts m_lib;
    std::function<void()> m_eventHook;

    // ---- Undo ring, private part (classcore_undo.cpp) ----------------------------------------------------------
    static constexpr int kUndoSlots = 32;
    // Each snapshot shares with the one before it the pieces of the text that did not change.
    TextSnapshot m_undoSlot[kUndoSlots];
    int m_undoOldest = 0;
    int m_undoCurrent = 0;
    // The application text and drawing section its file held when last read or written.
    TextSnapshot m_fileText;
    QString m_fileDrawings;
    bool m_fileKnown = false;
    quint64 m_documentsRead = 0;

    // ---- Application and library files, private part (classcore_files*.cpp, classcore_upgrade.cpp) ------------
    friend class FilesProbe;  // tests
    void Vaciasecciones();
    void Leesistema(const QString& library);
    void Incluyesistema(QString& text);
    // Both answer what they found cut short: the names of the blocks removed, whether the block merged was.
    QStringList Quitagrupos(const QString& list);
    bool Fusionagrupo(const QString& group, const QString& container, const QString& library, const QString& caption);
    QString Fusionaregistro(const QString& line, QString& body);
    void Actualizaversion();
    void Convierteterminales();
    bool readDocument(const QString& path, QString& drawings, QString& fileText);
    // Mends the damage named at tellLoadRepairs in the application text just read, whose first line is that line of
    // its file, noting each mend. One walk over its lines finds whether there is any, and the lines of the view's links.
    void mendText(int firstLine);
    void mendLines(int firstLine);  // the mending of mendText, where its walk found something to mend
    // Takes out the links of the view whose source or destination names no element, noting each.
    void takeOutUnnamedLinks();
    QString m_walkedText;  // the text mendText found whole, kept while its links' lines below are read
    QList<QStringView> m_walkedLinks;
    QStringList m_loadRepairs;  // what the last load mended, one short text each
    void upgradeFirstPass(int version);
    // current: the file is of this program's version (or a later one), which the fitting steps find fitted.
    void mergeLibrary(bool current);
    void upgradeSecondPass(int version);
    void convertTables(const QString& control, const QString& kind);

    // ---- Routine code, display messages and documentation texts, private part (classcore_code.cpp) ------------
    void Guardamensaje(const QString& reference, const QString& text);
    QString Admindocumento(const QString& mode, const QString& ownerId, QString text);

    // ---- Load services, private part (editing/classcore_identity.cpp) ------------------------------------------
    int m_identity = 0;  // device identity copy

    // ---- Task import, private part (classcore_import.cpp) ----------------------------------------------------
    // The task text with its pins renamed after its task number, each output pin with a new intermediate variable.
    QString Renombrapines(const QString& task);
    QString listImportableTasks(const QString& folder);
    QString importTask(const QString& folder, const QString& position);
    QString importReferences(const QString& sourceText, int from);
    void rebuildTableDirectory();
    int m_importOffset = 0;  // staggers imported tasks; never reset

    QString m_corefile;
};

// The program's application object.
inline Classcore& core() { return Port<Classcore>::get(); }
