/*
 * Connects the four global data sheets of a window to its row engine: each procedure name is bound
 * to a lambda that forwards the option and arguments to the matching member.
 */
#include "globaldata/globalsheets.h"

#include "propsheets/formprop_logic.h"

GlobalSheets::GlobalSheets(FormpropLogic& prop) : constants(prop), tables(prop), display(prop), lcd(prop) {
    prop.registerProcedure(QStringLiteral("Opcionesconstante"),
                           [this](const QString& o, const QString& a) { constants.Opcionesconstante(o, a); });
    prop.registerProcedure(QStringLiteral("Opcionestablas"),
                           [this](const QString& o, const QString& a) { tables.Opcionestablas(o, a); });
    prop.registerProcedure(QStringLiteral("Opcionesdisplay"),
                           [this](const QString& o, const QString& a) { display.Opcionesdisplay(o, a); });
    prop.registerProcedure(QStringLiteral("Funcionlcd"),
                           [this](const QString& o, const QString& a) { lcd.Funcionlcd(o, a); });
    // Unlike the procedures above, a row kind's handler returns text, which is how Controllcd
    // hands back the format for APLICA.
    prop.registerKind(QStringLiteral("LCD"),
                      [this](const QString& message, int index, const QString& text, int number) {
                          return lcd.Controllcd(message, index, text, number);
                      });
}
