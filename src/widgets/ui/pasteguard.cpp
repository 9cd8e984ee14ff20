#include "widgets/ui/pasteguard.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// True when the clipboard or the selection offers nothing to paste.
bool offersNothing(QClipboard::Mode mode) {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(mode);
    return !data || data->formats().isEmpty();
}

// The text interaction of a box built on the rich text control; none for any other object.
Qt::TextInteractionFlags richTextInteraction(const QObject* object) {
    if (const auto* box = qobject_cast<const QPlainTextEdit*>(object)) return box->textInteractionFlags();
    if (const auto* box = qobject_cast<const QTextEdit*>(object)) return box->textInteractionFlags();
    return Qt::NoTextInteraction;
}

// An editable text box, or the part of one that takes its paste keys, its mouse events or its context menu: a
// QPlainTextEdit or a QTextEdit and its viewport, a line edit, and a spin box or a combo box, which pass their keys
// on to their line edit.
bool isEditableBox(const QObject* object) {
    if (!object) return false;
    if (const auto* box = qobject_cast<const QLineEdit*>(object)) return !box->isReadOnly();
    if (const auto* box = qobject_cast<const QAbstractSpinBox*>(object)) return !box->isReadOnly();
    if (const auto* box = qobject_cast<const QComboBox*>(object)) return box->isEditable();
    if (richTextInteraction(object) & Qt::TextEditable) return true;
    const auto* box = qobject_cast<const QAbstractScrollArea*>(object->parent());
    return box && box->viewport() == object && (richTextInteraction(box) & Qt::TextEditable);
}

// The paste item of Qt's context menus of text boxes, named as the language in use names it.
bool isPasteItem(const QAction* action) {
    const QString text = action->text().section(QLatin1Char('\t'), 0, 0);
    return text == QCoreApplication::translate("QLineEdit", "&Paste") ||
           text == QCoreApplication::translate("QWidgetTextControl", "&Paste");
}

// The context menu of an editable box, before a click or a key chooses an item: "Pegar", enabled while the clipboard
// held something as the menu opened, is disabled if the clipboard offers nothing now.
void disableEmptyPaste(const QMenu* menu) {
    if (!isEditableBox(menu->parent())) return;
    for (QAction* action : menu->actions())
        if (action->isEnabled() && isPasteItem(action) && offersNothing(QClipboard::Clipboard))
            action->setEnabled(false);
}

}  // namespace

PasteGuard::PasteGuard() { QCoreApplication::instance()->installEventFilter(this); }

bool PasteGuard::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::MouseButtonRelease) return false;
    if (const auto* menu = qobject_cast<const QMenu*>(watched)) {
        disableEmptyPaste(menu);
        return false;
    }
    if (type == QEvent::KeyPress)
        return static_cast<const QKeyEvent*>(event)->matches(QKeySequence::Paste) && isEditableBox(watched) &&
               offersNothing(QClipboard::Clipboard);
    return static_cast<const QMouseEvent*>(event)->button() == Qt::MiddleButton &&
           QGuiApplication::clipboard()->supportsSelection() && isEditableBox(watched) &&
           offersNothing(QClipboard::Selection);
}
