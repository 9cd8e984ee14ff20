#pragma once
// The readable text of an action token list and the token a click on that text falls on. The task editor draws
// the text made here and the maneuver menus find the clicked token in the same text, so both follow one format.
//
// Tokens of an action: 0 behaviour (FLG), 1 target (VAR), 2 operator (FNC), 3 complement (CPL), 4 to 7 extra
// arguments (XTN, XTP, XTQ, XTR). The text is a behaviour mark of two characters ("a.", "i.", "f.") and a C-like
// rendering whose operands are separated by blanks, commas and ")".
#include <QString>
#include <QStringList>

namespace actiontext {

// The readable text of an action token list.
QString readable(const QString& tokens);

// A click on character position (from 1) of a readable text: the separators counted up to it (the first
// character never counts; a click after the mark adds one) and whether it fell between "[" and "]".
struct Click {
    int separators = 0;
    bool insideIndex = false;
};
Click countSeparators(const QString& shown, int position);

// The token a click with that separator count is for, given the action's tokens (at least five, empty ones for
// the missing) and the argument kind of a library call's target (the first letter of the called function's
// descriptor field 6, "" for any other action).
int elementIndex(int separators, const QStringList& tokens, const QString& argumentKind);

// The name of the library function an operator token calls ("FNC.ASG.=!" name "_" count " ("), "" when the token
// calls none.
QString calledFunction(const QString& operatorToken);

}  // namespace actiontext
