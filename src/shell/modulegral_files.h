#pragma once
// The application file commands: a new application from a template, opening an application, an example or a
// prototype, saving and saving under a new name, with the file steps and file dialogs they share.
//
// Filters are "description|pattern" pairs joined by "|" behind a three-character mode prefix: "ND:" opens
// without a dialog when a file name is given, "DG:" always shows the dialog, "AS:" always shows the save
// dialog, "SV:" saves without a dialog when a file name is given.
#include <QString>

namespace Modulegral {

// A new application from a template: the given template without a dialog, or with "" the one the user picks.
// Answers the type tag of what was read ("VARNOK"), "" when nothing was read or the command was abandoned.
QString Nuevaaplicacion(const QString& plantilla);

// Opens an application ("DIALOG": the user picks it; any other mode reopens the current application's file).
// Empty folder, filter and title are filled in, in the caller's variables too. The title's ending tells the
// kind: "Plantilla" a prototype, "Ejemplo" an example, anything else an application. Answers the type tag.
QString Abriraplicacion(const QString& mode, QString& folder, QString& filter, QString& title);

// "SAVE" (without a dialog for a named application) or "SAVEAS" (always the dialog); other words write
// nothing. Answers true only when the file was written.
bool Guardaraplicacion(const QString& mode);

// Finds the file (dialog or given existing name) and reads it into the document store; the file name becomes
// the path read. Answers the type tag, "" when nothing was read.
QString Abrirarchivo(QString& fileName, const QString& folder, const QString& filter, const QString& title);

// Finds the file (dialog or given name) and writes the document store to it with the complement (the drawing
// section). The file name becomes the path written, or "" when nothing was written.
void Guardararchivo(const QString& complement, QString& fileName, const QString& folder, const QString& filter,
                    const QString& title);

// The system's open and save dialogs (filter without prefix); the initial folder is the given one, or the file
// name's folder. Answer the chosen path, "" when cancelled.
QString Dialogoabrir(const QString& fileName, const QString& folder, const QString& filter, const QString& title);
QString Dialogoguardar(const QString& fileName, const QString& folder, const QString& filter, const QString& title);

// The initial folder of a file dialog: folder, or when "" the file name's text before its last separator
// (when that separator is not its first character), else "".
QString dialogFolder(const QString& fileName, const QString& folder);

// A filter ("description|pattern" pairs joined by "|", patterns joined by ";") as the file dialog takes it:
// "description (patterns)" joined by ";;"; each pattern also in lower and upper case, since this system's file
// names are case-sensitive.
QString dialogFilter(const QString& filter);
// The extension of a file-dialog filter entry's first pattern, without its dot ("Aplicaciones Quorvane (*.Kvr
// *.kvr *.KVR)" gives "Kvr"); "" when that pattern is not "*." and an extension.
QString filterExtension(const QString& entry);

}  // namespace Modulegral
