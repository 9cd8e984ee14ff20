#pragma once
// The Ladder converter of the Ladder and plan window: turns the tasks of an application text into a Ladder
// listing and keeps the warnings text that the drawing prints under the diagram.
//
// The listing has one CR LF line per rung or declaration: "code;name;operand;operand...", every operand led by a
// two-character mark ("**" contact, "*~" negated contact, "&&" contact in series, "&~" negated contact in series,
// "##" value, "%%" operator or function, "==" timer preset). Per task: the title "MS", the compares and edges ("EP",
// "EG"), the set lines ("ST"), the reset lines ("RS"), the timers ("TM"), then the coils ("QT", "QS", "QR") and
// functions ("FN"). A further parallel branch of a rung is a continuation line ("XS", "XR", "XQ", "XF") that follows
// its line. A condition's terms joined by "an" are contacts in series on one branch; "or" starts another branch.
// Locked origins, transitions and maneuvers do not run and are left out.
#include <QString>

class LadderCanvas;

class LadderConverter {
public:
    // Most continuation lines one line takes.
    static constexpr int kMaxBranches = 64;
    // Most tasks converted.
    static constexpr int kMaxTasks = 24;
    // Most contacts in series on one rung: more would reach the coil.
    static constexpr int kMaxContacts = 11;

    // The Ladder listing of an application text (the body of its application block followed by CR LF); "" when
    // it holds no task. Starts the warnings text anew and adds a line per warning.
    QString Convierteladder(const QString& pstrAplicacion);

    // Adds an operand to the line of the listing that the pattern names (a line code, ";" and the name; for "FN"
    // also ";%%" and the function). The pattern matches a whole line head: at a line start and followed by ";" or
    // the line end. A line without operand takes ";", the mark and the operand; a line with one gets a new
    // continuation line after its last one (an operand beyond kMaxBranches of them is dropped with a warning). A
    // missing line is made when the mode is "ADDVAR", else the operand is left out. The mark is "*" for an
    // operand that begins with "~", else "**"; coil lines (pattern "Q...") always take "**". An empty operand
    // does nothing.
    void Insertavarkop(const QString& pstrPatron, const QString& pstrVarkop, QString& pstrListado,
                       const QString& pstrMode);
    // With the mode "NEW" first advances the flag counter (F0001, F0002, ... F9999, F0000); answers the counter.
    static QString Getnewflag(QString& pstrFlags, const QString& pstrMode);
    // The flag of the rising edge of a contact: "" for an empty contact, the flag the edge map holds for it, or
    // "N:" and a new flag after adding "flag=contact|" to the map.
    static QString Getnewedge(QString& pstrEdges, const QString& pstrContact, QString& pstrFlags);
    // The warnings text: the command's first three characters choose, its text starts at the fifth. "NEW"
    // replaces the text, "LNK" appends to its last line, "ADD" adds a line, "MSG" prints it on the picture at
    // x, y (Arial Narrow 10 bold, one line under the other); other commands do nothing. With a `right` past x the
    // printed lines end there: a line too wide loses blanks from its longest runs of blanks, and when that is not
    // enough is broken at blanks into further lines.
    void Avisosladder(const QString& pstrComando, LadderCanvas* picture = nullptr, double x = 0, double y = 0,
                      double right = 0);

    const QString& warnings() const { return m_warnings; }

private:
    QString m_warnings;
};
