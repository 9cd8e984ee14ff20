#include "compiler/sourcelines.h"

#include <QRegularExpression>

#include "compiler/buildstate.h"
#include "compiler/modulecompila.h"

namespace Modulecompila {

namespace {

// Unicode noncharacters: no Windows-1252 text decodes to them.
constexpr QChar kOpen(0xFDD0);  // begins a mark: the reference follows, up to kKeyEnd
constexpr QChar kKeyEnd(0xFDD1);
constexpr QChar kClose(0xFDD2);  // ends the innermost element

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r'); }

// Puts the marks of a reference around the part of a text from `from` on, inside the line ends that begin or end
// that part: a line end next to what the build looks for (section tags, template lines) stays next to it.
void wrap(QString& text, qsizetype from, const QString& reference) {
    const auto lineEnd = [&text](qsizetype i) {
        return text.at(i) == QLatin1Char('\r') || text.at(i) == QLatin1Char('\n');
    };
    qsizetype start = from;
    while (start < text.size() && lineEnd(start)) ++start;
    qsizetype end = text.size();
    while (end > start && lineEnd(end - 1)) --end;
    if (start == end) return;
    text.insert(end, kClose);
    text.insert(start, kOpen + reference + kKeyEnd);
}

}  // namespace

QString marked(const QString& reference, const QString& text) {
    QString out = text;
    if (state().markElements) wrap(out, 0, reference);
    return out;
}

void markTail(QString& text, qsizetype from, const QString& reference) {
    if (state().markElements && from >= 0) wrap(text, from, reference);
}

ElementMarking::ElementMarking() : m_old(state().markElements) { state().markElements = true; }
ElementMarking::~ElementMarking() { state().markElements = m_old; }

SourceLines unmark(const QString& text) {
    SourceLines out;
    out.text.reserve(text.size());
    QStringList open;
    // The element of the line being read: the innermost one open where its text stands.
    QString element;
    qsizetype depth = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == kOpen) {
            const qsizetype end = text.indexOf(kKeyEnd, i + 1);
            if (end < 0) break;
            open << text.mid(i + 1, end - i - 1);
            i = end;
            continue;
        }
        if (c == kClose) {
            if (!open.isEmpty()) open.removeLast();
            continue;
        }
        out.text += c;
        if (c == QLatin1Char('\n')) {
            out.elements << element;
            element.clear();
            depth = -1;
        } else if (!isBlank(c) && open.size() > depth) {
            depth = open.size();
            element = open.isEmpty() ? QString() : open.last();
        }
    }
    out.elements << element;
    return out;
}

SourceLines withoutLines(const SourceLines& lines, const QStringList& dropped) {
    SourceLines out;
    const QStringList text = lines.text.split(QLatin1Char('\n'));
    QStringList kept;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QString line = text.at(i);
        const bool cr = line.endsWith(QLatin1Char('\r'));
        if (cr) line.chop(1);
        if (i > 0 && dropped.contains(line)) {
            // The line goes with the CR LF before it: the line before ends as this one did.
            QString& before = kept.last();
            if (before.endsWith(QLatin1Char('\r'))) before.chop(1);
            if (cr) before += QLatin1Char('\r');
            continue;
        }
        kept << text.at(i);
        out.elements << lines.elements.value(i);
    }
    out.text = kept.join(QLatin1Char('\n'));
    return out;
}

std::optional<CompilerError> firstCompilerError(const QString& output, const QString& fileName) {
    if (fileName.isEmpty()) return std::nullopt;
    // "[folder/]xx.c:12: error 20: ..." or "xx.c:3: syntax error: ..."
    const QRegularExpression line(QStringLiteral("^(?:.*[/\\\\])?") + QRegularExpression::escape(fileName) +
                                  QStringLiteral(":(\\d+):\\s*(.*\\berror\\b.*)$"));
    for (QString text : output.split(QLatin1Char('\n'))) {
        if (text.endsWith(QLatin1Char('\r'))) text.chop(1);
        const QRegularExpressionMatch m = line.match(text);
        if (!m.hasMatch() || m.captured(2).startsWith(QLatin1String("warning"), Qt::CaseInsensitive)) continue;
        bool ok = false;
        const int number = m.captured(1).toInt(&ok);
        if (ok && number > 0) return CompilerError{number, m.captured(2).trimmed()};
    }
    return std::nullopt;
}

CompilerFault describeCompilerError(const CompilerError& error, const QString& fileName, const QStringList& elements) {
    const QString place = fileName + QStringLiteral(", línea ") + QString::number(error.line);
    const QString reference = elements.value(error.line - 1);
    QString owner = reference.isEmpty() ? QString() : elementName(reference);
    if (owner.isEmpty() && !reference.isEmpty()) owner = reference;
    // The element first: the dialog shows four lines without scrolling.
    CompilerFault f;
    if (owner.isEmpty()) {
        f.message = QStringLiteral(
            "Fallas de Sintaxis en una línea que no pertenece a ninguna tarea, estado, "
            "transición ni maniobra");
        f.summary = place + QStringLiteral(": no pertenece a ninguna tarea, estado, transición ni maniobra");
    } else {
        f.message = QStringLiteral("Fallas de Sintaxis en ") + owner;
        f.summary = place + QStringLiteral(": ") + owner;
    }
    f.message += QStringLiteral("\r\n") + place + QStringLiteral(": ") + error.words;
    return f;
}

}  // namespace Modulecompila
