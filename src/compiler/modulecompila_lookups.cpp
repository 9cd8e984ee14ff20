// Constant values and the lookups of the build's function and point lists.
#define QT_USE_QSTRINGBUILDER  // texts are joined without temporaries

#include "compiler/generator.h"
#include "compiler/modulecompila.h"
#include "platform/basictext.h"

using namespace txt;

namespace Modulecompila {

namespace {

// The value of a named constant ("#" name, "]" dropped) or the text itself.
QString constantText(const QString& argument) {
    if (!argument.startsWith(QLatin1Char('#'))) return argument;
    const QString name = QString(argument).remove(QLatin1Char(']'));
    return translate(
               {QStringLiteral(":KTEXXX"), QStringLiteral("RDD"), name, QString(), QString(), QString(), QString()})
        .text;
}

}  // namespace

QString Valorconstante(const QString& argument) { return NumText(Val(constantText(argument))); }

QString Valorindice(const QString& index) { return NumText(Val(constantText(index))); }

QString Buscafuncion(const QString& name) {
    const QString head = name + QChar(2);
    for (const QString& record : state().functions)
        if (record.startsWith(head)) return record;
    return QString();
}

QString Buscasalida(const QString& reference, int item) {
    for (const Point& p : state().points) {
        if (p.code != reference) continue;
        switch (item) {
        case 0: return p.code;
        case 1: return p.name;
        case 2: return p.field8;
        default: return QString();
        }
    }
    return QString();
}

QString Datopunto(const QString& code, int item) { return Buscasalida(code, item); }

}  // namespace Modulecompila
