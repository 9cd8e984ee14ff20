#pragma once
// Qt's own texts (the standard buttons, the file dialogs, the message boxes) in Spanish, as the rest of the
// program speaks: Qt's translation "qtbase_es" from Qt's translations folder, and Spanish as the default locale
// (the kinds of files the file dialogs name, their dates and sizes).
class QObject;
class QTranslator;

namespace qtspanish {

// Makes Spanish (Spain) the default locale, loads and installs the translation, owned by owner. Answers the
// installed translator, or nullptr when the translation is not installed on this machine (Qt's texts then stay in
// English).
QTranslator* install(QObject* owner);

}  // namespace qtspanish
