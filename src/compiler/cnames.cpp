// The C names of the tasks, states and maneuver blocks of a build, kept apart from each other and from the names
// of the library's C text.
#define QT_USE_QSTRINGBUILDER  // texts are joined without temporaries

#include "compiler/cnames.h"

#include <QRegularExpression>

#include "compiler/buildstate.h"
#include "compiler/modulecompila.h"
#include "platform/basictext.h"
#include "store/classcore.h"
#include "store/taskstates.h"

using namespace txt;

namespace Modulecompila {

// ---- Taken names -----------------------------------------------------------------------------------------------

bool TakenNames::contains(const QString& name) const {
    if (m_names.contains(name)) return true;
    for (const auto& [prefix, suffix] : m_families) {
        const qsizetype digits = name.size() - prefix.size() - suffix.size();
        if (digits < 1 || !name.startsWith(prefix) || !name.endsWith(suffix)) continue;
        bool all = true;
        for (qsizetype i = prefix.size(); i < prefix.size() + digits && all; ++i) all = name.at(i).isDigit();
        if (all) return true;
    }
    return false;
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
    QString word(qsizetype& i) const {
        const qsizetype from = i;
        while (i < n && isNamePart(t.at(i))) ++i;
        return t.mid(from, i - from);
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
    const QString w = word(i);
    if (glued) *glued = w;
    return i;
}

void TemplateScan::name(qsizetype& i) {
    const QString w = word(i);
    if (w == QLatin1String("__asm")) {
        m_assembler = true;
        return;
    }
    if (m_assembler) {
        if (w == QLatin1String("__endasm")) m_assembler = false;
        // The assembler's global symbols are the C names with a "_" in front.
        else if (w.size() > 1 && w.startsWith(QLatin1Char('_'))) m_taken.add(w.mid(1));
        return;
    }
    if (at(i) == u'<' && at(i + 1) == u'#') {
        // A name a loop makes: the prefix, the counter, what follows it.
        QString suffix;
        i = afterLabel(i, &suffix);
        if (m_braces == 0 && m_parentheses == 0) m_taken.addFamily(w, suffix);
        return;
    }
    if (m_braces == 0 && m_parentheses == 0) m_taken.add(w);
}

void TemplateScan::directive(qsizetype& i) {
    ++i;
    while (at(i) == u' ' || at(i) == u'\t') ++i;
    const QString kind = word(i);
    if (kind == QLatin1String("define")) {
        while (at(i) == u' ' || at(i) == u'\t') ++i;
        if (isNameStart(at(i))) {
            const QString w = word(i);
            if (at(i) == u'<' && at(i + 1) == u'#') {
                QString suffix;
                afterLabel(i, &suffix);
                m_taken.addFamily(w, suffix);
            } else {
                m_taken.add(w);
            }
        }
    }
    // The rest of the line names what is defined elsewhere, up to the end of a comment that begins on it.
    const qsizetype end = lineEnd(i);
    const qsizetype comment = t.indexOf(QStringLiteral("/*"), i);
    const qsizetype closed = comment < 0 ? -1 : t.indexOf(QStringLiteral("*/"), comment + 2);
    i = comment >= 0 && comment < end && closed > end ? closed + 2 : end;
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

bool numbered(const QString& code) { return !taskstates::numberedStates({code}).isEmpty(); }

}  // namespace

SectionNames nameSection(const QString& taskName, const QList<NamedState>& states, const QString& label,
                         const TakenNames& fixed) {
    SectionNames out;
    out.label = label;
    const QString tail = QLatin1Char('_') + label;
    // Every symbol the section can write: a name given in place of one would meet it.
    QSet<QString> own{taskName + tail};
    for (const NamedState& s : states) {
        if (s.name.isEmpty() || out.symbols.contains(s.code)) continue;
        out.symbols.insert(s.code, UCase(s.name) + tail);
        own.insert(UCase(s.name) + tail);
    }
    // The start symbol is the one the library's template looks for.
    const QString start = QStringLiteral("SEQ_START") + tail;
    QSet<QString> given{start};
    out.defined.append(start);
    const auto give = [&](const QString& base) {
        QString name = base + tail;
        if (given.contains(name) || fixed.contains(name)) {
            int k = 2;
            do {
                name = base + QLatin1Char('_') + QString::number(k++) + tail;
            } while (given.contains(name) || fixed.contains(name) || own.contains(name));
        }
        given.insert(name);
        out.defined.append(name);
        return name;
    };
    out.taskId = give(taskName);
    QSet<QString> done;
    for (const NamedState& s : states) {
        if (s.name.isEmpty() || !numbered(s.code) || done.contains(s.code)) continue;
        done.insert(s.code);
        out.symbols.insert(s.code, give(UCase(s.name)));
    }
    return out;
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

namespace {

// The states and blocks of a task in text order.
QList<NamedState> statesOf(int task) {
    QList<NamedState> states;
    core().visitBlockRecords(
        u";EST", QString(QStringLiteral("ESTTSK") + ZeroFill(task, 3)), state().taskLines.value(task),
        [&states](QStringView key, const Classcore::FieldViews& f, int) {
            states.append({key.mid(1, 6).toString(), f.isEmpty() ? QString() : f.at(0).toString()});
            return true;
        });
    return states;
}

// The names of the library, of the generator's lines made from its tags, of the display messages and of the
// textual functions.
TakenNames fixedNames() {
    Classcore& c = core();
    TakenNames taken;
    addTemplateNames(c.Coredestin(), taken);
    taken.add(Item(tagValue(QStringLiteral("$DEFASC")), 0, QStringLiteral(" ")));
    for (int output = 0; output < 8; ++output) {
        const QString number = QString::number(output);
        taken.add(tagValue(QStringLiteral("$IFZOUT")) + number + QLatin1Char('_'));
        for (int mode = 0; mode < 16; ++mode)
            for (const char* tag : {"$DEFPWC", "$DEFPWT", "$DEFDIG"})
                taken.add(tagValue(QLatin1String(tag)) + number + QLatin1Char('_') + Hex(mode));
    }
    // The definitions of the library routines used: "FNC_" and a routine's name from its third character.
    static const QRegularExpression routineTag(QStringLiteral("<:(\\$FNC[^>]*)>"));
    for (const QRegularExpressionMatch& m : routineTag.globalMatch(c.libraryTexts().amb))
        taken.add(QStringLiteral("FNC_") + UCase(Mid(fragment(m.captured(1)), 3)));
    for (const QString& name : messageNames()) taken.add(name);
    for (const QString& item : Split(c.Listavariables(QStringLiteral(";COD"), QString()), QStringLiteral("|")))
        taken.add(Mid(item, 8));
    return taken;
}

}  // namespace

void nameApplication() {
    BuildState& s = state();
    BuildNames names;
    names.fixed = fixedNames();
    TakenNames taken = names.fixed;
    QList<TaskBlocks> blocks;
    const int tasks = core().Tasklistcount();
    for (int t = 0; t < tasks; ++t) {
        const QList<NamedState> states = statesOf(t);
        const SectionNames section =
            nameSection(core().Taskname(t), states, QStringLiteral("S") + QString::number(t + 1), names.fixed);
        for (const QString& name : section.defined) taken.add(name);
        names.sections.append(section);
        TaskBlocks own{QStringLiteral("TSK") + ZeroFill(t, 3), {}};
        for (const NamedState& st : states) {
            const int number = ValInt(Mid(st.code, 4, 3));
            if (number >= 600 && number <= 699) own.blocks.append(st);
        }
        blocks.append(own);
    }
    names.blocks = nameBlocks(blocks, taken);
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
    const BuildNames& names = state().names;
    if (task >= 0 && task < names.sections.size() && names.sections.at(task).label == label)
        return names.sections.at(task);
    return nameSection(core().Taskname(task), statesOf(task), label, names.fixed);
}

QString blockFunction(const QString& code, const QString& suffix, const QString& written) {
    const BuildNames& names = state().names;
    const QString key = code + suffix;
    if (names.blockNames.value(key) == written && names.blocks.contains(key)) return names.blocks.value(key);
    return names.written.value(written, written);
}

}  // namespace Modulecompila
