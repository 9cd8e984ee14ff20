// The C names of the tasks, states and maneuver blocks of a build, kept apart from each other and from the names
// of the library's C text.
#define QT_USE_QSTRINGBUILDER  // texts are joined without temporaries

#include "compiler/cnames.h"

#include <QRegularExpression>
#include <QVarLengthArray>

#include <algorithm>
#include <bitset>
#include <vector>

#include "compiler/buildstate.h"
#include "compiler/modulecompila.h"
#include "platform/basictext.h"
#include "store/classcore.h"
#include "store/taskstates.h"

using namespace txt;

namespace Modulecompila {

// ---- Taken names -----------------------------------------------------------------------------------------------

bool TakenNames::contains(const QString& name) const { return m_names.contains(name) || inFamily(name); }

bool TakenNames::contains(QStringView name) const {
    return (!m_names.isEmpty() && m_names.contains(name.toString())) || inFamily(name);
}

bool TakenNames::inFamily(QStringView name) const {
    for (const auto& [prefix, suffix] : m_families) {
        const qsizetype digits = name.size() - prefix.size() - suffix.size();
        if (digits < 1 || (!prefix.isEmpty() && name.front() != prefix.front()) || !name.startsWith(prefix) ||
            !name.endsWith(suffix))
            continue;
        bool all = true;
        for (qsizetype i = prefix.size(); i < prefix.size() + digits && all; ++i) all = name.at(i).isDigit();
        if (all) return true;
    }
    return false;
}

QHash<QString, TakenNames> TakenNames::bySectionTail() const {
    QHash<QString, TakenNames> sorted;
    for (const QString& name : m_names) {
        qsizetype i = name.size();
        while (i > 0 && name.at(i - 1) >= u'0' && name.at(i - 1) <= u'9') --i;
        if (i == name.size() || i < 2 || name.at(i - 1) != u'S' || name.at(i - 2) != u'_') continue;
        TakenNames& group = sorted[name.mid(i - 2)];
        if (group.m_names.isEmpty()) group.m_families = m_families;
        group.add(name);
    }
    return sorted;
}

TakenNames TakenNames::familiesOnly() const {
    TakenNames families;
    families.m_families = m_families;
    return families;
}

// ---- The library's names -----------------------------------------------------------------------------------------

namespace {

bool isNameStart(QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_'; }
bool isNamePart(QChar c) { return isNameStart(c) || (c >= u'0' && c <= u'9'); }

// Reads the C text of a template at file scope.
class TemplateScan {
public:
    TemplateScan(const QString& text, TakenNames& taken) : t(text), n(text.size()), m_taken(taken) {}
    void run();

private:
    QChar at(qsizetype i) const { return i < n ? t.at(i) : QChar(); }
    qsizetype lineEnd(qsizetype from) const {
        const qsizetype e = t.indexOf(QLatin1Char('\n'), from);
        return e < 0 ? n : e;
    }
    QStringView word(qsizetype& i) const {
        const qsizetype from = i;
        while (i < n && isNamePart(t.at(i))) ++i;
        return QStringView(t).mid(from, i - from);
    }
    // After a marker of the expander ("<$1>", "<&1>", "<%1>", "<*1>", "<?1>", "<@a>") up to its closing tag; the
    // position itself when the text there is no such marker.
    qsizetype afterMarker(qsizetype i) const;
    // After a loop or conditional label ("<#" and three characters) and the word that follows it: the word of its
    // line (FOR, IF, ...), or what the loop's counter stands in front of (glued receives it).
    qsizetype afterLabel(qsizetype i, QString* glued) const;
    void name(qsizetype& i);
    void directive(qsizetype& i);

    const QString& t;
    const qsizetype n;
    TakenNames& m_taken;
    int m_braces = 0;
    int m_parentheses = 0;
    bool m_assembler = false;
};

qsizetype TemplateScan::afterMarker(qsizetype i) const {
    static const QString kKinds = QStringLiteral("$&%*?@");
    if (at(i) != u'<' || !kKinds.contains(at(i + 1))) return i;
    qsizetype tag = i + 2;
    if (at(i + 1) == u'$' && QStringLiteral("#,H").contains(at(tag))) ++tag;
    if (tag >= n || at(tag + 1) != u'>') return i;
    const QString closing = QStringLiteral("</") + t.at(tag) + QLatin1Char('>');
    const qsizetype end = t.indexOf(closing, tag + 2);
    return end < 0 ? i : end + closing.size();
}

qsizetype TemplateScan::afterLabel(qsizetype i, QString* glued) const {
    i += 5;  // "<#" and the label
    const QStringView w = word(i);
    if (glued) *glued = w.toString();
    return i;
}

void TemplateScan::name(qsizetype& i) {
    const QStringView w = word(i);
    if (w == QLatin1String("__asm")) {
        m_assembler = true;
        return;
    }
    if (m_assembler) {
        if (w == QLatin1String("__endasm")) m_assembler = false;
        // The assembler's global symbols are the C names with a "_" in front.
        else if (w.size() > 1 && w.startsWith(QLatin1Char('_'))) m_taken.add(w.mid(1).toString());
        return;
    }
    if (at(i) == u'<' && at(i + 1) == u'#') {
        // A name a loop makes: the prefix, the counter, what follows it.
        QString suffix;
        i = afterLabel(i, &suffix);
        if (m_braces == 0 && m_parentheses == 0) m_taken.addFamily(w.toString(), suffix);
        return;
    }
    if (m_braces == 0 && m_parentheses == 0) m_taken.add(w.toString());
}

void TemplateScan::directive(qsizetype& i) {
    ++i;
    while (at(i) == u' ' || at(i) == u'\t') ++i;
    const QStringView kind = word(i);
    if (kind == QLatin1String("define")) {
        while (at(i) == u' ' || at(i) == u'\t') ++i;
        if (isNameStart(at(i))) {
            const QStringView w = word(i);
            if (at(i) == u'<' && at(i + 1) == u'#') {
                QString suffix;
                afterLabel(i, &suffix);
                m_taken.addFamily(w.toString(), suffix);
            } else {
                m_taken.add(w.toString());
            }
        }
    }
    // The rest of the line names what is defined elsewhere, up to the end of a comment that begins on it.
    const qsizetype end = lineEnd(i);
    const qsizetype comment = QStringView(t).first(end).indexOf(u"/*", i);
    const qsizetype closed = comment < 0 ? -1 : t.indexOf(QStringLiteral("*/"), comment + 2);
    i = comment >= 0 && closed > end ? closed + 2 : end;
}

void TemplateScan::run() {
    qsizetype i = 0;
    bool lineStart = true;
    while (i < n) {
        const QChar c = t.at(i);
        if (c == u'\n') {
            lineStart = true;
            ++i;
            continue;
        }
        if (c == u' ' || c == u'\t' || c == u'\r') {
            ++i;
            continue;
        }
        const bool first = lineStart;
        lineStart = false;
        if (c == u'/' && at(i + 1) == u'*') {
            const qsizetype end = t.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == u'/' && at(i + 1) == u'/') {
            i = lineEnd(i);
        } else if (c == u'"' || c == u'\'') {
            qsizetype j = i + 1;
            while (j < n && t.at(j) != c && t.at(j) != u'\n') j += t.at(j) == u'\\' ? 2 : 1;
            i = j + 1;
        } else if (c == u'<' && at(i + 1) == u'#') {
            i = afterLabel(i, nullptr);
        } else if (c == u'<' && afterMarker(i) != i) {
            i = afterMarker(i);
        } else if (c == u'#' && first && !m_assembler) {
            directive(i);
        } else if (c >= u'0' && c <= u'9') {
            while (i < n && (isNamePart(t.at(i)) || t.at(i) == u'.')) ++i;
        } else if (isNameStart(c)) {
            name(i);
        } else {
            if (c == u'{') ++m_braces;
            else if (c == u'}') m_braces = qMax(0, m_braces - 1);
            else if (c == u'(') ++m_parentheses;
            else if (c == u')') m_parentheses = qMax(0, m_parentheses - 1);
            ++i;
        }
    }
}

}  // namespace

void addTemplateNames(const QString& text, TakenNames& taken) { TemplateScan(text, taken).run(); }

// ---- Sections and blocks -------------------------------------------------------------------------------------------

namespace {

// A state's symbol: its name in upper case as UCase gives it, then the tail, written into out; a name of ASCII
// characters, the usual one, is turned directly.
template <class Text>
void writeSymbol(const QString& name, const QString& tail, Text& out) {
    out.resize(name.size() + tail.size());
    QChar* at = out.data();
    for (const QChar c : name) {
        if (c.unicode() >= 0x80) {
            const QString upper = UCase(name) + tail;
            out.resize(upper.size());
            std::copy(upper.cbegin(), upper.cend(), out.data());
            return;
        }
        *at++ = c >= u'a' && c <= u'z' ? QChar(c.unicode() - (u'a' - u'A')) : c;
    }
    std::copy(tail.cbegin(), tail.cend(), at);
}

QString tailOf(const QString& label) { return QLatin1Char('_') + label; }
QString startSymbol(const QString& label) { return QStringLiteral("SEQ_START") + tailOf(label); }

// The names of a section as they are written: the task's identifier and every state's symbol from its first record
// with a name.
SectionNames plainSection(const QString& taskName, const QList<NamedState>& states, const QString& label) {
    SectionNames out;
    out.label = label;
    const QString tail = tailOf(label);
    out.taskId = taskName + tail;
    out.symbols.reserve(states.size());
    out.defined.reserve(states.size() + 2);
    out.defined << startSymbol(label) << out.taskId;
    for (const NamedState& s : states) {
        if (s.name.isEmpty()) continue;
        const qsizetype before = out.symbols.size();
        QString& symbol = out.symbols[s.code];
        if (out.symbols.size() == before) continue;  // a later record of the state
        writeSymbol(s.name, tail, symbol);
        if (taskstates::isNumbered(s.code)) out.defined.append(symbol);
    }
    return out;
}

// Whether the names of a section as they are written meet nothing: the start symbol, the task's identifier and the
// states' symbols differ from each other and from the fixed names. Told from their hashes, without making the names;
// hashes alike, or codes that are not "EST" and three digits, count as meeting.
bool writtenApart(const QString& taskName, const QList<NamedState>& states, const QString& label,
                  const TakenNames& fixed) {
    const QString tail = tailOf(label);
    const QString taskId = taskName + tail;
    if (fixed.contains(taskId)) return false;
    std::vector<size_t> hashes{qHash(startSymbol(label)), qHash(taskId)};
    hashes.reserve(static_cast<size_t>(states.size()) + 2);
    std::bitset<1000> seen;
    QVarLengthArray<QChar, 64> symbol;
    for (const NamedState& s : states) {
        if (s.name.isEmpty()) continue;
        if (!taskstates::isStateCode(s.code)) return false;
        const int number = taskstates::codeNumber(s.code);
        if (seen.test(static_cast<size_t>(number))) continue;  // a later record of the state
        seen.set(static_cast<size_t>(number));
        writeSymbol(s.name, tail, symbol);
        const QStringView view(symbol.constData(), symbol.size());
        if (fixed.contains(view)) return false;
        hashes.push_back(qHash(view));
    }
    std::sort(hashes.begin(), hashes.end());
    return std::adjacent_find(hashes.begin(), hashes.end()) == hashes.end();
}

// A section's names kept apart: the task's identifier first, then the numbered states in order, each that would meet
// the start symbol, a name given before it or a fixed name takes "_" and the first free number before the tail,
// which no symbol of the section takes either.
SectionNames renamed(const QList<NamedState>& states, SectionNames written, const TakenNames& fixed) {
    SectionNames out = std::move(written);
    const QString tail = tailOf(out.label);
    const QString start = startSymbol(out.label);
    // Every symbol the section can write: a name given in place of one would meet it.
    QSet<QString> own{out.taskId};
    for (const QString& symbol : std::as_const(out.symbols)) own.insert(symbol);
    QSet<QString> given{start};
    out.defined = {start};
    const auto give = [&](const QString& symbol) {
        QString name = symbol;
        if (given.contains(name) || fixed.contains(name)) {
            const QString base = symbol.chopped(tail.size());
            int k = 2;
            do {
                name = base + QLatin1Char('_') + QString::number(k++) + tail;
            } while (given.contains(name) || fixed.contains(name) || own.contains(name));
        }
        given.insert(name);
        out.defined.append(name);
        return name;
    };
    out.taskId = give(out.taskId);
    QSet<QString> done;
    for (const NamedState& s : states) {
        if (s.name.isEmpty() || !taskstates::isNumbered(s.code) || done.contains(s.code)) continue;
        done.insert(s.code);
        out.symbols.insert(s.code, give(out.symbols.value(s.code)));
    }
    return out;
}

}  // namespace

SectionNames nameSection(const QString& taskName, const QList<NamedState>& states, const QString& label,
                         const TakenNames& fixed) {
    SectionNames written = plainSection(taskName, states, label);
    return writtenApart(taskName, states, label, fixed) ? written : renamed(states, std::move(written), fixed);
}

QHash<QString, QString> nameBlocks(const QList<TaskBlocks>& tasks, const TakenNames& taken) {
    QSet<QString> own;
    for (const TaskBlocks& t : tasks)
        for (const NamedState& b : t.blocks) own.insert(b.name);
    QHash<QString, QString> out;
    QSet<QString> given;
    for (const TaskBlocks& t : tasks) {
        for (const NamedState& b : t.blocks) {
            const QString key = b.code + t.suffix;
            if (b.name.isEmpty() || out.contains(key)) continue;
            QString name = b.name;
            if (given.contains(name) || taken.contains(name)) {
                int k = 2;
                do {
                    name = b.name + QLatin1Char('_') + QString::number(k++);
                } while (given.contains(name) || taken.contains(name) || own.contains(name));
            }
            given.insert(name);
            out.insert(key, name);
        }
    }
    return out;
}

// ---- The application's names --------------------------------------------------------------------------------------

QList<NamedState> readTaskStates(int task) {
    QList<NamedState> states;
    core().visitBlockRecords(
        u";EST", QString(QStringLiteral("ESTTSK") + ZeroFill(task, 3)), state().taskLines.value(task),
        [&states](QStringView key, const Classcore::FieldViews& f, int) {
            states.append({key.mid(1, 6).toString(), f.isEmpty() ? QString() : f.at(0).toString()});
            return true;
        });
    return states;
}

namespace {

// The names of the library's C text and of the generator's lines made from its tags: read again when the library's
// template or tags change.
const TakenNames& libraryNames() {
    Classcore& c = core();
    BuildState::LibraryNames& kept = state().libraryNames;
    const QString templateText = c.libraryTexts().dst;
    const QString tagsText = c.libraryTexts().amb;
    if (kept.read && kept.templateText == templateText && kept.tagsText == tagsText) return kept.names;
    TakenNames taken;
    addTemplateNames(c.Coredestin(), taken);
    taken.add(Item(tagValue(QStringLiteral("$DEFASC")), 0, QStringLiteral(" ")));
    const QString outputs = tagValue(QStringLiteral("$IFZOUT"));
    const QString modes[] = {tagValue(QStringLiteral("$DEFPWC")), tagValue(QStringLiteral("$DEFPWT")),
                             tagValue(QStringLiteral("$DEFDIG"))};
    QString hex[16];
    for (int mode = 0; mode < 16; ++mode) hex[mode] = Hex(mode);
    for (int output = 0; output < 8; ++output) {
        const QString number = QString::number(output);
        taken.add(outputs + number + QLatin1Char('_'));
        for (const QString& mode : hex)
            for (const QString& tag : modes) taken.add(tag + number + QLatin1Char('_') + mode);
    }
    // The definitions of the library routines used: "FNC_" and a routine's name from its third character.
    static const QRegularExpression routineTag(QStringLiteral("<:(\\$FNC[^>]*)>"));
    for (const QRegularExpressionMatch& m : routineTag.globalMatch(tagsText))
        taken.add(QStringLiteral("FNC_") + UCase(Mid(fragment(m.captured(1)), 3)));
    kept = {templateText, tagsText, std::move(taken), true};
    return kept.names;
}

// The names of the library, of the generator's lines made from its tags, of the display messages and of the
// textual functions.
TakenNames fixedNames() {
    TakenNames taken = libraryNames();
    for (const QString& name : messageNames(state().messageSymbols)) taken.add(name);
    for (const QString& item : Split(core().Listavariables(QStringLiteral(";COD"), QString()), QStringLiteral("|")))
        taken.add(Mid(item, 8));
    return taken;
}

}  // namespace

void nameApplication() {
    BuildState& s = state();
    BuildNames names;
    names.fixed = fixedNames();
    QList<TaskBlocks> blocks;
    const auto tasks = static_cast<int>(s.taskStates.size());
    names.sections.reserve(tasks);
    // A section's symbols all end with its tail: they can meet only the fixed names that end with it. A section whose
    // names meet nothing as they are written keeps its label alone here, and is made when the generator asks for it.
    const QHash<QString, TakenNames> fixedByTail = names.fixed.bySectionTail();
    const TakenNames families = names.fixed.familiesOnly();
    for (int t = 0; t < tasks; ++t) {
        const QList<NamedState>& states = s.taskStates.at(t);
        const QString label = QStringLiteral("S") + QString::number(t + 1);
        const auto found = fixedByTail.constFind(QLatin1Char('_') + label);
        const TakenNames& fixed = found != fixedByTail.constEnd() ? *found : families;
        const QString taskName = core().Taskname(t);
        const bool written = writtenApart(taskName, states, label, fixed);
        names.sections.append(written ? SectionNames{label, {}, {}, {}}
                                      : renamed(states, plainSection(taskName, states, label), fixed));
        names.asWritten.append(written);
        QList<NamedState> own;
        for (const NamedState& st : states) {
            const int number = taskstates::codeNumber(st.code);
            if (number >= 600 && number <= 699) own.append(st);
        }
        if (!own.isEmpty()) blocks.append({QStringLiteral("TSK") + ZeroFill(t, 3), own});
    }
    if (!blocks.isEmpty()) {
        // A block's function keeps apart from every macro of the sections too.
        TakenNames taken = names.fixed;
        for (int t = 0; t < tasks; ++t) {
            const QStringList defined =
                names.asWritten.at(t)
                    ? plainSection(core().Taskname(t), s.taskStates.at(t), names.sections.at(t).label).defined
                    : names.sections.at(t).defined;
            for (const QString& name : defined) taken.add(name);
        }
        names.blocks = nameBlocks(blocks, taken);
    }
    for (const TaskBlocks& t : blocks) {
        for (const NamedState& b : t.blocks) {
            const QString key = b.code + t.suffix;
            if (!names.blocks.contains(key) || names.blockNames.contains(key)) continue;
            names.blockNames.insert(key, b.name);
            if (!names.written.contains(b.name)) names.written.insert(b.name, names.blocks.value(key));
        }
    }
    s.names = std::move(names);
}

SectionNames sectionNames(int task, const QString& label) {
    const BuildState& s = state();
    const BuildNames& names = s.names;
    if (task >= 0 && task < names.sections.size() && names.sections.at(task).label == label) {
        if (names.asWritten.at(task)) return plainSection(core().Taskname(task), s.taskStates.value(task), label);
        return names.sections.at(task);
    }
    return nameSection(core().Taskname(task), readTaskStates(task), label, names.fixed);
}

QString blockFunction(const QString& code, const QString& suffix, const QString& written) {
    const BuildNames& names = state().names;
    const QString key = code + suffix;
    if (names.blockNames.value(key) == written && names.blocks.contains(key)) return names.blocks.value(key);
    return names.written.value(written, written);
}

}  // namespace Modulecompila
