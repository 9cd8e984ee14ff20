#pragma once
// Qt's own texts (the standard buttons, the file dialogs, the message boxes) in Spanish, as the rest of the
// program speaks: Qt's translation "qtbase_es" from Qt's translations folder.
class QObject;
class QTranslator;

namespace qtspanish {

// Loads and installs the translation, owned by owner. Answers the installed translator, or nullptr when the
// translation is not installed on this machine (Qt's texts then stay in English).
QTranslator* install(QObject* owner);

}  // namespace qtspanish
