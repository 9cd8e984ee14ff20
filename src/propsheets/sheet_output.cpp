/*
 * Builds a display-only sheet for one output from its stored record when the load command comes,
 * and ignores the other commands, so nothing here writes to the store.
 */
#include "propsheets/sheet_output.h"

#include "platform/basictext.h"

using namespace txt;

namespace sheet {

void OutputSheet::Opcionessalida(const QString& pstrOpcion, const QString& pstrArgumentos) {
    if (pstrOpcion != QLatin1String("CARGA")) return;
    // The digits start at position 5: ":OUT003" gives "003", kept with its zeros for the record
    // key, while the texts use the plain number "3".
    m_number = Mid(pstrArgumentos, 5, 3);
    const QString number = NumText(Val(Mid(pstrArgumentos, 5)));
    start(QStringLiteral("Opciones de la Salida:  Out") + number);
    // The 13 fields asked for cover index 12, the highest one read below; a row that uses a later
    // field needs a larger count.
    const QStringList fields = recordFields(QStringLiteral(":OUT") + m_number, 13);
    const QString crlf = QStringLiteral("\r\n");
    add(QStringLiteral("TAB"), QString(), QStringLiteral("Configuración|300|500"));
    add(QStringLiteral("HLP"), QString(),
        QStringLiteral("8|Se presentan las propiedades del puerto Salida_") + number +
            QStringLiteral(" del Autómata Programable.") + crlf + crlf +
            QStringLiteral("Los puertos de salida pueden operar en diferentes modos, los cuales se dan "
                           "simultaneamente con el modo digital") +
            crlf + crlf +
            QStringLiteral("El modo de operación se define en las secuencias a través de las funciones de salida"));
    add(QStringLiteral("FRW"), QString(), QStringLiteral("200"));
    add(QStringLiteral("TXT"), QStringLiteral("txt1"),
        QStringLiteral("Puerto a utilizar para la salida|70|100|WT|") + fields.at(7));
    // The short form "Dig" is lengthened for display only; the record keeps it.
    add(QStringLiteral("TXT"), QStringLiteral("txtprop"),
        QStringLiteral("Propiedades del puerto de salida|70|100|WT|") +
            Replace(fields.at(12), QStringLiteral("Dig"), QStringLiteral("Digital")));
    add(QStringLiteral("SHP"), QString(), QStringLiteral("200|200"));
    add(QStringLiteral("FRW"), QString(), QStringLiteral("750"));
    add(QStringLiteral("TXT"), QStringLiteral("txt2"), QStringLiteral("Status|20|100|BF|"));
}

}  // namespace sheet
