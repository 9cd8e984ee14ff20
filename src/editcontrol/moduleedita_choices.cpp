// The task-view commands of the list submenus: the picked entry becomes the value of the clicked token of a
// condition or an action (its whole tagged entry, looked up by caption in the menu spec), or opens an editor.
#include "editcontrol/moduleedita.h"
#include "editcontrol/moduleedita_commands.h"
#include "platform/basictext.h"
#include "ports/commandhost.h"
#include "ports/editingport.h"
#include "ports/optionport.h"
#include "ports/propport.h"
#include "store/classcore.h"

using namespace txt;

namespace Moduleedita::commands {
namespace {

QString reference() { return Leeargumento(QStringLiteral("R")); }

bool isTransition(const Command& c) { return c.owner() == QLatin1String("TRN"); }
bool isManeuver(const Command& c) { return c.owner() == QLatin1String("MNB"); }

// The clicked condition token or action token takes the value, without a dialog.
void setCondition(const Command& c, const QString& value) {
    core().Editatransicion(reference(), c.zone, value, QString(), QString(), 0, 0, 0, 0);
}
void setAction(const Command& c, const QString& value, const char* mode) {
    core().Editamaniobra(reference(), c.zone, value, QString(), QLatin1String(mode), QString(), QString(), 0, 0, 0, 0);
}

// The token of the clicked element's owner takes the entry of the caption in list key; actions with mode.
void setToken(const Command& c, const QString& caption, const char* key, const char* mode) {
    const QString value = Buscaetiqueta(caption, QLatin1String(key));
    if (isTransition(c)) setCondition(c, value);
    else if (isManeuver(c)) setAction(c, value, mode);
}

// A library function picked from list key: its name (the caption before its description) goes into the action;
// with the option set, the function's property sheet opens.
void setFunction(const Command& c, const QString& key) {
    QString caption = c.item;
    const int semicolon = InStr(caption, QStringLiteral(";"));
    if (semicolon >= 2) caption = Left(caption, semicolon - 1);
    setAction(c, Buscaetiqueta(caption, key), "LET");
    if (options().readOption(QStringLiteral("Opcion_Opcionfuncion")) == QLatin1String("1"))
        propertySheets().Propcontrol(QStringLiteral("FUNCION"), reference());
}

void messageFormats() {
    propertySheets().Propcontrol(QStringLiteral("DISPLAY"), core().Ambtag(QStringLiteral("$CFGDISP")));
}

// The editors of constants, value tables and redirections, at the dialog position's x and the given y.
void constantsEditor(const char* kind, const char* title, double y) {
    modelEditing().Editaconstante(QString(), 0, QLatin1String(kind), QString::fromUtf8(title), QString(), QString(),
                                  dialogPosition().x, y, 0);
}
constexpr const char* kConstantsTitle = "Edición de Constantes";
constexpr const char* kTablesTitle = "Edición de Tablas (Edita con Click_Derecho)";
constexpr const char* kRedirectionsTitle = "Edita Redirecciones ( ... con Click_Derecho)";
double belowDialog() { return dialogPosition().y - 750.0; }

Outcome globalData(const Command& c) {
    const double height = commandHost().windowTwips().height();
    if (c.item == QLatin1String("Editar Constante ...")) constantsEditor("KTE", kConstantsTitle, height * 0.33 - 750);
    else if (c.item == QLatin1String("Editar Tablas ...")) constantsEditor("ROM", kTablesTitle, height * 0.25 - 750);
    else if (c.item == QStringLiteral("Editar Redirección ..."))
        constantsEditor("RDR", kRedirectionsTitle, height * 0.25 - 750);
    else if (c.item == QLatin1String("Editar Mensajes ...")) messageFormats();
    return {};
}

Outcome functionChoice(const Command& c) {
    if (isManeuver(c) && Buscaetiqueta(c.item, QStringLiteral("64")).startsWith(QLatin1String("FUN")))
        setFunction(c, QStringLiteral("64"));
    return {};
}

// A list choice of the clicked token: a function goes through the function rule, anything else into the token.
void listChoice(const Command& c, const char* key, bool anyOwnerActs) {
    const QString value = Buscaetiqueta(c.item, QLatin1String(key));
    if (isTransition(c)) setCondition(c, value);
    else if (!isManeuver(c) && !anyOwnerActs) return;
    else if (value.startsWith(QLatin1String("FUN"))) setFunction(c, QLatin1String(key));
    else setAction(c, value, "LET");
}

Outcome itemChoice(const Command& c) {
    listChoice(c, "61", false);
    return {};
}

Outcome optionChoice(const Command& c) {
    listChoice(c, "62", true);
    return {};
}

Outcome actionChoice(const Command& c) {
    if (c.item == QLatin1String("Editar Mensajes ...") && isManeuver(c)) messageFormats();
    else setToken(c, c.item, "63", "LET");
    return {};
}

Outcome complementChoice(const Command& c) {
    if (c.item == QStringLiteral("Editar Redirección ...")) constantsEditor("RDR", kRedirectionsTitle, belowDialog());
    else setToken(c, c.item, "23", "ASG");
    return {};
}

Outcome macroChoice(const Command& c) {
    if (c.item != QLatin1String("Editar Macroregistro ...")) setToken(c, c.item, "27", "ASG");
    return {};
}

Outcome constantChoice(const Command& c) {
    if (c.item == QLatin1String("Editar Constante ...")) {
        constantsEditor("KTE", kConstantsTitle, belowDialog());
    } else if (c.item == QStringLiteral("Nueva Función Textual ...")) {
        modelEditing().EditaTextuales(QStringLiteral("AGREGA"), QString(), reference());
    } else {
        const QString value = Buscaetiqueta(c.item, QStringLiteral("21"));
        if (value.startsWith(QLatin1String("COD")))
            modelEditing().EditaTextuales(QStringLiteral("EDITA"), value, reference());
        else setToken(c, Textoprevio(c.item, QStringLiteral("=")), "21", "ASG");
    }
    return {};
}

Outcome tableChoice(const Command& c) {
    if (c.item == QLatin1String("Editar Tablas ...")) {
        constantsEditor("ROM", kTablesTitle, belowDialog());
    } else {
        const QString value = Buscaetiqueta(c.item, QStringLiteral("22"));
        if (value.startsWith(QLatin1String("COD")))
            modelEditing().EditaTextuales(QStringLiteral("SUPRIME"), value, reference());
        else setToken(c, c.item, "22", "ASG");
    }
    return {};
}

// A variable or an operator of list 60. An operator's caption is its operator, blanks and a description; the
// lines of a conditional block all follow a change of one of them.
Outcome variableChoice(const Command& c) {
    QString caption = c.item;
    if (caption == QStringLiteral("an         Compara_Máscara")) caption = QStringLiteral("EVL.an");
    else if (Mid(caption, 4, 6) == QString(6, QLatin1Char(' ')))
        caption = Replace(Left(caption, 3), QStringLiteral(" "), QString());
    if (isTransition(c)) {
        setCondition(c, Buscaetiqueta(caption, QStringLiteral("60")));
        return {};
    }
    if (!isManeuver(c)) return {};
    if (caption == QLatin1String("Editar Mensajes ...")) {
        messageFormats();
        return {};
    }
    if (caption.startsWith(QLatin1String("VISMOD"))) {
        setAction(c, QStringLiteral("CTE004.") + Trim(Left(caption, 10)), "");
        return {};
    }
    // "<" and ">" are looked up with their blank, so that "<=" and ">=" are not taken for them.
    const bool lone = caption == QLatin1String("<") || caption == QLatin1String(">");
    const QString value = lone ? Trim(Buscaetiqueta(caption + QLatin1Char(' '), QStringLiteral("60")))
                               : Buscaetiqueta(caption, QStringLiteral("60"));
    const QStringList p = (Leeargumento(QStringLiteral("P")) + QStringLiteral(";;;;;")).split(QLatin1Char(';'));
    if (Mid(p.at(2), 4, 5) == QLatin1String(".EVL.")) core().Sincronizaestructuras(p.at(4), c.zone, value);
    else setAction(c, value, "");
    return {};
}

}  // namespace

QList<Row> choiceRows() {
    return {
        {"Selecciona_Adiciones", globalData}, {"Selecciona_Funcs", functionChoice},
        {"Selecciona_Items", itemChoice},     {"Selecciona_Opciones", optionChoice},
        {"Seleccion_Acciones", actionChoice}, {"Seleccion_Complementos", complementChoice},
        {"Seleccion_Macros", macroChoice},    {"Seleccion Constantes", constantChoice},
        {"Seleccion Tablas", tableChoice},    {"Seleccion_Variables", variableChoice},
    };
}

}  // namespace Moduleedita::commands
