#pragma once
// The function call sheet ("FUNCION"): one row per argument of a library function called in a maneuver, built
// from the function's definition in the library (its "FNH" block), and the chosen values written back into the
// maneuver's action token list.
//
// A name the lists show names the record they show it for, and the token takes the record's name as stored (a
// display message keeps the blanks of its 32 cells); any other name is matched exactly (an array element by its
// name up to "["). Indexes and display modes are read as whole numbers up to their "]", and a value that names
// nothing, or an operator that is none of the six, leaves its token as it was. Lists hold no empty choice. A row
// shows a name as the lists show it, a value its list does not hold by the value's own name (nothing for an
// argument not given yet), and a row left as it was shown leaves its token as it was.
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

#include "propsheets/sheet_base.h"

namespace sheet {

// The function's name in an operator token "FNC.ASG.=!" name " ("; "" for a token of 11 characters or fewer.
QString functionName(const QString& operatorToken);
// Whether token l (1 to 7, not 2) of an action list is an argument: 6 characters or more, reference not "NOV000".
bool isArgumentToken(const QString& token);
// The argument count an operator token's function name ends with ("_" and one digit); -1 when it has none.
int argumentCount(const QString& operatorToken);
// The argument tokens of an action list, as pairs of token index and argument number (at most six). A function
// whose name gives its argument count has its arguments at their places, whether given yet or not: the target
// (token 1), then the complement and the extensions (tokens 3 on). Any other function has the argument tokens
// (isArgumentToken) in their order.
std::vector<std::pair<int, int>> argumentTokens(const QStringList& tokens);

class FunctionSheet : public SettingsSheet {
public:
    using SettingsSheet::SettingsSheet;

    void Opcionesfuncion(const QString& pstrOpcion, const QString& pstrArgumentos);

private:
    struct Call {
        QStringList tokens;
        QStringList definition;  // the definition record's fields, at least 19
    };
    // The maneuver's call; for loading its token list holds at least 8 tokens.
    Call readCall(bool loading) const;
    void load(const QString& reference);
    void loadArgument(const QString& token, int k, const Call& call);
    void apply();
    // What argument k's row answers.
    QString answer(const QString& token, int k, const Call& call);
    // The new token for argument k; the token itself when it stays (its row answers nothing or what it showed).
    // False when the row's text was refused.
    bool newToken(const QString& token, int k, const Call& call, QString& result);
    QString referenceRule(const QString& token, const QString& value, const QString& descriptor) const;
    // The list text: "|" and the items of every list source of a descriptor.
    QString listText(const QString& descriptor) const;
    // The key of the record a name names, looked for in the task first; "" when none.
    QString lookup(const QString& name, const QString& mode) const;
    // The record a descriptor's lists show as name (a "tx" source shows a record's name without blanks at its
    // ends): its key and its name as stored. The first source that lists it decides.
    struct Listed {
        QString key;
        QString name;
    };
    std::optional<Listed> listedRecord(const QString& name, const QString& descriptor) const;
    QString taskKey() const { return m_reference.right(6); }

    QString m_reference;         // the maneuver's record key
    QMap<int, QString> m_shown;  // each argument row's answer as loaded or last applied
};

}  // namespace sheet
