// The task-view command executor: the frame around every command of a task window.
#include "editcontrol/moduleedita_commands.h"

#include <QHash>

#include <exception>
#include <functional>
#include <new>
#include <optional>
#include <utility>

#include "editcontrol/moduleedita.h"
#include "editing/actiontext.h"
#include "platform/basictext.h"
#include "ports/editorport.h"
#include "store/classcore.h"
#include "store/modulegral.h"

using namespace txt;

namespace Moduleedita {
namespace commands {

// Both ends are checked, so the returned reference points into words and stays valid as long as
// the Command does.
const QString& Command::word(int i) const {
    if (i < 0 || i >= words.size()) throw Abandoned{};
    return words.at(i);
}

// Positions count from 1: the zone code OPRTRN_07 gives 7 here, TRN as its owner and the
// underscore as its variant.
int Command::tokenIndex() const { return ValInt(Mid(zone, 8, 2)); }

QString Command::variant() const { return Mid(zone, 7, 1); }

QString Command::owner() const { return Mid(zone, 4, 3); }

QStringList elementWords(const QString& text, const QString& zone, const QString& tokens) {
    const QString owner = Mid(zone, 4, 3);
    // A call's words are its pieces, whatever blanks, commas or brackets its arguments' names hold.
    if (owner == QLatin1String("MNB") && !text.startsWith(QLatin1Char(' '))) {
        if (const std::optional<actiontext::CallText> call = actiontext::callText(tokens)) {
            QString name = call->head;
            if (name.endsWith(QLatin1String(" ("))) name.chop(2);
            return QStringList{Left(text, 1), QLatin1Char('.') + name} + call->arguments +
                   QStringList{QString(), QString()};
        }
    }
    QString s;
    if (owner == QLatin1String("TRN")) {
        s = LTrim(text);
        if (UCase(Left(s, 3)) == QLatin1String("IF ")) s = Mid(s, 4);
        // Each parenthesis becomes a blank instead of vanishing, because Menutransicion counts
        // parentheses as well as blanks for the token index. "IF (A == B)" gives an empty word 0,
        // then A, == and B as words 1 to 3.
        s.replace(QLatin1Char('('), QLatin1Char(' ')).replace(QLatin1Char(')'), QLatin1Char(' '));
    } else if (owner == QLatin1String("MNB")) {
        const bool blank = Left(text, 1) == QLatin1String(" ");
        const bool loop = !blank && Mid(text, 2, 5) == QLatin1String(".for(");
        // Both forms end up with a mark in word 0, a plus sign when the text starts blank. The two
        // commas later turn into two empty words at the end, so "+X = Y" gives +, X, =, Y and two
        // empty words.
        s = blank ? QStringLiteral("+ ") + Trim(text + QStringLiteral(",,"))
                  : Left(text, 1) + QLatin1Char(' ') + Mid(text, 2) + QStringLiteral(",,");
        s = Replace(s, QStringLiteral(","), QStringLiteral(" "));
        s = Replace(s, QStringLiteral(" ("), QStringLiteral(" "));
        s = Replace(s, QStringLiteral(")"), QString());
        if (loop) {
            // The longer separators go before the plain one; otherwise "; + " would leave its sign
            // behind as a word of its own and shift the words after it.
            s = Replace(s, QStringLiteral("; + "), QStringLiteral(" "));
            s = Replace(s, QStringLiteral("; - "), QStringLiteral(" "));
            s = Replace(s, QStringLiteral("; "), QStringLiteral(" "));
            s = Replace(s, QStringLiteral("{"), QString());
        }
    } else {
        s = text;
    }
    return Split(s, QStringLiteral(" "));
}

namespace {

// The item numbers of the task popup's list parents: a click on one opens its list and changes nothing.
const QString kListParents = QStringLiteral(":12:21:22:23:27:34:44:61:62:63:64:71:");

const QHash<QString, Branch>& branches() {
    static const QHash<QString, Branch> table = [] {
        QHash<QString, Branch> t;
        // A word present in two tables keeps the branch of the later one, since insert replaces
        // the value of an existing key.
        for (const QList<Row>& rows : {stateRows(), transitionRows(), valueRows(), maneuverRows(), choiceRows()})
            for (const Row& row : rows) t.insert(QString::fromUtf8(row.word), row.branch);
        return t;
    }();
    return table;
}

std::function<void(const QString&, const QString&, const QString&)>& observer() {
    static std::function<void(const QString&, const QString&, const QString&)> f;
    return f;
}

void restore(const QString& text) {
    if (core().coreText() == text) return;
    core().setCoreText(text);
    core().LoadTask(Cuentaregistros(QStringLiteral(";TSK")));
}

}  // namespace
}  // namespace commands

// There is one observer at a time: a new one replaces it, and an empty function turns it off.
void setCommandObserver(std::function<void(const QString&, const QString&, const QString&)> f) {
    commands::observer() = std::move(f);
}

void Comandotarea(const QString& command, const QString& item, const QString& number) {
    using namespace commands;
    if (observer()) observer()(command, item, number);
    setPopupPending(0);
    if (command == QStringLiteral("Ocultar este Menú")) {
        Fijamodo(QStringLiteral("OCULTA"));
        return;
    }
    Command c{command, item, number, Leemenu(QStringLiteral("00")), {}};
    c.words = elementWords(Leeargumento(QStringLiteral("N")), c.zone, Leeargumento(QStringLiteral("P")));

    const QString before = core().coreText();
    Outcome outcome;
    try {
        // An unknown command yields a null branch; the outcome stays Done and, with the text
        // unchanged, at most the repaint follows.
        if (const Branch branch = branches().value(command)) outcome = branch(c);
    } catch (const Abandoned&) {
        // An abandoned command ends here, with no repaint and no status message, unlike the two
        // failures below.
        restore(before);
        Modulegral::Reportefallas(QStringLiteral("Moduleedit: Sub:Comandotarea - 9 - ") + command);
        return;
    } catch (const std::bad_alloc&) {
        restore(before);
        Modulegral::Reportefallas(QStringLiteral("Moduleedit: Sub:Comandotarea - 7 - ") + command);
        outcome = Outcome::refused(QStringLiteral("No se pudo completar: ") + command);
    } catch (...) {
        restore(before);
        Modulegral::Reportefallas(QStringLiteral("Moduleedit: Sub:Comandotarea - 5 - ") + command);
        outcome = Outcome::refused(QStringLiteral("No se pudo completar: ") + command);
    }
    if (outcome.kind == Outcome::NoRefresh) return;
    // The colons on both sides make the match whole: number 2 is not found inside :12:21:, and an
    // empty number gives "::", which the list does not hold.
    if (kListParents.contains(QLatin1Char(':') + number + QLatin1Char(':'))) return;

    // The text itself is compared, so a branch that ends Done without changing it makes no undo
    // point. Refreshed skips this step to avoid a second one, but still gets the repaint below.
    if (outcome.kind != Outcome::Refreshed && core().coreText() != before) {
        editor().Controledit(QStringLiteral("ACTUAL"), QStringLiteral("OCULTA"));
        return;
    }
    Fijamodo(QStringLiteral("OCULTA"));
    editor().Controledit(QStringLiteral("PAINT"), QString());
    if (outcome.kind == Outcome::Refused && !outcome.reason.isEmpty())
        Modulegral::Muestraestado(outcome.reason, 0x0000C0, 0, 0);
}

}  // namespace Moduleedita
