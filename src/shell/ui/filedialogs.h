#pragma once
// The program's file dialogs, Qt's own: their detail view shows each column whole, the dates and sizes written in
// the program's locale (Spanish, as Qt's texts are) rather than the system's, and the program's own files named by
// the dialog's filters.
class QFileDialog;

namespace filedialogs {

// Sets up a dialog before it is shown: dates and sizes in the program's locale, the size, kind and date columns as
// wide as their texts, the names taking the rest, and the dialog wide enough for them within the screen.
void fitColumns(QFileDialog& dialog);

}  // namespace filedialogs
