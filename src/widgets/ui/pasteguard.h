#pragma once
// Every paste into an editable text box of the program is done from one read of what is offered. Qt reads the X
// clipboard or selection more than once for one paste (its formats, then its data) and Debian's Qt 6.4 ends the
// program when a box built on its rich text control (QPlainTextEdit, QTextEdit) finds no format at the second read, as
// when nothing owns the clipboard or its owner quits between the reads; a line edit (alone, or the box of a spin box
// or a combo box) that reads nothing deletes its selected text. The guard, installed once on the application, takes
// over every paste aimed at an editable box: the paste keys (the clipboard, or the selection for Ctrl+Shift+Insert),
// the middle button (the selection), the context menu's "Pegar" (the clipboard) and a drop of text. It reads the text
// once and inserts it as Qt would, or does nothing when that read offers no text; Qt never reads again.
#include <QObject>

class QDropEvent;

class PasteGuard final : public QObject {
public:
    // Filters the events of the whole application until it is destroyed.
    PasteGuard();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool drop(QObject* target, QDropEvent* event);

    const QObject* m_forwarded = nullptr;  // the text of the drop being handed on, while it is
};
