// Damage that a load mends in the application text, and the one message that tells the user of it. The load takes
// out characters that no application file holds, gives a task without its closing line one, completes or takes out
// transition and origin records that were cut short, and names the links whose ends name no element (they stay in the
// text; the view leaves them out). Each is one short note; once the application shows, the notes make one message.
#include <QHash>
#include <QSet>

#include <algorithm>
#include <utility>

#include "platform/basictext.h"
#include "ports/dialogport.h"
#include "store/classcore.h"
#include "store/coretext.h"

using namespace coretext;

namespace {

// Notes a message names; the rest are counted (all are named when only one more would be left).
constexpr qsizetype kNamedNotes = 4;
// Fields of a whole transition or origin record.
constexpr qsizetype kConditionRecordFields = 9;

bool isStrayControl(QChar c) { return c.unicode() < 0x20 && c != u'\t' && c != u'\r' && c != u'\n'; }

// The key of a record or block line ("<" key ">" ...); empty for any other line.
QStringView lineKey(QStringView line) {
    if (!line.startsWith(u'<')) return {};
    const qsizetype gt = line.indexOf(u'>');
    return gt > 1 ? line.mid(1, gt - 1) : QStringView();
}

// The fields of a record line, after its key.
QList<QStringView> recordFields(QStringView line) { return line.mid(line.indexOf(u'>') + 1).split(u'|'); }

bool isDigits(QStringView s) {
    return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Whether the line is a record of the kind (":TRN") with a number and the owner suffix ("EST000TSK000").
bool isRecordOf(QStringView line, QStringView kind, QStringView suffix) {
    const QStringView key = lineKey(line);
    return key.size() == kind.size() + 3 + suffix.size() && key.startsWith(kind) && isDigits(key.mid(kind.size(), 3)) &&
           key.endsWith(suffix);
}

// The names of the structural records (tasks, states), by key.
QHash<QString, QString> structuralNames(const QStringList& lines) {
    QHash<QString, QString> names;
    for (const QString& line : lines)
        if (line.startsWith(QLatin1String("<;"))) {
            const QStringView key = lineKey(line);
            if (!key.isEmpty()) names.insert(key.toString(), recordFields(line).value(0).toString());
        }
    return names;
}

}  // namespace

void Classcore::mendText(int firstLine) {
    QStringList lines = m_corefile.split(kCrLf);
    bool changed = false;

    // Characters that no application file holds.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString& line = lines[i];
        const auto stray = std::count_if(line.cbegin(), line.cend(), isStrayControl);
        if (stray == 0) continue;
        const auto nulls = std::count(line.cbegin(), line.cend(), QChar(0));
        line.removeIf(isStrayControl);
        const QStringView key = lineKey(line);
        const bool one = stray == 1;
        const QString kind = nulls == stray ? (one ? QStringLiteral("nulo") : QStringLiteral("nulos"))
                                            : QStringLiteral("de control");
        m_loadRepairs << QStringLiteral("Línea %1%2: %3 %4")
                             .arg(firstLine + i - 1)
                             .arg(key.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(key))
                             .arg(one ? QStringLiteral("se quitó 1 carácter")
                                      : QStringLiteral("se quitaron %1 caracteres").arg(stray))
                             .arg(kind);
        changed = true;
    }
    const QHash<QString, QString> names = structuralNames(lines);
    const auto nameOf = [&names](const QString& key) { return names.value(key, key.mid(1)); };

    // Every task closes before the next one opens and before the end of the task block.
    qsizetype tasks = 0;
    while (tasks < lines.size() && !lines.at(tasks).startsWith(QLatin1String("<TSK>"))) ++tasks;
    QString open;  // the task whose closing line is still to come
    for (qsizetype i = tasks + 1; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        const bool task = isRecordOf(line, u";TSK", u"");
        const bool end = line.startsWith(QLatin1String("</TSK>")) || line.startsWith(QLatin1String("</APP>")) ||
                         line.startsWith(QLatin1String("</PRG>"));
        if (!open.isEmpty() && line.startsWith(QStringLiteral("</") + open.mid(1) + QLatin1Char('>'))) open.clear();
        if (task || end) {
            if (!open.isEmpty()) {
                lines.insert(i++, QStringLiteral("</") + open.mid(1) + QLatin1Char('>'));
                m_loadRepairs << nameOf(open) + QStringLiteral(": se agregó la línea de cierre de la tarea");
                changed = true;
            }
            open = task ? lineKey(lines.at(i)).toString() : QString();
            if (end) break;
        }
    }

    // Transition and origin records cut short: completed while their condition is whole, else taken out. So is any
    // other line of their blocks.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString block = lineKey(lines.at(i)).toString();
        const bool transitions = block.size() == 15 && block.startsWith(u"TRNEST") && isDigits(block.mid(6, 3)) &&
                                 block.mid(9, 3) == u"TSK" && isDigits(block.mid(12, 3));
        const bool origins = block.size() == 9 && block.startsWith(u"ORGTSK") && isDigits(block.mid(6, 3));
        if (!transitions && !origins) continue;
        const QString kind = QLatin1Char(':') + block.left(3);
        const QString suffix = block.mid(3);
        const QString task = nameOf(QStringLiteral(";") + block.right(6));
        const QString state = transitions ? nameOf(QLatin1Char(';') + suffix) : QString();
        qsizetype close = i + 1;
        while (close < lines.size() && !lines.at(close).startsWith(QLatin1String("</"))) ++close;
        if (close == lines.size() || lineKey(lines.at(close)) != QLatin1Char('/') + block) continue;
        for (qsizetype k = i + 1; k < close;) {
            const QString& line = lines.at(k);
            const bool record = isRecordOf(line, kind, suffix);
            const QList<QStringView> fields = record ? recordFields(line) : QList<QStringView>();
            if (fields.size() >= kConditionRecordFields) {
                ++k;
                continue;
            }
            const QString target = fields.size() >= 2 ? names.value(fields.at(0).toString()) : QString();
            const bool whole = fields.size() >= 5 && fields.at(4).endsWith(u" __");
            const QString what =
                transitions
                    ? (target.isEmpty() ? QStringLiteral("una transición de %1").arg(state)
                                        : QStringLiteral("la transición de %1 a %2").arg(state, target))
                    : (target.isEmpty() ? QStringLiteral("un origen") : QStringLiteral("el origen hacia ") + target);
            const QString cut = transitions ? QStringLiteral(", que estaba cortada")
                                            : QStringLiteral(", que estaba cortado");
            if (whole) {
                lines[k] += QString(kConditionRecordFields - fields.size(), QLatin1Char('|'));
                m_loadRepairs << task + QStringLiteral(": se completó ") + what + cut;
                ++k;
            } else {
                lines.removeAt(k);
                --close;
                m_loadRepairs << task + QStringLiteral(": se quitó ") + what + cut;
            }
            changed = true;
        }
        i = close;
    }

    if (changed) m_corefile = lines.join(kCrLf);
}

void Classcore::noteUnnamedLinks() {
    const QList<QStringView> lines = QStringView(m_corefile).split(kCrLf);
    QSet<QStringView> keys;
    QHash<QString, QString> names;
    for (const QStringView line : lines) {
        const QStringView key = lineKey(line);
        if (key.startsWith(u':') || key.startsWith(u';')) keys.insert(key);
        if (key.startsWith(u';')) names.insert(key.toString(), recordFields(line).value(0).toString());
    }
    // The links the view draws: an input pin's source, an output pin's destination (but its intermediate
    // variable), a connection record's source and destination.
    for (const QStringView line : lines) {
        const QStringView key = lineKey(line);
        const QStringView kind = key.left(4);
        const bool pin = kind == u":TIN" || kind == u":TOT";
        if ((!pin && kind != u":CNX") || key.size() != 13 || key.mid(7, 3) != u"TSK") continue;
        const QList<QStringView> fields = recordFields(line);
        const QStringView source = fields.value(3);
        const QStringView destination = pin ? QStringView() : fields.value(5);
        if (source.isEmpty() || (kind == u":TOT" && source.startsWith(u":VRI")) ||
            (kind == u":CNX" && destination.isEmpty()))
            continue;
        for (const QStringView end : {source, destination}) {
            if (end.isEmpty() || keys.contains(end)) continue;
            const QString task = names.value(QStringLiteral(";%1").arg(key.right(6)), key.right(6).toString());
            m_loadRepairs << QStringLiteral("%1: no se dibuja %2 %3 con %4, que no existe")
                                 .arg(task, pin ? QStringLiteral("el enlace de") : QStringLiteral("la conexión"),
                                      fields.value(0).toString(), end.mid(1).toString());
        }
    }
}

void Classcore::tellLoadRepairs() {
    const QStringList notes = std::exchange(m_loadRepairs, QStringList());
    if (notes.isEmpty()) return;
    const qsizetype named = notes.size() <= kNamedNotes + 1 ? notes.size() : kNamedNotes;
    QString text = QStringLiteral("El archivo está dañado. Al abrirlo:");
    for (qsizetype i = 0; i < named; ++i) text += kCrLf + QStringLiteral("- ") + notes.at(i);
    if (named < notes.size()) text += kCrLf + QStringLiteral("- y %1 más").arg(notes.size() - named);
    text += kCrLf + QStringLiteral("El archivo en disco no cambia hasta que se guarde.");
    dialogs().Presentamensajes(QString(), text, QStringLiteral("Ok"), 0, QString());
}
