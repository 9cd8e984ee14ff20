/*
 * Test doubles for the program's dialogs and status indicators: nothing is shown, and each request
 * is appended to calls as one line of text that a test can compare. Dialogs that return a value
 * take it from the front of answers, so a test queues its replies beforehand in the order the
 * dialogs will open. The confirmation and the editors share that one queue. The indicators return
 * nothing, but two of them also keep a flag with the latest state.
 */
#include "common/fakes.h"

void FakeDialogs::Presentamensajes(const QString& time, const QString& mensaje, const QString& caption, int iniwait,
                                   const QString& redir) {
    calls << QStringLiteral("MSG|%1|%2|%3|%4|%5").arg(time, mensaje, caption).arg(iniwait).arg(redir);
}

// The default and the wait are left out of the recorded line. With no reply queued it returns
// "ESC".
QString FakeDialogs::Confirmaopcion(const QString& mode, const QString& mensaje, const QString& caption,
                                    const QString& deflt, int iniwait) {
    calls << QStringLiteral("CFM|%1|%2|%3").arg(mode, mensaje, caption);
    return answer(QStringLiteral("ESC"));
}

// Each reply is used once. A queued empty string counts as a reply, so it is returned in place of
// cancelled.
QString FakeDialogs::answer(const QString& cancelled) { return answers.isEmpty() ? cancelled : answers.takeFirst(); }

// Common path of the six editors, told apart in calls by kind. The three numbers they receive are
// not recorded, and an exhausted queue gives an empty string.
QString FakeDialogs::editor(const char* kind, const QString& mode, const QString& mensaje, const QString& caption,
                            const QString& deflt) {
    calls << QStringLiteral("%1|%2|%3|%4|%5").arg(QLatin1String(kind), mode, mensaje, caption, deflt);
    return answer(QString());
}

QString FakeDialogs::Editatexto(const QString& m, const QString& t, const QString& c, const QString& d, double, double,
                                double) {
    return editor("TXT", m, t, c, d);
}
QString FakeDialogs::Editavalor(const QString& m, const QString& t, const QString& c, const QString& d, double, double,
                                double) {
    return editor("VAL", m, t, c, d);
}
QString FakeDialogs::Editaslide(const QString& m, const QString& t, const QString& c, const QString& d, double, double,
                                double) {
    return editor("SLD", m, t, c, d);
}
QString FakeDialogs::Editatiempo(const QString& m, const QString& t, const QString& c, const QString& d, double, double,
                                 double) {
    return editor("TIM", m, t, c, d);
}
QString FakeDialogs::Editadias(const QString& m, const QString& t, const QString& c, const QString& d, double, double,
                               double) {
    return editor("SEL", m, t, c, d);
}
QString FakeDialogs::Importatareas(const QString& m, const QString& t, const QString& c, const QString& d, double,
                                   double, double) {
    return editor("ITK", m, t, c, d);
}

QStringList FakeDialogs::messages() const {
    QStringList r;
    for (const QString& c : calls)
        if (c.startsWith(QLatin1String("MSG|"))) r << c.section(QLatin1Char('|'), 2, 2);
    return r;
}

void FakeIndicators::Marcamodificado(const QString& word, int undo) {
    calls << QStringLiteral("Marcamodificado(%1,%2)").arg(word).arg(undo);
    // Any word other than exactly "SAVE" clears the flag; undo is only recorded.
    modified = word == QLatin1String("SAVE");
}

void FakeIndicators::Marcacompilar(const QString& word) {
    calls << QStringLiteral("Marcacompilar(%1)").arg(word);
    needsCompile = word == QLatin1String("SAVE");
}

void FakeIndicators::Muestraprogreso(const QString& text, const QString& mode, const QString& owner) {
    calls << QStringLiteral("Muestraprogreso(%1,%2,%3)").arg(text, mode, owner);
}

void FakeIndicators::Muestraestado(const QString& text, int foreColor, int backColor, bool bold) {
    calls << QStringLiteral("Muestraestado(%1,%2,%3,%4)").arg(text).arg(foreColor).arg(backColor).arg(bold ? 1 : 0);
}

void FakeIndicators::Muestraseguimiento(const QString& text) {
    calls << QStringLiteral("Muestraseguimiento(%1)").arg(text);
}

void FakeIndicators::clearMessage(const QString& owner) { calls << QStringLiteral("clearMessage(%1)").arg(owner); }
