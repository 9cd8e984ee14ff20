// Display texts of the task editor: what the application view and one task window show, composed from the
// application text. These operations only read the text; they never change the model.
#define QT_USE_QSTRINGBUILDER  // concatenations build each text in one allocation
#include "store/classcore.h"

#include <vector>

#include "platform/basictext.h"
#include "store/coretext.h"
#include "store/modulegral.h"

using namespace txt;
using namespace coretext;

namespace {

const QString kBar = QString(QChar(0xA6));  // "¦", the item separator of display items
const QString kPipe = QStringLiteral("|");

// A coordinate of the position list: five characters, the last ones of the zero-filled text; a negative
// number keeps its sign in front ("-0100") instead of becoming "0-100".
QString positionText(const QString& value) {
    const double v = Val(value);
    if (v < 0) return ZeroFill(RoundEven(v), 5);
    return Modulegral::Rellenacinco(value);
}

}  // namespace

void Classcore::Recorreregistros(const QString& prefix, const QString& block, int from, int limit,
                                 const std::function<bool(const QString&, const QStringList&, int)>& visit) {
    const QStringView text(m_corefile);
    if (limit > 0 && text.left(limit).indexOf(QString(kLfLt + block + QLatin1Char('>')), from) < 0) return;
    const QString next = kLfLt + prefix;
    int pos = 0;
    int end = 0;
    QString key;
    for (int n = 0; n < 1000; ++n) {
        int lineEnd = Buscaregistro(prefix, block, pos, end, key, from);
        if (lineEnd == 0) return;
        const QString fieldText = Leelinea(lineEnd, end);
        if (!visit(key, Split(fieldText, kPipe), lineEnd)) return;
        // The walk ends with the block: the search for a further record never runs on past its closing line.
        if (text.left(end).indexOf(next, lineEnd) < 0) return;
    }
}

QString Classcore::Listacolumna(const QString& kind, const QString& label, QString& list) {
    const bool reconnect = !list.isEmpty();
    QString result;
    int n = 0;
    Recorreregistros(QLatin1Char(':') + kind, kind, 0, 0, [&](const QString& key, const QStringList& f, int) {
        if (f.size() < 2 || f.at(0).isEmpty()) return false;
        const QString k = Mid(key, 2);
        result += kPipe + label + QLatin1Char('_') + QString::number(n) + kBar + k + QLatin1Char(';') + f.at(0) + kBar +
                  k + QLatin1Char(';');
        const QString link = field(f, 3);
        if (reconnect && Len(link) > 12) list += kPipe + k + QLatin1Char('=') + Mid(link, 2);
        ++n;
        return true;
    });
    return Mid(result, 2);
}

QString Classcore::Bloquestareas(QString& connections, QString& docrefs) {
    QString blocks;
    Recorreregistros(
        QStringLiteral(";TSK"), QStringLiteral("TSK"), 0, 0,
        [&](const QString& key, const QStringList& f, int lineEnd) {
            if (f.size() < 2 || f.at(0).isEmpty()) return false;
            m_lineasTarea.insert(key, InStrRev(m_corefile, kLfLt + key + QLatin1Char('>'), lineEnd));
            const QString id = Mid(key, 2);
            const int taskEnd = InStr(m_corefile, kCrLfClose + id + QLatin1Char('>'), lineEnd);
            QString part = QStringLiteral("<!>") + field(f, 2) + kPipe + field(f, 3) + kPipe + f.at(0) + kBar +
                           QStringLiteral("FBK") + Right(key, 3);

            // The drawing of the task's own documentation block: a "DO$=" that comes before the block's closing
            // marker (a later one belongs to a state or another task).
            QString drawing = QStringLiteral("XXX000");
            const int marker = InStr(m_corefile, QStringLiteral("/DOC000") + id, lineEnd);
            const int doc =
                marker > 0 ? static_cast<int>(QStringView(m_corefile).left(marker).indexOf(u"DO$=", lineEnd)) + 1 : 0;
            if (doc > 0) drawing = Mid(m_corefile, doc + 4, 6);
            docrefs += key + QLatin1Char('=') + drawing;

            // Input pins, output pins and connection records of the task.
            const auto pins = [&](const QString& kind, bool output) {
                QString text;
                Recorreregistros(QLatin1Char(':') + kind, kind + id, lineEnd, taskEnd,
                                 [&](const QString& pin, const QStringList& p, int) {
                                     if (p.size() < 2 || p.at(0).isEmpty()) return false;
                                     const QString link = field(p, 3);
                                     text += QLatin1Char(';') + p.at(0) + kBar + Mid(pin, 2) + kBar + Mid(link, 2);
                                     if (!link.isEmpty()) {
                                         if (!output)
                                             connections += kPipe + pin + QLatin1Char('=') + link;
                                         else if (Mid(link, 2, 3) != QLatin1String("VRI"))
                                             connections += kPipe + link + QLatin1Char('=') + pin;
                                     }
                                     return true;
                                 });
                part += kPipe + Mid(text, 2);
            };
            pins(QStringLiteral("TIN"), false);
            pins(QStringLiteral("TOT"), true);
            Recorreregistros(QStringLiteral(":CNX"), QStringLiteral("CNX") + id, lineEnd, taskEnd,
                             [&](const QString&, const QStringList& c, int) {
                                 if (c.size() < 2 || c.at(0).isEmpty()) return false;
                                 if (!field(c, 3).isEmpty())
                                     connections += kPipe + field(c, 5) + QLatin1Char('=') + field(c, 3);
                                 return true;
                             });
            blocks += part;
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

QString Classcore::Getsec(const QString& pstrTask, QString& pstrSecuence, QString& pstrPoslist, QString& pstrProps) {
    const QString marker = kLfLt + pstrTask + QLatin1Char('>');
    const int seen = m_lineasTarea.value(pstrTask, 0);
    const bool still = seen > 0 && QStringView(m_corefile).mid(seen - 1, marker.size()) == marker;
    int start = 0;
    int lineEnd = 0;
    const QString taskText = Leeregistro(pstrTask, start, lineEnd, still ? seen - 1 : 0);
    if (start == 0) return QString();
    m_lineasTarea.insert(pstrTask, start - Len(marker));
    const QStringList t = Split(taskText, kPipe);
    const QString id = Mid(pstrTask, 2);

    QString geometry = field(t, 7);
    if (geometry.isEmpty()) geometry = QStringLiteral("3000;2000;10000;7000");
    pstrProps = field(t, 8) + kPipe;
    QString sequence = Replace(geometry, QStringLiteral(";"), kPipe) + kPipe + field(t, 13) + kPipe + pstrTask + kPipe +
                       field(t, 0) + QStringLiteral(" - ") + field(t, 11) + kPipe + field(t, 12);

    const auto entry = [](const QStringList& f, const QString& third, const QString& key) -> QString {
        return kPipe + field(f, 1) + kPipe + field(f, 2) + kPipe + third + kPipe + key + kPipe + field(f, 0) + kPipe +
               field(f, 4) + kPipe + field(f, 6) + kPipe;
    };

    const int taskEnd = InStr(m_corefile, kCrLfClose + id + QLatin1Char('>'), lineEnd);
    QString result;
    Recorreregistros(QStringLiteral(":ORG"), QStringLiteral("ORG") + id, lineEnd, taskEnd,
                     [&](const QString& key, const QStringList& f, int) {
                         if (f.size() < 2 || f.at(0).isEmpty()) return false;
                         result +=
                             entry(f, Right(QLatin1Char('0') + field(f, 3), 1) + QLatin1Char(':') + field(f, 5), key);
                         return true;
                     });

    // The states first, then each state's maneuvers and transitions, looked for before the next state's line.
    struct State {
        QString key;
        QStringList fields;
        int lineEnd;
    };
    std::vector<State> states;
    Recorreregistros(QStringLiteral(";EST"), QStringLiteral("EST") + id, lineEnd, taskEnd,
                     [&](const QString& key, const QStringList& f, int stateEnd) {
                         states.push_back(State{key, f, stateEnd});
                         return true;
                     });
    QString positions;
    for (size_t i = 0; i < states.size(); ++i) {
        const State& st = states[i];
        const QStringList& f = st.fields;
        const QString state = Mid(st.key, 2);
        const int limit = i + 1 < states.size() ? states[i + 1].lineEnd : taskEnd;
        sequence += QStringLiteral("<$>") + field(f, 1) + kPipe + field(f, 2) + kPipe + st.key + kPipe + field(f, 0);
        positions +=
            kPipe + positionText(field(f, 1)) + QLatin1Char(':') + positionText(field(f, 2)) + QLatin1Char('=') + state;
        Recorreregistros(QStringLiteral(":MNB"), QStringLiteral("MNB") + state, st.lineEnd, limit,
                         [&](const QString& mnb, const QStringList& m, int) {
                             if (m.size() < 2 || m.at(1).isEmpty()) return false;
                             sequence += kPipe + mnb + kPipe + m.at(1) + kPipe + field(m, 4);
                             return true;
                         });
        Recorreregistros(QStringLiteral(":TRN"), QStringLiteral("TRN") + state, st.lineEnd, limit,
                         [&](const QString& trn, const QStringList& r, int) {
                             if (r.size() < 2 || r.at(0).isEmpty()) return false;
                             result += entry(r, field(r, 3), trn);
                             return true;
                         });
    }

    pstrSecuence = sequence;
    pstrPoslist += positions;
    return result;
}
