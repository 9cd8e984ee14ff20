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
#include <QHash>
#include <QString>
#include <QStringList>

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

    // ---- Display texts of the task editor (taskeditor/classcore_display.cpp) --------------------------------
    // What one task window shows: answers the origin and transition list ("|" x "|" y "|" third "|" key "|"
    // target "|" condition "|" lock "|" per entry, origins first); pstrSecuence gets the header and one segment
    // per state joined by "<$>", pstrPoslist has "|" X ":" Y "=" state id appended per state, pstrProps gets the
    // default state and "|". A missing task answers "" and leaves the three texts as they were. Fields that a
    // record lacks read as empty.
    QString Getsec(const QString& pstrTask, QString& pstrSecuence, QString& pstrPoslist, QString& pstrProps);
    // What the application view shows: the caption, the input column, the output column and one block per task,
    // joined by "<!>". pstrConnect has "|" destination "=" source appended per connection; pstrReconn becomes "|"
    // and the output-side entries; pstrDocref the 14-character drawing reference of every task.
    QString Getapp(QString& pstrConnect, QString& pstrReconn, QString& pstrDocref);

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

    // ---- Routine and task code (classcore_code.cpp) ------------------------------------------------------------
    QString Admincodigo(const QString& mode, const QString& reference, const QString& oldName, const QString& text,
                        int position);

    // ---- Display texts of the task editor, private part (taskeditor/classcore_display.cpp) -------------------
    QString Listacolumna(const QString& kind, const QString& label, QString& list);
    QString Bloquestareas(QString& connections, QString& docrefs);
    // Visits the records with the key prefix inside the block, in text order, at most 1000, searching the block
    // after position from (and, with a limit above 0, only where it opens before the limit); the visitor gets the
    // whole key, the fields and the position of the line's CR, and answers false to stop. No search runs past the
    // block's closing line.
    void Recorreregistros(const QString& prefix, const QString& block, int from, int limit,
                          const std::function<bool(const QString&, const QStringList&, int)>& visit);
    // Where each task record was last seen (the LF before its line), checked against the text before use: task
    // keys are unique, so a record found there is the one a search from the start would find.
    QHash<QString, int> m_lineasTarea;

    QString m_corefile;
};

// The program's application object.
inline Classcore& core() { return Port<Classcore>::get(); }
