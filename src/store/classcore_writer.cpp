// The record writer: merge-writes fields into an existing record and carries a change of its name to the
// places that refer to it.
#include "store/classcore.h"

#include "platform/basictext.h"
#include "store/coretext.h"
#include "store/modulegral.h"

using namespace txt;
using namespace coretext;

namespace {

const QString kRenamable = QStringLiteral(":INP:OUT:CMD:AJS:MON:ATR:EVN:CNS:TIN:TOT:CIN:COT:RIN:ROT:");
const QString kVariableKinds = QStringLiteral(":INP:CMD:AJS:EVN:OUT:MON:ATR:");
const QString kZeroIndex = QStringLiteral("KTE000.#Cero]");

bool isKindIn(const QString& kind, const QString& list) {
    return Len(kind) == 3 && list.contains(QLatin1Char(':') + kind + QLatin1Char(':'));
}

// What may follow a name inside a token list: the next token, the end of the field or line, or an index.
bool endsTokenName(QChar c) {
    return c == QLatin1Char(';') || c == QLatin1Char('|') || c == QLatin1Char('[') || c == QLatin1Char(']') ||
           c == QLatin1Char(')') || c == QLatin1Char(',') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// The same where the name gets an index appended: a reference already followed by "[" is left alone.
bool endsPlainTokenName(QChar c) { return c != QLatin1Char('[') && endsTokenName(c); }

// What may follow a variable name inside C code: anything that cannot continue an identifier.
bool endsCodeName(QChar c) { return !(c.isLetterOrNumber() || c == QLatin1Char('_')); }

// Replaces every occurrence of find whose next character ends a name (or that ends the text) by with.
void replaceWholeNames(QString& text, const QString& find, const QString& with, bool (*ends)(QChar)) {
    if (find.isEmpty()) return;
    qsizetype from = 0;
    for (;;) {
        const qsizetype hit = text.indexOf(find, from);
        if (hit < 0) return;
        const qsizetype after = hit + find.size();
        if (after < text.size() && !ends(text.at(after))) {
            from = hit + 1;
            continue;
        }
        text.replace(hit, find.size(), with);
        from = hit + with.size();
    }
}

// Index removal: every prefix + name + "[" ... "]" loses its index, at most 1000 times.
void removeIndices(QString& text, const QString& prefix, const QString& name) {
    const QString find = prefix + name + QLatin1Char('[');
    int pos = 0;
    for (int pass = 0; pass < 1000; ++pass) {
        const int hit = InStr(text, find, pos + 1);
        if (hit == 0) return;
        const int bracket = hit + Len(find) - 1;
        const int close = InStr(text, QStringLiteral("]"), bracket + 1);
        if (close > 0) text.remove(bracket - 1, close - bracket + 1);
        pos = hit;
    }
}

// Every field that holds exactly from (between two "|") takes to; the bar that closes one field also opens the next
// one, so adjacent fields are rewritten too.
void replaceWholeFields(QString& text, const QString& from, const QString& to) {
    const QString find = QLatin1Char('|') + from + QLatin1Char('|');
    qsizetype at = 0;
    for (;;) {
        const qsizetype hit = text.indexOf(find, at);
        if (hit < 0) return;
        text.replace(hit + 1, from.size(), to);
        at = hit + 1 + to.size();  // the closing bar
    }
}

// The name up to and including its first "[", followed by the zero index.
QString withZeroIndex(const QString& name) { return Left(name, InStr(name, QStringLiteral("["))) + kZeroIndex; }

}  // namespace

void Classcore::Escriberegistro(const QString& value, const QString& key, const QString& mode, int startpos,
                                int lastfield) {
    int start = 0;
    int lineend = 0;
    const QString fieldText = Leeregistro(key, start, lineend, startpos);
    if (start == 0) return;
    QStringList stored = Split(fieldText, QStringLiteral("|"));
    while (stored.size() - 1 < lastfield) stored << QString();
    if (stored.size() < 8) return;

    const QString oldName = stored.at(0);
    const QStringList incoming = Split(value + QString(stored.size() - 1, QLatin1Char('|')), QStringLiteral("|"));
    for (int i = 0; i < stored.size(); ++i) {
        const QString& n = incoming.at(i);
        if (n.startsWith(QLatin1Char('&')) && stored.at(i).isEmpty()) stored[i] = Mid(n, 2);
        else if (n == QLatin1String("*")) stored[i].clear();
        else if (!n.isEmpty()) stored[i] = n;
    }
    const QString merged = stored.join(QLatin1Char('|'));
    Empalmetexto(merged, start, lineend);

    if (Left(mode, 4) != QLatin1String("NAME")) return;
    carryRename(key, mode, oldName, stored.at(0), start + Len(merged));
}

// Carries a rename of the record key (already written, its line ending at recordEnd) to what refers to it.
void Classcore::carryRename(const QString& key, const QString& mode, const QString& oldName, const QString& newName,
                            int recordEnd) {
    if (Mid(key, 8, 3) == QLatin1String("RUT")) {
        Admincodigo(QStringLiteral("ACTUAL"), Mid(key, 8), oldName, newName, recordEnd);
        return;
    }
    const QString kind = Mid(key, 2, 3);
    if (!isKindIn(kind, kRenamable)) {
        if (kind == QLatin1String("EST") && oldName != newName) {
            // A field naming the state: only inside the state's own task, where its name is unique.
            const QString owner = Mid(key, 8);
            const int open = InStr(m_corefile, kLfLt + QLatin1Char(';') + owner + QLatin1Char('>'));
            const int close = open > 0 ? InStr(m_corefile, kCrLfClose + owner + QLatin1Char('>'), open + 1) : 0;
            if (open > 0 && close > 0 && !owner.isEmpty()) {
                QString region = Mid(m_corefile, open, close - open);
                replaceWholeFields(region, oldName, newName);
                m_corefile.replace(open - 1, close - open, region);
            }
        }
        return;
    }

    // Records linked to this one by holding its key as a whole field.
    const QString linkName = Mid(mode, 6);
    const QString link = QLatin1Char('|') + key + QLatin1Char('|');
    int pos = 0;
    for (int pass = 0; pass < 1000; ++pass) {
        int lineend = 0;
        const QString linked = Claveregistro(link, pos, lineend);
        if (linked.isEmpty()) break;
        const QString block = Bloquedeclave(linked);
        if (!isKindIn(Mid(linked, 2, 3), kVariableKinds) &&
            Leeregistrobloque(linked, block, QStringLiteral("0")) == linkName) {
            const QStringList fields = Split(Leeregistrobloque(linked, block, QString()), QStringLiteral("|"));
            const QString value = field(fields, 0) != field(fields, 5) ? newName
                                                                       : newName + QStringLiteral("|||||") + newName;
            Escriberegistro(value, linked, mode, pos - 1, 0);
            // The nested rename may have moved the line: go on after its line as it stands now.
            pos = InStr(m_corefile, kLfLt + linked + QLatin1Char('>'));
            if (pos == 0) break;
            lineend = InStr(m_corefile, kCrLf, pos + 1);
        }
        if (lineend == 0) break;
        pos = lineend;
    }

    if (Mid(key, 8, 3) == QLatin1String("TSK") && oldName != newName) renamePinReferences(key, oldName, newName);
}

// Rewrites the token and code references of a task pin renamed from oldName to newName. References carry no
// task suffix, so only the pin's own task block (which holds the task's code) is rewritten, and a reference
// counts only where the name ends, so that renaming X leaves X1 alone.
void Classcore::renamePinReferences(const QString& key, const QString& oldName, QString newName) {
    const QString owner = Mid(key, 8);
    const int open = InStr(m_corefile, kLfLt + QLatin1Char(';') + owner + QLatin1Char('>'));
    const int close = open > 0 ? InStr(m_corefile, kCrLfClose + owner + QLatin1Char('>'), open + 1) : 0;
    if (open == 0 || close == 0) return;
    QString region = Mid(m_corefile, open, close - open);

    const QString pin = Mid(key, 2, 6);
    const QString plain = QLatin1Char('.') + pin + QLatin1Char('.');
    const QString dollar = plain + QLatin1Char('$');
    const bool newIndexed = newName.endsWith(QLatin1Char(']'));
    const bool oldIndexed = oldName.endsWith(QLatin1Char(']'));
    const int newAt = InStr(newName, QStringLiteral("["));
    const int oldAt = InStr(oldName, QStringLiteral("["));
    const auto both = [&](const QString& from, const QString& to) {
        replaceWholeNames(region, plain + from, plain + to, endsTokenName);
        replaceWholeNames(region, dollar + from, dollar + to, endsTokenName);
    };

    if (Mid(key, 2, 3) == QLatin1String("TOT")) {
        if (newIndexed && newName.startsWith(oldName))
            replaceWholeNames(region, dollar + oldName, dollar + withZeroIndex(newName), endsPlainTokenName);
        else if (oldIndexed && oldName.startsWith(newName)) removeIndices(region, dollar, newName);
        else both(oldName, newName);
    } else if (newIndexed && newName.startsWith(oldName)) {
        replaceWholeNames(region, plain + oldName, plain + withZeroIndex(newName), endsPlainTokenName);
    } else if (oldIndexed && oldName.startsWith(newName)) {
        removeIndices(region, plain, newName);
    } else if (newAt > 1 && oldAt > 1) {
        both(Left(oldName, oldAt - 1), Left(newName, newAt - 1));
    } else if (newAt == 0 && oldAt > 1) {
        Reemplazaindices(region, oldName, newName, plain);
        Reemplazaindices(region, QLatin1Char('$') + oldName, QLatin1Char('$') + newName, plain);
    } else if (newAt > 1 && oldAt == 0) {
        newName = withZeroIndex(newName);
        both(oldName, newName);
    } else {
        both(oldName, newName);
    }

    if (Mid(key, 2, 1) == QLatin1String("T")) {
        // The task's code block refers to the pin as "v.$" and its name.
        const QString codeOpen = kCrLfLt + QStringLiteral(";COD") + owner;
        const int a = InStr(region, codeOpen);
        const int b = a > 0 ? InStr(region, kCrLfClose + QStringLiteral("COD") + owner, a + 1) : 0;
        if (a > 0 && b > 0) {
            QString code = Mid(region, a, b - a);
            replaceWholeNames(code, QStringLiteral("v.$") + oldName, QStringLiteral("v.$") + newName, endsCodeName);
            region.replace(a - 1, b - a, code);
        }
    }
    m_corefile.replace(open - 1, close - open, region);
}

void Classcore::Reemplazaindices(QString& text, const QString& name, const QString& replacement,
                                 const QString& prefix) {
    const int bracket = InStr(name, QStringLiteral("["));
    if (bracket <= 1) return;
    const QString find = prefix + Left(name, bracket);
    int pos = 0;
    for (int pass = 0; pass < 1000; ++pass) {
        const int hit = InStr(text, find, pos + 1);
        if (hit == 0) return;
        const int close = InStr(text, QStringLiteral("]"), hit + Len(find));
        if (close > 0) {
            const int from = hit + Len(prefix);
            text.replace(from - 1, close - from + 1, replacement);
        }
        pos = hit;
    }
}

QString Classcore::Leeregistrobloque(const QString& prefix, const QString& block, const QString& fieldnumber) {
    int pos = 0;
    int end = 0;
    QString key;
    int at = Buscaregistro(prefix, block, pos, end, key, 0);
    if (at == 0) return QString();
    const QString fieldText = Leelinea(at, end);
    if (fieldText.isEmpty()) return QString();
    if (fieldnumber.isEmpty()) return fieldText;
    const qint64 n = modeNumber(fieldnumber);
    if (n < 0) {
        Modulegral::Reportefallas(QStringLiteral("Classcore: Func:Leeregistrobloque - 9"));
        return QString();
    }
    const QStringList fields = Split(fieldText, QStringLiteral("|"));
    return n < fields.size() ? fields.at(static_cast<int>(n)) : QString();
}
