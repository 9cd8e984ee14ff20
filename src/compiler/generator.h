#pragma once
// Types shared inside the compiler: the operand translation with what it found, the condition compiler's
// answer, and the context in which a maneuver's statement is made.
#include <QString>
#include <QStringList>
#include <optional>

#include "compiler/buildstate.h"

namespace Modulecompila {

// What the operand translator answers, and how it got there.
struct Translation {
    QString text;               // the C text, or the default when the operand was not found
    QString base;               // the operand's C base text
    QString klass;              // class of the function template
    QString kind;               // kind of the entry that holds the operand's C text ("CMD" a command)
    bool entry = false;         // the operand's entry was reached in the symbol list
    bool found = false;         // the operand and every index in it are in the symbol list
    bool detectorOver = false;  // an edge detector beyond the library's limit was allocated
    QString fault;              // a value the generator cannot make (an overflow), "" when none
};

struct OperandRequest {
    QString code;      // ":" kind number
    QString mode;      // "RDV", "RDD", "WRT", ...
    QString argument;  // second operand, literal, time, value; may hold an index
    QString suffix;    // task suffix "TSK" nnn
    QString variant;   // input variant, extra argument, tick factor or "$=" offset
    QString deflt;     // answer for an operand not in the symbol list
    QString second;    // text that may hold a second index
};

Translation translate(const OperandRequest& r);

// Sustituyetick and Expandemultiplica with the fault of a value that overflows (empty when none).
QString substituteTick(const QString& item, const QString& variable, QString& fault);
QString expandMultiply(const QString& symbol, const QString& variable, QString& fault);

// The number a text holds, as the C text of a number: decimal comma read as a point.
QString numberText(const QString& text);
// A time (seconds, or minutes and seconds, or hours, minutes and seconds joined by ":"; decimal comma allowed)
// in seconds.
double timeSeconds(const QString& time);

// The answer of the condition compiler: the "if" line, or the fault of the condition.
struct ConditionResult {
    QString line;
    std::optional<QString> fault;  // message of a fault (the caller names the element)
};
ConditionResult compileCondition(const QStringList& tokens, const QString& suffix, QString& afterPass, double factor,
                                 const QString& taskId);

// What a maneuver's statement is made with, and where its by-products go.
struct ManeuverContext {
    QStringList& tokens;  // F(0), F(1), ... of the maneuver; the translations may rewrite them
    int state;            // the state or block number
    const QString& suffix;
    const QString& taskId;
    QString& resetSection;
};

// The statement of one maneuver ("" for none), or the message of its fault.
struct Statement {
    QString text;
    std::optional<QString> fault;
};
Statement compileManeuver(ManeuverContext& m);

// The state time base of a transition block's text: the largest time of the pattern's constants in ticks at the
// frequency decides; above 65535 ticks the state counts seconds (factor 1) and seconds is true.
struct TimeBase {
    double factor;
    bool seconds;
};
TimeBase timeBase(const QString& block, const QString& pattern, double frequency);

// The translated textual functions, or the fault of one placeholder.
struct TextualResult {
    QString text;
    std::optional<BuildError> error;
};
TextualResult translateTextual(const QString& code, int cursor, const QString& lists);

}  // namespace Modulecompila
