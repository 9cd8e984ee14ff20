#pragma once
// A paste with nothing to paste is ignored in every editable text box of the program. Debian's Qt 6.4 ends the
// program when a box built on its rich text control (QPlainTextEdit, QTextEdit) pastes a clipboard that offers no
// format at all, as the X clipboard and selection do while no program owns them; a line edit (alone, or the box of a
// spin box or a combo box) pasting nothing deletes its selected text. The guard, installed once on the application,
// swallows the paste keys (Ctrl+V, Shift+Insert) and the middle button's paste of the selection aimed at an editable
// box while the clipboard, or the selection, offers nothing, and disables the context menu's "Pegar" when the
// clipboard empties while the menu is open (Qt disables it when the menu opens on an empty clipboard).
#include <QObject>

class PasteGuard final : public QObject {
public:
    // Filters the events of the whole application until it is destroyed.
    PasteGuard();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
