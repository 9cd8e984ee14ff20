#pragma once
// The task-view command executor's frame as its branches see it: what a branch reads, what it answers, and the
// tables of branches by element kind.
#include <QList>
#include <QString>
#include <QStringList>

namespace Moduleedita::commands {

// A branch that reads an element word beyond the last one stops here (the zone code does not belong to the
// clicked element); the executor abandons the command without a change.
struct Abandoned {};

// What a branch reads: the executor's arguments, the zone code of the last menu and the clicked element's words.
struct Command {
    QString command;
    QString item;
    QString number;
    QString zone;
    QStringList words;
    // Element word i; beyond the last one the branch is abandoned.
    const QString& word(int i) const;
    // The zone code's token index (characters 8 and 9) and variant mark (character 7).
    int tokenIndex() const;
    QString variant() const;
    // The zone code's owner kind ("TRN", "MNB" or "").
    QString owner() const;
};

// How a branch ended. Done: the executor makes the undo point when the application changed. Refused: nothing
// changed, for the reason given (shown in the status line). Refreshed: the operation the branch called made its
// own undo point and repaint. NoRefresh: the branch handed the refresh to another executor.
struct Outcome {
    enum Kind { Done, Refused, Refreshed, NoRefresh } kind = Done;
    QString reason;
    static Outcome refused(const QString& why) { return {Refused, why}; }
};

using Branch = Outcome (*)(const Command&);
struct Row {
    const char* word;
    Branch branch;
};

// The branches of states, blocks, tasks and windows; of transitions and conditions; of value and time entry; of
// maneuvers; of the choices from list submenus.
QList<Row> stateRows();
QList<Row> transitionRows();
QList<Row> valueRows();
QList<Row> maneuverRows();
QList<Row> choiceRows();

// The element words of a displayed text for a zone code (a condition's or an action's words, else the text cut
// at its blanks). A maneuver that calls a library function (its action token list given) has the mark's letter,
// "." and the function's name, then its arguments' texts, and two empty words.
QStringList elementWords(const QString& text, const QString& zone, const QString& tokens = QString());

}  // namespace Moduleedita::commands
