#include "drawing/ladderconvert.h"

#include <QStringList>
#include <QStringView>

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

// The fields of a record line after its key, each missing one read as "".
QStringList recordFields(QStringView line) {
    const qsizetype gt = line.indexOf(QLatin1Char('>'));
    const QString body = gt < 0 ? QString() : line.mid(gt + 1).toString();
    return Split(body + QStringLiteral("||||||"), QStringLiteral("|"));
}

// The tokens of a condition or action list, tokens 0 to 5 always present.
QStringList tokens(const QString& list) { return Split(list + QStringLiteral(";;;;;"), QStringLiteral(";")); }

QString at(const QStringList& list, int i) { return i >= 0 && i < list.size() ? list.at(i) : QString(); }

// The text of a condition, argument or complement token: from its 12th character.
QString tokenText(const QString& token) { return Mid(token, 12); }

// The name an action writes: its variable token's text without the "$" that leads a variable's name.
QString targetName(const QString& token) {
    const QString name = tokenText(token);
    return name.startsWith(QLatin1Char('$')) ? name.mid(1) : name;
}

QString withoutDollars(const QString& s) { return QString(s).remove(QLatin1Char('$')); }

// The state bit of a state or block number and a task number (three digits each): ordinary states keep the last
// two digits of their number, the special blocks above 300 the first two.
QString stateBit(const QString& state, const QString& task) {
    const QString digits = Val(state) > 300 ? Left(state, 2) : Right(state, 2);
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
        qsizetype end = m_text.indexOf(kCrLf, m_pos);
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
    int highest = 0;  // the highest ordinary state number seen, by its last two digits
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
    qsizetype next = pstrListado.indexOf(kCrLf, after);
    next = next < 0 ? pstrListado.size() : next + 2;
    int branches = 0;
    while (next < pstrListado.size() && QStringView(pstrListado).mid(next, 2) == code) {
        if (++branches >= kMaxBranches) {
            Avisosladder(QStringLiteral("ADD:Aviso ... El renglón ") + pstrPatron +
                         QStringLiteral(" no admite más de %1 ramas en paralelo: se omite ").arg(kMaxBranches) +
                         pstrVarkop);
            return;
        }
        const qsizetype end = pstrListado.indexOf(kCrLf, next);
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

// ---- Warnings --------------------------------------------------------------------------------------------------

void LadderConverter::Avisosladder(const QString& pstrComando, LadderCanvas* picture, double x, double y) {
    const QString command = Left(pstrComando, 3);
    const QString text = Mid(pstrComando, 5);
    if (command == QLatin1String("NEW")) {
        m_warnings = text;
    } else if (command == QLatin1String("LNK")) {
        m_warnings += text;
    } else if (command == QLatin1String("ADD")) {
        m_warnings = m_warnings.isEmpty() ? text : m_warnings + kCrLf + text;
    } else if (command == QLatin1String("MSG") && picture) {
        picture->fontName = QStringLiteral("Arial Narrow");
        picture->fontSize = 10;
        picture->fontBold = true;
        picture->currentY = y;
        if (m_warnings.isEmpty()) return;
        for (const QString& line : m_warnings.split(kCrLf)) {
            picture->currentX = x;
            picture->print(line);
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
                const bool ordinary = Val(state) <= 300;
                if (ordinary) task.highest = qMax(task.highest, static_cast<int>(Val(Right(state, 2))));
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
                const QStringList cond = tokens(f.at(4));
                const QString target = keyBit(f.at(0));
                if (f.at(5) != QLatin1String("Todos") || cond.at(2) != QLatin1String("CND.LOG.?") || target.isEmpty())
                    continue;
                const QString operand = tokenText(cond.at(1));
                Insertavarkop(QStringLiteral("ST;") + target, operand, task.sets, QString());
                const QString taskDigits = Right(Mid(f.at(0), 11, 3), 2);
                for (int s = 0; s <= task.highest; ++s) {
                    const QString bit = QStringLiteral("E") + ZeroFill(s, 2) + QStringLiteral("T") + taskDigits;
                    if (bit != target) Insertavarkop(QStringLiteral("RS;") + bit, operand, task.resets, QString());
                }
            } else if (line.startsWith(u"<:MNB")) {
                const QString state = line.mid(11, 3).toString();
                const QString bit = stateBit(state, line.mid(17, 3).toString());
                if (Val(state) > 300)
                    Insertavarkop(QStringLiteral("ST;") + bit,
                                  state.startsWith(QLatin1Char('7')) ? kStartFlag : kAlwaysTrue, task.sets, QString());
                const QStringList t = tokens(recordFields(line).at(1));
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
                if (Mid(f.at(0), 2, 6) == QLatin1String("DTN006")) Avisosladder(kReturnWarning);
                const QString source = stateBit(line.mid(11, 3).toString(), line.mid(17, 3).toString());
                const QString target = keyBit(f.at(0));
                const QStringList cond = tokens(f.at(4));
                const QString op = cond.at(2);
                const QString operand = tokenText(cond.at(1));
                const QString argument = tokenText(cond.at(3));
                QString setOperand;
                QString resetOperand;
                if (op == QLatin1String("CND.LOG.?")) {
                    const QString kind = Mid(cond.at(3), 5, 6);
                    if (kind == QLatin1String("ASC002")) {
                        QString flag = Getnewedge(edges, operand, flags);
                        if (flag.startsWith(QLatin1String("N:"))) {
                            flag = flag.mid(2);
                            task.compares += QStringLiteral("EG;") + flag + QStringLiteral(";**") + operand + kCrLf;
                            Avisosladder(kEdgeWarning);
                        }
                        setOperand = flag + QStringLiteral(";&&") + source;
                        resetOperand = flag;
                    } else if (kind == QLatin1String("OFF001")) {
                        setOperand = QLatin1Char('~') + operand + QStringLiteral(";&&") + source;
                        resetOperand = QLatin1Char('~') + operand;
                    } else {
                        setOperand = operand + QStringLiteral(";&&") + source;
                        resetOperand = operand;
                    }
                } else if (op == QLatin1String("CND.CMP.>=") && cond.at(1) == QLatin1String("OPR.TST000.Tiempo")) {
                    const QString timer = QStringLiteral("TIM") + Mid(source, 2);
                    task.timers += QStringLiteral("TM;") + timer + QStringLiteral(";**") + source +
                                   QStringLiteral(";==") + argument + kCrLf;
                    setOperand = timer;
                    resetOperand = timer;
                } else if (op == QLatin1String("CND.CMP.>=") || op == QLatin1String("CND.CMP.<=") ||
                           op == QLatin1String("CND.CMP.>") || op == QLatin1String("CND.CMP.<") ||
                           op == QLatin1String("CND.CMP.==") || op == QLatin1String("CND.CMP.!=")) {
                    const QString flag = Getnewflag(flags, QStringLiteral("NEW"));
                    task.compares += QStringLiteral("EP;") + flag + QStringLiteral(";%%") + Mid(op, 9) +
                                     QStringLiteral(";##") + operand + QStringLiteral(";##") + argument + kCrLf;
                    setOperand = flag + QStringLiteral(";&&") + source;
                    resetOperand = flag;
                } else {
                    continue;
                }
                // A return to the previous state names no state bit: nothing is set for it.
                if (!target.isEmpty()) Insertavarkop(QStringLiteral("ST;") + target, setOperand, task.sets, QString());
                Insertavarkop(QStringLiteral("RS;") + source, resetOperand, task.resets, QString());
            } else if (line.startsWith(u"</TSK") && line.mid(2, 6) == task.key) {
                start = second.position();
                break;
            }
        }

        listing += task.title + task.compares + task.sets + task.resets + task.timers + task.coils;
    }
    return listing;
}
