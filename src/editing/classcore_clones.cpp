// Clones of a state (with its maneuvers) and of a task (with its whole block), and the fresh block links every copy
// of maneuvers gets.
#include "store/classcore.h"

#include <QHash>
#include <QSet>

#include "editing/namerule.h"
#include "editing/tokenlist.h"
#include "platform/basictext.h"
#include "ports/dialogport.h"
#include "store/coretext.h"

using namespace txt;
using namespace coretext;
using namespace editing;

namespace {

const QString kNoFreeLinks =
    QStringLiteral("No Quedan Enlaces Libres para un Nuevo Bloque... Quite Algún Bloque Condicional");
constexpr int kMaxStates = 60;
constexpr int kMaxTasks = 24;
constexpr int kCloneShift = 300;  // twips to the right and upwards

// The body of the plain block name: every line with the CR LF in front of it; "" when the block is empty.
// bodyStart and bodyEnd become the CR LF that ends the opening line and the one in front of the closing line;
// bodyStart is 0 when the block or its closing line is missing.
QString blockBody(const QString& text, const QString& name, int& bodyStart, int& bodyEnd) {
    bodyStart = 0;
    const int open = InStr(text, kLfLt + name + QLatin1Char('>'));
    if (open == 0) return QString();
    const int openEnd = InStr(text, kCrLf, open);
    if (openEnd == 0) return QString();
    const int close = InStr(text, kCrLfClose + name + QLatin1Char('>'), openEnd);
    if (close == 0) return QString();
    bodyStart = openEnd;
    bodyEnd = close;
    return Mid(text, openEnd, close - openEnd);
}

// The position of a clone: x + 300 and y - 300, in plain decimal, joined by "|".
QString shiftedPosition(const QString& x, const QString& y) {
    return NumText(Val(x) + kCloneShift) + QLatin1Char('|') + NumText(Val(y) - kCloneShift);
}

// A pin name with an addition in front of its length suffix ("Nivel[4]" and "_05" give "Nivel_05[4]").
QString withAddition(const QString& name, const QString& addition) {
    const QString base = baseName(name);
    return base + addition + name.mid(base.size());
}

void showNoFreeLinks() {
    dialogs().Presentamensajes(QStringLiteral("TIME=3000"), kNoFreeLinks, QStringLiteral("Ok"), 0,
                               QStringLiteral("CPL"));
}

}  // namespace

bool Classcore::freshBlockLinks(QString& copy) const {
    const QString find = QStringLiteral(";XTN.EVL007.");
    struct Hit {
        qsizetype at;  // the first digit
        qsizetype length;
        QString number;
    };
    QList<Hit> hits;
    QStringList numbers;  // distinct, in order of appearance
    for (qsizetype from = 0;;) {
        const qsizetype hit = copy.indexOf(find, from);
        if (hit < 0) break;
        const qsizetype first = hit + find.size();
        qsizetype after = first;
        while (after < copy.size() && copy.at(after).isDigit()) ++after;
        const bool ends = after == copy.size() || copy.at(after) == QLatin1Char(';') ||
                          copy.at(after) == QLatin1Char('|') || copy.at(after) == QLatin1Char('\r') ||
                          copy.at(after) == QLatin1Char('\n');
        if (after > first && ends) {
            const QString number = copy.mid(first, after - first);
            hits.append({first, after - first, number});
            if (!numbers.contains(number)) numbers << number;
        }
        from = after > first ? after : first;
    }
    if (hits.isEmpty()) return true;

    QHash<QString, QString> fresh;
    int next = 0;
    for (const QString& number : numbers) {
        while (next <= 99 && holdsBlockLink(m_corefile, next)) ++next;
        if (next > 99) return false;
        fresh.insert(number, QString::number(next++));
    }
    for (qsizetype i = hits.size() - 1; i >= 0; --i)
        copy.replace(hits.at(i).at, hits.at(i).length, fresh.value(hits.at(i).number));
    return true;
}

void Classcore::cloneState(const QString& key) {
    const QString task = Right(key, 6);
    if (Cantidadvariables(QStringLiteral(";EST") + task) >= kMaxStates) return;
    const QStringList fields = Split(Regpropval(key, QStringLiteral("ALL")), QStringLiteral("|"));
    if (fields.isEmpty()) return;

    int bodyStart = 0;
    int bodyEnd = 0;
    QString maneuvers = blockBody(m_corefile, QStringLiteral("MNB") + Mid(key, 2), bodyStart, bodyEnd);
    if (!freshBlockLinks(maneuvers)) return showNoFreeLinks();

    QString name;
    const QString added = Agregaregistro(QStringLiteral(";ESTEST") + task, QStringLiteral("EST") + task, name, 0,
                                         shiftedPosition(field(fields, 1), field(fields, 2)), 0);
    if (added.isEmpty() || maneuvers.isEmpty()) return;
    // The maneuvers keep their numbers under the new state.
    maneuvers.replace(Mid(key, 2, 9), Mid(added, 2, 9));
    blockBody(m_corefile, QStringLiteral("MNB") + Mid(added, 2), bodyStart, bodyEnd);
    if (bodyStart > 0) Empalmetexto(maneuvers, bodyStart, bodyEnd);
}

void Classcore::cloneTask(const QString& key) {
    if (Cantidadvariables(QStringLiteral(";TSK")) >= kMaxTasks) return;
    const QStringList fields = Split(Regpropval(key, QStringLiteral("ALL")), QStringLiteral("|"));
    if (fields.isEmpty()) return;
    int start = 0;
    int end = 0;
    QString body = Leebloque(key, start, end, 0);
    if (start == 0) return;
    if (!freshBlockLinks(body)) return showNoFreeLinks();

    QString name;
    const QString added =
        Agregaregistro(key, QStringLiteral("TSK"), name, 0, shiftedPosition(field(fields, 2), field(fields, 3)), 0);
    if (added.isEmpty()) return;
    // The template's blocks give way to the source's, every key and reference under the new task's number.
    body.replace(Mid(key, 2, 6), Mid(added, 2, 6));
    Leebloque(added, start, end, 0);
    if (start == 0) return;
    Empalmetexto(body, start, end);
    renameClonePins(Mid(added, 2, 6));
}

void Classcore::renameClonePins(const QString& task) {
    const auto keysOf = [this, &task](const QString& kind) {
        QStringList keys;
        int pos = 0;
        int end = 0;
        for (int pass = 0; pass < 1000; ++pass) {
            QString pin;
            if (Buscaregistro(QLatin1Char(':') + kind, kind + task, pos, end, pin, 0) == 0) break;
            if (Right(pin, 6) != task) break;
            keys << pin;
        }
        return keys;
    };
    const QStringList inputs = keysOf(QStringLiteral("TIN"));
    const QStringList outputs = keysOf(QStringLiteral("TOT"));
    // The pins' names carry the task's last two digits; the rename reaches the clone's tokens and code.
    const QString addition = QLatin1Char('_') + Right(task, 2);

    for (const QString& pin : inputs) {
        const QStringList fields = Split(Regpropval(pin, QStringLiteral("ALL")), QStringLiteral("|"));
        const QString old = field(fields, 0);
        // An input pin linked to nothing takes its default name.
        const QString name = Trim(field(fields, 3)).isEmpty() ? Nombredefecto(pin) : withAddition(old, addition);
        if (name.isEmpty() || name == old) continue;
        Escriberegistro(name + QStringLiteral("|||||") + name + QStringLiteral("||"), pin,
                        QStringLiteral("NAME:") + old, 0, 0);
    }
    for (const QString& pin : outputs) {
        const QString old = Regpropval(pin, QStringLiteral("0"));
        const QString name = withAddition(old, addition);
        Escriberegistro(name + QStringLiteral("|||||") + name + QStringLiteral("||"), pin,
                        QStringLiteral("NAME:") + old, 0, 0);
        // The pin no longer copies into the source's variable: it drives an intermediate variable of its own.
        Escriberegistro(QStringLiteral("||| "), pin, QString(), 0, 0);
        Adminintermedias(pin, QString(), QString());
    }
    // No variable copies a pin of the clone: its connection records, copied from the source, go.
    Actualizaconexiones(QStringLiteral(":TOT000") + task, QString(), QString());
}
