/*
 * Keeps the shared options and the gateway text in function-local statics, built on first use and
 * changed in memory only.
 */
#include "platform/sharedsettings.h"

#include <QMap>

namespace Modulegral {
namespace {

QMap<QString, QString> defaultOptions() {
    QMap<QString, QString> m;
    for (const OptionKey& k : kOptionKeys) m.insert(QLatin1String(k.key), QLatin1String(k.deflt));
    return m;
}

QMap<QString, QString>& optionTexts() {
    static QMap<QString, QString> texts = defaultOptions();
    return texts;
}

QString& gatewayText() {
    static QString text;
    return text;
}

}  // namespace

QString option(const QString& key) { return optionTexts().value(key); }

void setOption(const QString& key, const QString& value) {
    // The defaults fix the set of keys: without this test, operator[] would insert an unknown key.
    if (optionTexts().contains(key)) optionTexts()[key] = value;
}

QString Leeparamremoto() { return gatewayText(); }
void Fijaparamremoto(const QString& text) { gatewayText() = text; }

}  // namespace Modulegral
