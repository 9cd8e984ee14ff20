#pragma once
// A frame that another part of the program places in the generic dialog for its own kinds: the task import frame
// (kind ITK) and the table editor (kinds TAB, KTE, ROM and RDR). The frame builds its widgets as children of the
// dialog and is registered with Formdlg::setFrame for each of its kinds; the dialog then calls it at the points of
// a run that concern it. A kind without a registered frame answers at once as a cancelled dialog.
#include <QString>

class FormdlgFrame {
public:
    virtual ~FormdlgFrame() = default;

    // Start of every dialog run: hide the frame, its floating editors and its menu list
    // (the table editor also shows its hexadecimal box again).
    virtual void hideFrame() = 0;
    // A click on the dialog's free background (withMenuList true) or Escape with the option "HID" (false):
    // hide the floating editors.
    virtual void hideFloating(bool withMenuList) { (void)withMenuList; }
    // Show the frame for kind with the message and the whole default; set the window's size
    // (Formdlg::setHeightTwips, Formdlg::setWidthTwips) and the buttons the kind needs (the import frame disables OK).
    virtual void showFrame(const QString& kind, const QString& message, const QString& deflt) = 0;
    // The OK button is about to answer "OK" (the table editor takes over an open floating editor; the import
    // frame stores its selection as the pending answer).
    virtual void accepting(const QString& kind) { (void)kind; }
    // The NO button: answer true when the frame handles it without answering (the import frame opens its folder
    // list); the dialog then restarts the time-out.
    virtual bool declining(const QString& kind) {
        (void)kind;
        return false;
    }
    // Enter with the option "ENT" (the table editor's own key handlers).
    virtual void entering(const QString& kind) { (void)kind; }
    // The ESC button captioned "Aplica": apply the edits without answering.
    virtual void applying(const QString& kind) { (void)kind; }
    // The answer of an accepted dialog of kind (a not accepted one answers the dialog's pending answer).
    virtual QString acceptedAnswer(const QString& kind) = 0;
};
