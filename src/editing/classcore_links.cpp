// Link bookkeeping: intermediate variables of output pins, connection records, connection removal and the
// clean-up of references to a removed or disconnected element.
#include "store/classcore.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/basictext.h"
#include "store/coretext.h"

using namespace txt;
using namespace coretext;

namespace {

// Keeps the links between pins and variables consistent inside the one text held in m_corefile,
// where a record is a line with a key and bar-separated fields, field 3 holding the link.
// Motorconexion undoes a link by rewriting the records on both sides, with Quitareferencias
// clearing other holders and Primerenlace finding a variable to take over. It then runs
// Adminintermedias, which gives an output pin an intermediate variable or takes it away, and last
// Actualizaconexiones, which rebuilds the connection block from the links as they then stand.
// Edits move text, so loops that edit must reset or correct their positions.
const QString kDrivenKinds = QStringLiteral(":OUT:MON:ATR:");

// Compares the three letters after the key's first character, so ":OUT012" is looked up as
// ":OUT:". A list must therefore begin and end with a colon, and an empty or short key matches
// nothing.
bool kindIn(const QString& key, const QString& kinds) {
    const QString kind = Mid(key, 2, 3);
    return Len(kind) == 3 && kinds.contains(QLatin1Char(':') + kind + QLatin1Char(':'));
}

bool isOutputPin(const QString& key) {
    return key.startsWith(QLatin1String(":TOT")) || key.startsWith(QLatin1String(":ROT"));
}

// The subject of the pin bookkeeping: the second key when it is a task output pin and the subject is not.
QString pinSubject(const QString& subject, const QString& second) {
    if (second.startsWith(QLatin1String(":TOT")) && !subject.startsWith(QLatin1String(":TOT"))) return second;
    return subject;
}

}  // namespace

// With "DEBUG" as subject it purges; otherwise it settles one output pin. A pin that drives a
// variable, or a mode containing "DEL", loses its intermediate variable; a pin without such a link
// gets one unless the block already has it. The result is the new key, and is empty in the other
// cases.
QString Classcore::Adminintermedias(const QString& subject, const QString& second, const QString& mode) {
    if (subject == QLatin1String("DEBUG")) {
        // Purge: an intermediate variable whose key stands as a whole field nowhere after its block goes.
        int pos = 0;
        int end = 0;
        for (int pass = 0; pass < 1000; ++pass) {
            QString key;
            if (Buscaregistro(QStringLiteral(":VRI"), QStringLiteral("VRI"), pos, end, key, 0) == 0) break;
            // The search begins past the block's end, so mentions inside the block itself do not
            // count as a use; the bars on both sides keep a longer key from matching.
            if (InStr(m_corefile, QLatin1Char('|') + key + QLatin1Char('|'), end + 1) == 0) {
                Borraregistro(pos, key);
                // The removal has shifted the text, so the old positions no longer hold and the
                // walk starts over from the top.
                pos = 0;
                end = 0;
            }
        }
        return QString();
    }

    QString result;
    const QString pin = pinSubject(subject, second);
    if (isOutputPin(pin)) {
        const QString link = Leeregistrobloque(pin, Bloquedeclave(pin), QStringLiteral("3"));
        if ((mode + QLatin1Char(' ')).contains(QLatin1String("DEL")) || kindIn(link, kDrivenKinds)) {
            int refPosition = 0;
            int start = 0;
            for (int pass = 0; pass < 1000; ++pass) {
                const QString holder = GetRefName(pin, refPosition, start, -1, QStringLiteral("XPR"), QString());
                if (holder.isEmpty()) break;
                if (holder.startsWith(QLatin1String(":VRI"))) {
                    int pos = 0;
                    int end = 0;
                    QString key;
                    if (Buscaregistro(holder, Bloquedeclave(holder), pos, end, key, 0) > 0) Borraregistro(pos, key);
                    break;
                }
            }
        } else {
            int blockStart = 0;
            const int blockEnd = Buscabloque(QStringLiteral("VRI"), blockStart, 0, 0, 0);
            // An intermediate variable carries its pin in field 0, right after the ">". The search
            // does not stop at the block's end, so a hit beyond blockEnd belongs to another block
            // and still leaves the pin free to get one.
            const int taken = blockStart > 0 ? InStr(m_corefile, QLatin1Char('>') + pin + QLatin1Char('|'), blockStart)
                                             : 0;
            if (blockStart > 0 && blockEnd > 0 && (taken == 0 || taken > blockEnd)) {
                const QString key = Clavelibre(QStringLiteral(":VRI000"), QStringLiteral("VRI"), 0, 0, 0);
                QString name = pin;
                QString complement = pin;
                const QString record = key.isEmpty() ? QString() : Plantillaregistro(key, name, complement);
                if (!record.isEmpty()) {
                    Empalmetexto(kCrLf + record, blockEnd, blockEnd);
                    // Three bars put the new key in field 3 of the pin, so that the pin and its
                    // intermediate variable refer to each other.
                    Escriberegistro(QStringLiteral("|||") + key + QStringLiteral("||"), pin, QString(), 0, 0);
                    result = key;
                }
            }
        }
    }
    Recalculaposiciones(QStringLiteral("VRI"));
    return result;
}

// Rebuilds the whole connection block of the pin's owner, the last six characters of its key,
// instead of patching single records. The old body is emptied first, then each variable driven by
// a :TOT pin of that owner is checked again. Mode "DEL" or a subject that is no output pin changes
// nothing.
QString Classcore::Actualizaconexiones(const QString& subject, const QString& second, const QString& mode) {
    if (mode == QLatin1String("DEL")) return QString();
    const QString pin = pinSubject(subject, second);
    if (!isOutputPin(pin)) return QString();

    const QString owner = Right(pin, 6);
    const QString block = QStringLiteral("CNX") + owner;
    const int open = InStr(m_corefile, kLfLt + block + QLatin1Char('>'));
    if (open > 0) {
        const int openEnd = InStr(m_corefile, kCrLf, open);
        const int close = InStr(m_corefile, kCrLfClose + block + QLatin1Char('>'), open);
        // Positions count from 1 but remove counts from 0. With the opening line's CR at 100 and
        // the last body line's CR at 150, 50 characters go, from 102 through the LF at 151, and
        // the closing tag follows the opening line directly.
        if (openEnd > 0 && close > openEnd) m_corefile.remove(openEnd + 1, close - openEnd);
    }

    // The variables that exist, in the order of their numbers: a removed variable leaves a gap, not an end.
    for (const QString& kind : {QStringLiteral("OUT"), QStringLiteral("MON"), QStringLiteral("ATR")}) {
        std::vector<std::pair<int, QString>> variables;
        int pos = 0;
        int end = 0;
        for (int pass = 0; pass < 1000; ++pass) {
            QString key;
            if (Buscaregistro(QLatin1Char(':') + kind, kind, pos, end, key, 0) == 0) break;
            // Only keys of seven characters take part, such as ":MON012", which sorts as 12.
            if (Len(key) == 7) variables.emplace_back(ValInt(Mid(key, 5, 3)), key);
        }
        std::stable_sort(variables.begin(), variables.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });

        for (const auto& variable : variables) {
            const QString& key = variable.second;
            const QStringList fields = Split(Leeregistrobloque(key, kind, QString()), QStringLiteral("|"));
            if (field(fields, 0).isEmpty()) continue;
            const QString driver = field(fields, 3);
            if (!driver.startsWith(QLatin1String(":TOT")) || Right(driver, 6) != owner) continue;

            // The first record to refer to the pin is the pin's own variable; every later one gets a record.
            int refPosition = 0;
            int start = 0;
            const QString first = GetRefName(driver, refPosition, start, -1, QStringLiteral("XPR"), QString());
            // refPosition and start carry the search on from this first hit, so the loop below
            // sees only later holders. The variable found first needs no connection record.
            if (first.isEmpty() || first == key) continue;
            bool later = false;
            for (int pass = 0; pass < 1000 && !later; ++pass) {
                const QString next = GetRefName(driver, refPosition, start, -1, QStringLiteral("XPR"), QString());
                if (next.isEmpty()) break;
                later = next == key;
            }
            if (!later) continue;

            int lastPos = 0;
            int blockEnd = 0;
            QString last;
            if (Ultimoregistro(QStringLiteral(":CNX"), block, lastPos, blockEnd, last, 0) == 0) continue;
            // In a block without connection records numbering starts at 000; after a last record
            // ":CNX004" the next one is 005. Since the body was emptied above, numbers run on
            // without gaps across the three kinds.
            const qint64 number = last.startsWith(QLatin1String(":CNX")) ? qint64(ValInt(Mid(last, 5, 3))) + 1 : 0;
            if (number > 999) continue;  // record numbers have three digits
            const QString cnx = QStringLiteral(":CNX") + ZeroFill(number, 3) + owner;
            QString name;
            QString complement = driver;
            const QString record = Plantillaregistro(cnx, name, complement);
            if (record.isEmpty()) continue;
            Empalmetexto(kCrLf + record, blockEnd, blockEnd);
            // The record must be in the text before this write can fill it; five bars put the
            // variable's key in field 5.
            Escriberegistro(QStringLiteral("|||||") + key, cnx, QString(), 0, 0);
        }
    }
    return QString();
}

// Dispatches on the word: "INIC" and "CONN" go to their own methods, "STAT" answers the source of
// the current gesture, and "DELT" undoes the link of the referenced element below. Any other word
// does nothing and gives an empty string.
QString Classcore::Motorconexion(const QString& word, const QString& reference, const QString& message) {
    if (word == QLatin1String("INIC")) return waitForConnection(reference, message);
    if (word == QLatin1String("STAT")) return m_gesture.source;
    if (word == QLatin1String("CONN")) return connectionRules(reference);
    if (word != QLatin1String("DELT")) return QString();

    const QString& r = reference;
    const QString block = Bloquedeclave(r);
    const QStringList fields = Split(Leeregistrobloque(r, block, QString()), QStringLiteral("|"));
    const QString name = field(fields, 0);
    const QString renamed = QStringLiteral("NAME:") + name;
    QString driver;

    // A default name, the link cleared, and the default name again in field 5 when it followed field 0.
    const auto unlinkPin = [&](const QString& pin, bool followsName) {
        const QString deflt = Nombredefecto(pin);
        Escriberegistro(deflt + QStringLiteral("|||*||") + (followsName ? deflt : QString()), pin, renamed, 0, 0);
    };

    if (r.startsWith(QLatin1String(":TIN")) || r.startsWith(QLatin1String(":RIN"))) {
        unlinkPin(r, field(fields, 0) == field(fields, 5));
    } else if (kindIn(r, QStringLiteral(":OUT:MON:ATR:COT:"))) {
        driver = field(fields, 3);
        const QStringList pinFields =
            Split(Leeregistrobloque(driver, Bloquedeclave(driver), QString()), QStringLiteral("|"));
        if (driver.startsWith(QLatin1String(":TOT")) && !r.startsWith(QLatin1String(":COT"))) {
            Quitareferencias(r, QString(), QString(), QString());
            // The variable's own link has to go before Primerenlace runs, or the search could
            // return this same variable as the pin's next one.
            Escriberegistro(QStringLiteral("|||*||"), r, QString(), 0, 0);
            const QString next = Primerenlace(driver, kDrivenKinds);
            if (!next.isEmpty()) {
                const QString nextName = Leeregistrobloque(next, Bloquedeclave(next), QStringLiteral("0"));
                // Field 5 of the pin moves to the new variable's name only if it held the old
                // variable's name; any other text there is not replaced.
                const bool follows = field(pinFields, 5) == name;
                Escriberegistro(
                    nextName + QStringLiteral("|||") + next + QStringLiteral("||") + (follows ? nextName : QString()),
                    driver, renamed, 0, 0);
            } else {
                unlinkPin(driver, field(pinFields, 5) == name);
            }
        } else if (driver.startsWith(QLatin1String(":TOT"))) {
            Escriberegistro(Nombredefecto(driver) + QStringLiteral("|||||"), driver, renamed, 0, 0);
            Quitareferencias(driver, QString(), QString(), QString());
        } else {
            Escriberegistro(QStringLiteral("|||*||"), r, QString(), 0, 0);
            Quitareferencias(r, QString(), QString(), QString());
        }
    } else if (r.startsWith(QLatin1String(":TOT"))) {
        // Only a pin linked to an output, monitor or attribute key goes back to its default name;
        // with any other link just field 3 is cleared and the name stays.
        if (kindIn(field(fields, 3), kDrivenKinds)) unlinkPin(r, field(fields, 0) == field(fields, 5));
        else Escriberegistro(QStringLiteral("|||*||"), r, QString(), 0, 0);
        Quitareferencias(r, QString(), QString(), name);
    } else {
        // Keys of these four kinds keep their name and only the references to them are cleared.
        if (!kindIn(r, QStringLiteral(":INP:CMD:AJS:EVN:")))
            Escriberegistro(Nombredefecto(r) + QStringLiteral("|||||"), r, renamed, 0, 0);
        Quitareferencias(r, QString(), QString(), name);
    }

    // For a :TOT reference driver is still empty, and the callee then takes the second key as its
    // pin. This goes before the connection rebuild because a leftover intermediate variable could
    // count there as the pin's first holder, and the pin's own variable would wrongly get a
    // connection record.
    Adminintermedias(driver, r, QString());
    Actualizaconexiones(driver, r, QString());
    return QString();
}

// Walks the records that refer to the key and returns the first whose kind is in the list, or an
// empty string when none is.
QString Classcore::Primerenlace(const QString& key, const QString& kinds) {
    int refPosition = 0;
    int start = 0;
    for (int pass = 0; pass < 1000; ++pass) {
        const QString holder = GetRefName(key, refPosition, start, -1, QStringLiteral("XPR"), QString());
        if (holder.isEmpty()) break;
        if (kindIn(holder, kinds)) return holder;
    }
    return QString();
}

// The kind that stands later in the list wins: in ":OUT:MON:ATR:" the ranks are 1, 5 and 9, and a
// kind not listed ranks 0. On equal rank the higher number wins, so ":OUT007" beats ":OUT003", and
// a full tie gives a.
QString Classcore::Enlacepreferido(const QString& a, const QString& b, const QString& kinds) {
    const auto rank = [&](const QString& key) {
        if (!kindIn(key, kinds)) return 0;
        return InStr(kinds, QLatin1Char(':') + Mid(key, 2, 3) + QLatin1Char(':'));
    };
    const int ra = rank(a);
    const int rb = rank(b);
    if (ra != rb) return ra > rb ? a : b;
    return Val(Mid(b, 5)) > Val(Mid(a, 5)) ? a : b;
}

// For a pin or variable key it clears the link in the records that hold the key as a whole field;
// for a ";EST" key it removes the transitions whose field 0 is state. The name matters only to
// :TIN holders, whose field 5 may repeat it.
void Classcore::Quitareferencias(const QString& key, const QString& unused, const QString& state, const QString& name) {
    if (kindIn(key, QStringLiteral(":INP:OUT:CMD:AJS:MON:ATR:EVN:CNS:TIN:TOT:CIN:COT:RIN:ROT:"))) {
        const QString find = QLatin1Char('|') + key + QLatin1Char('|');
        int cursor = 0;
        for (int pass = 0; pass < 1000; ++pass) {
            const int hit = InStr(m_corefile, find, cursor + 1);
            if (hit == 0) break;
            int pos = cursor;
            int lineEnd = 0;
            const QString holder = Claveregistro(find, pos, lineEnd);
            // A hit outside a record line (a caption) is passed over.
            cursor = holder.isEmpty() ? hit : lineEnd;
            if (holder.isEmpty()) continue;
            if (kindIn(holder, QStringLiteral(":COT:TOT:CNX:"))) continue;
            if (holder.startsWith(QLatin1String(":TIN"))) {
                const QStringList fields =
                    Split(Leeregistrobloque(holder, Bloquedeclave(holder), QString()), QStringLiteral("|"));
                // Without the test for an empty name, a blank field 5 would match a caller that
                // passes no name and be overwritten with the default name.
                const bool follows = (field(fields, 5) == name && !name.isEmpty()) ||
                                     field(fields, 0) == field(fields, 5);
                const QString deflt = Nombredefecto(holder);
                Escriberegistro(deflt + (follows ? QStringLiteral("|||*||") + deflt : QStringLiteral("|||*||||")),
                                holder, QStringLiteral("NAME"), pos - 1, 0);
            } else {
                Escriberegistro(QStringLiteral("|||*||||"), holder, QString(), pos - 1, 0);
            }
            // The write may have changed the text around the line: go on after the line as it stands now.
            const int line = InStr(m_corefile, kLfLt + holder + QLatin1Char('>'));
            if (line == 0) break;
            cursor = InStr(m_corefile, kCrLf, line + 1);
            if (cursor == 0) break;
        }
    }

    if (key.startsWith(QLatin1String(";EST"))) {
        const QString block = QStringLiteral("EST") + Right(key, 6);
        const QString target = QLatin1Char('>') + state + QLatin1Char('|');
        int pos = 0;
        int end = 0;
        for (int pass = 0; pass < 1000; ++pass) {
            QString transition;
            const int gt = Buscaregistro(QStringLiteral(":TRN"), block, pos, end, transition, 0);
            if (gt == 0) break;
            // The target includes the ">" and the closing bar, so it must fill field 0 completely
            // and a longer key does not match.
            if (Mid(m_corefile, gt, Len(target)) == target) {
                const int before = Len(m_corefile);
                Borraregistro(pos, transition);
                // The block's end moves up by the length removed: with 40 characters gone, an end
                // of 900 becomes 860. Left as it was, the search could run on into the next block.
                end -= before - Len(m_corefile);
                // The next line now begins right after pos.
                --pos;
            }
        }
    }
}
