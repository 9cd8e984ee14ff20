// Small members of the application object: the connection list, the whole-text and block accessors and the
// task caches with their loader and counter.
#include <QStringList>

#include "editcontrol/moduleedita.h"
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

QString Classcore::TaskFocus() const {
    const QString k = Moduleedita::Tareasabiertas(1);
    return Mid(k, 4, 3) + QStringLiteral("=;") + k;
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
    for (int i = 0; i <= qMin(pnumIndex, kTaskCache - 1); ++i) {
        const QStringList f = Split(Regpropval(QStringLiteral(";TSK") + ZeroFill(i, 3), QStringLiteral("ALL")),
                                    QStringLiteral("|"));
        if (f.size() < 13) continue;
        m_taskName[i] = f.at(0);
        m_taskDefl[i] = f.at(8);
        m_taskFrec[i] = f.at(5);
    }
}

int Classcore::Tasklistcount() {
    const int n = Moduleedita::Cuentaregistros(QStringLiteral(";TSK"));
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
