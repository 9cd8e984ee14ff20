// Code sections and textual functions: the section of the next task, and with the first section the code of the
// application's textual functions with every placeholder replaced by the C text of the item it names.
#define QT_USE_QSTRINGBUILDER  // texts are joined without temporaries

#include "compiler/cnames.h"
#include "compiler/generator.h"
#include "compiler/modulecompila.h"
#include "compiler/sourcelines.h"
#include "platform/basictext.h"
#include "store/classcore.h"

using namespace txt;

namespace Modulecompila {

namespace {

// Produces the C text of a task's section and, with the section labelled S1, the code of the
// textual functions. Compilaseccion runs the sequence compiler first, then hands the stored
// textual code and the lists from textualLists to translateTextual. That scanner copies the text
// character by character and swaps placeholders for the C text found for the name's reference. The
// first name that can't be resolved stops it, and functionKeyOf then searches the function records
// so that the error carries the key of a function using the name.
const QString kCrLf = QStringLiteral("\r\n");
// Characters that end a placeholder's name. functionKeyOf and translateTextual share the set, so
// both cut a name at the same place.
const QString kDelimiters = QStringLiteral(" +-*/%=;()![]^,\r\n");

// The key of the textual function whose code holds the placeholder of a name; ";COD000" when none does.
QString functionKeyOf(const QString& name) {
    Classcore& c = core();
    int advance = 0;
    int limit = 0;
    for (int n = 0; n < 1000; ++n) {
        QString key;
        QString property;
        QString tags;
        if (c.Sigtereferencia(QStringLiteral(";COD"), advance, limit, key, property, QString(), tags) <= 0) break;
        const QString code = c.Rutcode(Mid(key, 2));
        // The stored code still has all four spellings; translateTextual folds the last three into
        // the first in its own copy.
        for (const char* prefix : {"$@", "v.$", "f.$", "k.$"}) {
            const QString placeholder = QLatin1String(prefix) + name;
            qsizetype at = code.indexOf(placeholder);
            while (at >= 0) {
                const qsizetype after = at + placeholder.size();
                // The name must end here: when looking for A, the placeholder $@AB is a longer
                // name and the search goes on behind it.
                if (after >= code.size() || kDelimiters.contains(code.at(after))) return key;
                at = code.indexOf(placeholder, at + 1);
            }
        }
    }
    return QStringLiteral(";COD000");
}

}  // namespace

QString Buscareferencia(const QString& list, const QString& name) { return Codigoestado(list, name); }

QString textualLists() {
    Classcore& c = core();
    // Codigoestado finds an entry by the bar behind its name and cuts the code at the bar before
    // it, so bars enclose the joined lists. A name present in two lists resolves to the kind added
    // first.
    QString lists = QStringLiteral("|");
    const auto add = [&](const char* kind, const char* mode) {
        lists += c.Listavariables(QLatin1String(kind), QLatin1String(mode)) + QLatin1Char('|');
    };
    add(":AGM", "");
    add(":SYS", "");
    add(":CLK", "");
    add(":PLS", "");
    add(":KTE", "");
    add(":ROM", "Y");
    add(":RDR", "Y");
    add(":FUN", "f");
    return lists;
}

TextualResult translateTextual(const QString& code, int cursor, const QString& lists) {
    TextualResult result;
    QString text = code;
    for (const char* prefix : {"v.$", "f.$", "k.$"}) text.replace(QLatin1String(prefix), QStringLiteral("$@"));
    // The break added here is taken off again in the first round below, so at most fifteen leading
    // breaks of the text itself go.
    text = kCrLf + text;
    for (int i = 0; i < 16 && text.startsWith(kCrLf); ++i) text.remove(0, 2);
    for (int i = 0; i < 16 && Len(text) >= 3 && text.endsWith(kCrLf); ++i) text.chop(2);
    if (QString(lists).remove(QLatin1Char('|')).isEmpty()) {
        result.text = text;
        return result;
    }

    // The cursor counts tasks from one, the suffix from zero: cursor 5 gives TSK004.
    const QString suffix = QStringLiteral("TSK") + ZeroFill(cursor - 1, 3);
    QString out;
    out.reserve(text.size() + text.size() / 4);
    QString ident;
    bool reading = false;
    qsizetype closeAt = -1;  // a "]" that closes a table index
    // Replaces the identifier read so far, followed by its delimiter ("" at the end of the text).
    const auto finish = [&](const QString& delimiter, qsizetype at) -> bool {
        reading = false;
        const QString name = ident.mid(1);
        const QString reference = Codigoestado(lists, name);
        if (reference.isEmpty()) {
            result.error = BuildError{functionKeyOf(name), msg::kUnknownName + name};
            return false;
        }
        // A call keeps the bare reference and skips translate. The named value, "$" plus the name
        // in capitals, lets the template expander see that the function was called.
        if (delimiter == QLatin1String("(")) {
            out += reference + delimiter;
            appendNamedValue(QStringLiteral("$") + UCase(name), QStringLiteral("Ok"));
            return true;
        }
        const bool constant = reference.startsWith(QLatin1String("KTE"));
        const Translation t = translate({QLatin1Char(':') + reference, QStringLiteral("RDD"),
                                         constant ? ident : QString(), suffix, QString(), QString(), QString()});
        if (!t.found || t.text.isEmpty()) {
            result.error = BuildError{functionKeyOf(name), msg::kUntranslatable + reference + QLatin1Char('.') + name};
            return false;
        }
        if (!t.fault.isEmpty()) {
            result.error = BuildError{functionKeyOf(name), t.fault};
            return false;
        }
        const bool table = reference.startsWith(QLatin1String("ROM")) || reference.startsWith(QLatin1String("RDR"));
        // An indexed table becomes a call with the base added to the index: if the C text is rd(5)
        // and the base 40, $@T[i] turns into rd(40 + i). The text is cut at its first parenthesis,
        // and closeAt marks the "]" to be written as ")".
        if (table && delimiter == QLatin1String("[")) {
            const qsizetype paren = t.text.indexOf(QLatin1Char('('));
            out += (paren >= 0 ? t.text.left(paren) : t.text) + QLatin1Char('(') + t.base + QStringLiteral(" + ");
            closeAt = text.indexOf(QLatin1Char(']'), at + 1);
            return true;
        }
        out += t.text + delimiter;
        return true;
    };

    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        // Tested before the delimiters, because "]" is one of them and would be copied as it
        // stands. An index ending in a placeholder, as in $@T[$@I], is finished with ")" as its
        // delimiter.
        if (i == closeAt) {
            closeAt = -1;
            if (!reading) out += QLatin1Char(')');
            else if (!finish(QStringLiteral(")"), i)) return result;
            continue;
        }
        if (ch == QLatin1Char('$') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('@')) {
            if (reading && !finish(QString(), i)) return result;
            ident = QStringLiteral("$");
            reading = true;
            ++i;
            continue;
        }
        if (!kDelimiters.contains(ch)) {
            if (reading) ident += ch;
            else out += ch;
            continue;
        }
        if (reading) {
            if (!finish(QString(ch), i)) return result;
        } else {
            out += ch;
        }
    }
    if (reading && !finish(QString(), text.size())) return result;
    result.text = out;
    return result;
}

QString Traducetextual(const QString& code, int cursor, const QString& lists) {
    const TextualResult r = translateTextual(code, cursor, lists);
    return r.error ? r.error->text() : r.text;
}

QString Compilaseccion(const QString& word, const QString& name, const QString& label, int& cursor, int count,
                       QString& extra) {
    extra.clear();
    if (word != QLatin1String("CODE")) return QString();
    int tasks = count;
    const QString text = Compilasecuencia(QStringLiteral("CODE"), name, label, cursor, tasks);
    const bool failed = text.startsWith(QLatin1String("ERROR_"));
    if (label == QLatin1String("S1") && !failed && count >= cursor) {
        const TextualResult textual =
            translateTextual(core().Rutcode(QStringLiteral("ALL_COD")), cursor, textualLists());
        if (textual.error) return textual.error->text();
        extra = marked(kTextualFunctions, textualCode(textual.text));
        if (!extra.isEmpty()) extra += kCrLf;
    }
    if (failed) return text;
    // An empty result still yields a block made of the opening and closing lines of the name,
    // while a text without a line break yields an empty string.
    if (text.isEmpty())
        return QLatin1Char('<') + name + QLatin1Char('>') + kCrLf + QStringLiteral("</") + name + QLatin1Char('>');
    if (!text.contains(kCrLf)) return QString();
    return text;
}

}  // namespace Modulecompila
