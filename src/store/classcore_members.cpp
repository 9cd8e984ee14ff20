// Small members of the application object: the connection list, the whole-text and block accessors, the task
// caches with their loader and counter, and the open-task list.
#include <QStringList>

#include "platform/basictext.h"
#include "store/classcore.h"
#include "store/coretext.h"
#include "store/modulegral.h"

using namespace txt;
using namespace coretext;

namespace {

// A task number outside the caches: negative numbers are a caller's fault and are logged.
bool cacheIndex(int n, const char* member) {
    if (n < 0) {
        Modulegral::Reportefallas(QStringLiteral("Classcore: Func:%1 - 9").arg(QLatin1String(member)));
        return false;
    }
    return n < 24;
}

}  // namespace

QString Classcore::Appconn(const QString& vData) const {
    if (vData.isEmpty()) return m_appconn;
    const QString find = QLatin1Char(':') + vData + QLatin1Char('>');
    QStringList items;
    for (const QString& item : Split(m_appconn, QStringLiteral("|")))
        if (item.contains(find)) items << item;
    return items.join(QLatin1Char('|'));
}

QString Classcore::Taskname(int vData) const { return cacheIndex(vData, "Taskname") ? m_taskName[vData] : QString(); }

QString Classcore::TaskDefl(int vData) const { return cacheIndex(vData, "TaskDefl") ? m_taskDefl[vData] : QString(); }

QString Classcore::TaskFrec(int vData) const {
    if (vData < 0) {
        cacheIndex(vData, "TaskFrec");
        return QString();
    }
    if (vData >= kTaskCache) return QString();
    const QString& frec = m_taskFrec[vData];
    return Val(frec) < 1 ? QStringLiteral("100") : frec;
}

QString Classcore::TaskFocus() {
    const QString k = openTasks(1);
    return Mid(k, 4, 3) + QStringLiteral("=;") + k;
}

QString Classcore::openTasks(int n) {
    const QStringList fields = Split(Regpropval(QStringLiteral(":DVC010"), QStringLiteral("ALL")), QStringLiteral("|"));
    const QString t = Trim(fields.size() > 3 ? fields.at(3) : QString());
    if (n <= 0) return t;
    const QString k = Mid(Right(t, 8 * qMin(n, 1 << 20)), 2, 6);
    return Len(k) == 6 && k.startsWith(QLatin1String("TSK")) ? k : QString();
}

int Classcore::countRecordLines(const QString& prefix) const {
    const QString find = kCrLfLt + prefix;
    int count = 0;
    int from = 1;
    while (count < 10000) {
        const int hit = InStr(m_corefile, find, from);
        if (hit == 0) break;
        ++count;
        from = hit + 1;
    }
    return count;
}

QString Classcore::Tasklist() const {
    QStringList names;
    for (const QString& name : m_taskName)
        if (!name.isEmpty()) names << name;
    return names.join(QLatin1Char('|'));
}

QString Classcore::Corefile(const QString& vData) const {
    if (vData.isEmpty()) return m_corefile;
    return bodyOf(m_corefile, kCrLfLt + vData + QLatin1Char('>'), kCrLfClose + vData + QLatin1Char('>'));
}

void Classcore::LoadTask(int pnumIndex) {
    if (pnumIndex <= 0) return;
    for (int i = 0; i < kTaskCache; ++i) {
        m_taskName[i].clear();
        m_taskDefl[i].clear();
        m_taskFrec[i].clear();
    }
    // One walk over the task record lines instead of a search from the start for each task: the first line of a
    // task's key is the one a search by that key finds.
    const int last = qMin(pnumIndex, kTaskCache - 1);
    const QString find = kLfLt + QStringLiteral(";TSK");
    bool seen[kTaskCache] = {};
    int left = last + 1;
    for (int lf = InStr(m_corefile, find); lf > 0 && left > 0; lf = InStr(m_corefile, find, lf + 1)) {
        // The LF, "<;TSK", three digits and ">".
        const QStringView digits = QStringView(m_corefile).mid(lf + 5, 3);
        if (Mid(m_corefile, lf + 9, 1) != QLatin1String(">") || digits.size() != 3) continue;
        int i = 0;
        for (const QChar d : digits) i = d.isDigit() && d.unicode() < 0x80 ? i * 10 + d.digitValue() : 1000;
        if (i > last || seen[i]) continue;
        seen[i] = true;
        --left;
        const int start = lf + 10;
        const int lineEnd = InStr(m_corefile, kCrLf, start);
        if (lineEnd <= start) continue;
        const QStringList f = Split(Mid(m_corefile, start, lineEnd - start), QStringLiteral("|"));
        if (f.size() < 13) continue;
        m_taskName[i] = f.at(0);
        m_taskDefl[i] = f.at(8);
        m_taskFrec[i] = f.at(5);
    }
}

int Classcore::Tasklistcount() {
    const int n = countRecordLines(QStringLiteral(";TSK"));
    for (int i = 0; i < n; ++i) {
        if (i >= kTaskCache) {
            // More task records than the caches hold.
            Modulegral::Reportefallas(QStringLiteral("Classcore: Func:Tasklistcount - 9 - %1 - %2").arg(i).arg(i));
            return i;
        }
        if (m_taskName[i].isEmpty()) return i;
    }
    return n;
}
