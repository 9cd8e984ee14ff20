#pragma once
// The application object: it holds the open application as one text (Corefile) of CR LF lines, and every read
// or change of the model is a search or a splice on that text through its operations.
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
//
// The operations are split by concern over classcore_*.cpp; other subsystems add their own sections.
#include <QString>

#include <functional>

#include "platform/port.h"

class Classcore {
public:
    Classcore() = default;
    Classcore(const Classcore&) = delete;
    Classcore& operator=(const Classcore&) = delete;

    // The program's one instance, used while no other instance is installed with Port<Classcore>.
    static Classcore& nullImpl();

    // ---- Application text ---------------------------------------------------------------------------------
    // The whole application text.
    const QString& coreText() const { return m_corefile; }
    // Replaces the whole text directly, setting no mark (the file reader, the undo ring, tests).
    void setCoreText(const QString& text) { m_corefile = text; }

    // ---- Property queries ---------------------------------------------------------------------------------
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
    void Regpropupdate(const QString& pstrReftitulo, const QString& pstrValor, const QString& pstrSepara,
                       int pnumRedim, const QString& pstrVacio, const QString& pstrDisponible);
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

    // ---- Name and reference queries ------------------------------------------------------------------------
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

    // ---- Ambient tags and library texts (classcore_tags.cpp) ----------------------------------------------------
    // The library's sections, each with its markers: the LIB text, AMB, SCR, DST, BIN, RSC and the system file.
    struct LibraryTexts {
        QString lib, amb, scr, dst, bin, rsc, sys;
    };
    const LibraryTexts& libraryTexts() const { return m_lib; }
    void setLibraryTexts(const LibraryTexts& texts) { m_lib = texts; }
    // Value of a tag with its "<@a>" name "</a>" references expanded (at most eight per value, recursively; a
    // reference that comes back to a tag being expanded, or nests deeper than 16, stays as written and is
    // logged) and "@APPATH" / "@KVPATH" replaced; "" for a missing tag.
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

    // ---- Application and library files (classcore_files*.cpp, classcore_upgrade*.cpp) ----------------------
    // Opens the application file at path with the library file its LIB block names (read by its file name
    // from the program folder's Kvl folder), runs the load-time upgrades and merges and hands the drawing
    // section to the drawing store. Answers -1 when the application and a library of this program's type were
    // read. Otherwise answers 0 and the store keeps the application it held before (an unreadable file, a
    // missing library, a library whose "$TIPOAMB" is not "VARNOK", the last one refused with a message).
    int Leerarchivo(const QString& path);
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
    QString Filenme() const { return m_filenme; }
    void setFilenme(const QString& path) { m_filenme = path; }
    // The version text of the loaded file ("" for a file without "(Vr."), or of the program after a save.
    QString Version() const { return m_version; }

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

    // ---- Load services of the editing, build and simulator subsystems ------------------------------------------
    // Arrays of a kind's variables and their initial values; "ADJUST" fits the initial-value table of the kind
    // (field 3 of the record marked "FIND=>" kind) to twice the kind's total length.
    QString Adminarreglo(const QString& pstrOpcion, const QString& pstrReftitulo, const QString& pstrNombre,
                         float pnumDlgXpos, float pnumDlgYpos, float pnumCorrX);
    // The device identity 1..64 (field 4 of ":DVC003"): "INIC" reads it and builds the identity menu, "SELEC"
    // reads it (2 outside 1..64) after a load, "CHOOSE" stores menu index + 1. Answers "".
    QString AdminIdentidad(const QString& pstrOpcion, const QString& pstrArgumento);
    // Rebuilds the trace register map (blocks EIP and EOT) from the counts of ":DVC014" fields 3 to 8.
    void Actualizatrazados();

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
    void Recalculaposiciones(const QString& kinds);
    QString Clavelibre(const QString& pattern, const QString& block, int blockstart, int blockend, int first);
    static QString Bloquedeclave(const QString& key);
    static int Limpiaparametro() { return 0; }
    static void Sinaccion() {}
    static void Sinefecto(const QString&) {}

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

    // ---- Ambient tags and library texts, private part (classcore_tags.cpp) -------------------------------------
    struct TagExpansion;
    QString Adminambiente(const QString& tag, const QString& value);
    QString adminambiente(const QString& tag, const QString& value, TagExpansion& expansion);
    QString Expandereferencias(const QString& text);
    LibraryTexts m_lib;
    std::function<void()> m_eventHook;

    // ---- Application and library files, private part (classcore_files*.cpp, classcore_upgrade*.cpp) -----------
    friend class FilesProbe;  // tests
    void Vaciasecciones();
    void Leesistema(const QString& library);
    void Incluyesistema(QString& text);
    void Quitagrupos(const QString& list);
    void Fusionagrupo(const QString& group, const QString& container, const QString& library,
                      const QString& caption);
    QString Fusionaregistro(const QString& line, QString& body);
    void Actualizaversion();
    void Convierteterminales();
    bool readDocument(const QString& path, QString& drawings);
    void upgradeFirstPass(int version);
    void mergeLibrary();
    void upgradeSecondPass(int version);
    void convertTables(const QString& control, const QString& kind);

    QString m_filenme;
    QString m_version;

    // ---- Routine code, display messages and documentation texts, private part (classcore_code.cpp) ------------
    void Guardamensaje(const QString& reference, const QString& text);
    QString Admindocumento(const QString& mode, const QString& ownerId, QString text);

    // ---- Stand-ins until the editing operations and the record lister are merged (classcore_pending.cpp) ----
public:
    void Reemplazabloque(const QString& pstrBloque, const QString& pstrInicial, const QString& pstrFinal);
    void Quitarregistro(const QString& pstrReftitulo, const QString& pstrLimitador, int pbolSlave, int pbolActualiza);
    QString Listavariables(const QString& prefixes, const QString& mode, int any, int start, const QString& sep,
                           const QString& filter, const QString& prefix, const QString& suffix,
                           const QString& exclusion, const QString& task);
private:
    void Borraregistro(int pos, const QString& key);
    QString Adminintermedias(const QString& subject, const QString& second, const QString& mode);

    // ---- Load services, private part ------------------------------------------------------------------------
    int m_identidad = 0;  // device identity copy

    QString m_corefile;
};

// The program's application object.
inline Classcore& core() { return Port<Classcore>::get(); }
