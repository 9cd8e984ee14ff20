// Reads of the build: the state time base (a state whose longest transition time does not fit the 16-bit tick
// counter counts seconds) and the walk over the records of a block.
#define QT_USE_QSTRINGBUILDER  // texts are joined without temporaries

#include <cmath>

#include "compiler/generator.h"
#include "compiler/modulecompila.h"
#include "compiler/sourcelines.h"
#include "editcontrol/moduleedita.h"
#include "editing/modeltime.h"
#include "platform/basictext.h"
#include "ports/dialogport.h"
#include "ports/editorport.h"
#include "store/classcore.h"

using namespace txt;

namespace Modulecompila {

// Collects the text after each ";pattern." up to the next ";" or the end of the block, then lets
// countsSeconds choose the base from all of them together. The factor is 1 when seconds are
// counted and the task's frequency otherwise.
TimeBase timeBase(const QString& block, const QString& pattern, double frequency) {
    const QString head = QLatin1Char(';') + pattern + QLatin1Char('.');
    QStringList times;
    int from = 1;
    // At most 1000 times are read; later ones have no say in the choice.
    for (int n = 0; n < 1000; ++n) {
        const int p = InStr(block, head, from);
        if (p == 0) break;
        const int start = p + Len(head);
        const int end = InStr(block, QStringLiteral(";"), start);
        times << (end > 0 ? Mid(block, start, end - start) : Mid(block, start));
        // The search goes on from the start of the time, not past its closing ";", because that
        // ";" may open the next match. With pattern X, ";X.5;X.20" gives "5" and, from the shared
        // ";", "20".
        from = start;
    }
    if (modeltime::countsSeconds(times, frequency)) return {1, true};
    return {frequency, false};
}

}  // namespace Modulecompila

// Sets pnumFactor in both cases, but returns a line of C only when the state counts seconds; an
// empty answer means it counts ticks.
QString Classcore::Calculabasetiempo(const QString& pstrReferencia, const QString& pstrPatron, double& pnumFactor,
                                     int pnumDesde) {
    // The last three characters of the reference are the task number, so one ending in "TSK023"
    // reads the frequency of task 23.
    const double frequency = Val(TaskFrec(ValInt(Right(pstrReferencia, 3))));
    int start = 0;
    int end = 0;
    const QString block = Leebloque(QStringLiteral(" TRN") + pstrReferencia, start, end, pnumDesde);
    const Modulecompila::TimeBase base = Modulecompila::timeBase(block, pstrPatron, frequency);
    pnumFactor = base.factor;
    if (!base.seconds) return QString();
    // Mid from 5 skips the four class characters of each tag. With the remaining texts A and B the
    // line is "A(B(2));" after six spaces.
    return Space(6) + Mid(Ambtag(QStringLiteral("$BASTIMSEC")), 5) + QLatin1Char('(') +
           Mid(Ambtag(QStringLiteral("$OPRCLK")), 5) + QStringLiteral("(2));\r\n");
}

// Passes the visitor's answer straight back to visitRecords and hands over only the field items.
// The key is a view that owns no text, so a visitor must copy what it wants to keep.
void Classcore::visitBlockRecords(QStringView prefix, QStringView block, int from,
                                  const std::function<bool(QStringView, const FieldViews&, int)>& visit) {
    visitRecords(prefix, block, from, 0, [&visit](QStringView key, const RecordFields& f, int lineEnd) {
        return visit(key, f.items, lineEnd);
    });
}

namespace Modulecompila {

namespace {

// The place (from 1) of a maneuver in its state's list as the task window draws it; 0 when it is not drawn.
int maneuverPlace(const QString& reference, const QString& task, const QString& state) {
    QString sequence;
    QString positions;
    QString props;
    core().Getsec(QLatin1Char(';') + task, sequence, positions, props);
    for (const QString& segment : sequence.split(QStringLiteral("<$>"))) {
        const QStringList items = segment.split(QLatin1Char('|'));
        // Item 2 of a segment names its state; a segment too short to have one gives an empty
        // string and is passed over.
        if (items.value(2) != QLatin1Char(';') + state) continue;
        // Maneuvers stand at items 4, 7, 10 and so on, so a match at item 7 is place (7 - 4) / 3 +
        // 1 = 2.
        for (int t = 4; t < items.size(); t += 3)
            if (items.at(t) == reference) return (t - 4) / 3 + 1;
        // The state's own segment was searched without a match, so the remaining segments are not
        // tried.
        return 0;
    }
    return 0;
}

}  // namespace

// Builds the Spanish name from the parts of the key. In ":TRN001EST012TSK023" the kind is "TRN",
// the number 1, the state key "EST012TSK023" and the task key "TSK023"; the state and task parts
// are left out of the name when the key lacks them.
QString elementName(const QString& reference) {
    Classcore& c = core();
    if (reference == kTextualFunctions) return QStringLiteral("Funciones Textuales");
    const QString kind = Mid(reference, 2, 3);
    const QString number = NumText(Val(Mid(reference, 5, 3)));
    QString task;
    QString taskName;
    const int tsk = InStr(reference, QStringLiteral("TSK"));
    if (tsk > 0) {
        taskName = c.Regpropval(QLatin1Char(';') + Mid(reference, tsk, 6), QStringLiteral("0"));
        task = QStringLiteral(" de la Tarea ") + taskName;
    }
    QString stateName;
    QString inState;
    const int est = InStr(reference, QStringLiteral("EST"));
    if (est > 0) {
        stateName = c.Regpropval(QLatin1Char(';') + Mid(reference, est, 12), QStringLiteral("0"));
        inState = QStringLiteral(" del Estado ") + stateName;
    }
    // Maneuvers, transitions and origins are named as the task window shows them: a maneuver by its line in the
    // state's list, a transition by the state it leads to, an origin by its label.
    if (kind == QLatin1String("TRN")) {
        const QString target = c.Regpropval(reference, QStringLiteral("0"));
        // A ";DTN" target carries its name after the "=", while other targets are record keys
        // whose field 0 is the name. Without an "=" InStr gives 0 and the whole target is used.
        const QString targetName = target.startsWith(QLatin1String(";DTN"))
                                       ? Mid(target, InStr(target, QStringLiteral("=")) + 1)
                                       : c.Regpropval(target, QStringLiteral("0"));
        return QStringLiteral("Transición a ") + targetName + inState + task;
    }
    if (kind == QLatin1String("MNB")) {
        // The place can be looked up only with both state and task; a place of 0 leaves the number
        // out of the name.
        const int place = tsk > 0 && est > 0 ? maneuverPlace(reference, Mid(reference, tsk, 6), Mid(reference, est, 12))
                                             : 0;
        return QStringLiteral("Maniobra") + (place > 0 ? QLatin1Char(' ') + QString::number(place) : QString()) +
               inState + task;
    }
    if (kind == QLatin1String("EST")) return QStringLiteral("Estado ") + stateName + task;
    if (kind == QLatin1String("ORG"))
        return QStringLiteral("Origen ") + c.Regpropval(reference, QStringLiteral("5")) + task;
    if (kind == QLatin1String("CNX")) return QStringLiteral("Conexión ") + number + task;
    if (kind == QLatin1String("TSK")) return QStringLiteral("Tarea ") + taskName;
    // Only the first seven characters, such as ":COD001", form the record key; what follows them
    // is cut off.
    if (kind == QLatin1String("COD"))
        return QStringLiteral("Función Textual ") + c.Regpropval(Left(reference, 7), QStringLiteral("0"));
    // An unknown kind gives an empty name, for which Ubicaerrores shows the raw reference instead.
    return QString();
}

void showElement(const QString& reference) {
    const QString task = Moduleedita::Clavetarea(reference);
    const int est = InStr(reference, QStringLiteral("EST"));
    // The state stays empty when the reference has no task, even if it contains "EST".
    const QString state = est > 0 && !task.isEmpty() ? Mid(reference, est, 12) : QString();
    if (!task.isEmpty()) {
        Moduleedita::Abretarea(task);
        Moduleedita::Fijaestado(state);
    }
    // Sent with or without a state; without one the word is just "SHOW:;".
    editor().Controledit(QStringLiteral("AVISO"), QStringLiteral("SHOW:;") + state);
    editor().Controledit(QStringLiteral("PAINT"), QString());
}

}  // namespace Modulecompila

// Takes the key, the character with code 3 and the message, without the "ERROR_REF=" that
// BuildError::text puts in front: the key's kind is read from fixed positions, so a prefix would
// spoil it.
void Classcore::Ubicaerrores(const QString& pstrArgumentos) {
    const QStringList items = QString(pstrArgumentos + QChar(3)).split(QChar(3));
    const QString reference = items.value(0);
    const QString where = Modulecompila::elementName(reference);
    Modulecompila::showElement(reference);
    // Comes after showElement, so the editor has already been told to show the element when the
    // message is presented.
    dialogs().Presentamensajes(QString(),
                               items.value(1) + QStringLiteral("\r\n\r\n") + (where.isEmpty() ? reference : where),
                               QStringLiteral("Ok"), 0, QString());
}
