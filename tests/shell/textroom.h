#pragma once
// Whether the texts of a window have room: every shown label, button, check box, group box title, combo box item,
// grid header and read-only text box is measured with its own font and the style's sizes and compared with the
// place the window gives it, after the window is laid out at its normal size. A text, the dots a caption leads with
// included, must not be wider or taller than its room, nor be clipped by a parent or covered by a widget standing
// in front of it; a grid without a scroll bar shows its rows and columns whole; a read-only box whose text is too
// long shows its start with the whole text in its tool tip.
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace textroom {

// One line per fault: the widget (its object name, or its class and text), what does not fit and the sizes. The
// widgets listed in whole (status boxes) show their texts whole: a tool tip does not stand in for what they cut.
QStringList faults(QWidget* window, const QList<const QWidget*>& whole = {});

}  // namespace textroom
