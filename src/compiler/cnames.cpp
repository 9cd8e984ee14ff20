// The C names of the tasks, states and maneuver blocks of a build, kept apart from each other and from the names
// of the library's C text.
#define QT_USE_QSTRINGBUILDER  // texts are joined without temporaries

#include "compiler/cnames.h"

#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <bitset>

#include "compiler/buildstate.h"
#include "compiler/modulecompila.h"
#include "platform/basictext.h"
#include "store/classcore.h"
#include "store/taskstates.h"

using namespace txt;

namespace Modulecompila {

// ---- Taken names -----------------------------------------------------------------------------------------------

void TakenNames::add(const QString& name) {
    const qsizetype before = m_names.size();
    m_names.insert(name);
    if (m_names.size() != before) m_texts.append(name);
}

void TakenNames::add(QStringView name, const QString& text) {
    const qsizetype before = m_names.size();
    m_names.insert(name);
    if (m_names.size() != before && (m_texts.isEmpty() || m_texts.constLast().constData() != text.constData()))
        m_texts.append(text);
}

bool TakenNames::isOutputName(QStringView name) const {
    for (const auto& [prefix, modes] : m_outputs) {
        if (name.size() != prefix.size() + (modes ? 3 : 2) || !name.startsWith(prefix)) continue;
        const QChar output = name.at(prefix.size());
        const QChar mode = modes ? name.back() : QChar(u'0');
        if (output >= u'0' && output <= u'7' && name.at(prefix.size() + 1) == u'_' &&
            ((mode >= u'0' && mode <= u'9') || (mode >= u'A' && mode <= u'F')))
            return true;
    }
    return false;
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

namespace {

bool allDigits(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Whether a family makes a name that ends with tail: with the counter's digits, prefix + digits + suffix.
bool makesNameEndingWith(QStringView prefix, QStringView suffix, QStringView tail) {
    if (suffix.size() >= tail.size()) return suffix.endsWith(tail);
    if (!tail.endsWith(suffix)) return false;
    // The rest of the tail ends with some of the counter's digits, the prefix's end before them.
    const QStringView rest = tail.chopped(suffix.size());
    for (qsizetype digits = 1; digits <= rest.size() && allDigits(rest.last(digits)); ++digits)
        if (prefix.endsWith(rest.first(rest.size() - digits))) return true;
    return false;
}

}  // namespace

QHash<QString, TakenNames> TakenNames::bySectionTail() const {
    QHash<QString, TakenNames> sorted;
    for (const QStringView name : m_names) {
        qsizetype i = name.size();
        while (i > 0 && name.at(i - 1) >= u'0' && name.at(i - 1) <= u'9') --i;
        if (i == name.size() || i < 2 || name.at(i - 1) != u'S' || name.at(i - 2) != u'_') continue;
        const QStringView tail = name.sliced(i - 2);
        TakenNames& group = sorted[tail.toString()];
        if (group.m_names.isEmpty()) {
            group = familiesEndingWith(tail);
            group.m_texts = m_texts;
        }
        group.m_names.insert(name);
    }
    return sorted;
}

TakenNames TakenNames::familiesEndingWith(QStringView tail) const {
    TakenNames families;
    for (const auto& [prefix, suffix] : m_families)
        if (makesNameEndingWith(prefix, suffix, tail)) families.m_families.append({prefix, suffix});
    return families;
}

// ---- C names -------------------------------------------------------------------------------------------------------

namespace {

constexpr bool isNameStart(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_'; }
// The characters of C names (letters, digits, "_"), by their codes below 128.
constexpr std::array<bool, 128> kNameParts = [] {
    std::array<bool, 128> parts{};
    for (char16_t c = 0; c < 128; ++c) parts[c] = isNameStart(c) || (c >= u'0' && c <= u'9');
    return parts;
}();
bool isNamePart(char16_t c) { return c < 128 && kNameParts[c]; }
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
// Whether C takes the name as it stands.
bool takenAsWritten(const QString& name) {
    if (!name.isEmpty() && isDigit(name.front())) return false;
    return std::all_of(name.cbegin(), name.cend(), [](QChar c) { return isNamePart(c.unicode()); });
}

// The letters of the code page that are no plain letter under marks, with the plain letters written for them.
constexpr std::pair<char16_t, const char*> kOwnLetters[] = {
    {u'\u00C6', "AE"}, {u'\u00E6', "ae"}, {u'\u0152', "OE"}, {u'\u0153', "oe"}, {u'\u00DF', "ss"},
    {u'\u00D8', "O"},  {u'\u00F8', "o"},  {u'\u00D0', "D"},  {u'\u00F0', "d"},  {u'\u00DE', "TH"},
    {u'\u00FE', "th"}, {u'\u0192', "f"},  {u'\u00B5', "u"},
};

// The plain letters written for a letter, "" for a character that is none.
QString plainLetters(QChar c) {
    for (const auto& [letter, plain] : kOwnLetters)
        if (c == letter) return QLatin1String(plain);
    if (!c.isLetter()) return QString();
    // A letter under marks (Í, ñ, Š, Ÿ) or a letter written small above the line (ª, º).
    const QString parts = c.decomposition();
    return !parts.isEmpty() && isNameStart(parts.front().unicode()) && parts.front() != u'_' ? parts.left(1)
                                                                                             : QString();
}

QChar upper(QChar c) { return c >= u'a' && c <= u'z' ? QChar(c.unicode() - (u'a' - u'A')) : c; }

}  // namespace

QString cName(const QString& name) {
    if (takenAsWritten(name)) return name;
    QString out;
    out.reserve(name.size() + 2);
    for (const QChar c : name) {
        if (isNamePart(c.unicode())) {
            out += c;
            continue;
        }
        const QString plain = plainLetters(c);
        out += plain.isEmpty() ? QString(QLatin1Char('_')) : plain;
    }
    if (isDigit(out.front())) out.prepend(QLatin1Char('_'));
    return out;
}

QString cUpperName(const QString& name) {
    QString out = cName(name);
    for (QChar& c : out) c = upper(c);
    return out;
}

// ---- The library's names -----------------------------------------------------------------------------------------

namespace {

// Reads the C text of a template at file scope.
class TemplateScan {
public:
    TemplateScan(const QString& text, TakenNames& taken)
        : t(text), d(QStringView(text).utf16()), n(text.size()), m_taken(taken) {}
    void run();

private:
    char16_t at(qsizetype i) const { return i < n ? d[i] : u'\0'; }
    qsizetype lineEnd(qsizetype from) const {
        const qsizetype e = t.indexOf(QLatin1Char('\n'), from);
        return e < 0 ? n : e;
    }
    // Where the comment that begins before from ends (after its "*/"), -1 for an unclosed one.
    qsizetype commentEnd(qsizetype from) const {
        static const QString kClose = QStringLiteral("*/");
        const int found = InStr(t, kClose, static_cast<int>(from) + 1);
        return found == 0 ? -1 : found + 1;
    }
    QStringView word(qsizetype& i) const {
        const qsizetype from = i;
        while (i < n && isNamePart(d[i])) ++i;
        return QStringView(d + from, i - from);
    }
    // After a marker of the expander ("<$1>", "<&1>", "<%1>", "<*1>", "<?1>", "<@a>") up to its closing tag; the
    // position itself when the text there is no such marker.
    qsizetype afterMarker(qsizetype i) const;
    // After a loop or conditional label ("<#" and three characters) and the word that follows it: the word of its
    // line (FOR, IF, ...), or what the loop's counter stands in front of (glued receives it).
    qsizetype afterLabel(qsizetype i, QString* glued) const;
    // After a name, and after a directive's line; from their first characters.
    qsizetype name(qsizetype i);
    qsizetype directive(qsizetype i);

    const QString& t;
    const char16_t* const d;
    const qsizetype n;
    TakenNames& m_taken;
    int m_braces = 0;
    int m_parentheses = 0;
    bool m_assembler = false;
};

qsizetype TemplateScan::afterMarker(qsizetype i) const {
    const char16_t kind = at(i + 1);
    if (at(i) != u'<' ||
        !(kind == u'$' || kind == u'&' || kind == u'%' || kind == u'*' || kind == u'?' || kind == u'@'))
        return i;
    qsizetype tag = i + 2;
    if (kind == u'$' && (at(tag) == u'#' || at(tag) == u',' || at(tag) == u'H')) ++tag;
    if (tag >= n || at(tag + 1) != u'>') return i;
    const QString closing = QStringLiteral("</") + QChar(d[tag]) + QLatin1Char('>');
    const int end = InStr(t, closing, static_cast<int>(tag) + 3);
    return end == 0 ? i : end - 1 + closing.size();
}

qsizetype TemplateScan::afterLabel(qsizetype i, QString* glued) const {
    i += 5;  // "<#" and the label
    const QStringView w = word(i);
    if (glued) *glued = w.toString();
    return i;
}

qsizetype TemplateScan::name(qsizetype i) {
    const QStringView w = word(i);
    if (w == QLatin1String("__asm")) {
        m_assembler = true;
        return i;
    }
    if (m_assembler) {
        if (w == QLatin1String("__endasm")) m_assembler = false;
        // The assembler's global symbols are the C names with a "_" in front.
        else if (w.size() > 1 && w.front() == u'_') m_taken.add(w.sliced(1), t);
        return i;
    }
    if (at(i) == u'<' && at(i + 1) == u'#') {
        // A name a loop makes: the prefix, the counter, what follows it.
        QString suffix;
        i = afterLabel(i, &suffix);
        if (m_braces == 0 && m_parentheses == 0) m_taken.addFamily(w.toString(), suffix);
        return i;
    }
    if (m_braces == 0 && m_parentheses == 0) m_taken.add(w, t);
    return i;
}

qsizetype TemplateScan::directive(qsizetype i) {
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
                m_taken.add(w, t);
            }
        }
    }
    // The rest of the line names what is defined elsewhere, up to the end of a comment that begins on it.
    const qsizetype end = lineEnd(i);
    qsizetype comment = i;
    while (comment + 1 < end && !(d[comment] == u'/' && d[comment + 1] == u'*')) ++comment;
    if (comment + 1 >= end) comment = -1;
    const qsizetype closed = comment < 0 ? -1 : commentEnd(comment + 2);
    return comment >= 0 && closed > end + 2 ? closed : end;
}

void TemplateScan::run() {
    qsizetype i = 0;
    bool lineStart = true;
    while (i < n) {
        const char16_t c = d[i];
        if (c <= u' ' && (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n')) {
            lineStart = lineStart || c == u'\n';
            ++i;
            continue;
        }
        const bool first = lineStart;
        lineStart = false;
        if (isNameStart(c)) {
            i = name(i);
        } else if (c >= u'0' && c <= u'9') {
            while (i < n && (isNamePart(d[i]) || d[i] == u'.')) ++i;
        } else if (c == u'/' && at(i + 1) == u'*') {
            const qsizetype end = commentEnd(i + 2);
            i = end < 0 ? n : end;
        } else if (c == u'/' && at(i + 1) == u'/') {
            i = lineEnd(i);
        } else if (c == u'"' || c == u'\'') {
            qsizetype j = i + 1;
            while (j < n && d[j] != c && d[j] != u'\n') j += d[j] == u'\\' ? 2 : 1;
            i = j + 1;
        } else if (c == u'<' && at(i + 1) == u'#') {
            i = afterLabel(i, nullptr);
        } else if (const qsizetype after = c == u'<' ? afterMarker(i) : i; after != i) {
            i = after;
        } else if (c == u'#' && first && !m_assembler) {
            i = directive(i);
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

// A state's symbol: its C name in upper case, then the tail, written into out; a name C takes as written, the
// usual one, is turned directly.
template <class Text>
void writeSymbol(const QString& name, const QString& tail, Text& out) {
    out.resize(name.size() + tail.size());
    QChar* at = out.data();
    for (const QChar c : name) {
        if (!isNamePart(c.unicode()) || (at == out.data() && isDigit(c))) {
            const QString upperName = cUpperName(name) + tail;
            out.resize(upperName.size());
            std::copy(upperName.cbegin(), upperName.cend(), out.data());
            return;
        }
        *at++ = upper(c);
    }
    std::copy(tail.cbegin(), tail.cend(), at);
}

// A hash of a name (FNV-1a), cheap for the short names of a section.
constexpr quint64 kNameHash = 14695981039346656037ULL;
quint64 nameHash(quint64 hash, QChar c) { return (hash ^ c.unicode()) * 1099511628211ULL; }
quint64 nameHash(QStringView name) {
    quint64 hash = kNameHash;
    for (const QChar c : name) hash = nameHash(hash, c);
    return hash;
}
// The hash of a name's C name in upper case, without making it.
quint64 upperHash(const QString& name) {
    if (!name.isEmpty() && isDigit(name.front())) return nameHash(cUpperName(name));
    quint64 hash = kNameHash;
    for (const QChar c : name) {
        if (!isNamePart(c.unicode())) return nameHash(cUpperName(name));
        hash = nameHash(hash, upper(c));
    }
    return hash;
}

QString tailOf(const QString& label) { return QLatin1Char('_') + label; }
const QString kStart = QStringLiteral("SEQ_START");
QString startSymbol(const QString& label) { return kStart + tailOf(label); }

// The names of a section as they are written: the task's identifier and every state's symbol from its first record
// with a name.
SectionNames plainSection(const QString& taskName, const QList<NamedState>& states, const QString& label) {
    SectionNames out;
    out.label = label;
    const QString tail = tailOf(label);
    out.taskId = cName(taskName) + tail;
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
// states' symbols differ from each other and from the fixed names. Told from the hashes of the names before the
// tail they share, without making them (unless there are fixed names they could meet); hashes alike, or codes that
// are not "EST" and three digits, count as meeting.
bool writtenApart(const QString& taskName, const QList<NamedState>& states, const QString& label,
                  const TakenNames& fixed) {
    const QString tail = tailOf(label);
    const QString taskId = cName(taskName);
    if (!fixed.isEmpty() && fixed.contains(taskId + tail)) return false;
    QVarLengthArray<quint64, 256> hashes{nameHash(kStart), nameHash(taskId)};
    std::bitset<1000> seen;
    QVarLengthArray<QChar, 64> symbol;
    for (const NamedState& s : states) {
        if (s.name.isEmpty()) continue;
        if (!taskstates::isStateCode(s.code)) return false;
        const int number = taskstates::codeNumber(s.code);
        if (seen.test(static_cast<size_t>(number))) continue;  // a later record of the state
        seen.set(static_cast<size_t>(number));
        if (!fixed.isEmpty()) {
            writeSymbol(s.name, tail, symbol);
            if (fixed.contains(QStringView(symbol.constData(), symbol.size()))) return false;
        }
        hashes.append(upperHash(s.name));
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
        for (const NamedState& b : t.blocks) own.insert(cName(b.name));
    QHash<QString, QString> out;
    QSet<QString> given;
    for (const TaskBlocks& t : tasks) {
        for (const NamedState& b : t.blocks) {
            const QString key = b.code + t.suffix;
            if (b.name.isEmpty() || out.contains(key)) continue;
            const QString base = cName(b.name);
            QString name = base;
            if (given.contains(name) || taken.contains(name)) {
                int k = 2;
                do {
                    name = base + QLatin1Char('_') + QString::number(k++);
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
    // Each output's refresh routine, and its PWM cycle, PWM period and digital output macros in each mode.
    taken.addOutputNames(tagValue(QStringLiteral("$IFZOUT")), false);
    for (const char* tag : {"$DEFPWC", "$DEFPWT", "$DEFDIG"}) taken.addOutputNames(tagValue(QLatin1String(tag)), true);
    // The definitions of the library routines used: "FNC_" and a routine's name from its third character.
    // Their tags: "<:$FNC" and the rest of the name up to the first ">" after it.
    const QString routineTag = QStringLiteral("<:$FNC");
    for (int at = InStr(tagsText, routineTag); at > 0; at = InStr(tagsText, routineTag, at)) {
        const int end = InStr(tagsText, QStringLiteral(">"), at + Len(routineTag));
        if (end == 0) break;
        taken.add(QStringLiteral("FNC_") + UCase(Mid(fragment(Mid(tagsText, at + 2, end - at - 2)), 3)));
        at = end + 1;
    }
    kept = {templateText, tagsText, std::move(taken), true};
    return kept.names;
}

// The names of the library, of the generator's lines made from its tags and of the display messages.
TakenNames fixedNames() {
    TakenNames taken = libraryNames();
    for (const QString& name : messageNames(state().messageSymbols)) taken.add(name);
    return taken;
}

// The functions of the textual functions, each added to the taken names: a name C takes is the user's C and its own
// function; any other takes its C name, kept apart from the taken names (those of the textual functions C takes
// among them) and from the names the textual code defines.
QHash<QString, QString> nameTextual(TakenNames& taken) {
    QStringList others;
    for (const QString& item : Split(core().Listavariables(QStringLiteral(";COD"), QString()), QStringLiteral("|"))) {
        const QString name = Mid(item, 8);
        if (takenAsWritten(name)) taken.add(name);
        else others.append(name);
    }
    QHash<QString, QString> functions;
    if (others.isEmpty()) return functions;
    TakenNames code;
    addTemplateNames(core().Rutcode(QStringLiteral("ALL_COD")), code);
    for (const QString& written : std::as_const(others)) {
        if (functions.contains(written)) continue;
        const QString base = cName(written);
        QString name = base;
        for (int k = 2; taken.contains(name) || code.contains(name); ++k)
            name = base + QLatin1Char('_') + QString::number(k);
        taken.add(name);
        functions.insert(written, name);
    }
    return functions;
}

}  // namespace

void nameApplication() {
    BuildState& s = state();
    BuildNames names;
    names.fixed = fixedNames();
    names.textual = nameTextual(names.fixed);
    QList<TaskBlocks> blocks;
    const auto tasks = static_cast<int>(s.taskStates.size());
    names.sections.reserve(tasks);
    // A section's symbols all end with its tail: they can meet only the fixed names that end with it. A section whose
    // names meet nothing as they are written keeps its label alone here, and is made when the generator asks for it.
    const QHash<QString, TakenNames> fixedByTail = names.fixed.bySectionTail();
    for (int t = 0; t < tasks; ++t) {
        const QList<NamedState>& states = s.taskStates.at(t);
        const QString label = QStringLiteral("S") + QString::number(t + 1);
        const QString tail = QLatin1Char('_') + label;
        const auto found = fixedByTail.constFind(tail);
        const TakenNames fixed = found != fixedByTail.constEnd() ? *found : names.fixed.familiesEndingWith(tail);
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
    return names.written.value(written, cName(written));
}

QString textualFunction(const QString& written) { return state().names.textual.value(written, cName(written)); }

namespace {

// Characters of a word of C text: those of names, and any other a name of the application may hold.
bool isWordPart(QChar c) { return isNamePart(c.unicode()) || c.unicode() >= 0x80; }

}  // namespace

QString textualCode(const QString& code) {
    const QHash<QString, QString>& functions = state().names.textual;
    if (functions.isEmpty()) return code;
    QString out;
    out.reserve(code.size() + 16);
    const qsizetype n = code.size();
    const auto at = [&](qsizetype i) { return i < n ? code.at(i) : QChar(); };
    qsizetype i = 0;
    while (i < n) {
        const QChar c = code.at(i);
        qsizetype end = i + 1;
        if (c == u'/' && at(i + 1) == u'/') {
            end = code.indexOf(QLatin1Char('\n'), i);
        } else if (c == u'/' && at(i + 1) == u'*') {
            end = code.indexOf(QStringLiteral("*/"), i + 2);
            if (end >= 0) end += 2;
        } else if (c == u'"' || c == u'\'') {
            while (end < n && code.at(end) != c && code.at(end) != u'\n') end += code.at(end) == u'\\' ? 2 : 1;
            end = qMin(end + 1, n);
        } else if (isWordPart(c)) {
            while (end < n && isWordPart(code.at(end))) ++end;
            const QString word = code.mid(i, end - i);
            out += functions.value(word, word);
            i = end;
            continue;
        }
        if (end < 0) end = n;
        out += QStringView(code).sliced(i, end - i);
        i = end;
    }
    return out;
}

}  // namespace Modulecompila
