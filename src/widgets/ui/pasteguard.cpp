#include "widgets/ui/pasteguard.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextDocumentFragment>
#include <QTextEdit>

namespace {

// ---- Boxes ----------------------------------------------------------------------------------------------------------

// A box built on the rich text control whose text the user can edit.
QAbstractScrollArea* textBox(QObject* object) {
    if (auto* box = qobject_cast<QPlainTextEdit*>(object); box && (box->textInteractionFlags() & Qt::TextEditable))
        return box;
    if (auto* box = qobject_cast<QTextEdit*>(object); box && (box->textInteractionFlags() & Qt::TextEditable))
        return box;
    return nullptr;
}

// The editable box that takes a paste aimed at the object: a line edit or a text box itself, the text box of a
// viewport, the line edit of a spin box or of an editable combo box (which pass their keys on to it). None for any
// other object and for a read-only box, which takes no paste.
QWidget* editableBox(QObject* object) {
    if (!object) return nullptr;
    if (auto* box = qobject_cast<QLineEdit*>(object)) return box->isReadOnly() ? nullptr : box;
    if (auto* box = qobject_cast<QAbstractSpinBox*>(object))
        return box->isReadOnly() ? nullptr
                                 : editableBox(box->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly));
    if (auto* box = qobject_cast<QComboBox*>(object)) return editableBox(box->lineEdit());
    if (QAbstractScrollArea* box = textBox(object)) return box;
    auto* area = qobject_cast<QAbstractScrollArea*>(object->parent());
    return area && area->viewport() == object ? textBox(area) : nullptr;
}

// ---- Pasting --------------------------------------------------------------------------------------------------------

// The text the clipboard or the selection offers, read once; empty when it offers none (no owner, no text, or an
// owner that quit before handing its data over).
QString offeredText(QClipboard::Mode mode) {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(mode);
    return data ? data->text() : QString();
}

// Closes the line edit's current undo step, as Qt's own paste does before and after the text it inserts: a cursor
// moved off its place and back starts a new step.
void closeUndoStep(QLineEdit* box) {
    if (box->hasSelectedText() || box->text().isEmpty()) return;
    const int at = box->cursorPosition();
    box->setCursorPosition(at > 0 ? at - 1 : at + 1);
    box->setCursorPosition(at);
}

// Inserts the text into a text box at its cursor, in place of its selection, as Qt's paste inserts plain text.
template <class Box>
void insertFragment(Box* box, const QString& text) {
    QTextCursor cursor = box->textCursor();
    cursor.insertFragment(QTextDocumentFragment::fromPlainText(text));
    box->setTextCursor(cursor);
    box->ensureCursorVisible();
}

// Inserts the text at the box's cursor in place of its selection, as Qt pastes: as an undo step of its own, within a
// line edit's validator and maximum length, and as plain text (the program's text boxes hold plain text).
void insert(QWidget* box, const QString& text) {
    if (auto* line = qobject_cast<QLineEdit*>(box)) {
        closeUndoStep(line);
        line->insert(text);
        closeUndoStep(line);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(box)) {
        insertFragment(plain, text);
    } else if (auto* rich = qobject_cast<QTextEdit*>(box)) {
        insertFragment(rich, text);
    }
}

void paste(QWidget* box, QClipboard::Mode mode) {
    const QString text = offeredText(mode);
    if (!text.isEmpty()) insert(box, text);
}

// A paste key: Ctrl+Shift+Insert pastes the selection where there is one, every other key the clipboard.
bool pasteKey(QWidget* box, const QKeyEvent* key) {
    if (!key->matches(QKeySequence::Paste)) return false;
    const bool selection = QGuiApplication::clipboard()->supportsSelection() &&
                           key->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
                           key->key() == Qt::Key_Insert;
    paste(box, selection ? QClipboard::Selection : QClipboard::Clipboard);
    return true;
}

// The middle button pastes the selection where there is one: a line edit at its cursor (the press put it there),
// a text box where the button is released, unless the left button is down (then Qt pastes nothing).
bool middleButton(QWidget* box, const QMouseEvent* mouse) {
    if (mouse->button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection()) return false;
    auto* line = qobject_cast<QLineEdit*>(box);
    if (!line && (mouse->buttons() & Qt::LeftButton)) return false;
    const QString text = offeredText(QClipboard::Selection);
    if (text.isEmpty()) return true;
    if (line) {
        line->deselect();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(box)) {
        plain->setTextCursor(plain->cursorForPosition(mouse->position().toPoint()));
    } else if (auto* rich = qobject_cast<QTextEdit*>(box)) {
        rich->setTextCursor(rich->cursorForPosition(mouse->position().toPoint()));
    }
    insert(box, text);
    return true;
}

// The paste item of Qt's context menus of text boxes, named as the language in use names it.
bool isPasteItem(const QAction* action) {
    const QString text = action->text().section(QLatin1Char('\t'), 0, 0);
    return text == QCoreApplication::translate("QLineEdit", "&Paste") ||
           text == QCoreApplication::translate("QWidgetTextControl", "&Paste");
}

// The context menu of an editable box as it shows: its "Pegar" pastes the clipboard through the guard instead of Qt.
void takeOverPasteItem(const QMenu* menu) {
    QWidget* box = editableBox(menu->parent());
    if (!box) return;
    for (QAction* action : menu->actions()) {
        if (!isPasteItem(action)) continue;
        QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
        QObject::connect(action, &QAction::triggered, box, [box] { paste(box, QClipboard::Clipboard); });
    }
}

}  // namespace

PasteGuard::PasteGuard() { QCoreApplication::instance()->installEventFilter(this); }

bool PasteGuard::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
        if (QWidget* box = editableBox(watched); box && pasteKey(box, static_cast<QKeyEvent*>(event))) {
            event->accept();
            return true;
        }
        return false;
    case QEvent::MouseButtonRelease:
        if (QWidget* box = editableBox(watched); box && middleButton(box, static_cast<QMouseEvent*>(event))) {
            event->accept();
            return true;
        }
        return false;
    case QEvent::Show:
        if (const auto* menu = qobject_cast<const QMenu*>(watched)) takeOverPasteItem(menu);
        return false;
    case QEvent::Drop: return drop(watched, static_cast<QDropEvent*>(event));
    default: return false;
    }
}

// A drop of text on an editable box: the dragged text is read once and Qt's own drop handling (the place, a move
// within the box, the selection after it) goes on with that text alone; a drop that offers no text is refused.
bool PasteGuard::drop(QObject* target, QDropEvent* event) {
    if (event->mimeData() == m_forwarded || !editableBox(target)) return false;
    const QString text = event->mimeData() ? event->mimeData()->text() : QString();
    if (text.isEmpty()) {
        event->ignore();
        return true;
    }
    QMimeData data;
    data.setText(text);
    QDropEvent forwarded(event->position(), event->possibleActions(), &data, event->buttons(), event->modifiers());
    forwarded.setDropAction(event->dropAction());
    forwarded.ignore();
    m_forwarded = &data;
    QCoreApplication::sendEvent(target, &forwarded);
    m_forwarded = nullptr;
    event->setDropAction(forwarded.dropAction());
    event->setAccepted(forwarded.isAccepted());
    return true;
}
