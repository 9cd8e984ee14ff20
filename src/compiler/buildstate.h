#pragma once
// The texts and lists of one build: the symbol list, the named values, the input and output configuration lists,
// the edge detectors, the function and point lists and the code collected for the fixed insertion points.
// Preparasimbolos rebuilds them at the start of every build; the generator, the section producers and the
// template expander read them. Inside the compiler they are typed; their texts are made at the boundary.
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include "compiler/cnames.h"

namespace Modulecompila {

// A fault of the build that names the model element at fault (a record key) and says what is wrong.
struct BuildError {
    QString key;
    QString message;
    // "ERROR_REF=", the key, the character with code 3 and the message.
    QString text() const;
};

// Messages of the build errors.
namespace msg {
inline const QString kUnassigned = QStringLiteral("Falta Asignar Variable");
inline const QString kUntranslatable = QStringLiteral("Operando Sin Traducción a C: ");
inline const QString kIncomplete = QStringLiteral("Elemento Incompleto: Faltan Partes en su Lista");
inline const QString kNoTarget = QStringLiteral("Estado de Destino Inexistente: ");
inline const QString kUnknownFunction = QStringLiteral("Función de Librería Desconocida: ");
inline const QString kArgumentCount = QStringLiteral("Función de Librería con Más de Cinco Argumentos: ");
inline const QString kListRange = QStringLiteral("Entrada o Salida Fuera de las Listas de Configuración: ");
inline const QString kBeyondLibrary = QStringLiteral("Entrada o Salida que la Librería No Tiene: ");
inline const QString kUnknownName = QStringLiteral("Nombre Desconocido en la Función Textual: ");
inline const QString kDetectors = QStringLiteral("Hay más Detecciones de Flanco, que las que el Chip Soporta");
inline const QString kFrequency = QStringLiteral("Frecuencia de Tarea Fuera de Rango: ");
inline const QString kStartDelay = QStringLiteral("Retardo de Inicio Fuera de Rango (Pasadas de la Tarea): ");
inline const QString kStateNumber = QStringLiteral("Número de Estado Fuera de Rango (Hasta 255 por Tarea): ");
}  // namespace msg

// The symbol list: entries "key=#C text" (definitions) and "key=other key" (aliases), in build order. A lookup
// takes the first entry of a key.
class SymbolTable {
public:
    void clear();
    void append(const QString& key, const QString& value);
    // Adds the "|"-separated "key=value" items of a lister answer.
    void appendItems(const QString& items);
    // The value of the first entry of the key, nullptr when there is none.
    const QString* value(const QString& key) const;
    int size() const { return static_cast<int>(m_entries.size()); }
    // "|" followed by the entries joined by "|" (the last one without a separator after it).
    QString text() const;

private:
    QList<std::pair<QString, QString>> m_entries;
    QHash<QString, int> m_first;
};

// A C initializer list of one-byte entries written "0x" and two hex digits, joined by ", ".
class ByteList {
public:
    void reset(int count);
    int size() const { return static_cast<int>(m_entries.size()); }
    // Entry index ("0x00"), "" outside the list.
    QString entry(int index) const;
    // Sets the two hex digits of an entry; false (nothing written) outside the list.
    bool setDigits(int index, const QString& digits);
    QString text() const;

private:
    QStringList m_entries;
};

// Edge detectors allocated to the operands that need one, each key keeping its number for the whole build.
class EdgeDetectors {
public:
    void reset(int limit);
    // The number of the key's detector, allocated on first use; over is set when more detectors are allocated
    // than the limit allows.
    int allocate(const QString& key, bool& over);
    int count() const { return static_cast<int>(m_keys.size()); }
    int limit() const { return m_limit; }
    // The table text: the count in two digits, "|", then "nn:key|" per detector, newest first.
    QString text() const;

private:
    QStringList m_keys;
    int m_limit = 0;
};

// One input or output of the point list: its code (kind and number), name (field 0) and field 8.
struct Point {
    QString code;
    QString name;
    QString field8;
};

struct BuildState {
    SymbolTable symbols;
    QString messageSymbols;         // the symbol list's items of the display messages (the lister's "M" items)
    QString namedValues;            // entries "<:" name ">" value
    QString confinp;                // one character per input
    ByteList listInp;               // one entry per input (eight without inputs)
    ByteList listOut;               // one entry per output (eight without outputs)
    QString listFil;                // field 1 of ":GENFIL"
    QString listTbl;                // field 1 of ":GENTBL"
    QStringList inputPositions;     // two digits per input
    QStringList outputAddresses;    // "0x" and four hex digits per output
    QList<Point> points;            // inputs, then outputs
    QStringList functions;          // library routine records, fields 0 to 17 joined by the character with code 2
    QSet<QString> compareAndClear;  // operand reference and task suffix of every compare-and-clear operand
    QStringList usedFunctions;      // C names of the library routines the maneuvers call
    EdgeDetectors detectors;

    // Code collected for the fixed insertion points; COMPILE(INIC) empties them.
    QString powerUp;         // blocks 700 of all tasks
    QString restart;         // blocks 750 of all tasks
    QString blockFunctions;  // blocks 600 to 699 of all tasks, as functions
    QString low, mid, snc;   // output refresh calls, filled by the "DEF" part
    QString functionConstants;
    int constantCount = 0;

    // Where each task's record line stands in the application text (its line feed), by task number: the blocks
    // of a task are looked for from there.
    QList<int> taskLines;
    // The state records of every task (states and blocks, their codes and names) in text order, by task number.
    QList<QList<NamedState>> taskStates;

    // The C names of the tasks, states and maneuver blocks.
    BuildNames names;
    // The names the library's C text and tags take, kept while the library's texts stay the same.
    struct LibraryNames {
        QString templateText;
        QString tagsText;
        TakenNames names;
        bool read = false;
    } libraryNames;

    // The task compiled last, for the definitions call and the multiply macros.
    QString taskId;
    QString stateList;
    QHash<QString, QString> stateSymbols;  // state code -> symbol
    double taskFrequency = 0;

    // Tag values read during the build.
    QHash<QString, QString> tags;
    // Counts the builds, so that what is kept for one build is not taken for another.
    quint64 build = 0;
    // The generator wraps the C text of each element in marks (sourcelines.h) while a build runs.
    bool markElements = false;
};

// The compiler's module state.
BuildState& state();

// The value of an ambient tag of the library, read once per build; its fragment is the value from its fifth
// character (the first four give its class).
QString tagValue(const QString& tag);
QString fragment(const QString& tag);

}  // namespace Modulecompila
