/*
 * Answers option reads while no implementation is installed; keys are compared exactly, case
 * included, so a misspelt key falls through to "0" instead of failing.
 */
#include "ports/optionport.h"

namespace {

class DefaultOptions final : public OptionPort {
public:
    QString readOption(const QString& key) override {
        if (key == QLatin1String("Opcion_Edicionrapida") || key == QLatin1String("Opcion_Opcionfuncion") ||
            key == QLatin1String("Opcion_LineasCurvas"))
            return QStringLiteral("1");
        return QStringLiteral("0");
    }
};

}  // namespace

OptionPort& OptionPort::nullImpl() {
    static DefaultOptions impl;
    return impl;
}
