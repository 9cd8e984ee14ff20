/*
 * Answers open-task queries straight from the stored record when no edit controllers are
 * installed. The remaining operations answer empty text or do nothing.
 */
#include "editcontrol/editstateport.h"

#include "platform/basictext.h"
#include "store/classcore.h"

namespace {

class RecordEditState final : public EditStatePort {
public:
    QString Tareasabiertas(int n) override {
        const QString list = txt::Trim(core().Regpropval(QStringLiteral(":DVC010"), QStringLiteral("3")));
        if (n <= 0) return list;
        // Entries are counted back from the end, eight characters each: in ";TSK001:;TSK004:" n =
        // 1 starts at 9 and gives TSK004, n = 2 gives TSK001, and n = 3 falls before the start and
        // gives "".
        const QString entry = txt::Mid(list, txt::Len(list) - 8 * n + 1, 8);
        if (txt::Len(list) - 8 * n < 0) return QString();
        const QString task = txt::Mid(entry, 2, 6);
        if (txt::Len(task) < 6 || !task.startsWith(QLatin1String("TSK"))) return QString();
        return task;
    }
    QString Leeestado() override { return QString(); }
    QString Estadoenfoque() override { return QString(); }
    void Fijamodo(const QString&) override {}
    void Abretarea(const QString&) override {}
};

}  // namespace

EditStatePort& EditStatePort::nullImpl() {
    static RecordEditState impl;
    return impl;
}
