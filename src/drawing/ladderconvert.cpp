#include "drawing/ladderconvert.h"

#include <QHash>
#include <QStringList>
#include <QStringView>

#include <functional>

#include "drawing/laddercanvas.h"
#include "platform/basictext.h"

using namespace txt;

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kStartFlag = QStringLiteral("F.INICIO");
const QString kAlwaysTrue = QStringLiteral("$%TRUE%$");
const QString kBanner = QStringLiteral(
    "********        La conversión cubre sólamente las funciones soportadas en forma directa por el Lenguaje "
    "LADDER        ********");
const QString kReturnWarning =
    QStringLiteral("ADD:Aviso ... El Lenguaje LADDER no soporta directamente los Retornos al Estado Anterior");
const QString kEdgeWarning = QStringLiteral(
    "ADD:Aviso ... La función EDGE se puede construir con una función AND entre la entrada y su valor anterior "
    "negado");

// Position of the line headed by the pattern: at the text's start or after a line end, and followed by ";", a
// line end or the end of the text. -1 when there is none.
qsizetype findLine(const QString& text, const QString& pattern) {
    if (pattern.isEmpty()) return -1;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(pattern, from);
        if (at < 0) return -1;
        const qsizetype after = at + pattern.size();
        const bool head = at == 0 || text.at(at - 1) == QLatin1Char('\n');
        const bool whole = after == text.size() || text.at(after) == QLatin1Char(';') ||
                           text.at(after) == QLatin1Char('\r');
        if (head && whole) return at;
        from = at + 1;
    }
}

// Position of the first CR LF at or after `from`; -1 when there is none.
qsizetype findCrLf(const QString& text, qsizetype from) {
    for (;;) {
        const qsizetype cr = text.indexOf(QLatin1Char('\r'), from);
        if (cr < 0 || cr + 1 >= text.size()) return -1;
        if (text.at(cr + 1) == QLatin1Char('\n')) return cr;
        from = cr + 1;
    }
}

// The items of a text between the separators, each empty one kept, and `more` empty items after them.
QStringList splitPadded(QStringView text, QChar separator, int more) {
    QStringList items;
    items.reserve(text.count(separator) + 1 + more);
    qsizetype from = 0;
    for (qsizetype at; (at = text.indexOf(separator, from)) >= 0; from = at + 1)
        items.append(text.mid(from, at - from).toString());
    items.append(text.mid(from).toString());
    for (int i = 0; i < more; ++i) items.append(QString());
    return items;
}

// The fields of a record line after its key, each missing one read as "".
QStringList recordFields(QStringView line) {
    const qsizetype gt = line.indexOf(QLatin1Char('>'));
    return splitPadded(gt < 0 ? QStringView() : line.mid(gt + 1), QLatin1Char('|'), 6);
}

// The tokens of a condition or action list, tokens 0 to 5 always present.
QStringList tokens(const QString& list) { return splitPadded(list, QLatin1Char(';'), 5); }

QString at(const QStringList& list, int i) { return i >= 0 && i < list.size() ? list.at(i) : QString(); }

// The text of a condition, argument or complement token: from its 12th character.
QString tokenText(const QString& token) { return Mid(token, 12); }

// The name an action writes: its variable token's text without the "$" that leads a variable's name.
QString targetName(const QString& token) {
    const QString name = tokenText(token);
    return name.startsWith(QLatin1Char('$')) ? name.mid(1) : name;
}

QString withoutDollars(const QString& s) { return QString(s).remove(QLatin1Char('$')); }

// The field that holds "X" in a locked transition or origin, and in a locked maneuver.
constexpr int kTransitionLock = 6;
constexpr int kManeuverLock = 4;

// Whether a record's lock field holds "X": a locked record does not run, so it lists nothing.
bool locked(const QStringList& fields, int lockField) { return fields.at(lockField) == QLatin1String("X"); }

// The number a text reads as: its digits read at once when it holds only a few, else as Val() reads it.
double number(const QString& s) {
    if (s.isEmpty() || s.size() > 9) return Val(s);
    int n = 0;
    for (const QChar ch : s) {
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return Val(s);
        n = n * 10 + (ch.unicode() - '0');
    }
    return n;
}

// The state bit of a state or block number and a task number (three digits each): ordinary states keep the last
// two digits of their number, the special blocks above 300 the first two.
QString stateBit(const QString& state, const QString& task) {
    const QString digits = number(state) > 300 ? Left(state, 2) : Right(state, 2);
    return QStringLiteral("E") + digits + QStringLiteral("T") + Right(task, 2);
}

// The state bit a state key (";EST" number "TSK" number) names; "" for any other key.
QString keyBit(const QString& key) {
    if (Mid(key, 2, 3) != QLatin1String("EST")) return QString();
    return stateBit(Mid(key, 5, 3), Mid(key, 11, 3));
}

// Reads the CR LF lines of a text from a position on; the last piece counts as a line when it is not empty.
class LineReader {
public:
    LineReader(const QString& text, qsizetype from) : m_text(text), m_pos(from) {}
    // The next line, or false at the end of the text.
    bool next(QStringView& line) {
        if (m_pos >= m_text.size()) return false;
        m_start = m_pos;
        qsizetype end = findCrLf(m_text, m_pos);
        if (end < 0) {
            end = m_text.size();
            m_pos = end;
        } else {
            m_pos = end + 2;
        }
        line = QStringView(m_text).mid(m_start, end - m_start);
        return true;
    }
    // Where the line read last begins, and where the line after it begins.
    qsizetype lineStart() const { return m_start; }
    qsizetype position() const { return m_pos; }

private:
    const QString& m_text;
    qsizetype m_pos;
    qsizetype m_start = 0;
};

// One term of a condition: its operand, operator and argument tokens.
struct Term {
    QString operand;
    QString op;
    QString argument;
};

// The terms of a condition token list as parallel branches of terms in series: an "an" link keeps the next term on
// its branch, an "or" link starts another one. A link of any other kind ends the list and sets `unknown`.
QList<QList<Term>> conditionBranches(const QStringList& cond, bool& unknown) {
    QList<QList<Term>> branches{{}};
    unknown = false;
    for (int i = 1; !at(cond, i).isEmpty(); i += 6) {
        branches.last().append(Term{at(cond, i), at(cond, i + 1), at(cond, i + 2)});
        const QString link = at(cond, i + 4);
        if (!link.startsWith(QLatin1String("LNK"))) break;
        const QString kind = tokenText(link).trimmed();
        if (kind == QLatin1String("or") || kind == QLatin1String("||") || kind == QLatin1String("!!")) {
            branches.append(QList<Term>());
        } else if (kind != QLatin1String("an") && kind != QLatin1String("and") && kind != QLatin1String("&&")) {
            unknown = true;
            break;
        }
    }
    return branches;
}

// How a term becomes a contact: a logic test is its operand (negated, or through an edge flag), the time in the
// state a timer, any other comparison a compare flag.
enum class TermKind { None, Logic, Timer, Compare };

TermKind termKind(const Term& t) {
    if (t.op == QLatin1String("CND.LOG.?")) return TermKind::Logic;
    if (t.op == QLatin1String("CND.CMP.>=") && t.operand == QLatin1String("OPR.TST000.Tiempo")) return TermKind::Timer;
    for (const char* op : {"CND.CMP.>=", "CND.CMP.<=", "CND.CMP.>", "CND.CMP.<", "CND.CMP.==", "CND.CMP.!="})
        if (t.op == QLatin1String(op)) return TermKind::Compare;
    return TermKind::None;
}

// The lines of one task, gathered by the two readings.
struct TaskListing {
    QString key;  // "TSK" and three digits
    QString name;
    QString title;
    QString compares;
    QString sets;
    QString resets;
    QString timers;
    QString coils;
    int highest = 0;                     // the highest ordinary state number seen, by its last two digits
    QHash<QString, QString> timerNames;  // "state bit;preset" -> the name of its timer
    QHash<QString, int> stateTimers;     // state bit -> how many timers it runs
};

}  // namespace

// ---- Operands and flags ----------------------------------------------------------------------------------------

void LadderConverter::Insertavarkop(const QString& pstrPatron, const QString& pstrVarkop, QString& pstrListado,
                                    const QString& pstrMode) {
    if (pstrVarkop.isEmpty() || pstrPatron.isEmpty()) return;
    const bool coil = pstrPatron.startsWith(QLatin1Char('Q'));
    const QString mark = !coil && pstrVarkop.startsWith(QLatin1Char('~')) ? QStringLiteral("*") : QStringLiteral("**");

    const qsizetype at = findLine(pstrListado, pstrPatron);
    if (at < 0) {
        if (pstrMode == QLatin1String("ADDVAR"))
            pstrListado += pstrPatron + QLatin1Char(';') + mark + pstrVarkop + kCrLf;
        return;
    }
    const qsizetype after = at + pstrPatron.size();
    if (after >= pstrListado.size() || pstrListado.at(after) != QLatin1Char(';')) {
        pstrListado.insert(after, QLatin1Char(';') + mark + pstrVarkop);
        return;
    }

    // The line has its operand: a continuation line goes after the last one that follows it.
    const QString code = QStringLiteral("X") + pstrPatron.at(0);
    qsizetype next = findCrLf(pstrListado, after);
    next = next < 0 ? pstrListado.size() : next + 2;
    int branches = 0;
    while (next < pstrListado.size() && QStringView(pstrListado).mid(next, 2) == code) {
        if (++branches >= kMaxBranches) {
            Avisosladder(QStringLiteral("ADD:Aviso ... El renglón ") + pstrPatron +
                         QStringLiteral(" no admite más de %1 ramas en paralelo: se omite ").arg(kMaxBranches) +
                         pstrVarkop);
            return;
        }
        const qsizetype end = findCrLf(pstrListado, next);
        next = end < 0 ? pstrListado.size() : end + 2;
    }
    QString line = code + QLatin1Char(';') + Mid(pstrPatron, 4) + QLatin1Char(';') + mark + pstrVarkop + kCrLf;
    if (next == pstrListado.size() && !pstrListado.endsWith(kCrLf)) line.prepend(kCrLf);
    pstrListado.insert(next, line);
}

QString LadderConverter::Getnewflag(QString& pstrFlags, const QString& pstrMode) {
    if (pstrMode == QLatin1String("NEW")) {
        const qint64 number = qint64(ValInt(Mid(pstrFlags, 2))) + 1;
        pstrFlags = QStringLiteral("F") + ZeroFill(number, 4);
    }
    return pstrFlags;
}

QString LadderConverter::Getnewedge(QString& pstrEdges, const QString& pstrContact, QString& pstrFlags) {
    if (pstrContact.isEmpty()) return QString();
    const int found = InStr(pstrEdges, QLatin1Char('=') + pstrContact + QLatin1Char('|'));
    if (found >= 6) return Mid(pstrEdges, found - 5, 5);
    const QString flag = Getnewflag(pstrFlags, QStringLiteral("NEW"));
    pstrEdges += flag + QLatin1Char('=') + pstrContact + QLatin1Char('|');
    return QStringLiteral("N:") + flag;
}

// ---- Conditions ------------------------------------------------------------------------------------------------

namespace {

// What the conversion of one task keeps between its elements.
struct ConversionState {
    LadderConverter& converter;
    TaskListing& task;
    QString& flags;
    QString& edges;
};

// The timer that the state bit `source` runs for a preset, its line added to the task when it is new. A state's
// first timer is "TIM" and the bit without its "E"; each further preset of the state adds "_" and its count.
QString stateTimer(TaskListing& task, const QString& source, const QString& preset) {
    QString& timer = task.timerNames[source + QLatin1Char(';') + preset];
    if (timer.isEmpty()) {
        const int count = ++task.stateTimers[source];
        timer = QStringLiteral("TIM") + Mid(source, 2);
        if (count > 1) timer += QLatin1Char('_') + QString::number(count);
        task.timers += QStringLiteral("TM;") + timer + QStringLiteral(";**") + source + QStringLiteral(";==") + preset +
                       kCrLf;
    }
    return timer;
}

// The contact of a term of a kind that has one, out of the state bit `source`; the compare, edge or timer line it
// needs is added to the task.
QString termContact(ConversionState& c, const Term& t, const QString& source) {
    const QString operand = tokenText(t.operand);
    switch (termKind(t)) {
    case TermKind::Logic: {
        const QString kind = Mid(t.argument, 5, 6);
        if (kind == QLatin1String("ASC002")) {
            QString flag = LadderConverter::Getnewedge(c.edges, operand, c.flags);
            if (flag.startsWith(QLatin1String("N:"))) {
                flag = flag.mid(2);
                c.task.compares += QStringLiteral("EG;") + flag + QStringLiteral(";**") + operand + kCrLf;
                c.converter.Avisosladder(kEdgeWarning);
            }
            return flag;
        }
        return kind == QLatin1String("OFF001") ? QLatin1Char('~') + operand : operand;
    }
    case TermKind::Timer: return stateTimer(c.task, source, tokenText(t.argument));
    case TermKind::Compare: {
        const QString flag = LadderConverter::Getnewflag(c.flags, QStringLiteral("NEW"));
        c.task.compares += QStringLiteral("EP;") + flag + QStringLiteral(";%%") + Mid(t.op, 9) + QStringLiteral(";##") +
                           operand + QStringLiteral(";##") + tokenText(t.argument) + kCrLf;
        return flag;
    }
    case TermKind::None: break;
    }
    return QString();
}

// Converts the branches of a condition whose element `where` names: a branch whose terms all have a contact (only
// logic tests when logicOnly) goes to `branch` as its contacts in series (`own` more are added to them). A
// condition of one term that has no contact is left out as before; a linked one warns for every branch it leaves
// out.
void convertCondition(ConversionState& c, const QStringList& cond, const QString& where, const QString& source,
                      bool logicOnly, int own, const std::function<void(const QString&, bool)>& branch) {
    bool unknown = false;
    const QList<QList<Term>> branches = conditionBranches(cond, unknown);
    int terms = 0;
    for (const QList<Term>& b : branches) terms += static_cast<int>(b.size());
    const bool linked = terms > 1 || unknown;
    const auto warn = [&](const QString& what) {
        c.converter.Avisosladder(QStringLiteral("ADD:Aviso ... ") + where + QLatin1Char(' ') + what);
    };
    for (const QList<Term>& b : branches) {
        if (b.isEmpty()) continue;
        QStringList names;
        bool convertible = true;
        bool timed = false;
        for (const Term& t : b) {
            names << tokenText(t.operand);
            const TermKind kind = termKind(t);
            convertible = convertible && kind != TermKind::None && (!logicOnly || kind == TermKind::Logic);
            timed = timed || kind == TermKind::Timer;
        }
        if (!convertible) {
            if (linked)
                warn(QStringLiteral("tiene una rama de su condición (") + names.join(QStringLiteral(" y ")) +
                     QStringLiteral(") que el Lenguaje LADDER no soporta en forma directa: se omite"));
            continue;
        }
        if (b.size() + (timed ? 0 : own) > LadderConverter::kMaxContacts) {
            warn(QStringLiteral("tiene una rama de su condición con más de %1 contactos en serie: se omite")
                     .arg(LadderConverter::kMaxContacts));
            continue;
        }
        // Contacts after the first are marked in series ("&" before a negated one, whose "~" completes the mark).
        QString contacts;
        for (const Term& t : b) {
            const QString contact = termContact(c, t, source);
            if (!contacts.isEmpty())
                contacts += contact.startsWith(QLatin1Char('~')) ? QStringLiteral(";&") : QStringLiteral(";&&");
            contacts += contact;
        }
        branch(contacts, timed);
    }
    if (unknown) warn(QStringLiteral("tiene un enlace desconocido en su condición: se omite lo que le sigue"));
}

// A text with one blank less in each of its runs of `length` blanks.
QString shortenRuns(const QString& text, qsizetype length) {
    QString out;
    out.reserve(text.size());
    qsizetype run = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text.at(i) == QLatin1Char(' ')) {
            ++run;
            continue;
        }
        out += QString(run == length ? run - 1 : run, QLatin1Char(' '));
        run = 0;
        if (i < text.size()) out += text.at(i);
    }
    return out;
}

// A warnings line as printed within `room` in the picture's font: whole when it fits; else with its runs of blanks
// shortened, the longest first, when that is enough; else broken at its blanks into lines that fit, a word wider
// than the room broken where the room ends.
QStringList fitted(const LadderCanvas& picture, const QString& line, double room) {
    if (picture.textWidth(line) <= room) return {line};
    QString squeezed = line;
    for (;;) {
        qsizetype longest = 0;
        for (qsizetype i = 0, run = 0; i < squeezed.size(); ++i) {
            run = squeezed.at(i) == QLatin1Char(' ') ? run + 1 : 0;
            longest = qMax(longest, run);
        }
        if (longest < 2) break;
        squeezed = shortenRuns(squeezed, longest);
        if (picture.textWidth(squeezed) <= room) return {squeezed};
    }
    QStringList lines;
    QString current;
    for (QString word : squeezed.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString joined = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
        if (picture.textWidth(joined) <= room) {
            current = joined;
            continue;
        }
        if (!current.isEmpty()) lines << current;
        while (word.size() > 1 && picture.textWidth(word) > room) {
            qsizetype cut = word.size() - 1;
            while (cut > 1 && picture.textWidth(word.left(cut)) > room) --cut;
            lines << word.left(cut);
            word.remove(0, cut);
        }
        current = word;
    }
    if (!current.isEmpty()) lines << current;
    return lines;
}

}  // namespace

// ---- Warnings --------------------------------------------------------------------------------------------------

void LadderConverter::Avisosladder(const QString& pstrComando, LadderCanvas* picture, double x, double y,
                                   double right) {
    const QString command = Left(pstrComando, 3);
    const QString text = Mid(pstrComando, 5);
    if (command == QLatin1String("NEW")) {
        m_warnings = text;
    } else if (command == QLatin1String("LNK")) {
        m_warnings += text;
    } else if (command == QLatin1String("ADD")) {
        // Appended in place: a long conversion adds thousands of lines, and a copy per line grows quadratically.
        if (!m_warnings.isEmpty()) m_warnings += kCrLf;
        m_warnings += text;
    } else if (command == QLatin1String("MSG") && picture) {
        picture->fontName = QStringLiteral("Arial Narrow");
        picture->fontSize = 10;
        picture->fontBold = true;
        picture->currentY = y;
        if (m_warnings.isEmpty()) return;
        for (const QString& line : m_warnings.split(kCrLf)) {
            // Lines under a picture of known height show nothing: they are printed as they stand.
            const bool shows = right > x && (picture->height() <= 0 || picture->currentY < picture->height());
            for (const QString& part : shows ? fitted(*picture, line, right - x) : QStringList{line}) {
                picture->currentX = x;
                picture->print(part);
            }
        }
    }
}

// ---- Conversion ------------------------------------------------------------------------------------------------

QString LadderConverter::Convierteladder(const QString& pstrAplicacion) {
    const QString& app = pstrAplicacion;
    Avisosladder(QStringLiteral("NEW:") + kBanner);
    QString listing;
    QString flags;
    QString edges;
    qsizetype start = 0;

    for (int cycle = 0; cycle < kMaxTasks; ++cycle) {
        TaskListing task;
        ConversionState conversion{*this, task, flags, edges};
        bool found = false;

        // First reading: the task, its states and its outputs.
        LineReader first(app, start);
        QStringView line;
        while (first.next(line)) {
            if (line.startsWith(u"<;TSK")) {
                task = TaskListing();
                task.key = line.mid(2, 6).toString();
                task.name = recordFields(line).at(0);
                task.title = QStringLiteral("MS;DIAGRAMA LADDER DE LA TAREA  [ ") + task.name +
                             QStringLiteral(" ] ... ... ... (Ver Avisos al final del LADDER)") + kCrLf;
                found = true;
            } else if (line.startsWith(u"<:TOT")) {
                const QString pin = recordFields(line).at(0);
                for (const char* code : {"QT;", "QS;", "QR;"}) task.coils += QLatin1String(code) + pin + kCrLf;
            } else if (line.startsWith(u"<;EST")) {
                const QString state = line.mid(5, 3).toString();
                const QString bit = stateBit(state, line.mid(11, 3).toString());
                const bool ordinary = number(state) <= 300;
                if (ordinary) task.highest = qMax(task.highest, static_cast<int>(number(Right(state, 2))));
                if (findLine(task.sets, QStringLiteral("ST;") + bit) >= 0) {
                    // Two states named by the same bit share its rungs.
                    Avisosladder(QStringLiteral("ADD:Aviso ... El estado ") + state + QStringLiteral(" de la tarea ") +
                                 task.name + QStringLiteral(" comparte el bit ") + bit +
                                 QStringLiteral(" con otro estado"));
                } else {
                    task.sets += QStringLiteral("ST;") + bit;
                    if (ordinary && Right(state, 2) == QLatin1String("00"))
                        task.sets += QStringLiteral(";**") + kStartFlag;
                    task.sets += kCrLf;
                }
                if (ordinary && findLine(task.resets, QStringLiteral("RS;") + bit) < 0)
                    task.resets += QStringLiteral("RS;") + bit + kCrLf;
            } else if (found && line.startsWith(u"</TSK") && line.mid(2, 6) == task.key) {
                break;
            }
        }
        if (!found) break;

        // Second reading: origins, maneuvers and transitions.
        LineReader second(app, start);
        start = app.size();
        while (second.next(line)) {
            if (line.startsWith(u"<:ORG")) {
                const QStringList f = recordFields(line);
                const QString target = keyBit(f.at(0));
                // Origin 000 is the task's start, whatever its label; every other one enters its state from any
                // state, as the build and the task simulator read them. A locked one is left out.
                if (line.mid(5, 3) == u"000" || target.isEmpty() || locked(f, kTransitionLock)) continue;
                const QString where = QStringLiteral("El origen ") + line.mid(5, 3).toString() +
                                      QStringLiteral(" de la tarea ") + task.name;
                const QString taskDigits = Right(Mid(f.at(0), 11, 3), 2);
                // An origin takes logic tests only: it sets its state and resets every other one.
                convertCondition(
                    conversion, tokens(f.at(4)), where, QString(), true, 0, [&](const QString& operand, bool) {
                        Insertavarkop(QStringLiteral("ST;") + target, operand, task.sets, QString());
                        for (int s = 0; s <= task.highest; ++s) {
                            const QString bit = QStringLiteral("E") + ZeroFill(s, 2) + QStringLiteral("T") + taskDigits;
                            if (bit != target)
                                Insertavarkop(QStringLiteral("RS;") + bit, operand, task.resets, QString());
                        }
                    });
            } else if (line.startsWith(u"<:MNB")) {
                const QStringList f = recordFields(line);
                if (locked(f, kManeuverLock)) continue;
                const QString state = line.mid(11, 3).toString();
                const QString bit = stateBit(state, line.mid(17, 3).toString());
                if (number(state) > 300)
                    Insertavarkop(QStringLiteral("ST;") + bit,
                                  state.startsWith(QLatin1Char('7')) ? kStartFlag : kAlwaysTrue, task.sets, QString());
                const QStringList t = tokens(f.at(1));
                const QString op = t.at(2);
                const QString target = targetName(t.at(1));
                if (Left(op, 9) == QLatin1String("FNC.LET.=")) {
                    const QString complement = Mid(t.at(3), 5);
                    const QString code = complement == QLatin1String("SON001.$SET")     ? QStringLiteral("QS;")
                                         : complement == QLatin1String("SON002.$RESET") ? QStringLiteral("QR;")
                                                                                        : QStringLiteral("QT;");
                    Insertavarkop(code + target, bit, task.coils, QString());
                } else if (Left(op, 9) == QLatin1String("FNC.ASG.=") && Mid(op, 9, 2) == QLatin1String("=!")) {
                    // A function call: its name ends in its parameter count, the first parameter being the target.
                    const QString call = Trim(QString(op).remove(QLatin1Char('(')));
                    const int count = static_cast<int>(Val(Right(call, 1)));
                    QString operand = bit;
                    for (int i = 3; i <= count + 1; ++i)
                        operand += QStringLiteral(";##") + withoutDollars(tokenText(at(t, i)));
                    Insertavarkop(QStringLiteral("FN;") + target + QStringLiteral(";%%") + UCase(Mid(call, 11)),
                                  operand, task.coils, QStringLiteral("ADDVAR"));
                } else if (Left(op, 9) == QLatin1String("FNC.ASG.=")) {
                    Insertavarkop(QStringLiteral("FN;") + target + QStringLiteral(";%%LOAD"),
                                  bit + QStringLiteral(";##") + withoutDollars(tokenText(t.at(3))), task.coils,
                                  QStringLiteral("ADDVAR"));
                }
            } else if (line.startsWith(u"<:TRN")) {
                const QStringList f = recordFields(line);
                if (locked(f, kTransitionLock)) continue;
                if (Mid(f.at(0), 2, 6) == QLatin1String("DTN006")) Avisosladder(kReturnWarning);
                const QString source = stateBit(line.mid(11, 3).toString(), line.mid(17, 3).toString());
                const QString target = keyBit(f.at(0));
                const QString where = QStringLiteral("La transición ") + line.mid(5, 3).toString() +
                                      QStringLiteral(" del estado ") + line.mid(11, 3).toString() +
                                      QStringLiteral(" de la tarea ") + task.name;
                // The state's own contact is in series, unless a timer that the state runs stands for it.
                convertCondition(conversion, tokens(f.at(4)), where, source, false, 1,
                                 [&](const QString& operand, bool timed) {
                                     // A return to the previous state names no state bit: nothing is set for it.
                                     if (!target.isEmpty())
                                         Insertavarkop(QStringLiteral("ST;") + target,
                                                       timed ? operand : operand + QStringLiteral(";&&") + source,
                                                       task.sets, QString());
                                     Insertavarkop(QStringLiteral("RS;") + source, operand, task.resets, QString());
                                 });
            } else if (line.startsWith(u"</TSK") && line.mid(2, 6) == task.key) {
                start = second.position();
                break;
            }
        }

        listing += task.title + task.compares + task.sets + task.resets + task.timers + task.coils;
    }
    return listing;
}
