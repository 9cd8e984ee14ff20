#pragma once
// The readable text of an action token list and the token a click on that text falls on. The task editor draws
// the text made here and the maneuver menus find the clicked token in the same text, so both follow one format.
//
// Tokens of an action: 0 behaviour (FLG), 1 target (VAR), 2 operator (FNC), 3 complement (CPL), 4 to 7 extra
// arguments (XTN, XTP, XTQ, XTR). The text is a behaviour mark of two characters ("a.", "i.", "f.") and a C-like
// rendering whose operands are separated by blanks, commas and ")".
#include <QString>
#include <QStringList>

#include <optional>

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
// the missing).
int elementIndex(int separators, const QStringList& tokens);

// The readable text of a library call after its mark: the head ("!" name "_" count " (") and the text of each
// argument (the target's, then the complement's and the extensions' up to the call's argument count), joined by
// "," and closed by ")".
struct CallText {
    QString head;
    QStringList arguments;
};
// None when the tokens call no library function.
std::optional<CallText> callText(const QString& tokens);

// The token a click on character position (from 1) of a library call's readable text opens, found by the place
// of each argument in the text, so that names holding blanks, commas or brackets stay one zone: 0 the mark, 1 the
// function's name, then 2 for the first argument (the target) and 3 to 6 for the complement and the extensions;
// the blank and "(" between the name and the first argument, and the "," before any other argument, are the
// argument's; the closing ")" and anything after it the last argument's.
// -1 when the tokens call no function, or the target is still unchosen ("NOQ") or a display item ("VIS"): their
// clicks go by the separator count.
int callElement(const QString& tokens, int position);

// The name of the library function an operator token calls ("FNC.ASG.=!" name "_" count " ("), "" when the token
// calls none.
QString calledFunction(const QString& operatorToken);

}  // namespace actiontext
