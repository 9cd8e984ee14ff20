#pragma once
// Base services every subsystem calls: the error log, whole-file text access, the text, item, section, hex and
// path functions, the blocking waits and the main window's two status boxes. Positions count from 1 with 0 for
// "not found"; items of delimited texts count from 0 and answer "" beyond the last one.
#include <QString>

#include "platform/modulegral_folders.h"

namespace Modulegral {

// ---- Error log ------------------------------------------------------------------------------------------------
// Puts "date time: message" at the head of Rutatrabajo()/Bin/AppErr.log, one line per entry and no empty line;
// a message without a text writes nothing. An old log longer than 30000 characters is first cut before its first
// CR LF at or after character 20000. When the log cannot be written the system message box "Reporte de Fallas.
// Pulse una Tecla para Continuar" is shown instead.
void Reportefallas(const QString& mensaje);

// ---- Whole files (Windows-1252, CR LF) ----------------------------------------------------------------------------
// The whole file as one text ("" for an empty file, lone LF read as CR LF), or "ERROR" when it cannot be read.
// Unless quiet (-1) a failure is logged and "Error al Recuperar el Archivo  " with the path is shown. With
// maxBytes >= 0 a file that is not a regular file or is longer than that counts as unreadable.
QString Retrieve(const QString& path, int quiet = 0, qint64 maxBytes = -1);
// Replaces the file with the text followed by CR LF, through a temporary file renamed over the old one, so a
// failure never leaves a truncated file. On failure the failure is logged, "Error: Falla de Escritura en
// Archivo  " with the path is shown, the old file stays as it was and the answer is false.
bool Savefile(const QString& path, const QString& text);

// ---- Text functions ---------------------------------------------------------------------------------------------
// The last 2, 3, 4 or 5 characters of zeros followed by the trimmed text ("" -> "00", "123" -> "23").
QString Rellenados(const QString& text);
QString Rellenatres(const QString& text);
QString Rellenacuatro(const QString& text);
QString Rellenacinco(const QString& text);
// "0" for a negative number, else a blank and its decimal text.
QString Textopositivo(qint32 value);
// The text before the first separator; the whole text when the separator is "", absent or at position 1.
QString Textoantes(const QString& text, const QString& separator);
// The text repeated count times; "" when count < 1.
QString Repitetexto(int count, const QString& text);
// Two upper-case hex digits per character (its Windows-1252 code); the spaced form puts a blank after each pair.
QString Textoahex(const QString& text);
QString Textoahexespaciado(const QString& text);
// Every pair of hex digits becomes the character of that code (low 8 bits); an odd last digit stands alone;
// a pair is read up to its first non-hex character (none: code 0).
QString Hexatexto(const QString& hex);
// One character of code length mod 256, then the text.
QString Prefijalongitud(const QString& text);
// The text after the first opening marker up to the next closing marker (the rest when none follows);
// "" when the opening marker is absent, the closing marker is "" or nothing lies between.
QString Textoentre(const QString& text, const QString& opening, const QString& closing);
// Searches the opening marker from pos itself (pos >= 1); answers the text up to the next closing marker and
// sets pos just after that marker. "" with pos unchanged when a marker is missing or nothing lies between.
QString Extraeentre(const QString& text, const QString& opening, const QString& closing, int& pos);
// The body between the line "tag" (tag followed by CR LF, found after pos) and the next CR LF followed by
// endTag; an endTag "" is derived by putting "/" after the tag's first character and handed back. pos becomes
// the position of that CR LF. "" with pos unchanged when a line is missing or the body is empty.
QString Extraeseccion(const QString& text, const QString& tag, QString& endTag, int& pos);
// With a start marker, pos becomes its first occurrence after pos (0 when absent) and the part is the text
// after it (the whole text when absent); then the part is cut before its first stop marker ("" when it begins
// with it).
QString Cortatexto(const QString& text, const QString& startMarker, const QString& stopMarker, int& pos);
// Item index (from 0) of the text split at the delimiter; "" beyond the last item, for a negative index and for
// an empty text; a delimiter "" gives the whole text as item 0.
QString Itemlista(int index, const QString& delimiter, const QString& text);
// The same item with the text first; "" also when the text or the delimiter is "".
QString Campotexto(const QString& text, int index, const QString& delimiter);

// ---- Paths --------------------------------------------------------------------------------------------------------
// Part of a path by word: "PATH" (up to and including the last separator; else the default with a separator
// appended), "FULL" (the path without its extension), "NAME" (the file name without its extension), "FILE",
// "TYPE" (the extension); any other word gives the file name. "\" and "/" both separate folders.
QString Partearchivo(const QString& word, const QString& path, const QString& deflt);

// ---- Waits and window outputs ----------------------------------------------------------------------------------
// Block the caller for about ms milliseconds while window events go on; each wait has its own one-shot timer,
// and a wait started on a timer that already runs re-arms it, so both waits end at its next tick.
void Esperacompila(int ms);
void Esperageneral(int ms);
// The main window's tracking box and its one-line status box (colours blue, green, red; back 0 = button face).
void Muestraseguimiento(const QString& text);
void Muestraestado(const QString& text, qint32 foreColor, qint32 backColor, int bold);
// Releases the mouse capture before a context menu; answers the system's result.
qint32 Liberacaptura();

}  // namespace Modulegral
