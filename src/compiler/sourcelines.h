#pragma once
// Where each line of the generated C text comes from. While a build marks its elements, the generator wraps the C
// text of every task, state, transition, origin, connection and maneuver, and the textual functions as a whole, in
// two marks that no application or library text can hold (they decode from no Windows-1252 byte). Before the C
// text is saved the marks are taken out, and each line keeps the reference of the innermost element whose text
// stands on it; a line of the library's template or of the lists the build makes belongs to no element.
#include <QString>
#include <QStringList>

#include <optional>

namespace Modulecompila {

// The reference that stands for the textual functions as a whole.
inline const QString kTextualFunctions = QStringLiteral(";COD");

// The text wrapped in the marks of an element's reference, inside the line ends that begin or end it; the text
// itself while no build marks its elements, or when it holds nothing but line ends.
QString marked(const QString& reference, const QString& text);
// Wraps what a text gained from its first `from` characters on in the marks of an element's reference.
void markTail(QString& text, qsizetype from, const QString& reference);

// Marks the generator's texts for as long as it lives (the run of a build).
class ElementMarking {
public:
    ElementMarking();
    ~ElementMarking();
    ElementMarking(const ElementMarking&) = delete;
    ElementMarking& operator=(const ElementMarking&) = delete;

private:
    bool m_old;
};

struct SourceLines {
    QString text;          // without the marks
    QStringList elements;  // the reference of each line of the text (split at line feeds), "" for none
};
// Takes the marks out of a text.
SourceLines unmark(const QString& text);
// The same lines without the lines that are exactly one of the given texts, each taken out with the CR LF before
// it (the first line always stays).
SourceLines withoutLines(const SourceLines& lines, const QStringList& dropped);

// An error the compiler reports on a line of a C file.
struct CompilerError {
    int line = 0;   // 1-based
    QString words;  // the compiler's own words after the line number ("error 20: Undefined identifier 'x'")
};
// The first error the compiler's output reports on a line of the named file (its name, with or without a folder);
// warnings do not count.
std::optional<CompilerError> firstCompilerError(const QString& output, const QString& fileName);

// What the user is told of a compiler error on a line of the saved C text: the compiler's words, the line and the
// element the line belongs to (elements holds one reference a line).
struct CompilerFault {
    QString message;  // for the dialog: the element, then the line and the compiler's words
    QString summary;  // one line for the build report: the line and the element
};
CompilerFault describeCompilerError(const CompilerError& error, const QString& fileName, const QStringList& elements);

}  // namespace Modulecompila
