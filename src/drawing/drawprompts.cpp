/*
 * Runs the editor's text questions through one shared routine that hands title, message and
 * default text to the drawing window's prompt port. The public functions differ in the four-letter
 * mode put before the message, as in "LINE:message", and in having their own busy flag, so a list
 * may open while a line prompt still waits.
 */
#include "drawing/drawprompts.h"

#include "platform/busyguard.h"
#include "ports/drawingpromptport.h"

namespace {

// A prompt of one kind: answers "" at once while another of the same kind waits.
QString prompt(bool& busy, const char* mode, const QString& title, const QString& message, const QString& deflt,
               const QString& second) {
    if (busy) return QString();
    // Holds the flag for as long as the port call runs, so it covers the whole wait for the
    // answer.
    const BusyGuard guard(busy);
    return drawingPrompts().Edittextodibujo(QStringLiteral("EDITAR"), QLatin1String(mode) + QLatin1Char(':') + message,
                                            title, deflt, second);
}

}  // namespace

namespace Modulegral {

QString Digitalinea(const QString& title, const QString& message, const QString& deflt) {
    static bool busy = false;
    return prompt(busy, "LINE", title, message, deflt, QString());
}

QString Digitatexto(const QString& title, const QString& message, const QString& deflt) {
    static bool busy = false;
    return prompt(busy, "MULT", title, message, deflt, QString());
}

QString Digitalista(const QString& title, const QString& message, const QString& deflt) {
    static bool busy = false;
    return prompt(busy, "LIST", title, message, deflt, QString());
}

QString Digitaarreglo(const QString& title, const QString& message, const QString& deflt, const QString& second) {
    static bool busy = false;
    return prompt(busy, "ARRY", title, message, deflt, second);
}

}  // namespace Modulegral
