#pragma once
// Preparation of the work folder at every start: the work tree, the platform marker, the first-run copy of the
// installed templates, prototypes, sample applications, examples and build tools, and the start-up log
// "Bin/zyinictrz.Txt". Also the copy of one file, the reload of the built-in resources and the opening of a
// document with the desktop.
#include <QString>

namespace Modulegral {

// The default template's file name, looked for by start-up in the templates folders.
QString defaultTemplate();
// The default sample application's file name (the default of the setting "Nombre_Aplicacion").
QString defaultApplication();

// Start-up preparation: makes the program folder the current folder, creates the missing folders of the work
// tree, remembers the platform marker, initialises the device identity, runs the first-run copy when the stored
// "Ultima_Version" differs from the running version or a folder had to be created, and writes the start-up log.
void Iniciaentorno();

// Copies one file, replacing an existing destination; a destination ending in a separator names a folder and
// keeps the file's name. Failures are ignored.
void Copiaarchivo(const QString& source, const QString& destination);

// Copies the built-in resource list chosen by the word ("PROTO": sample applications and prototypes; any other
// word: templates and build files) from the program folder into the work folder, then shows the message
// unless it is "".
void Copiarecursos(const QString& mensaje, const QString& word);

// "INIC" looks for "Plataforma.Hbl" in the program folder (any case) and remembers the name found ("" when
// absent), answering ""; any other word answers the remembered name in upper case.
QString Marcaplataforma(const QString& word);

// Opens a document or web address with the desktop's program for it; failures are not reported.
void Abredocumento(const QString& document, qintptr owner = 0);

}  // namespace Modulegral
