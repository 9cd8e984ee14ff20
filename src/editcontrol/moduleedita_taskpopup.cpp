// The task popup: its item arrays, the loader that applies a menu spec to them and shows it, the menu of a state
// or block, and the dispatcher of its picks.
#include <QList>

#include <exception>
#include <utility>

#include "editcontrol/moduleedita.h"
#include "editcontrol/moduleedita_internal.h"
#include "editcontrol/modulegral_menus.h"
#include "platform/basictext.h"
#include "ports/menus_tables.h"
#include "store/classcore.h"
#include "store/modulegral.h"

using namespace txt;

namespace Moduleedita {
namespace {

// Builds, shows and answers the task popup. Statemenu turns the reference in the edit context into
// menu entries, Muestramenutarea applies the collected menu spec to the item arrays and shows
// them, and Menutarea receives the picks. A pick made while the popup is open waits in a queue and
// becomes a Comandotarea call once the popup has closed. The arrays are shared and outlive each
// popup, so a pick is resolved against the items last loaded.
const QString kMain = QStringLiteral("mnuTskEdicores");
const QString kVars = QStringLiteral("mnuTskEdicorvars");
const QString kDefault = QStringLiteral("mnuTskEdicorlistas");
const QString kTasks = QStringLiteral("mnuTskEdicortasks");
const QString kGroups = QStringLiteral("mnuTskEdicorFuncs");
const QString kGroup = QStringLiteral("mnuTskEdicorFun_");

// The list submenus in the order the loader fills them, with their keys.
struct ListArray {
    const char* array;
    const char* key;
};
constexpr ListArray kLists[] = {
    {"mnuTskEdicorbloques", "34"},  {"mnuTskEdicorvalores", "21"}, {"mnuTskEdicortablas", "22"},
    {"mnuTskEdicorvars", "60*"},    {"mnuTskEdicorItems", "61"},   {"mnuTskEdicorOpciones", "62"},
    {"mnuTskEdicorAcciones", "63"}, {"mnuTskEdicoredir", "23"},    {"mnuTskEdicormacr", "27"},
    {"mnuTskEdicoradds", "71"},
};

// Gives the starting content of the arrays. Hidden design items become invisible ones, and tags
// start empty.
QMap<QString, PopupArray> designArrays() {
    QStringList names{kMain,
                      kVars,
                      kDefault,
                      kTasks,
                      kGroups,
                      QStringLiteral("mnuTskEdicorvalores"),
                      QStringLiteral("mnuTskEdicortablas"),
                      QStringLiteral("mnuTskEdicoredir"),
                      QStringLiteral("mnuTskEdicormacr"),
                      QStringLiteral("mnuTskEdicorbloques"),
                      QStringLiteral("mnuTskEdicoradds"),
                      QStringLiteral("mnuTskEdicorAcciones"),
                      QStringLiteral("mnuTskEdicorItems"),
                      QStringLiteral("mnuTskEdicorOpciones")};
    // Adds the six function lists, mnuTskEdicorFun_0 to mnuTskEdicorFun_5, which Cargafunciones
    // fills.
    for (int k = 0; k < 6; ++k) names << kGroup + QString::number(k);
    QMap<QString, PopupArray> out;
    for (const QString& name : names) {
        // The entry is created before the design is looked up, so a name without a design still
        // gets an empty array.
        PopupArray& items = out[name];
        if (const menus::MenuArray* design = menus::menuArray(name))
            for (const menus::MenuItem& m : design->items)
                items.append(PopupItem{m.number, QString::fromUtf8(m.caption), !m.hidden, m.checked, QString()});
    }
    return out;
}

// A pick made while the popup is open, run once it has closed.
struct Pick {
    QString word;
    int index = 0;
    QString caption;
};
// True from the moment the outermost popup is shown until it returns; Menutarea queues picks as
// long as it is set.
bool g_popupOpen = false;
QList<Pick> g_picks;

void dispatch(const Pick& pick);

void showTaskPopup() {
    // A popup shown while another is open only displays itself; the outer call keeps the flag and
    // runs the queue for both.
    const bool outer = !g_popupOpen;
    g_popupOpen = true;
    showPopup(QStringLiteral("mnuTskEdicore"), taskPopupArrays());
    if (!outer) return;
    // The flag is cleared before the picks run, so a command that opens a new popup counts as the
    // outermost one again.
    g_popupOpen = false;
    // The queue is emptied before the loop, so picks that arrive during a command are not mixed
    // with those being run.
    const QList<Pick> picks = std::exchange(g_picks, {});
    for (const Pick& pick : picks) dispatch(pick);
}

// The caption and tag of item index of an array, "" beyond its items.
PopupItem itemOf(const QString& array, int index) { return taskPopupArrays().value(array).value(index); }

// Finds the route for the pick's word and turns the pick into one Comandotarea call. An unknown
// word does nothing.
void dispatch(const Pick& pick) {
    struct Route {
        const char* word;
        // A null array means that the item is not looked up and the caption carried by the pick is
        // used.
        const char* array;
        const char* selection;  // nullptr: the item's caption with its number
    };
    static const Route routes[] = {
        {"Edicores", "mnuTskEdicores", nullptr},
        {"Edicorlistas", "mnuTskEdicorlistas", "Propiedades_Estado"},
        {"Edicorvalores", "mnuTskEdicorvalores", "Seleccion Constantes"},
        {"Edicortablas", "mnuTskEdicortablas", "Seleccion Tablas"},
        {"EdicorComplementos", "mnuTskEdicoredir", "Seleccion_Complementos"},
        {"EdicorMacros", "mnuTskEdicormacr", "Seleccion_Macros"},
        {"Edicorbloques", "mnuTskEdicorbloques", "Selecciona_Bloques"},
        {"EdicorAdiciones", "mnuTskEdicoradds", "Selecciona_Adiciones"},
        {"Edicortasks", "mnuTskEdicortasks", "Seleccion_Tarea"},
        {"EdicorAcciones", "mnuTskEdicorAcciones", "Seleccion_Acciones"},
        {"EdicorFuncs", nullptr, "Selecciona_Funcs"},
        {"EdicorItems", "mnuTskEdicorItems", "Selecciona_Items"},
        {"EdicorOpciones", "mnuTskEdicorOpciones", "Selecciona_Opciones"},
        {"Edicorvars", "mnuTskEdicorvars", "Seleccion_Variables"},
    };
    // This word has no item array, so it is handled before the table.
    if (pick.word == QLatin1String("Edicorequit")) {
        Comandotarea(QStringLiteral("Ocultar este Menú"), QString(), QString());
        return;
    }
    for (const Route& r : routes) {
        if (pick.word != QLatin1String(r.word)) continue;
        const QString selection = r.selection ? QString::fromUtf8(r.selection) : QString();
        if (!r.array) {  // the six function lists pass the caption of the picked item
            Comandotarea(selection, pick.caption, QString());
            return;
        }
        const QString array = QLatin1String(r.array);
        // An index outside the array is dropped; itemOf would otherwise yield an empty item and a
        // command with no caption would run.
        if (pick.index < 0 || pick.index >= taskPopupArrays().value(array).size()) return;
        const PopupItem item = itemOf(array, pick.index);
        // The main menu sends the item's own caption as the command, with its number. The lists
        // send a fixed selection word and one detail: the tag for blocks, the index for tasks (2
        // reaches selectTask as "2"), the caption for the rest.
        if (!r.selection) Comandotarea(item.caption, QString(), QString::number(item.number));
        else if (selection == QLatin1String("Selecciona_Bloques")) Comandotarea(selection, item.tag, QString());
        else if (selection == QLatin1String("Seleccion_Tarea"))
            Comandotarea(selection, QString::number(pick.index), QString());
        else Comandotarea(selection, item.caption, QString());
        return;
    }
}

}  // namespace

// Built from the design on first use and then changed in place, so check marks and visibility last
// until they are set again or resetTaskPopup runs.
QMap<QString, PopupArray>& taskPopupArrays() {
    static QMap<QString, PopupArray> arrays = designArrays();
    return arrays;
}

const QMap<QString, PopupArray>& taskPopup() { return taskPopupArrays(); }

// Picks still waiting are discarded, not run.
void resetTaskPopup() {
    taskPopupArrays() = designArrays();
    g_popupOpen = false;
    g_picks.clear();
}

void Muestramenutarea(int showCode) {
    // The gate comes first: a refused request leaves the arrays untouched.
    if (!popupGate(showCode)) return;
    QMap<QString, PopupArray>& arrays = taskPopupArrays();
    arrays[kMain][0].visible = true;
    QString& spec = menuSpecText();
    // With an empty spec there is nothing to apply, and no popup appears.
    if (spec.isEmpty()) return;
    Modulegral::Cargatareas(arrays[kTasks], spec);
    for (const ListArray& list : kLists)
        Modulegral::Cargasubmenus(arrays[QLatin1String(list.array)], spec, QLatin1String(list.key), QString());
    Cargafunciones(arrays[kGroups], spec, QStringLiteral("64"));
    // The main array is adjusted after the submenus have been filled, and only then is the popup
    // shown.
    Modulegral::Ajustamenu(arrays[kMain], spec);
    showTaskPopup();
}

// Splits one list of the spec into a group menu and six function lists. All early returns come
// before the first change, so a missing or short list leaves the arrays as they were.
void Cargafunciones(PopupArray& groups, const QString& spec, const QString& key) {
    const int p = InStr(spec, QLatin1Char('|') + Left(key, 2) + QStringLiteral("[!"));
    if (p == 0) return;
    // s is the first character of the key, so s + 4 lies just past "64[!" and s + 8 past the
    // "{07}" width, where the search for the end mark begins.
    const int s = p + 1;
    const int e = InStr(spec, QStringLiteral("!]|"), s + 8);
    if (e <= s + 4) return;
    const QStringList pieces = Mid(spec, s + 4, e - s - 4).split(QStringLiteral("FUNxx"));
    // The six added braces guarantee at least seven parts: part 0 filters the groups and parts 1
    // to 6 the function lists.
    const QStringList filters =
        (core().Listavariables(QStringLiteral(":FNE"), QStringLiteral("P"), 0, 0, QStringLiteral("}")) +
         QStringLiteral("}}}}}}"))
            .split(QLatin1Char('}'));
    // Twelve marks give thirteen pieces. After the leading one they alternate: pieces 1, 3 to 11
    // hold captions and pieces 2, 4 to 12 the entries, which the index sums below rely on.
    if (pieces.size() < 13) return;
    QStringList captions;
    // The prefix "xxxxxx." has seven characters, matching the {07} width declared for the group
    // list.
    for (int k = 0; k < 6; ++k)
        captions << QStringLiteral("xxxxxx.") +
                        Trim(Replace(Mid(pieces.at(2 * k + 1), 3), QStringLiteral("_1;"), QString()));
    Modulegral::Cargasubmenus(
        groups, QStringLiteral("+64=Funcionas|64[!{07}") + captions.join(QLatin1Char('|')) + QStringLiteral("!]|"),
        QStringLiteral("64"), filters.value(0));
    for (int k = 0; k < 6; ++k) {
        // The lists use the keys 80 to 85, one for each group.
        const QString number = QString::number(80 + k);
        Modulegral::Cargasubmenus(taskPopupArrays()[kGroup + QString::number(k)],
                                  QLatin1Char('+') + number + QLatin1Char('=') + captions.at(k) + QLatin1Char('|') +
                                      number + QStringLiteral("[!{07}") + Mid(pieces.at(2 * k + 2), 2) +
                                      QStringLiteral("!]|"),
                                  number, filters.value(k + 1));
    }
}

// Chooses the entries by the number in the reference. For ";EST012TSK001" the number is 12 and the
// task is TSK001; up to 300 gets the state menu, higher numbers the block menu.
void Statemenu(int showCode) {
    try {
        const QString ref = UCase(Leeargumento(QStringLiteral("R")));
        Modulegral::Liberacaptura();
        const QString paste = core().Adminedicion(QStringLiteral("TIPOCLIP"), QString()) == QLatin1String("MNB")
                                  ? QStringLiteral("30=Pegar Maniobra|")
                                  : QString();
        const int maneuvers = core().Cantidadvariables(QStringLiteral(":MNB") + Mid(ref, 2));
        PopupItem& byDefault = taskPopupArrays()[kDefault][0];
        // The mark is set when field 8 of the task record holds this very reference, the value
        // that the default-state command stores.
        byDefault.checked = core().Regpropval(QLatin1Char(';') + Mid(ref, 8), QStringLiteral("8")) == ref;
        const int number = ValInt(Mid(ref, 5, 3));
        const QString tail = paste + QStringLiteral("40=Ver Documentación|42=Ocultar Tareas|44=Seleccionar Tarea|x60=");
        QString entry;
        if (number <= 300) {
            // Cloning is offered only for a state that has maneuvers, and removal is left out for
            // EST000.
            const QString clone = maneuvers > 0 ? QStringLiteral("25=Clonar Estado|") : QString();
            entry = QStringLiteral(
                        "10=Renombrar el Estado|12=Propiedades del Estado|20=Agregar Transición|24=Agregar Maniobra|") +
                    clone +
                    (ref.startsWith(QLatin1String(";EST000")) ? QString() : QStringLiteral("26=Quitar Estado|")) + tail;
        } else {
            // Blocks from 700 up get a blank caption in place of the rename entry.
            const QString name = number < 700 ? QStringLiteral("10=Renombrar el Bloque|") : QStringLiteral("10= |");
            int from = 0;
            // The search answers -1 when it finds the element; the block then has a first maneuver
            // and cannot be removed from this menu.
            const bool hasFirst = core().Buscaelemento(QStringLiteral("MNB000") + Mid(ref, 2), from, QString()) == -1;
            entry = name + (hasFirst ? QString() : QStringLiteral("20=Quitar Bloque|")) +
                    QStringLiteral("24=Agregar Maniobra|") + tail;
        }
        // The entries must be in the spec before the popup is loaded, because Muestramenutarea
        // reads them from there.
        Escribemenu(entry);
        Muestramenutarea(showCode);
    } catch (const std::exception& e) {
        Modulegral::Reportefallas(QStringLiteral("Sub Statemenu: ") + QString::fromLocal8Bit(e.what()));
    }
}

// While the popup is open the pick is only stored, so its command cannot change the arrays or open
// another menu under the one on screen.
void Menutarea(const QString& word, int index, const QString& caption) {
    const Pick pick{word, index, caption};
    if (g_popupOpen) g_picks.append(pick);
    else dispatch(pick);
}

}  // namespace Moduleedita
