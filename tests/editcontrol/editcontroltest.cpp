/*
 * Drives the edit controllers the way the editor does: a test scripts a pick, fires an event, then
 * reads what the event left in the menus and records. The pick must be set before the event,
 * because the popup fake runs it while the popup is open and then drops it. Controller state is
 * static and outlives a test, so the base fixture resets it on both construction and destruction.
 * The application fixture then replaces the text, loads the task again and adds a library.
 */
#include "editcontrol/editcontroltest.h"

namespace editcontroltest {

QString fixtureText() { return ansi::readFile(testenv::fixture(QStringLiteral("editcontrol/tareas.txt"))).text; }

QString applicationText() {
    return ansi::readFile(testenv::fixture(QStringLiteral("editcontrol/aplicacion.txt"))).text;
}

// The port guards are members, so they are in place before this body runs and the controllers
// already reach the fakes.
EditControlTest::EditControlTest() {
    Moduleedita::resetState();
    setText(fixtureText());
    core.LoadTask(Moduleedita::Cuentaregistros(QStringLiteral(";TSK")));
}

EditControlTest::~EditControlTest() { Moduleedita::resetState(); }

QString EditControlTest::event(const QString& word, const QString& reference, const QString& message) {
    return Moduleedita::MsecAdmon(word, 0, QStringLiteral("MENU"), reference, message);
}

// Hidden items and separators are left out, so a position in this list is not the index that
// pickNext expects.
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

// The values are captured by copy because the pick runs later, inside the next popup.
void EditControlTest::pickNext(const QString& word, int index, const QString& caption) {
    popups.pick = [word, index, caption] { editMenus().Menutarea(word, index, caption); };
}

void EditControlTest::pickNumber(int number) {
    popups.pick = [number] {
        // Looked up only once the popup is open, since the event builds the array. If no visible
        // item has the number, nothing is dispatched.
        const PopupArray& items = Moduleedita::taskPopup().value(QStringLiteral("mnuTskEdicores"));
        for (int i = 0; i < items.size(); ++i)
            if (items.at(i).number == number && items.at(i).visible)
                editMenus().Menutarea(QStringLiteral("Edicores"), i, QString());
    };
}

ApplicationTest::ApplicationTest() {
    setText(applicationText());
    core.LoadTask(Moduleedita::Cuentaregistros(QStringLiteral(";TSK")));
    setLibrary(
        {{QStringLiteral("$MAXTASK"), QStringLiteral("24")}, {QStringLiteral("$CFGDISP"), QStringLiteral("LCD")}});
}

// Each call hands over a whole new set of texts, so tags from an earlier call are not carried
// over. The pair $MAXTASK, 24 becomes the line "<:$MAXTASK>24".
void ApplicationTest::setLibrary(const QList<QPair<QString, QString>>& tags, const QString& model) {
    Classcore::LibraryTexts lib;
    lib.amb = QStringLiteral("\r\n<AMB>");
    for (const auto& [name, value] : tags) lib.amb += QStringLiteral("\r\n<:") + name + QLatin1Char('>') + value;
    lib.amb += QStringLiteral("\r\n</AMB>");
    lib.rsc = QStringLiteral("\r\n<RSC>\r\n<:AUTPRP>Autómata|") + model + QStringLiteral("|MC9S08|||\r\n</RSC>");
    core.setLibraryTexts(lib);
}

void ApplicationTest::clickManeuver(const QString& key, int position) {
    const QString tokens = field(key, 1);
    event(QStringLiteral("MNUMNB"),
          QStringLiteral("R:") + key + QStringLiteral("|N:") + core.Presentaaccion(tokens) + QStringLiteral("|P:") +
              tokens + QStringLiteral("|X:5040|Y:850|W:1880"),
          QString::number(position));
}

// The index counts from 0 and the click from 1: a piece found at index 4 is clicked at 5. A
// missing piece ends only this helper, and the calling test goes on without a click.
void ApplicationTest::clickManeuver(const QString& key, const QString& piece) {
    const int at = static_cast<int>(maneuverText(key).indexOf(piece));
    ASSERT_GE(at, 0) << piece.toStdString();
    clickManeuver(key, at + 1);
}

QStringList ApplicationTest::specLists() const {
    QStringList out;
    for (const QString& item : Moduleedita::menuSpec().split(QLatin1Char('|'))) {
        const QString key = item.left(2);
        // "21:..." and "60[!..." yield 21 and 60, while an item such as "20=..." is skipped.
        if (item.mid(2, 2) == QLatin1String("[!") || item.mid(2, 1) == QLatin1String(":")) out << key;
    }
    return out;
}

QString ApplicationTest::appEvent(const QString& word, const QString& element, const QString& message) {
    return Moduleedita::MenuAdmon(word, QStringLiteral("MENU"), element, message);
}

QStringList ApplicationTest::appItems() const {
    QStringList out;
    for (const PopupItem& item : Moduleedita::appPopup().value(QStringLiteral("mnuAppEdicores")))
        if (item.visible && !item.separator()) out << QStringLiteral("%1=%2").arg(item.number).arg(item.caption);
    return out;
}

QStringList ApplicationTest::appList(const QString& array) const {
    QStringList out;
    for (const PopupItem& item : Moduleedita::appPopup().value(array))
        if (item.visible) out << item.caption;
    return out;
}

void ApplicationTest::pickApp(const QString& word, int index) {
    popups.pick = [word, index] { editMenus().Menuaplicacion(word, index); };
}

void ApplicationTest::pickAppNumber(int number) {
    popups.pick = [number] {
        const PopupArray& items = Moduleedita::appPopup().value(QStringLiteral("mnuAppEdicores"));
        for (int i = 0; i < items.size(); ++i)
            if (items.at(i).number == number && items.at(i).visible)
                editMenus().Menuaplicacion(QStringLiteral("Edicores"), i);
    };
}

// The marker stays in the key, so "<:TBL001>..." gives ":TBL001", the form that field() takes.
QStringList ApplicationTest::keysOf(const QString& block) {
    QStringList out;
    const QString body = core.Corefile(block);
    for (const QString& line : body.split(QStringLiteral("\r\n")))
        if (line.startsWith(QLatin1String("<:")) || line.startsWith(QLatin1String("<;")))
            out << line.mid(1, line.indexOf(QLatin1Char('>')) - 1);
    return out;
}

}  // namespace editcontroltest
