// Damage that a load mends in the application text, and the one message that tells the user of it. The load takes
// out characters that no application file holds, gives a task without its closing line one, completes or takes out
// transition and origin records that were cut short, and takes out the links of the view whose ends name no element
// (the view cannot show them, so the user could not take them out). Each is one short note; once the application shows,
// the notes make one message. One walk over the lines finds whether a text needs any of it: a whole text, as the
// program writes them, costs the load that walk only.
#include <QHash>
#include <QSet>
#include <QVarLengthArray>

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/basictext.h"
#include "platform/crlflines.h"
#include "ports/dialogport.h"
#include "store/classcore.h"
#include "store/coretext.h"
#include "store/modulegral_version.h"

using namespace coretext;
using namespace txt;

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

// The walk below reads a few characters of every line of a long text: its tests compare them here, a few at a time.

// Whether the N characters at c are those at s.
template <qsizetype N>
bool same(const char16_t* c, const char16_t* s) {
    return std::memcmp(c, s, N * sizeof(char16_t)) == 0;
}

// Whether the line holds the literal from position at on.
template <qsizetype N>
bool hasAt(QStringView line, qsizetype at, const char16_t (&s)[N]) {
    return line.size() >= at + N - 1 && same<N - 1>(line.utf16() + at, s);
}

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Whether three digits stand at at.
bool digitsAt(QStringView line, qsizetype at) {
    const char16_t* c = line.utf16() + at;
    return line.size() >= at + 3 && isDigit(c[0]) && isDigit(c[1]) && isDigit(c[2]);
}

// Whether the line is a record of the kind (":TRN", four characters) with a number and the owner suffix of
// Suffix characters, as isRecordOf says.
template <qsizetype Suffix>
bool isRecordIn(QStringView line, const char16_t* kind, const char16_t* suffix) {
    constexpr qsizetype gt = 1 + 4 + 3 + Suffix;
    const char16_t* c = line.utf16();
    return line.size() > gt && c[gt] == u'>' && c[0] == u'<' && same<4>(c + 1, kind) && digitsAt(line, 5) &&
           same<Suffix>(c + 8, suffix);
}

// Whether the record line whose key ends at gt has kConditionRecordFields fields or more: the fourth "|" after the
// key stands before the fourth "|" from the line's end.
bool hasConditionFields(QStringView line, qsizetype gt) {
    static_assert(kConditionRecordFields == 9);
    const char16_t* c = line.utf16();
    qsizetype i = gt + 1;
    for (int seen = 0; i < line.size(); ++i)
        if (c[i] == u'|' && ++seen == 4) break;
    int seen = 0;
    for (qsizetype k = line.size() - 1; k > i; --k)
        if (c[k] == u'|' && ++seen == 4) return true;
    return false;
}

// A line of a link the view draws: an input or output pin of a task or a connection record, whose key
// (":TIN000TSK000") is thirteen characters long.
bool isViewLink(QStringView line) {
    const char16_t* c = line.utf16();
    if (line.size() < 15 || c[14] != u'>' || c[0] != u'<' || !hasAt(line, 8, u"TSK")) return false;
    if (!hasAt(line, 1, u":TIN") && !hasAt(line, 1, u":TOT") && !hasAt(line, 1, u":CNX")) return false;
    for (const qsizetype i : {5, 6, 7, 11, 12, 13})
        if (c[i] == u'>') return false;
    return true;
}

// Field n of the fields of a record (the text after its key's ">").
QStringView fieldOf(QStringView fields, int n) {
    const char16_t* c = fields.utf16();
    qsizetype from = 0;
    for (int k = 0; k < n; ++from)
        if (from == fields.size()) return {};
        else if (c[from] == u'|') ++k;
    qsizetype to = from;
    while (to < fields.size() && c[to] != u'|') ++to;
    return QStringView(c + from, to - from);
}

// The name of the task of the owner suffix ("TSK000") as the last of its structural records holds it; the suffix
// itself where there is none.
QString taskName(const QString& text, QStringView owner) {
    const QString opening = QStringLiteral("\r\n<;") + owner.toString() + QLatin1Char('>');
    const qsizetype at = text.lastIndexOf(opening);
    if (at < 0) return owner.toString();
    const qsizetype from = at + opening.size();
    const qsizetype eol = text.indexOf(kCrLf, from);
    return fieldOf(QStringView(text).mid(from, eol < 0 ? -1 : eol - from), 0).toString();
}

// What a walk over the lines of an application text finds: whether the mending below would change nothing in it
// (the walk says no at the first line that might need mending), and the lines of the links the view draws.
struct Walk {
    bool whole = true;
    QList<QStringView> links;
};

// The walk, with the tests of the mending, which comes after it only where it says no. With mending false it gathers
// the links alone.
Walk walkLines(QStringView text, bool mending) {
    Walk walk;
    CrLfLines lines(text);
    enum { Before, In, After } tasks = Before;
    const char16_t* open = nullptr;   // the number of the task whose closing line is still to come ("TSK000")
    const char16_t* kind = nullptr;   // ":TRN" or ":ORG" inside a transitions or origins block
    const char16_t* owner = nullptr;  // that block's owner suffix ("EST000TSK000", "TSK000")
    const bool whole = lines.walk([&](QStringView line) __attribute__((always_inline)) {
        if (isViewLink(line)) walk.links << line;
        if (!mending) return true;
        const char16_t* c = line.utf16();
        if (line.size() < 2 || c[0] != u'<') return kind == nullptr;

        // Every task closes before the next one opens and before the end of the task block.
        if (tasks == Before) {
            if (hasAt(line, 1, u"TSK>")) tasks = In;
        } else if (tasks == In && c[1] == u';') {
            if (hasAt(line, 2, u"TSK") && digitsAt(line, 5) && line.size() > 8 && c[8] == u'>') {
                if (open != nullptr) return false;
                open = c + 2;
            }
        } else if (tasks == In && c[1] == u'/') {
            if (open != nullptr && line.size() > 8 && c[8] == u'>' && same<6>(c + 2, open)) open = nullptr;
            if (hasAt(line, 2, u"TSK>") || hasAt(line, 2, u"APP>") || hasAt(line, 2, u"PRG>")) {
                if (open != nullptr) return false;
                tasks = After;
            }
        }

        // Transitions and origins blocks hold whole records of their own kind only.
        if (kind != nullptr) {
            if (c[1] == u'/') kind = nullptr;
            else if (kind[1] == u'T') return isRecordIn<12>(line, kind, owner) && hasConditionFields(line, 20);
            else return isRecordIn<6>(line, kind, owner) && hasConditionFields(line, 14);
        } else if (c[1] == u'T' && hasAt(line, 2, u"RNEST") && digitsAt(line, 7) && hasAt(line, 10, u"TSK") &&
                   digitsAt(line, 13) && line.size() > 16 && c[16] == u'>') {
            kind = u":TRN";
            owner = c + 4;
        } else if (c[1] == u'O' && hasAt(line, 2, u"RGTSK") && digitsAt(line, 7) && line.size() > 10 && c[10] == u'>') {
            kind = u":ORG";
            owner = c + 4;
        }
        return true;
    });
    if (mending && (!whole || lines.strayControls())) return {false, {}};
    return walk;
}

}  // namespace

void Classcore::mendText(int firstLine) {
    m_walkedText.clear();
    Walk walk = walkLines(m_corefile, true);
    m_walkedLinks = std::move(walk.links);
    if (walk.whole) {
        // The lines read stay valid while this copy holds the text they were read from.
        m_walkedText = m_corefile;
        return;
    }
    mendLines(firstLine);
}

void Classcore::mendLines(int firstLine) {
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

void Classcore::takeOutUnnamedLinks() {
    // In a file of this version that the walk of mendText found whole, the load since wrote the interface's groups
    // and records only: the links' lines that the walk read stand in the text as they were. Any other text is walked
    // again as it stands now.
    const QString walked = std::exchange(m_walkedText, QString());
    QList<QStringView> links = std::exchange(m_walkedLinks, {});
    const bool current = ValInt(Modulegral::Versionprograma(QStringLiteral("VAL"), m_version)) >=
                         ValInt(Modulegral::Versionprograma(QStringLiteral("VAL")));
    const QString text = walked.isEmpty() || !current ? m_corefile : walked;
    if (text.constData() != walked.constData()) links = walkLines(text, false).links;

    // Whether a line of the text has the key: a pin or a connection walked, or one found by a search that goes on
    // from where the last key of its kind stood.
    QSet<QStringView> walkedKeys;
    QHash<QStringView, bool> known;
    QVarLengthArray<std::pair<QStringView, int>, 8> from;  // the kinds searched for, and where the last one stood
    QString needle = QStringLiteral("\r\n<");
    const auto exists = [&](QStringView key) {
        if (key.isEmpty() || (key[0] != u':' && key[0] != u';') || std::find(key.begin(), key.end(), u'>') != key.end())
            return false;
        if (key.size() == 13 && hasAt(key, 7, u"TSK")) {
            if (walkedKeys.isEmpty())
                for (const QStringView line : links) walkedKeys.insert(line.mid(1, 13));
            if (walkedKeys.contains(key)) return true;
        }
        const auto seen = known.constFind(key);
        if (seen != known.cend()) return *seen;
        needle.resize(3);
        needle.append(key).append(QLatin1Char('>'));
        const QStringView kind = key.left(4);
        auto hint = std::find_if(from.begin(), from.end(), [kind](const auto& k) { return k.first == kind; });
        if (hint == from.end()) hint = from.insert(from.end(), {kind, 0});
        int at = InStr(m_corefile, needle, hint->second + 1);
        if (at == 0 && hint->second > 0) at = InStr(m_corefile, needle);
        if (at > 0) hint->second = at;
        const bool found = at > 0 || m_corefile.startsWith(QStringView(needle).mid(2));
        known.insert(key, found);
        return found;
    };

    for (const QStringView line : links) {
        const QStringView key = line.mid(1, 13);
        const bool pin = !hasAt(key, 0, u":CNX");
        const QStringView fields = line.mid(15);
        const QStringView source = fieldOf(fields, 3);
        const QStringView destination = pin ? QStringView() : fieldOf(fields, 5);
        if (source.isEmpty() || (hasAt(key, 0, u":TOT") && hasAt(source, 0, u":VRI")) ||
            (!pin && destination.isEmpty()))
            continue;
        const QStringView end = !exists(source) ? source : !pin && !exists(destination) ? destination : QStringView();
        if (end.isEmpty()) continue;
        const qsizetype at = m_corefile.indexOf(kCrLf + line.toString() + kCrLf);
        if (at < 0) continue;

        const QString what = QStringLiteral("%1: se quitó %2 %3 con %4, que no existe")
                                 .arg(taskName(m_corefile, key.right(6)),
                                      pin ? QStringLiteral("el enlace de") : QStringLiteral("la conexión"),
                                      fieldOf(fields, 0).toString(),
                                      (end.startsWith(u':') ? end.mid(1) : end).toString());
        if (!pin) {
            // A connection record is taken out whole.
            m_corefile.remove(at, 2 + line.size());
        } else {
            // The pin is left unlinked; an output pin links to another variable that copies it, or else gets its
            // intermediate variable, as every output pin that feeds nothing has one.
            const qsizetype link = source.data() - line.data();
            QString unlinked = line.left(link).toString();
            unlinked += line.mid(link + source.size());
            m_corefile.replace(at + 2, line.size(), unlinked);
            const QString pinKey = key.toString();
            if (hasAt(key, 0, u":TOT")) {
                const QString next = Primerenlace(pinKey, QStringLiteral(":ATR:MON:OUT:"));
                if (next.isEmpty()) Adminintermedias(pinKey, QString(), QString());
                else Escriberegistro(QStringLiteral("|||") + next + QStringLiteral("||"), pinKey, QString(), 0, 0);
            }
        }
        m_loadRepairs << what;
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
