// Display texts of the task editor: what the application view and one task window show, composed from the
// application text. These operations only read the text; they never change the model.
#define QT_USE_QSTRINGBUILDER  // concatenations build each text in one allocation
#include "store/classcore.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/basictext.h"
#include "store/coretext.h"
#include "store/modulegral.h"

using namespace txt;
using namespace coretext;

namespace {

const QString kBar = QString(QChar(0xA6));  // "¦", the item separator of display items
const QString kPipe = QStringLiteral("|");
// The window of a task whose record holds no geometry.
const QString kDefaultGeometry = QStringLiteral("3000;2000;10000;7000");

// A short search pattern or block name joined from parts, kept off the heap.
class Pattern {
public:
    Pattern(std::initializer_list<QStringView> parts) {
        for (const QStringView part : parts) m_chars.append(part.data(), part.size());
    }
    QStringView view() const { return QStringView(m_chars.constData(), m_chars.size()); }

private:
    QVarLengthArray<QChar, 48> m_chars;
};

// The "|" fields of a record line (none for an empty line), as views of the line. Lines are short: a plain scan
// beats a search call per field.
void splitFields(QStringView line, QVarLengthArray<QStringView, 32>& items) {
    items.clear();
    if (line.isEmpty()) return;
    const QChar* const data = line.data();
    const qsizetype size = line.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        if (data[i] != u'|') continue;
        items.append(QStringView(data + start, i - start));
        start = i + 1;
    }
    items.append(QStringView(data + start, size - start));
}

// The first index at or after from where the character stands, -1 when none: a plain scan for the nearby
// characters of a record line.
qsizetype scanFor(QStringView text, char16_t c, qsizetype from) {
    const QChar* const data = text.data();
    for (qsizetype i = from; i < text.size(); ++i)
        if (data[i] == c) return i;
    return -1;
}

// The first CR LF at or after from, -1 when none.
qsizetype scanForLineEnd(QStringView text, qsizetype from) {
    for (qsizetype i = text.indexOf(u'\r', from); i >= 0; i = text.indexOf(u'\r', i + 1))
        if (i + 1 < text.size() && text[i + 1] == u'\n') return i;
    return -1;
}

// The first occurrence of the needle wholly inside the text at or after from, -1 when none, found through the
// library's search for one of its characters (at anchor) that is rare in the text, such as the "/" of a closing
// line.
qsizetype findAnchored(QStringView text, QStringView needle, qsizetype from, qsizetype anchor) {
    from = qMax<qsizetype>(from, 0);
    const qsizetype last = text.size() - needle.size();
    const QChar rare = needle.at(anchor);
    for (qsizetype i = text.indexOf(rare, from + anchor); i >= 0; i = text.indexOf(rare, i + 1)) {
        const qsizetype p = i - anchor;
        if (p > last) return -1;
        if (text.mid(p, needle.size()) == needle) return p;
    }
    return -1;
}

// Notes where a key's record line begins, unless a line of it that comes earlier is noted.
void noteFirst(QHash<QString, qsizetype>& first, const QString& key, qsizetype at) {
    if (!first.contains(key)) first.insert(key, at);
}

// A coordinate of the position list: five characters, the last ones of the zero-filled text; a negative
// number keeps its sign in front ("-0100") instead of becoming "0-100".
QString positionText(QStringView value) {
    bool digits = !value.isEmpty();
    for (const QChar c : value) digits = digits && c.unicode() >= u'0' && c.unicode() <= u'9';
    if (digits) {
        if (value.size() >= 5) return value.right(5).toString();
        return QString(5 - value.size(), QLatin1Char('0')) + value;
    }
    const QString text = value.toString();
    const double v = Val(text);
    if (v < 0) return ZeroFill(RoundEven(v), 5);
    return Modulegral::Rellenacinco(text);
}

}  // namespace

// The line feeds of one stretch of the application text. The searches of a record walk look for a line start
// ("\n<" or "\r\n<" and more): inside the stretch only the line starts are compared, past it the library's search
// goes on.
class Classcore::LineIndex {
public:
    LineIndex(QStringView text, qsizetype from, qsizetype to) : m_from(qMax<qsizetype>(from, 0)) {
        m_to = qBound(m_from, to, text.size());
        const QStringView stretch = text.left(m_to);
        for (qsizetype i = stretch.indexOf(u'\n', m_from); i >= 0; i = stretch.indexOf(u'\n', i + 1))
            m_feeds.push_back(i);
    }

    // The first occurrence of the needle at or after from that lies wholly inside the text (the application text
    // or a start of it), -1 when none.
    qsizetype find(QStringView text, QStringView needle, qsizetype from) const {
        // Where the needle's line feed stands in it: a needle that does not begin a line is searched plainly.
        qsizetype shift = -1;
        if (!needle.isEmpty() && needle[0] == u'\n') shift = 0;
        else if (needle.size() > 1 && needle[0] == u'\r' && needle[1] == u'\n') shift = 1;
        if (shift < 0 || from < m_from) return text.indexOf(needle, qMax<qsizetype>(from, 0));
        const qsizetype last = text.size() - needle.size();  // the last index where a match can start
        const QChar* const data = text.data();
        for (auto it = std::lower_bound(m_feeds.begin(), m_feeds.end(), from + shift); it != m_feeds.end(); ++it) {
            const qsizetype p = *it - shift;
            if (p > last) return -1;
            qsizetype k = 0;
            while (k < needle.size() && data[p + k] == needle[k]) ++k;
            if (k == needle.size()) return p;
        }
        return text.indexOf(needle, qMax(from, m_to - shift));
    }

private:
    qsizetype m_from;
    qsizetype m_to;
    std::vector<qsizetype> m_feeds;
};

void Classcore::visitRecords(QStringView prefix, QStringView block, int from, int limit,
                             const std::function<bool(QStringView, const RecordFields&, int)>& visit,
                             const LineIndex* lines) {
    // Positions handed on are 1-based; the searches below work on 0-based indexes of the text.
    const QStringView text(m_corefile);
    const auto search = [lines](QStringView in, QStringView needle, qsizetype at) {
        return lines ? lines->find(in, needle, at) : in.indexOf(needle, at);
    };
    const Pattern opening{u"\n<", block, u">"};
    const Pattern closing{u"\r\n</", block, u">"};
    const Pattern nextRecord{u"\n<", prefix};
    const QStringView next = nextRecord.view();
    from = qMax(from, 0);
    // The block opens after from (with a limit, wholly before it) and has a closing line. What the walk reads ends
    // with that line; a search that finds nothing has read on to the limit or the end of the text.
    const auto reached = [this](qsizetype at) { m_visitReach = qMax(m_visitReach, at); };
    const qsizetype open = search(limit > 0 ? text.left(limit) : text, opening.view(), from);
    if (open < 0) {
        reached(limit > 0 ? qMin<qsizetype>(limit, text.size()) : kWholeText);
        return;
    }
    const qsizetype close = search(text, closing.view(), open + 1);
    if (close < 0) {
        reached(kWholeText);
        return;
    }
    reached(close + closing.view().size());
    const qsizetype end = close + 1;  // the closing line's CR
    RecordFields fields;
    qsizetype found = search(text, next, open + 1);  // the LF in front of a record
    for (int n = 0; n < 1000; ++n) {
        if (found < 0 || found + 1 >= end) return;
        const qsizetype gt = scanFor(text, u'>', found + 2);
        if (gt < 0) return;
        const QStringView key = text.mid(found + 2, gt - found - 2);
        qsizetype lineEnd = gt + 1;
        const qsizetype cr = scanForLineEnd(text, gt + 1);
        if (cr >= 0 && cr + 1 <= end) {
            lineEnd = cr + 1;
            splitFields(text.mid(gt + 1, cr - gt - 1), fields.items);
        } else {
            fields.items.clear();
        }
        m_visitResume = -1;
        if (!visit(key, fields, static_cast<int>(lineEnd))) return;
        const qsizetype resume = std::exchange(m_visitResume, -1);
        // The walk ends with the block: the search for a further record never runs on past its closing line. The
        // record after this one is searched once; only when it starts inside this record's text (a key without its
        // ">") is the block searched again from the line's end.
        const QStringView inside = text.left(end);
        const qsizetype following = search(inside, next, qMax(found + 1, resume));
        if (following < 0 || (following < lineEnd && search(inside, next, lineEnd) < 0)) return;
        found = following;
    }
}

QString Classcore::Listacolumna(const QString& kind, const QString& label, QString& list) {
    const bool reconnect = !list.isEmpty();
    QString result;
    int n = 0;
    const Pattern prefix{u":", kind};
    visitRecords(prefix.view(), kind, 0, 0, [&](QStringView key, const RecordFields& f, int) {
        if (f.size() < 2 || f.at(0).isEmpty()) return false;
        const QStringView k = key.mid(1);
        result += kPipe + label + QLatin1Char('_') + QString::number(n) + kBar + k + QLatin1Char(';') + f.at(0) + kBar +
                  k + QLatin1Char(';');
        const QStringView link = f.field(3);
        if (reconnect && link.size() > 12) list += kPipe + k + QLatin1Char('=') + link.mid(1);
        ++n;
        return true;
    });
    return Mid(result, 2);
}

QString Classcore::Bloquestareas(QString& connections, QString& docrefs) {
    // The first record line of each task key, for this text: those before the task block, then those the walk
    // meets, one after the other.
    m_taskLines = TaskLines{m_corefile, {}, 0};
    const QStringView all(m_corefile);
    const qsizetype taskBlock = all.indexOf(u"\n<TSK>");  // where the walk's block opens
    for (qsizetype at = all.indexOf(u"\n<;TSK"); at >= 0 && at < taskBlock; at = all.indexOf(u"\n<;TSK", at + 1)) {
        const qsizetype gt = scanFor(all, u'>', at + 2);
        if (gt < 0) break;
        noteFirst(m_taskLines.first, all.mid(at + 2, gt - at - 2).toString(), at);
    }
    m_taskLines.covered = qMax<qsizetype>(taskBlock, 0);

    QString blocks;
    visitRecords(u";TSK", u"TSK", 0, 0, [&](QStringView key, const RecordFields& f, int lineEnd) {
        const QString taskKey = key.toString();
        const int seen = InStrRev(m_corefile, kLfLt + taskKey + QLatin1Char('>'), lineEnd);
        if (seen > 0) {
            noteFirst(m_taskLines.first, taskKey, seen - 1);
            m_taskLines.covered = seen;
        }
        if (f.size() < 2 || f.at(0).isEmpty()) return false;
        // A task whose text is the one last read gives the same part; when no other task record lies in that
        // text, the next one is looked for after it.
        const auto kept = m_taskBlocks.constFind(taskKey);
        if (seen > 0 && kept != m_taskBlocks.constEnd() &&
            QStringView(m_corefile).mid(seen - 1, kept->text.size()) == kept->text) {
            blocks += kept->part;
            connections += kept->connections;
            docrefs += kept->docref;
            if (kept->alone) m_visitResume = seen - 1 + kept->text.size();
            return true;
        }
        const qsizetype connectionsBefore = connections.size();
        const qsizetype docrefsBefore = docrefs.size();
        const QString id = Mid(taskKey, 2);
        const QString closing = kCrLfClose + id + QLatin1Char('>');
        const int taskEnd = static_cast<int>(findAnchored(m_corefile, closing, lineEnd - 1, 3)) + 1;
        m_visitReach = taskEnd > 0 ? taskEnd - 1 + closing.size() : kWholeText;
        QString part = QStringLiteral("<!>") + f.field(2) + kPipe + f.field(3) + kPipe + f.at(0) + kBar +
                       QStringLiteral("FBK") + key.right(3);

        // The drawing of the task's own documentation block: a "DO$=" that comes before the block's closing
        // marker (a later one belongs to a state or another task).
        QString drawing = QStringLiteral("XXX000");
        const QString docEnd = QStringLiteral("/DOC000") + id;
        const int marker = static_cast<int>(findAnchored(m_corefile, docEnd, lineEnd - 1, 0)) + 1;
        m_visitReach = qMax(m_visitReach, marker > 0 ? marker - 1 + docEnd.size() : kWholeText);
        const int doc =
            marker > 0 ? static_cast<int>(QStringView(m_corefile).left(marker).indexOf(u"DO$=", lineEnd)) + 1 : 0;
        if (doc > 0) drawing = Mid(m_corefile, doc + 4, 6);
        docrefs += taskKey + QLatin1Char('=') + drawing;

        // Input pins, output pins and connection records of the task.
        const auto pins = [&](QStringView kind, bool output) {
            QString text;
            const Pattern prefix{u":", kind};
            const Pattern block{kind, id};
            visitRecords(prefix.view(), block.view(), lineEnd, taskEnd,
                         [&](QStringView pin, const RecordFields& p, int) {
                             if (p.size() < 2 || p.at(0).isEmpty()) return false;
                             const QStringView link = p.field(3);
                             text += QLatin1Char(';') + p.at(0) + kBar + pin.mid(1) + kBar + link.mid(1);
                             if (!link.isEmpty()) {
                                 if (!output) connections += kPipe + pin + QLatin1Char('=') + link;
                                 else if (link.mid(1, 3) != u"VRI")
                                     connections += kPipe + link + QLatin1Char('=') + pin;
                             }
                             return true;
                         });
            part += kPipe + Mid(text, 2);
        };
        pins(u"TIN", false);
        pins(u"TOT", true);
        const Pattern connectionBlock{u"CNX", id};
        visitRecords(u":CNX", connectionBlock.view(), lineEnd, taskEnd, [&](QStringView, const RecordFields& c, int) {
            if (c.size() < 2 || c.at(0).isEmpty()) return false;
            if (!c.field(3).isEmpty()) connections += kPipe + c.field(5) + QLatin1Char('=') + c.field(3);
            return true;
        });
        blocks += part;
        if (seen > 0 && m_visitReach <= m_corefile.size()) {
            // From the LF before the record through the end of what was read. No other task record line begins
            // in it when none lies wholly in it and its last characters hold no line feed.
            const QStringView text = QStringView(m_corefile).mid(seen - 1, m_visitReach - (seen - 1));
            const bool alone = text.indexOf(u"\n<;TSK", 1) < 0 && !text.right(5).contains(u'\n');
            m_taskBlocks.insert(taskKey, TaskBlock{text.toString(), part, connections.mid(connectionsBefore),
                                                   docrefs.mid(docrefsBefore), alone});
        }
        return true;
    });
    return Mid(blocks, 4);
}

QString Classcore::Getapp(QString& pstrConnect, QString& pstrReconn, QString& pstrDocref) {
    pstrReconn = kPipe;
    pstrDocref.clear();
    const QString avn = QStringLiteral("AVN|");
    // Built one list after the other: the output lists append to the output-side list in kind order.
    QString none;
    QString inputs = Listacolumna(QStringLiteral("INP"), QStringLiteral("INP"), none) + avn;
    inputs += Listacolumna(QStringLiteral("CMD"), QStringLiteral("CMD"), none) + avn;
    inputs += Listacolumna(QStringLiteral("AJS"), QStringLiteral("AJS"), none);
    if (Regpropval(QStringLiteral(":DVC009"), QStringLiteral("1")) == QLatin1String("1"))
        inputs += avn + Listacolumna(QStringLiteral("EVN"), QStringLiteral("EVN"), none);
    QString outputs = Listacolumna(QStringLiteral("OUT"), QStringLiteral("OUT"), pstrReconn) + avn;
    outputs += Listacolumna(QStringLiteral("MON"), QStringLiteral("MON"), pstrReconn) + avn;
    outputs += Listacolumna(QStringLiteral("ATR"), QStringLiteral("MEM"), pstrReconn);
    const QString blocks = Bloquestareas(pstrConnect, pstrDocref);
    const QString sep = QStringLiteral("<!>");
    return QStringLiteral("Editor de aplicaciones de control lógico") + sep + inputs + sep + outputs + sep + blocks;
}

QString Classcore::taskWindowGeometry(const QString& taskKey) {
    const qsizetype from = firstTaskLine(taskKey);
    int start = 0;
    int lineEnd = 0;
    const QString taskText = from < 0 ? QString() : Leeregistro(taskKey, start, lineEnd, static_cast<int>(from));
    if (start == 0) return QString();
    const QString geometry = field(Split(taskText, kPipe), 7);
    return geometry.isEmpty() ? kDefaultGeometry : geometry;
}

QString Classcore::Getsec(const QString& pstrTask, QString& pstrSecuence, QString& pstrPoslist, QString& pstrProps) {
    const qsizetype from = firstTaskLine(pstrTask);  // the LF before the task's record line
    int start = 0;
    int lineEnd = 0;
    const QString taskText = from < 0 ? QString() : Leeregistro(pstrTask, start, lineEnd, static_cast<int>(from));
    if (start == 0) return QString();
    const auto kept = m_taskDisplays.constFind(pstrTask);
    if (kept != m_taskDisplays.constEnd() && QStringView(m_corefile).mid(from, kept->text.size()) == kept->text) {
        pstrSecuence = kept->sequence;
        pstrPoslist += kept->positions;
        pstrProps = kept->props;
        return kept->list;
    }
    const QStringList t = Split(taskText, kPipe);
    const QString id = Mid(pstrTask, 2);

    QString geometry = field(t, 7);
    if (geometry.isEmpty()) geometry = kDefaultGeometry;
    pstrProps = field(t, 8) + kPipe;
    QString sequence = Replace(geometry, QStringLiteral(";"), kPipe) + kPipe + field(t, 13) + kPipe + pstrTask + kPipe +
                       field(t, 0) + QStringLiteral(" - ") + field(t, 11) + kPipe + field(t, 12);

    // One origin or transition entry; third is the one field that differs between the two.
    const auto entry = [](QString& out, const RecordFields& f, QStringView third, QStringView key) {
        out += kPipe + f.field(1) + kPipe + f.field(2) + kPipe + third + kPipe + key + kPipe + f.field(0) + kPipe +
               f.field(4) + kPipe + f.field(6) + kPipe;
    };

    const QString closing = kCrLfClose + id + QLatin1Char('>');
    const int taskEnd = static_cast<int>(findAnchored(m_corefile, closing, lineEnd - 1, 3)) + 1;
    m_visitReach = taskEnd > 0 ? taskEnd - 1 + closing.size() : kWholeText;
    // The walks below search the task's own lines, over and over: its line feeds are found once.
    const LineIndex lines(m_corefile, lineEnd - 1, taskEnd > 0 ? taskEnd + 1 : 0);
    QString result;
    // Both texts are made of parts of the task's records, so the task's length bounds them.
    if (taskEnd > lineEnd) {
        sequence.reserve(sequence.size() + taskEnd - lineEnd);
        result.reserve(taskEnd - lineEnd);
    }
    const Pattern originBlock{u"ORG", id};
    visitRecords(
        u":ORG", originBlock.view(), lineEnd, taskEnd,
        [&](QStringView key, const RecordFields& f, int) {
            if (f.size() < 2 || f.at(0).isEmpty()) return false;
            // The last character of field 3 ("0" when it is empty), ":" and field 5.
            const QStringView curve = f.field(3).isEmpty() ? QStringView(u"0") : f.field(3).right(1);
            const QString third = curve + QLatin1Char(':') + f.field(5);
            entry(result, f, third, key);
            return true;
        },
        &lines);

    // The states first, then each state's maneuvers and transitions, looked for before the next state's line.
    struct State {
        QStringView key;
        QStringView name;
        QStringView x;
        QStringView y;
        int lineEnd;
    };
    std::vector<State> states;
    const Pattern stateBlock{u"EST", id};
    visitRecords(
        u";EST", stateBlock.view(), lineEnd, taskEnd,
        [&](QStringView key, const RecordFields& f, int stateEnd) {
            states.push_back(State{key, f.field(0), f.field(1), f.field(2), stateEnd});
            return true;
        },
        &lines);
    QString positions;
    for (size_t i = 0; i < states.size(); ++i) {
        const State& st = states[i];
        const QStringView state = st.key.mid(1);
        const int limit = i + 1 < states.size() ? states[i + 1].lineEnd : taskEnd;
        sequence += QStringLiteral("<$>") + st.x + kPipe + st.y + kPipe + st.key + kPipe + st.name;
        positions += kPipe + positionText(st.x) + QLatin1Char(':') + positionText(st.y) + QLatin1Char('=') + state;
        const Pattern maneuvers{u"MNB", state};
        visitRecords(
            u":MNB", maneuvers.view(), st.lineEnd, limit,
            [&](QStringView mnb, const RecordFields& m, int) {
                if (m.size() < 2 || m.at(1).isEmpty()) return false;
                sequence += kPipe + mnb + kPipe + m.at(1) + kPipe + m.field(4);
                return true;
            },
            &lines);
        const Pattern transitions{u"TRN", state};
        visitRecords(
            u":TRN", transitions.view(), st.lineEnd, limit,
            [&](QStringView trn, const RecordFields& r, int) {
                if (r.size() < 2 || r.at(0).isEmpty()) return false;
                entry(result, r, r.field(3), trn);
                return true;
            },
            &lines);
    }

    pstrSecuence = sequence;
    pstrPoslist += positions;
    if (m_visitReach <= m_corefile.size()) {
        m_taskDisplays.insert(pstrTask, TaskDisplay{QStringView(m_corefile).mid(from, m_visitReach - from).toString(),
                                                    result, sequence, positions, pstrProps});
    }
    return result;
}

qsizetype Classcore::firstTaskLine(const QString& key) {
    const QString marker = kLfLt + key + QLatin1Char('>');
    // Only task keys are gathered; the lines found hold for the text they were found in.
    if (!key.startsWith(u";TSK") || key.contains(u'>')) return m_corefile.indexOf(marker);
    if (m_taskLines.text.constData() != m_corefile.constData() || m_taskLines.text.size() != m_corefile.size())
        m_taskLines = TaskLines{m_corefile, {}, 0};
    const auto found = m_taskLines.first.constFind(key);
    if (found != m_taskLines.first.constEnd()) return *found;
    const qsizetype at = m_corefile.indexOf(marker, m_taskLines.covered);
    m_taskLines.first.insert(key, at);
    return at;
}
