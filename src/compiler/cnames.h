#pragma once
// The C names the generator gives the elements of an application. A task's section defines macros of its own: the
// task's identifier (its name as written) and the symbols of its numbered states (their names in upper case), each
// followed by "_" and the section label; each maneuver block and textual function becomes a function named as
// written. A name holds letters of the file's code page (Vigía, Señal) or other characters C does not take in a
// name: in the C text each such character is written by one fixed rule (cName). Names given alike (states Rapido
// and RAPIDO, Señal and Senal, a task VENTANA with a state Ventana, blocks of one name in two tasks, a block named
// like a textual function or like a name of the library's C) would meet in the C text: the first keeps its name,
// each later one takes "_" and the first free number from 2 (before the label in a section). The names of an
// application in which nothing meets are the ones the generator always wrote.
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <utility>

namespace Modulecompila {

// A name as C takes it: a letter of the code page as its plain letters (Í I, ñ n, ß ss, Æ AE), any other character
// that C does not take in a name as "_", and "_" in front of a first character that is a digit. A name C takes is
// itself.
QString cName(const QString& name);
// The same in upper case, as a state's symbol holds its name.
QString cUpperName(const QString& name);

// Names a given name must not take: whole names, families of names that the library's template makes in a loop (a
// prefix, the loop's counter, a suffix: m_refresca0_ to m_refresca7_), and the names the generator makes for each
// output from a tag (the tag's value, the output's digit 0 to 7, "_", and with modes the mode's hex digit 0 to F).
class TakenNames {
public:
    void add(const QString& name);
    // A name that stands in text: the set keeps the text and the name where it stands.
    void add(QStringView name, const QString& text);
    void addFamily(const QString& prefix, const QString& suffix) { m_families.append({prefix, suffix}); }
    void addOutputNames(const QString& prefix, bool modes) { m_outputs.append({prefix, modes}); }
    bool contains(const QString& name) const { return contains(QStringView(name)); }
    bool contains(QStringView name) const { return m_names.contains(name) || inFamily(name) || isOutputName(name); }
    bool isEmpty() const { return m_names.isEmpty() && m_families.isEmpty() && m_outputs.isEmpty(); }
    // The names a name ending with a section's tail ("_" "S" and digits) can meet, sorted once by that tail: for each
    // tail that some of these names end with, those names and the families that make names ending with it;
    // familiesEndingWith() for the other tails. No output name ends with a section's tail ("_" or "_" and a hex digit
    // ends it).
    QHash<QString, TakenNames> bySectionTail() const;
    TakenNames familiesEndingWith(QStringView tail) const;

private:
    bool inFamily(QStringView name) const;
    bool isOutputName(QStringView name) const;

    QSet<QStringView> m_names;  // where they stand in the texts kept
    QList<QString> m_texts;
    QList<std::pair<QString, QString>> m_families;
    QList<std::pair<QString, bool>> m_outputs;
};

// The names of the library's C template at file scope (functions, variables, macros, the assembler's global symbols
// without their "_"), without what the template expander takes out or replaces, comments and literals.
void addTemplateNames(const QString& text, TakenNames& taken);

// A state or maneuver block of a task: its code ("EST" and three digits) and name.
struct NamedState {
    QString code;
    QString name;
};

// The macros of one task's section.
struct SectionNames {
    QString label;
    QString taskId;
    QHash<QString, QString> symbols;  // state code -> symbol, for every state with a name
    QStringList defined;              // the macros the section defines: the start, the task, its numbered states
};
// The task's identifier comes first, then the numbered states (up to 300) in the order given; a state beyond them
// keeps its own symbol, which no given name takes. The start symbol "SEQ_START_" label is the generator's own.
SectionNames nameSection(const QString& taskName, const QList<NamedState>& states, const QString& label,
                         const TakenNames& fixed);

// The maneuver blocks (600 to 699) of one task.
struct TaskBlocks {
    QString suffix;  // "TSK" and three digits
    QList<NamedState> blocks;
};
// The function of every block, by code and task suffix ("EST601TSK000"), in task order, then block order.
QHash<QString, QString> nameBlocks(const QList<TaskBlocks>& tasks, const TakenNames& taken);

// The C names of a build.
struct BuildNames {
    TakenNames fixed;                    // names of the library and of the textual functions and messages
    QList<SectionNames> sections;        // by task, for the labels "S1", "S2", ... the build script gives them
    QList<bool> asWritten;               // by task: its section's names meet nothing as written (only its label kept)
    QHash<QString, QString> blocks;      // code and task suffix -> function
    QHash<QString, QString> blockNames;  // code and task suffix -> the block's name
    QHash<QString, QString> written;     // a block's name -> the function of the first block of that name
    QHash<QString, QString> textual;     // a textual function's name that C does not take -> its function
};

// The state records of a task (states and blocks) in text order, looked for from the task's record line.
QList<NamedState> readTaskStates(int task);
// Names the open application's tasks, states and blocks for a new build (Preparasimbolos), from the task states the
// build read.
void nameApplication();
// The macros of a task's section with the label, as the build named them.
SectionNames sectionNames(int task, const QString& label);
// The function a call of the block with the code (written so in the call) reaches from the task of the suffix: the
// task's own block of that name, else the first block of the name; the written name when no block has it.
QString blockFunction(const QString& code, const QString& suffix, const QString& written);
// The function of the textual function of the name (as written in a call), by the build's names.
QString textualFunction(const QString& written);
// The code of the textual functions with each name of a textual function that C does not take written as its
// function, outside comments and literals.
QString textualCode(const QString& code);

}  // namespace Modulecompila
