// Load-time upgrades: files of older versions are upgraded step by step by their version value, and every load
// merges the library's property groups and a few fixed settings into the application. The order of the steps is
// part of the contract: later steps find what earlier ones made.
#include "store/classcore.h"

#include "platform/basictext.h"
#include "ports/dialogport.h"
#include "ports/loadsaveport.h"
#include "store/coretext.h"
#include "store/modulegral.h"
#include "store/modulegral_version.h"

using namespace txt;
using namespace coretext;

namespace {

const QString kRemovedGroups = QStringLiteral("FUN|RUT|OPC|ESP|AGM|SYS|KYB|VIS|FNE");
const QString kMergedGroups = QStringLiteral(
    "BHV;CLK;PLS;SON;BOL;INP;OUT;FUN;CMD;AJS;ROM;RDR;MON;ATR;EVN;TRZ;SIP;SOT;EIP;EOT;SHD;SYS;DVC;MDB;CPR;ESP;AGM;"
    "MCR;OPC;KTE;TBL;HID;MDV;FIL;GEN;FNE");

// Replaces every occurrence, left to right and without overlapping; true when something was replaced.
bool replaceAll(QString& text, const QString& find, const QString& with) {
    if (!text.contains(find)) return false;
    text.replace(find, with);
    return true;
}

// Removes, at most 1000 times, the blocks that open on a line CR LF open and close on a line CR LF close,
// each from its opening line through its closing line and the CR LF after it. The walk goes on from pos and
// leaves in it where it ended (0 after the last block). True when a block was removed.
bool removeBlocks(QString& text, const QString& open, const QString& close, int& pos) {
    bool removed = false;
    for (int n = 0; n < 1000; ++n) {
        const int a = InStr(text, kCrLf + open, pos + 1);
        if (a == 0) {
            pos = 0;
            break;
        }
        pos = a;
        const int b = InStr(text, kCrLf + close, a + 1);
        if (b == 0) break;
        const int e = InStr(text, kCrLf, b + 2);
        if (e == 0) break;
        text.remove(a + 1, e - a);
        removed = true;
        pos = a - 1;  // a block right after the removed one is found next
    }
    return removed;
}

}  // namespace

void Classcore::Actualizaversion() {
    const int version = ValInt(Modulegral::Versionprograma(QStringLiteral("VAL"), m_version));
    upgradeFirstPass(version);
    mergeLibrary(version >= ValInt(Modulegral::Versionprograma(QStringLiteral("VAL"))));
    upgradeSecondPass(version);
}

// ---- First pass: files of older versions -------------------------------------------------------------------------

void Classcore::upgradeFirstPass(int version) {
    if (version < 223) {
        Convierteterminales();
        replaceAll(m_corefile, QStringLiteral("CPL.SON000.Activar"), QStringLiteral("CPL.SON000.$ON"));
        replaceAll(m_corefile, QStringLiteral(".BHV001.Once;"), QStringLiteral(".BHV001.Initializing;"));
        Quitarregistro(QStringLiteral(":INP008"), QStringLiteral("INP"), -1, 0);
    }

    if (version < 230) {
        // Task code blocks get the code template as their body.
        int pos = 0;
        for (int n = 0; n < 100; ++n) {
            const QString number = Modulegral::Rellenatres(QString::number(n));
            int lineend = 0;
            if (Claveregistro(QStringLiteral(";CODTSK") + number, pos, lineend).isEmpty() || lineend == 0) break;
            const int close = InStr(m_corefile, QStringLiteral("</CODTSK") + number, lineend);
            if (close > lineend + 2) {
                QString name;
                QString complement;
                const QString code = Plantillaregistro(QStringLiteral("CODE"), name, complement);
                m_corefile.replace(lineend + 1, close - 2 - (lineend + 2), code);
            }
            pos = lineend;
        }
    }

    if (version < 322) {
        static const char* const kOperators[][2] = {
            {"LNK.LVL000. !!", "LNK.LVL000. or"}, {"LNK.LVL000. &&", "LNK.LVL000. an"},
            {"FNC.ASG.I=", "FNC.ASG.or="},        {"FNC.ASG.Y=", "FNC.ASG.an="},
            {"FNC.ASG.^=", "FNC.ASG.xr="},        {"CND.CMP.=y", "CND.CMP.an"},
            {"CPR006.=y", "CPR006.an"},           {"OPC006.&&", "OPC006.an"},
            {"OPC007.\\", "OPC007.or"},           {"OPC008.^", "OPC008.xr"}};
        for (const auto& op : kOperators) replaceAll(m_corefile, QString::fromUtf8(op[0]), QString::fromUtf8(op[1]));
        for (const char* flag : {"|G|", "|A|", "|R|"})
            replaceAll(m_corefile, QString::fromUtf8(flag), QStringLiteral("||"));
    }

    if (version < 325) {
        // An origins block after the connections block of every task that has none.
        int pos = 0;
        QString seen;
        for (int n = 0; n < 24; ++n) {
            const int states = InStr(m_corefile, kCrLfLt + QStringLiteral("ESTTSK"), pos + 1);
            if (states == 0) break;
            pos = states;
            const QString task = Mid(m_corefile, states + 9, 3);
            if (seen.contains(QLatin1Char('|') + task + QLatin1Char('|'))) continue;
            seen += QLatin1Char('|') + task + QLatin1Char('|');
            const int connections = InStrRev(m_corefile, kCrLfClose + QStringLiteral("CNXTSK") + task, states);
            if (connections == 0) continue;
            const int at = connections + Len(kCrLfClose) + 9;  // the ">" after the task number
            if (Mid(m_corefile, at, states - at).contains(QStringLiteral("<ORGTSK"))) continue;
            const QString block = kCrLf + QStringLiteral("<ORGTSK") + task + QStringLiteral(">Orígenes") + kCrLf +
                                  QStringLiteral("<:ORG000TSK") + task + QStringLiteral(">;EST000TSK") + task +
                                  QStringLiteral(
                                      "|6000|1600||(;OPR.TST000.Tiempo;CND.CMP.>=;ARG.CTI001.0.2;); __|"
                                      "Inicio|||") +
                                  kCrLf + QStringLiteral("</ORGTSK") + task + QLatin1Char('>');
            m_corefile.insert(at, block);
            pos += Len(block);
        }
    }

    if (version < 341) {
        // The textual functions' block, and no task code blocks any more.
        if (InStr(m_corefile, kCrLfLt + QStringLiteral("COD>")) == 0) {
            const int tasks = InStr(m_corefile, kCrLfLt + QStringLiteral("TSK>"));
            if (tasks > 0) {
                QString name = QStringLiteral("Temporal");
                QString complement =
                    QStringLiteral("|void|void||VOD003.$Void|VOD003.$Void|VOD003.$Void|VOD003.$Void||||||||");
                const QString block = QStringLiteral("<COD>") + kCrLf +
                                      Plantillaregistro(QStringLiteral(";COD000"), name, complement) + kCrLf +
                                      QStringLiteral("</COD>") + kCrLf;
                m_corefile.insert(tasks + 1, block);
            }
        }
        int pos = 0;
        for (int n = 0; n < 24; ++n) {
            const int a = InStr(m_corefile, kCrLfLt + QStringLiteral(";CODTSK"), pos + 1);
            if (a == 0) break;
            const int b = InStr(m_corefile, kCrLfClose + QStringLiteral("CODTSK"), a + 1);
            if (b == 0) break;
            const int e = InStr(m_corefile, kCrLf, b + 2);
            const int end = e > 0 ? e : Len(m_corefile) + 1;
            m_corefile.remove(a - 1, end - a);
            pos = a - 1;
        }
    }
}

// ---- Every load: the library's groups and the fixed settings ------------------------------------------------------

void Classcore::mergeLibrary(bool current) {
    const QStringList cut = Quitagrupos(kRemovedGroups);
    const QStringList merged = Split(kMergedGroups, QStringLiteral(";"));
    // A group block cut short, its closing line lost, is taken out or closed, and completed from the library.
    const auto noteCut = [&](const QString& title) {
        if (current) m_loadRepairs << title + QStringLiteral(": se completó el grupo, que estaba cortado");
    };

    for (const QString& group : merged) {
        const QString opening = kCrLfLt + group + QLatin1Char('>');
        const int at = InStr(m_lib.rsc, opening);
        if (at == 0) continue;
        const int start = at + Len(opening);
        const int eol = InStr(m_lib.rsc, kCrLf, start);
        const QString caption = Trim(eol > 0 ? Mid(m_lib.rsc, start, eol - start) : Mid(m_lib.rsc, start));
        if (!caption.isEmpty()) Guardapropgrupo(group, caption, QStringLiteral("ACTUAL"), 0);
        if (eol == 0) continue;
        const int close = InStr(m_lib.rsc, kCrLfClose + group + QLatin1Char('>'), eol);
        if (close == 0) continue;
        const QString body = Mid(m_lib.rsc, eol, close - eol);
        if (!body.contains(kCrLfLt + QLatin1Char(':'))) continue;
        const QString deflt = caption.startsWith(QLatin1Char('=')) ? Mid(caption, 2) : QString();
        const QString title = Item(caption.startsWith(QLatin1Char('=')) ? deflt : caption, 0, QStringLiteral("|"));
        if (Fusionagrupo(group, QStringLiteral("IFZ"), body, deflt) || cut.contains(group))
            noteCut(title.isEmpty() ? group : title);
    }

    // The automaton configuration, as group AUT.
    QString config = kCrLf;
    const int cfg = InStr(m_lib.rsc, kCrLfLt + QStringLiteral(":AUTCFG>"));
    if (cfg > 0) {
        const int eol = InStr(m_lib.rsc, kCrLf, cfg + 2);
        config = Trim(eol > 0 ? Mid(m_lib.rsc, cfg, eol - cfg) : Mid(m_lib.rsc, cfg)) + kCrLf;
    }
    if (Fusionagrupo(QStringLiteral("AUT"), QStringLiteral("IFZ"), config, QString())) noteCut(QStringLiteral("AUT"));

    // The groups taken afresh from the library stand last in the interface, in the order of the merge: where the
    // merge made another group after them, the next load, which takes them out and makes them again at the end,
    // would find the application in another order.
    const int ifz = InStr(m_corefile, kLfLt + QStringLiteral("IFZ>"));
    const int ifzClose = ifz > 0 ? InStr(m_corefile, kCrLfClose + QStringLiteral("IFZ>"), ifz) : 0;
    if (ifzClose > 0) {
        // From the interface's opening line through the CR LF before its closing line.
        const QString block = m_corefile.mid(ifz, ifzClose + 1 - ifz);
        const QStringList removed = Split(kRemovedGroups, QStringLiteral("|"));
        QString kept = block;
        QString afresh;
        for (const QString& group : merged) {
            if (!removed.contains(group)) continue;
            const qsizetype line = kept.indexOf(kLfLt + group + QLatin1Char('>'));
            const qsizetype close = line < 0 ? -1 : kept.indexOf(kCrLfClose + group + QLatin1Char('>'), line);
            const qsizetype eol = close < 0 ? -1 : kept.indexOf(kCrLf, close + 2);
            if (eol < 0) continue;
            const qsizetype end = eol + 2;  // after the CR LF that ends its closing line
            afresh += QStringView(kept).mid(line + 1, end - line - 1);
            kept.remove(line + 1, end - line - 1);
        }
        kept += afresh;
        if (kept != block) m_corefile.replace(ifz, Len(block), kept);
    }

    // The application record has its 32 fields.
    if (!Regpropval(QStringLiteral("APP"), QStringLiteral("ALL")).contains(QLatin1Char('|')))
        Regpropsave(QStringLiteral("APP"), QStringLiteral("|||||||||||"), 0, 0, QString(), 31);

    // The simulator's pseudo-code.
    QString pseudo;
    const int sms = InStr(m_lib.rsc, kCrLfLt + QStringLiteral("SMS>"));
    if (sms > 0) {
        const int eol = InStr(m_lib.rsc, kCrLf, sms + 2);
        if (eol > 0) {
            const int close = InStr(m_lib.rsc, QStringLiteral("</SMS>"), eol);
            pseudo = Trim(close > 0 ? Mid(m_lib.rsc, eol, close - eol) : Mid(m_lib.rsc, eol));
        }
    }
    loadSave().Fijapseudocodigo(pseudo);

    convertTables(QStringLiteral(":TBL002"), QStringLiteral(":ROM"));
    convertTables(QStringLiteral(":TBL003"), QStringLiteral(":RDR"));
    // Written over an empty field, the translation loses its first "&" to the merge rule (the fill marker); the
    // next load writes it whole over what this one wrote. Written again, it stands as every later load leaves it.
    const bool noTranslation = Regpropval(QStringLiteral(":TBL004"), QStringLiteral("3")).isEmpty();
    loadSave().Traduceoperandos(QStringLiteral(":TBL003[03]"), QStringLiteral(":TBL004[03]"));
    if (noTranslation && !Regpropval(QStringLiteral(":TBL004"), QStringLiteral("3")).isEmpty())
        loadSave().Traduceoperandos(QStringLiteral(":TBL003[03]"), QStringLiteral(":TBL004[03]"));
    // The set-point table and the trace map are fitted to the numbers they follow. In a file of this version they
    // already fit unless the file is damaged: what the fitting changes is told.
    QString before = m_corefile;
    Adminarreglo(QStringLiteral("ADJUST"), QStringLiteral(":AJS000"), QStringLiteral("AJS"), 0, 0, 0);
    if (current && m_corefile != before)
        m_loadRepairs << QStringLiteral("Ajustes: se ajustó su tabla de valores (:TBL001) a sus tamaños");
    Regpropsave(QStringLiteral(":DVC011"), QStringLiteral("|0|"), 0, 0, QString(), 0);
    Regpropsave(QStringLiteral(":DVC014"), QStringLiteral("|SYSTEM"), 0, 0, QString(), 0);
    before = m_corefile;
    Actualizatrazados();
    if (current && m_corefile != before)
        m_loadRepairs << QStringLiteral("Trazado: se rehízo su mapa de registros con las cantidades de :DVC014");
}

// Gives every table record of a kind its entries from the value list of the control record, once: the control
// record's field 5 "R" marks the conversion done.
void Classcore::convertTables(const QString& control, const QString& kind) {
    if (InStr(m_corefile, kLfLt + control + QLatin1Char('>')) == 0) return;
    if (Regpropval(control, QStringLiteral("5")) == QLatin1String("R")) return;
    const QStringList values = Split(Regpropval(control, QStringLiteral("3")), QStringLiteral(";"));
    int pos = 0;
    for (int n = 0; n < 100; ++n) {
        const int lf = InStr(m_corefile, kLfLt + kind, pos + 1);
        if (lf == 0) break;
        pos = lf;
        const int gt = lf + 2 + Len(kind) + 3;  // the ">" after the kind and three digits
        const QString digits = Mid(m_corefile, lf + 2 + Len(kind), 3);
        if (Mid(m_corefile, gt, 1) != QLatin1String(">") || !IsNumeric(digits) || digits.contains(QLatin1Char(' ')))
            continue;
        const int eol = InStr(m_corefile, kCrLf, gt + 1);
        if (eol == 0) break;
        QStringList fields = Split(Mid(m_corefile, gt + 1, eol - gt - 1), QStringLiteral("|"));
        if (fields.size() < 5) continue;
        const qint64 count = qBound<qint64>(0, RoundEven(Val(fields.at(1))), qint64(32767));
        const qint64 start = RoundEven(Val(Mid(fields.at(2), 3)));
        QStringList entries;
        for (qint64 i = 0; i < count; ++i) {
            const qint64 k = start + i;
            entries << (k >= 0 && k < values.size() ? values.at(static_cast<int>(k)) : QStringLiteral("0"));
        }
        fields[4] = entries.join(QLatin1Char(';'));
        Empalmetexto(fields.join(QLatin1Char('|')), gt + 1, eol);
    }
    Regpropsave(control, QStringLiteral("|||||R|"), 0, 0, QString(), 0);
}

// ---- Second pass: files of older versions ------------------------------------------------------------------------

void Classcore::upgradeSecondPass(int version) {
    if (version < 223) {
        // Maneuvers get their behaviour and extension tokens.
        int pos = 0;
        int end = 0;
        QString key;
        for (int n = 0; n < 100; ++n) {
            int at = Buscaregistro(QStringLiteral(":MNB"), QStringLiteral("PRG"), pos, end, key, 0);
            if (at == 0) break;
            const int gt = at;
            const QString fieldText = Leelinea(at, end);
            QStringList fields = Split(fieldText, QStringLiteral("|"));
            if (fields.size() < 2) break;
            if (!fields.at(1).startsWith(QLatin1String("FLG."))) {
                fields[1] = QStringLiteral("FLG.BHV000.All;") + fields.at(1) + QStringLiteral(";XTN.NOV000.No_Var");
                const int before = Len(m_corefile);
                Empalmetexto(fields.join(QLatin1Char('|')), gt + 1, at);
                end += Len(m_corefile) - before;  // the application block's end moved with the longer line
            }
        }
    }

    if (version < 230) {
        // Every task record has at least 15 fields.
        for (int n = 0; n < 100; ++n) {
            const QString key = QStringLiteral(";TSK") + Modulegral::Rellenatres(QString::number(n));
            const QString all = Regpropval(key, QStringLiteral("ALL"));
            if (!all.contains(QLatin1Char('|'))) break;
            QStringList fields = Split(all, QStringLiteral("|")).mid(0, 15);
            while (fields.size() < 15) fields << QString();
            Regpropsave(key, fields.join(QLatin1Char('|')), 0, 0, QString(), 14);
        }
    }

    if (version < 322) {
        // An empty connections block between the output pins and the states of the first 16 tasks.
        for (int n = 0; n < 16; ++n) {
            const QString task = QStringLiteral("TSK") + Modulegral::Rellenatres(QString::number(n));
            if (InStr(m_corefile, QStringLiteral("<;") + task + QLatin1Char('>')) == 0) break;
            replaceAll(m_corefile,
                       QStringLiteral("/TOT") + task + QLatin1Char('>') + kCrLf + QStringLiteral("<EST") + task +
                           QLatin1Char('>'),
                       QStringLiteral("/TOT") + task + QLatin1Char('>') + kCrLf + QStringLiteral("<CNX") + task +
                           QStringLiteral(">Conexiones") + kCrLf + QStringLiteral("</CNX") + task + QLatin1Char('>') +
                           kCrLf + QStringLiteral("<EST") + task + QLatin1Char('>'));
        }
        // Intermediate variables nothing refers to go; at most 63 stay after the first one.
        int cur = InStr(m_corefile, kCrLfLt + QStringLiteral(":VRI000>"));
        if (cur > 0) {
            for (int n = 1; n <= 64; ++n) {
                const int p = InStr(m_corefile, kCrLfLt + QStringLiteral(":VRI"), cur + 1);
                if (p == 0) break;
                const int closing = InStr(m_corefile, kCrLfClose + QStringLiteral("VRI>"), cur + 1);
                if (closing > 0 && closing < p) break;
                if (n == 64) {
                    if (closing > 0) m_corefile.remove(p - 1, closing - p);
                    break;
                }
                const QString key = Mid(m_corefile, p + 3, 7);
                if (InStr(m_corefile, QLatin1Char('|') + key + QLatin1Char('|')) == 0) {
                    const int eol = InStr(m_corefile, kCrLf, p + 2);
                    m_corefile.remove(p - 1, (eol > 0 ? eol : Len(m_corefile) + 1) - p);
                } else {
                    cur = p;
                }
            }
        }
    }

    if (version < 324) {
        Adminintermedias(QStringLiteral("DEBUG"), QString(), QString());
        Recalculaposiciones(QStringLiteral("INP:OUT:CMD:AJS:MON:ATR:EVN:VRI:ROM"));
        // The lengths counted anew: the set-point table and the trace map follow them, as the next load finds them.
        fitLengthTables();
    }
}

// ---- Old routine pins ------------------------------------------------------------------------------------------

void Classcore::Convierteterminales() {
    static const char* const kPins[][2] = {{"OPR.CIN", "OPR.TIN"}, {"ARG.CIN", "ARG.TIN"}, {"CPL.CIN", "CPL.TIN"},
                                           {"VAR.COT", "VAR.TOT"}, {"OPR.COT", "OPR.TOT"}, {"ARG.COT", "ARG.TOT"},
                                           {"CPL.COT", "CPL.TOT"}};
    for (const auto& pin : kPins) replaceAll(m_corefile, QString::fromUtf8(pin[0]), QString::fromUtf8(pin[1]));

    int pos = 0;
    bool changed = removeBlocks(m_corefile, QStringLiteral("<CINTSK"), QStringLiteral("</CINTSK"), pos);
    changed = removeBlocks(m_corefile, QStringLiteral("<COTTSK"), QStringLiteral("</COTTSK"), pos) || changed;

    // A field that still names an old output pin takes the content of the next field that holds a key, after
    // the field that follows it.
    int from = 0;
    for (int n = 0; n < 1000; ++n) {
        const int f = InStr(m_corefile, QStringLiteral("|:COT"), from + 1);
        if (f == 0) break;
        const int fe = InStr(m_corefile, QStringLiteral("|"), f + 1);
        if (fe == 0) break;
        const int g = InStr(m_corefile, QStringLiteral("|:"), fe + 1);
        if (g == 0) break;
        const int ge = InStr(m_corefile, QStringLiteral("|"), g + 1);
        if (ge == 0) break;
        m_corefile.replace(f, fe - f - 1, Mid(m_corefile, g + 1, ge - g - 1));
        changed = true;
        from = f;
    }

    if (changed)
        dialogs().Presentamensajes(QStringLiteral("TIME=3000"), QStringLiteral("El archivo ha sido actualizado"),
                                   QStringLiteral("Ok"), 0, QStringLiteral("CPL"));
}
