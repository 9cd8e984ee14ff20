#pragma once
// The default template's task with pins linked to the first inputs and outputs as a user links them.
#include <QString>

#include "../../bench/appgen.h"  // the gesture the benchmarks link by

namespace editortest {

// Adds `pins` input and as many output pins to the task of the default template and links input pin n to the input
// ":INP00n" and output pin n to the output ":OUT00n" by the editor's gesture (from the source's connection point to
// the target). False when a pin could not be added.
inline bool linkTemplatePins(Classcore& core, int pins) {
    for (int p = 0; p < pins; ++p) {
        const QString number = QStringLiteral("00") + QString::number(p);
        for (const bool input : {true, false}) {
            const QString kind = input ? QStringLiteral("TIN") : QStringLiteral("TOT");
            QString name;
            if (core.Agregaregistro(QLatin1Char(':') + kind + QStringLiteral("000TSK000"),
                                    kind + QStringLiteral("TSK000"), name, 0, QString(), 0)
                    .isEmpty())
                return false;
            const QString pin = QLatin1Char(':') + kind + number + QStringLiteral("TSK000");
            const QString variable = (input ? QStringLiteral(":INP") : QStringLiteral(":OUT")) + number;
            appgen::DropOn drop(core, input ? pin : variable);
            core.setConnectionWait(&drop);
            core.Inicioconexion(input ? variable : pin, QString(), QString(), QString());
            core.setConnectionWait(nullptr);
        }
    }
    return true;
}

}  // namespace editortest
