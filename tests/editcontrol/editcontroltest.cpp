#include "editcontrol/editcontroltest.h"

namespace editcontroltest {

QString fixtureText() { return ansi::readFile(testenv::fixture(QStringLiteral("editcontrol/tareas.txt"))).text; }

EditControlTest::EditControlTest() {
    Moduleedita::resetState();
    setText(fixtureText());
    core.LoadTask(Moduleedita::Cuentaregistros(QStringLiteral(";TSK")));
}

EditControlTest::~EditControlTest() { Moduleedita::resetState(); }

QString EditControlTest::event(const QString& word, const QString& reference, const QString& message) {
    return Moduleedita::MsecAdmon(word, 0, QStringLiteral("MENU"), reference, message);
}

QStringList EditControlTest::mainItems() const {
    QStringList out;
    for (const PopupItem& item : Moduleedita::taskPopup().value(QStringLiteral("mnuTskEdicores")))
        if (item.visible && !item.separator()) out << QStringLiteral("%1=%2").arg(item.number).arg(item.caption);
    return out;
}

QStringList EditControlTest::listItems(const QString& array) const {
    QStringList out;
    for (const PopupItem& item : Moduleedita::taskPopup().value(array))
        if (item.visible) out << (item.tag.isEmpty() ? item.caption : item.tag + QLatin1Char('.') + item.caption);
    return out;
}

void EditControlTest::pickNext(const QString& word, int index, const QString& caption) {
    popups.pick = [word, index, caption] { editMenus().Menutarea(word, index, caption); };
}

void EditControlTest::pickNumber(int number) {
    popups.pick = [number] {
        const PopupArray& items = Moduleedita::taskPopup().value(QStringLiteral("mnuTskEdicores"));
        for (int i = 0; i < items.size(); ++i)
            if (items.at(i).number == number && items.at(i).visible)
                editMenus().Menutarea(QStringLiteral("Edicores"), i, QString());
    };
}

}  // namespace editcontroltest
