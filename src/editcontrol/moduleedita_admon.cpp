// The open-task list's window operations and the entries of the edit controllers.
#include <new>

#include "editcontrol/moduleedita.h"
#include "platform/basictext.h"
#include "ports/editcontrollerport.h"
#include "store/classcore.h"
#include "store/modulegral.h"

using namespace txt;

namespace Moduleedita {
namespace {

// Record whose field 3 holds the open list: the entries stand one behind another, the most
// recently opened last.
const QString kOpenTasks = QStringLiteral(":DVC010");

// The open-task list's entry of a reference (";TSK" nnn ":"), or "" when the reference carries no task key.
QString entryOf(const QString& reference) {
    const QString key = Clavetarea(reference);
    return key.isEmpty() ? QString() : QLatin1Char(';') + key + QLatin1Char(':');
}

// The marks on both sides of an entry make the removal match a whole key. Trim also drops the
// blank that Cierratarea writes in front of the list.
QString listWithout(const QString& entry) {
    QString list = Trim(core().Regpropval(kOpenTasks, QStringLiteral("3")));
    list.remove(entry);
    return list;
}

}  // namespace

// The entry is taken out before it is appended, so a task stands in the list once and reopening it
// moves it to the end: with ";TSK001:;TSK002:", opening TSK001 saves ";TSK002:;TSK001:".
void Abretarea(const QString& reference) {
    const QString entry = entryOf(reference);
    if (entry.isEmpty()) return;
    core().Regpropsave(kOpenTasks, QStringLiteral("|||") + listWithout(entry) + entry);
    Fijaestado(QStringLiteral("EST000") + Clavetarea(reference));
}

void Cierratarea(const QString& reference) {
    const QString entry = entryOf(reference);
    if (entry.isEmpty()) return;
    // The blank behind the bars keeps the saved value from being empty when the last open task
    // closes; listWithout trims it at the next read.
    core().Regpropsave(kOpenTasks, QStringLiteral("||| ") + listWithout(entry));
    // Comes after the save, so that Tareasabiertas answers from the shortened list.
    Fijaestado(QStringLiteral("EST000") + Tareasabiertas(1));
}

// Answers the key only when the focus really moves: a task that is not open, or that
// Tareasabiertas(1) already names, gives "" and leaves the list as it is.
QString Enfocatarea(const QString& reference) {
    const QString key = Clavetarea(reference);
    if (key.isEmpty()) return QString();
    if (!Tareasabiertas(0).contains(QLatin1Char(';') + key + QLatin1Char(':')) || key == Tareasabiertas(1))
        return QString();
    Abretarea(key);
    return key;
}

QString MenuAdmon(const QString& event, const QString& mode, const QString& context, const QString& message) {
    // Set before the controller runs, so the mode stays changed even when the call fails.
    Fijamodo(mode);
    try {
        // No exception leaves this function: each one is reported, with 7 for exhausted memory and
        // 5 for the rest, and the caller gets "".
        return editControllers().MenuAdmon(event, mode, context, message);
    } catch (const std::bad_alloc&) {
        Modulegral::Reportefallas(QStringLiteral("Moduleedit: Func:MenuAdmon - 7"));
    } catch (...) {
        Modulegral::Reportefallas(QStringLiteral("Moduleedit: Func:MenuAdmon - 5"));
    }
    return QString();
}

QString MsecAdmon(const QString& event, int task, const QString& mode, const QString& context, const QString& message) {
    Fijamodo(mode);
    try {
        // Failures end here as in MenuAdmon, under this function's own name in the report.
        return editControllers().MsecAdmon(event, task, mode, context, message);
    } catch (const std::bad_alloc&) {
        Modulegral::Reportefallas(QStringLiteral("Moduleedit: Func:MsecAdmon - 7"));
    } catch (...) {
        Modulegral::Reportefallas(QStringLiteral("Moduleedit: Func:MsecAdmon - 5"));
    }
    return QString();
}

}  // namespace Moduleedita
