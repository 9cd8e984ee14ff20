// Task import: the tasks other application files offer, and the copy of one of them into the open application
// with everything its maneuvers refer to.
#include "store/classcore.h"

#include <QDir>

#include "platform/basictext.h"
#include "ports/dialogport.h"
#include "ports/drawingport.h"
#include "ports/indicatorport.h"
#include "store/coretext.h"
#include "store/modulegral.h"

using namespace txt;
using namespace coretext;

namespace {

constexpr int kMaxFiles = 99;
constexpr int kMaxTasksPerFile = 25;
constexpr int kMaxReferences = 99;
constexpr int kTaskNumbers = 24;

const QString kGridLayout =
    QStringLiteral("||||05;25;20;60;20|4;1;1;1;7|Nro;Aplicación externa;Tarea;Descripción de la Tarea;||||");

// The version of an application file: the number after " (Vr." in its header (3.4.1 reads as 3.4); a file
// without it is of this program's version, as when it is opened.
double fileVersion(const QString& text) {
    const int at = InStr(text, QStringLiteral(" (Vr."));
    return at > 0 ? Val(Mid(text, at + 5)) : 4.3;
}

bool threeDigits(const QString& s) {
    return Len(s) == 3 && s.at(0).isDigit() && s.at(1).isDigit() && s.at(2).isDigit();
}

// A name character: a reference ends where the next character is not one of these.
bool nameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// Replaces name by replacement where it stands as a reference: as the text of a token (after "." or "$") or as a
// whole field, and not followed by more of a name. A message or comment that merely holds the word is left.
QString replaceName(const QString& text, const QString& name, const QString& replacement) {
    if (name.isEmpty()) return text;
    QString out = text;
    qsizetype from = 0;
    for (;;) {
        const qsizetype hit = out.indexOf(name, from);
        if (hit < 0) break;
        const qsizetype after = hit + name.size();
        const bool startsName = hit > 0 && (out.at(hit - 1) == QLatin1Char('.') ||
                                            out.at(hit - 1) == QLatin1Char('$') || out.at(hit - 1) == QLatin1Char('|'));
        const bool endsName = after >= out.size() || !nameChar(out.at(after));
        if (startsName && endsName) {
            out.replace(hit, name.size(), replacement);
            from = hit + replacement.size();
        } else {
            from = hit + 1;
        }
    }
    return out;
}

// The line of the source text's block that holds needle, from its "<" to its end; "" when none.
QString sourceRecordLine(const QString& source, const QString& block, const QString& needle) {
    const int open = InStr(source, kLfLt + block + QLatin1Char('>'));
    if (open == 0) return QString();
    const int close = InStr(source, kCrLfClose + block + QLatin1Char('>'), open + 1);
    const int hit = InStr(source, needle, open + 1);
    if (hit == 0 || close == 0 || hit > close) return QString();
    const int lt = InStrRev(source, kLfLt, hit) + 1;
    const int end = InStr(source, kCrLf, hit);
    return Mid(source, lt, (end > 0 ? end : Len(source) + 1) - lt);
}

// A copied record line with its key replaced.
QString rekeyed(const QString& line, const QString& key) {
    const int gt = InStr(line, QStringLiteral(">"));
    return QLatin1Char('<') + key + Mid(line, gt);
}

// The kinds of records the maneuvers of a task refer to.
struct ReferenceKind {
    const char* marker;     // what the reference starts with
    const char* kind;       // record kind and block
    const char* nameStart;  // after the number, before the name
    const char* nameEnd;    // what ends the name
    const char* caption;    // caption of a block made for the kind
    const char* before[3];  // lines in front of which a missing block is made
};

const ReferenceKind kMessages{";VAR.MSG", "MSG", ".", ";", "Mensajes", {"<COD>", "<TSK>", nullptr}};
const ReferenceKind kConstants{"KTE", "KTE", ".#", ";", "Constantes", {"</IFZ>", "<TSK>", nullptr}};
const ReferenceKind kTables{".ROM", "ROM", ".$", "[", "Tablas|0|0|0|", {"<RDR>", "</IFZ>", "<TSK>"}};

}  // namespace

QString Classcore::Importaobjetos(const QString& pstrOpcion, const QString& pstrArgumentos,
                                  const QString& pstrComplemento) {
    if (pstrOpcion == QLatin1String("LOD_TAREAS")) return listImportableTasks(pstrArgumentos);
    if (pstrOpcion == QLatin1String("IMP_TAREAS")) return importTask(pstrArgumentos, pstrComplemento);
    return QString();
}

// ---- Listing -------------------------------------------------------------------------------------------------------

QString Classcore::listImportableTasks(const QString& folder) {
    const QDir dir(folder);
    QStringList files = dir.entryList({QStringLiteral("*.Kvr")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    QString list;
    int count = 0;
    for (const QString& file : files.mid(0, kMaxFiles)) {
        const QString text = Modulegral::Retrieve(dir.filePath(file), 0);
        if (text.isEmpty() || text == QLatin1String("ERROR")) continue;
        if (fileVersion(text) <= 3.3) continue;

        int cursor = 0;
        for (int n = 0; n < kMaxTasksPerFile; ++n) {
            const int line = InStr(text, QStringLiteral("\n<;TSK"), cursor + 1);
            if (line == 0) break;
            cursor = line;
            const QString reference = Mid(text, line + 3, 6);
            const int gt = InStr(text, QStringLiteral(">"), line + 2);
            const int bar = gt > 0 ? InStr(text, QStringLiteral("|"), gt) : 0;
            if (bar == 0) continue;
            const QString name = Mid(text, gt + 1, bar - gt - 1);
            if (name.isEmpty()) continue;

            const QString docOpen = QStringLiteral("<DOC000") + reference + QLatin1Char('>');
            const int doc = InStr(text, docOpen, bar);
            if (doc == 0) continue;
            const int first = InStr(text, kCrLf, doc) + 2;
            const int firstEnd = InStr(text, kCrLf, first);
            if (first <= 2 || firstEnd == first) continue;
            QString description = Mid(text, first, (firstEnd > 0 ? firstEnd : Len(text) + 1) - first);
            if (description.startsWith(QLatin1String("</DOC000"))) description.clear();
            if (description.startsWith(QLatin1String("TL$="))) description = Mid(description, 5);

            list += QLatin1Char(':') + file + QLatin1Char(';') + name + QLatin1Char(';') + description +
                    QLatin1Char(';') + reference;
            ++count;
        }
    }
    if (count == 0) {
        list = QStringLiteral(":;;;");
        count = 1;
    }
    return ZeroFill(count, 3) + QLatin1Char('|') + folder + kGridLayout + Mid(list, 2);
}

// ---- Import --------------------------------------------------------------------------------------------------------

QString Classcore::importTask(const QString& folder, const QString& position) {
    const QString answer = dialogs().Importatareas(QStringLiteral("OK_NO_ESC_WAIT_TIME=60000"),
                                                   QStringLiteral("Importar Tareas desde Aplicaciones Externas"),
                                                   QStringLiteral("Importar|Explorar|Cancelar"), folder, 0, 0, 0);
    if (answer.isEmpty()) return QString();
    const QStringList parts = Split(answer + QStringLiteral("||||"), QStringLiteral("|"));
    const QString& file = parts.at(0);
    const QString& taskName = parts.at(1);
    const QString& reference = parts.at(2);
    const QString& sourceFolder = parts.at(3);
    // The grid lists plain file names of its folder and task keys; anything else names no task.
    if (file.isEmpty() || file.contains(QLatin1Char('/')) || file.contains(QLatin1Char('\\')) ||
        !reference.startsWith(QLatin1String("TSK")) || !threeDigits(Mid(reference, 4)) || Len(reference) != 6)
        return QString();

    const QString source = Modulegral::Retrieve(QDir(sourceFolder).filePath(file), 0);
    if (source.isEmpty() || source == QLatin1String("ERROR")) return QString();

    // The source task block, its opening and closing lines included.
    const int open = InStr(source, kCrLfLt + QLatin1Char(';') + reference + QLatin1Char('>'));
    if (open == 0) return QString();
    const QString closing = QStringLiteral("</") + reference + QLatin1Char('>');
    const int close = InStr(source, kCrLf + closing, open + 1);
    if (close == 0) return QString();
    QString block = Mid(source, open + 2, close + 2 + Len(closing) - open - 2);
    if (block.isEmpty()) return QString();

    // A free name: the task's own unless a task already carries it, else "_0" ... "_98" appended.
    QString chosen = taskName;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate = attempt == 0 ? taskName : taskName + QLatin1Char('_') + QString::number(attempt - 1);
        const int hit = InStr(m_corefile, QLatin1Char('>') + candidate + QLatin1Char('|'));
        const int line = hit > 0 ? InStrRev(m_corefile, kLfLt, hit) : 0;
        if (hit == 0 || Mid(m_corefile, line + 1, 5) != QLatin1String("<;TSK")) {
            chosen = candidate;
            break;
        }
    }
    const int bar = InStr(block, QStringLiteral("|"));
    if (bar > 9) block = Left(block, 9) + chosen + Mid(block, bar);

    // The lowest free task number and the end of the task block.
    QString number;
    for (int n = 0; n < kTaskNumbers && number.isEmpty(); ++n)
        if (InStr(m_corefile, QStringLiteral("<;TSK") + ZeroFill(n, 3) + QLatin1Char('>')) == 0)
            number = ZeroFill(n, 3);
    if (number.isEmpty()) return QString();
    int taskStart = 0;
    int taskEnd = 0;
    QString lastKey;
    if (Ultimoregistro(QStringLiteral(";TSK"), QStringLiteral("TSK"), taskStart, taskEnd, lastKey, 0) == 0 ||
        taskEnd <= 0)
        return QString();

    drawings().Importadibujos(block, source);
    block = Replace(block, reference, QStringLiteral("TSK") + number);
    block = Renombrapines(block);

    // Renaming the pins may have added intermediate variables in front of the task block.
    int dummy = 0;
    const int insertAt = Buscabloque(QStringLiteral("TSK"), dummy, 0, 0, 0);
    Empalmetexto(kCrLf + block, insertAt, insertAt);

    m_importOffset += 125;
    const QString key = QStringLiteral(";TSK") + number;
    QString place = Replace(position, QStringLiteral(" "), QString());
    if (place.isEmpty()) {
        const QStringList fields = Split(Regpropval(key, QStringLiteral("ALL")), QStringLiteral("|"));
        place = NumText(Val(field(fields, 2)) + 3.0 * m_importOffset) + QLatin1Char('|') +
                NumText(Val(field(fields, 3)) + 2.0 * m_importOffset);
    }
    Regpropsave(key, QStringLiteral("||") + place);

    // Task code blocks of files older than 3.41 are not kept.
    const int codeBlock = InStr(m_corefile, QStringLiteral("\n<;CODTSK") + number + QLatin1Char('>'), insertAt);
    if (codeBlock > 0) Borraregistro(codeBlock, QStringLiteral(";CODTSK") + number);

    importReferences(source, insertAt);
    rebuildTableDirectory();

    indicators().Marcamodificado(QStringLiteral("SAVE"), 0);
    indicators().Marcacompilar(QStringLiteral("SAVE"));
    return QStringLiteral("OK");
}

QString Classcore::Renombrapines(const QString& task) {
    QString text = task;
    const QString xx = Mid(task, 7, 2);
    for (const char* kind : {"<:TIN", "<:TOT"}) {
        const bool output = QLatin1String(kind) == QLatin1String("<:TOT");
        int cursor = 0;
        for (int n = 0; n < 1000; ++n) {
            const int lf = InStr(text, QLatin1Char('\n') + QLatin1String(kind), cursor + 1);
            if (lf == 0) break;
            const int lt = lf + 1;
            const int gt = InStr(text, QStringLiteral(">"), lt);
            int end = InStr(text, kCrLf, lt);
            if (end == 0) end = Len(text) + 1;
            cursor = end;
            if (gt == 0 || gt > end) continue;
            const QString pinKey = Mid(text, lt + 1, gt - lt - 1);
            const QStringList fields = Split(Mid(text, gt + 1, end - gt - 1), QStringLiteral("|"));
            if (fields.size() < 6) continue;
            const QString name = fields.at(0) + QLatin1Char('_') + xx;
            const QString oldLink = fields.at(5);
            const QString link = oldLink + QLatin1Char('_') + xx;
            QString line;
            if (output) {
                const QString variable = Adminintermedias(pinKey, QString(), QString());
                line = name + QStringLiteral("|||") + variable + QStringLiteral("||") + link + QStringLiteral("||");
            } else {
                line = name + QStringLiteral("|||||") + link + QStringLiteral("||");
            }
            const QString rest = replaceName(Mid(text, end), oldLink, link);
            text = Left(text, gt) + line + rest;
            cursor = gt + Len(line);
        }
    }
    return text;
}

// Points the task's message, constant and table references (from position from on) at records of the open
// application, adding the records that are missing.
QString Classcore::importReferences(const QString& sourceText, int from) {
    for (const ReferenceKind* r : {&kMessages, &kConstants, &kTables}) {
        const QString marker = QLatin1String(r->marker);
        const QString kind = QLatin1String(r->kind);
        const QString nameStart = QLatin1String(r->nameStart);
        const QString nameEnd = QLatin1String(r->nameEnd);
        int cursor = from;
        int handled = 0;
        while (handled < kMaxReferences) {
            const int at = InStr(m_corefile, marker, cursor + 1);
            if (at == 0) break;
            cursor = at;
            const int digits = at + Len(marker);
            const int nameAt = digits + 3 + Len(nameStart) + (r == &kMessages ? 1 : 0);  // messages: one marker
            if (!threeDigits(Mid(m_corefile, digits, 3)) || Mid(m_corefile, digits + 3, Len(nameStart)) != nameStart)
                continue;
            const int stop = InStr(m_corefile, nameEnd, nameAt);
            if (stop <= nameAt) continue;
            QString name = Mid(m_corefile, nameAt, stop - nameAt);
            if (r == &kConstants && name.endsWith(QLatin1Char(']'))) name.chop(1);
            if (name.isEmpty() || name.contains(QLatin1Char('\r'))) continue;
            ++handled;

            const QString needle = QLatin1Char('>') + name + (r == &kTables ? QLatin1Char('[') : QLatin1Char('|'));
            QString numberText;
            // The record is looked for in its own block, so that a variable or task of the same name is not taken.
            int blockStart = 0;
            int blockEnd = Buscabloque(kind, blockStart, 0, 0, 0);
            if (blockStart > 0) {
                int pos = blockStart;
                int lineEnd = 0;
                const QString key = Claveregistro(needle, pos, lineEnd);
                if (pos > 0 && pos < blockEnd && key.startsWith(QLatin1Char(':') + kind)) numberText = Mid(key, 5, 3);
            } else {
                // A missing block is made in front of the first of its anchor lines that exists.
                for (const char* anchor : r->before) {
                    if (!anchor) break;
                    const int a = InStr(m_corefile, kCrLfLt + Mid(QLatin1String(anchor), 2));
                    if (a == 0) continue;
                    const QString made = kCrLfLt + kind + QLatin1Char('>') + QString::fromUtf8(r->caption) +
                                         kCrLfClose + kind + QLatin1Char('>');
                    Empalmetexto(made, a, a);
                    if (a <= cursor) cursor += Len(made);
                    if (a <= from) from += Len(made);
                    break;
                }
                blockStart = 0;
                blockEnd = Buscabloque(kind, blockStart, 0, 0, 0);
                if (blockStart == 0) continue;
            }
            if (numberText.isEmpty()) {
                int pos = 0;
                int end = 0;
                QString last;
                Ultimoregistro(QLatin1Char(':') + kind, kind, pos, end, last, 0);
                const qint64 next = last.startsWith(QLatin1Char(':') + kind) ? qint64(ValInt(Mid(last, 5, 3))) + 1 : 1;
                // Record numbers have three digits: no record can be added beyond 999.
                if (next > 999) continue;
                numberText = ZeroFill(next, 3);
                const QString key = QLatin1Char(':') + kind + numberText;
                QString record;
                if (r != &kMessages) record = sourceRecordLine(sourceText, kind, needle);
                if (!record.isEmpty()) {
                    record = rekeyed(record, key);
                } else {
                    QString recordName = name;
                    QString complement = r == &kConstants ? QStringLiteral("0") : QString();
                    record = Plantillaregistro(key, recordName, complement);
                }
                Empalmetexto(kCrLf + record, blockEnd, blockEnd);
                if (blockEnd <= cursor) cursor += Len(record) + 2;
                if (blockEnd <= from) from += Len(record) + 2;
            }
            Empalmetexto(numberText, cursor + Len(marker), cursor + Len(marker) + 3);
            cursor = InStr(m_corefile, nameEnd, cursor + Len(marker) + 3 + Len(nameStart));
            if (cursor == 0) break;
        }
    }
    return QString();
}

// Recomputes the positions of the value tables and the table directory ":TBL002".
void Classcore::rebuildTableDirectory() {
    qint64 total = 0;
    QStringList collected;
    int pos = 0;
    for (int n = 0; n < kMaxReferences; ++n) {
        int lineEnd = 0;
        const QString key = Claveregistro(QStringLiteral(":ROM"), pos, lineEnd);
        if (pos == 0 || lineEnd == 0) break;
        const int gt = pos + 1 + Len(key) + 1;  // the ">" after the key
        QStringList fields = Split(Mid(m_corefile, gt + 1, lineEnd - gt - 1), QStringLiteral("|"));
        if (key.startsWith(QLatin1String(":ROM")) && fields.size() >= 5) {
            fields[2] = QStringLiteral("p=") + QString::number(total);
            total += ValInt(fields.at(1));
            collected << fields.at(4);
            Empalmetexto(fields.join(QLatin1Char('|')), gt + 1, lineEnd);
            lineEnd = InStr(m_corefile, kCrLf, gt);
        }
        pos = lineEnd;
    }
    Regpropsave(QStringLiteral(":TBL002"), QLatin1Char('|') + QString::number(total) + QStringLiteral("||") +
                                               collected.join(QLatin1Char(';')) + QStringLiteral("||R"));
}
