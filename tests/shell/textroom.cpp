#include "shell/textroom.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QTableView>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolButton>

#include <algorithm>
#include <typeinfo>

namespace textroom {
namespace {

// ---- Names and places ---------------------------------------------------------------------------------------------

QString shownText(const QString& text) {
    QString t = text;
    t.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    t.remove(QLatin1Char('\r'));
    return t.size() > 60 ? t.left(57) + QStringLiteral("...") : t;
}

QString textOf(const QWidget* w) {
    if (const auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
    if (const auto* g = qobject_cast<const QGroupBox*>(w)) return g->title();
    if (const auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
    return {};
}

QString nameOf(const QWidget* w) {
    QString name = w->objectName();
    if (name.isEmpty()) name = QLatin1String(w->metaObject()->className());
    const QString text = textOf(w);
    if (!text.isEmpty()) name += QStringLiteral(" \"") + shownText(text) + QLatin1Char('"');
    return name;
}

QString size(const QSize& s) { return QStringLiteral("%1x%2").arg(s.width()).arg(s.height()); }

QRect inWindow(const QWidget* w, const QWidget* window) {
    return w == window ? window->rect() : QRect(w->mapTo(window, QPoint(0, 0)), w->size());
}

// The first ancestor (the window included) that leaves part of rect (window coordinates) outside itself.
const QWidget* clipper(const QWidget* w, const QWidget* window, const QRect& rect) {
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (!inWindow(p, window).contains(rect)) return p;
        if (p == window) break;
    }
    return nullptr;
}

// A text without its mnemonic marks, as a button shows it.
QString withoutMnemonic(const QString& text) {
    QString t;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size()) ++i;
        t += text.at(i);
    }
    return t;
}

bool isRichText(const QLabel* l) {
    return l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()));
}

// ---- Measures -----------------------------------------------------------------------------------------------------

class Checker {
public:
    Checker(QWidget* window, const QList<const QWidget*>& whole) : m_window(window), m_whole(whole) {
        m_widgets << window;
        collect(window);
    }

    QStringList run() {
        for (QWidget* w : m_widgets) {
            check(w);
            const QRect local = sensitive(w);
            if (local.isEmpty()) continue;
            const QRect whole = local.translated(inWindow(w, m_window).topLeft());
            const QRect part = shown(w, local);
            // Wholly outside its parents (a folded panel) it is not shown at all.
            if (part.isEmpty()) continue;
            if (part != whole) cut(w, whole);
            m_sensitive.append({w, part});
        }
        covers();
        return m_faults;
    }

private:
    // The shown widgets of the window; a child window is left to a check of its own.
    void collect(QWidget* parent) {
        for (QObject* o : parent->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (!w || w->isWindow() || w->isHidden()) continue;
            m_widgets << w;
            collect(w);
        }
    }

    // The part of a rectangle of a widget (widget coordinates) that its parents show, in window coordinates.
    QRect shown(const QWidget* w, const QRect& local) const {
        QRect r = local.translated(inWindow(w, m_window).topLeft()) & m_window->rect();
        if (w == m_window) return r;
        for (const QWidget* p = w->parentWidget(); p && !r.isEmpty(); p = p->parentWidget()) {
            r &= inWindow(p, m_window);
            if (p == m_window) break;
        }
        return r;
    }

    void fault(const QWidget* w, const QString& what) { m_faults << nameOf(w) + QStringLiteral(": ") + what; }

    // The text needs more than the widget gives it.
    void tooSmall(const QWidget* w, const QString& text, const QSize& need, const QSize& room) {
        if (need.width() <= room.width() && need.height() <= room.height()) return;
        fault(w, QStringLiteral("\"%1\" needs %2, has %3").arg(shownText(text), size(need), size(room)));
    }

    // The part of a widget where its text or control is (window coordinates) is shown only in part.
    void cut(const QWidget* w, const QRect& rect) {
        if (const QWidget* p = clipper(w, m_window, rect))
            fault(w, QStringLiteral("%1,%2 %3 is cut by %4 (%5,%6 %7)")
                         .arg(rect.x())
                         .arg(rect.y())
                         .arg(size(rect.size()))
                         .arg(nameOf(p))
                         .arg(inWindow(p, m_window).x())
                         .arg(inWindow(p, m_window).y())
                         .arg(size(p->size())));
    }

    void check(QWidget* w) {
        if (auto* l = qobject_cast<QLabel*>(w)) label(l);
        else if (auto* c = qobject_cast<QCheckBox*>(w)) indicatorButton(c);
        else if (auto* r = qobject_cast<QRadioButton*>(w)) indicatorButton(r);
        else if (auto* p = qobject_cast<QPushButton*>(w)) pushButton(p);
        else if (auto* t = qobject_cast<QToolButton*>(w)) toolButton(t);
        else if (auto* g = qobject_cast<QGroupBox*>(w)) groupBox(g);
        else if (auto* b = qobject_cast<QComboBox*>(w)) combo(b);
        else if (auto* h = qobject_cast<QHeaderView*>(w)) header(h);
        else if (auto* e = qobject_cast<QLineEdit*>(w)) lineEdit(e);
        else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) plainText(p);
        if (auto* t = qobject_cast<QTableView*>(w)) table(t);
    }

    // The rectangle (widget coordinates) where a label draws its text.
    static QRect labelText(const QLabel* l) {
        const int m = l->margin();
        const QRect room = l->contentsRect().adjusted(m, m, -m, -m);
        const QFontMetrics fm(l->font());
        QSize need;
        if (l->wordWrap()) need = fm.boundingRect(room, int(l->alignment()) | Qt::TextWordWrap, l->text()).size();
        else need = isRichText(l) ? l->sizeHint() - QSize(2 * m, 2 * m) : fm.size(0, l->text());
        return QStyle::alignedRect(l->layoutDirection(), l->alignment(), need.boundedTo(room.size()), room);
    }

    void label(QLabel* l) {
        if (l->text().isEmpty()) return;
        if (l->wordWrap()) {
            const int need = l->heightForWidth(l->width());
            tooSmall(l, l->text(), QSize(l->width(), need), l->size());
            const int m = l->margin();
            const int room = l->contentsRect().width() - 2 * m;
            const QFontMetrics fm(l->font());
            if (!isRichText(l))
                for (const QString& word :
                     l->text().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
                    if (fm.horizontalAdvance(word) > room)
                        fault(l, QStringLiteral("word \"%1\" needs %2, has %3")
                                     .arg(word)
                                     .arg(fm.horizontalAdvance(word))
                                     .arg(room));
        } else {
            // Dots a caption leads with count as its text: a label cuts none of them.
            tooSmall(l, l->text(), l->sizeHint(), l->size());
        }
    }

    void indicatorButton(QAbstractButton* b) {
        if (b->text().isEmpty()) return;
        const QSize hint = b->sizeHint();
        const int textHeight = QFontMetrics(b->font()).height();
        tooSmall(b, b->text(), QSize(hint.width(), textHeight), b->size());
    }

    // The style's size of a button for its text, without the style's least width of a button.
    static int buttonTextWidth(const QAbstractButton* b) {
        const QStyle* s = b->style();
        int width = QFontMetrics(b->font()).horizontalAdvance(withoutMnemonic(b->text()));
        width += s->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b) +
                 2 * s->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
        if (!b->icon().isNull()) width += b->iconSize().width() + 4;
        return width;
    }

    void pushButton(QPushButton* b) {
        if (b->text().isEmpty()) return;
        tooSmall(b, b->text(), QSize(buttonTextWidth(b), QFontMetrics(b->font()).height()), b->size());
    }

    void toolButton(QToolButton* b) {
        if (b->text().isEmpty() || b->toolButtonStyle() == Qt::ToolButtonIconOnly) return;
        if (b->arrowType() != Qt::NoArrow) return;
        tooSmall(b, b->text(), QSize(b->sizeHint().width(), QFontMetrics(b->font()).height()), b->size());
    }

    void groupBox(QGroupBox* g) {
        if (g->title().isEmpty()) return;
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.text = g->title();
        opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        if (g->isCheckable()) opt.subControls |= QStyle::SC_GroupBoxCheckBox;
        const QRect room = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
        const QFontMetrics fm(g->font());
        tooSmall(g, g->title(), QSize(fm.horizontalAdvance(g->title()), fm.height()), room.size());
    }

    void combo(QComboBox* c) {
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.editable = c->isEditable();
        opt.frame = c->hasFrame();
        opt.subControls = QStyle::SC_All;
        const QRect field = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
        // An editable box keeps two pixels on each side of its text, a list box one.
        const QSize room(field.width() - (c->isEditable() ? 4 : 2), field.height());
        const QFontMetrics fm(c->font());
        QStringList texts;
        for (int i = 0; i < c->count(); ++i) texts << c->itemText(i);
        if (c->isEditable()) texts << c->currentText();
        else if (c->currentIndex() < 0) texts << c->placeholderText();
        texts.removeDuplicates();
        for (const QString& text : texts) {
            if (text.isEmpty()) continue;
            int width = fm.horizontalAdvance(text);
            const int item = c->findText(text, Qt::MatchExactly);
            if (item >= 0 && !c->itemIcon(item).isNull()) width += c->iconSize().width() + 4;
            tooSmall(c, text, QSize(width, fm.height()), room);
        }
    }

    void header(QHeaderView* h) {
        const QAbstractItemModel* model = h->model();
        if (!model || !h->isVisible()) return;
        const bool across = h->orientation() == Qt::Horizontal;
        for (int i = 0; i < h->count(); ++i) {
            if (h->isSectionHidden(i) || h->sectionSize(i) <= 0) continue;
            const QString text = model->headerData(i, h->orientation(), Qt::DisplayRole).toString();
            if (text.trimmed().isEmpty()) continue;
            QFont font = h->font();
            const QVariant own = model->headerData(i, h->orientation(), Qt::FontRole);
            if (own.canConvert<QFont>()) font = qvariant_cast<QFont>(own).resolve(font);
            QStyleOptionHeader opt;
            opt.initFrom(h);
            opt.section = i;
            opt.text = text;
            opt.fontMetrics = QFontMetrics(font);
            const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, &opt, h);
            // Across, the part of the section that the header shows.
            const int start = h->sectionViewportPosition(i);
            const int shown = std::min(start + h->sectionSize(i), h->viewport()->width()) - std::max(start, 0);
            const QSize room = across ? QSize(shown, h->height()) : QSize(h->width(), h->sectionSize(i));
            const QVariant aligned = model->headerData(i, h->orientation(), Qt::TextAlignmentRole);
            const int alignment = aligned.isValid() ? aligned.toInt() : int(h->defaultAlignment());
            QSize need;
            if (alignment & Qt::TextWordWrap) {
                // A wrapping title: its longest word across, its lines along.
                int longest = 0;
                for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                    longest = std::max(longest, opt.fontMetrics.horizontalAdvance(word));
                const QRect lines =
                    opt.fontMetrics.boundingRect(QRect(0, 0, room.width() - 2 * margin, 1 << 16), alignment, text);
                need = QSize(longest + 2 * margin, lines.height() + 2 * margin);
            } else {
                // The style draws the text centred in the section less its margins and clips it there: across,
                // the style's size; along, the height the text's ink needs within the clipped lines.
                const QSize styled = h->style()->sizeFromContents(QStyle::CT_HeaderSection, &opt, QSize(), h);
                need = QSize(styled.width(), inkHeight(opt.fontMetrics, text, margin));
            }
            if (need.width() > room.width() || need.height() > room.height())
                m_faults << nameOf(h) + QStringLiteral(" of ") + nameOf(h->parentWidget()) +
                                QStringLiteral(": section %1 \"%2\" needs %3, has %4")
                                    .arg(i)
                                    .arg(shownText(text), size(need), size(room));
        }
    }

    // The least height of a section that shows the ink of a one-line text centred between two margins.
    static int inkHeight(const QFontMetrics& fm, const QString& text, int margin) {
        const QRect ink = fm.tightBoundingRect(text);
        // The line stands centred: the ink lies from ascent + ink.top() to ascent + ink.bottom() of the line.
        const int above = fm.ascent() + ink.top();
        const int below = fm.height() - (fm.ascent() + ink.bottom() + 1);
        // Centred in a room of h: the line begins at (h - height) / 2; the ink must not leave the room.
        const int spare = std::min(above, below);
        return fm.height() - 2 * std::max(spare, 0) + 2 * margin;
    }

    // A grid without a vertical scroll bar shows its rows whole; with one it shows one row whole at least.
    void table(QTableView* t) {
        const QAbstractItemModel* model = t->model();
        if (!model) return;
        const QSize view = t->viewport()->size();
        int rows = 0;
        for (int r = 0; r < model->rowCount(); ++r) {
            if (t->isRowHidden(r) || t->rowHeight(r) <= 0) continue;
            ++rows;
            const int bottom = t->rowViewportPosition(r) + t->rowHeight(r);
            if (!t->verticalScrollBar()->isVisible() && bottom > view.height()) {
                fault(t,
                      QStringLiteral("row %1 ends at %2, below the grid's %3").arg(r).arg(bottom).arg(view.height()));
                break;
            }
        }
        if (rows > 0 && t->verticalScrollBar()->isVisible()) {
            int first = 0;
            while (first < model->rowCount() && (t->isRowHidden(first) || t->rowHeight(first) <= 0)) ++first;
            if (t->rowHeight(first) > view.height())
                fault(t, QStringLiteral("shows no whole row: rows of %1, room of %2")
                             .arg(t->rowHeight(first))
                             .arg(view.height()));
        }
    }

    // A read-only box shows its text whole, or its start with the whole text in its tool tip.
    void lineEdit(QLineEdit* e) {
        if (e->text().isEmpty() || e->echoMode() != QLineEdit::Normal) return;
        // A box that writes in the colour of its background shows no text.
        if (e->palette().color(QPalette::Text) == e->palette().color(QPalette::Base)) return;
        if (qobject_cast<QComboBox*>(e->parentWidget()) || qobject_cast<QAbstractSpinBox*>(e->parentWidget())) return;
        QStyleOptionFrame opt;
        opt.initFrom(e);
        opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
        const QRect contents = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e) - e->textMargins();
        const QFontMetrics fm(e->font());
        const QSize room(contents.width() - 4, contents.height());
        const QSize need(fm.horizontalAdvance(e->text()), fm.height());
        if (need.height() > room.height() || m_whole.contains(e)) tooSmall(e, e->text(), need, room);
        if (!e->isReadOnly() || need.width() <= room.width() || m_whole.contains(e)) return;
        if (e->cursorPosition() != 0)
            fault(e, QStringLiteral("shows the end of \"%1\" (needs %2, has %3)")
                         .arg(shownText(e->text()))
                         .arg(need.width())
                         .arg(room.width()));
        else if (e->toolTip() != e->text())
            fault(e, QStringLiteral("\"%1\" needs %2, has %3, and the tool tip lacks it")
                         .arg(shownText(e->text()))
                         .arg(need.width())
                         .arg(room.width()));
    }

    // A text box without a vertical scroll bar shows all its lines; one without a horizontal scroll bar that does
    // not wrap shows them whole across.
    void plainText(QPlainTextEdit* p) {
        QTextDocument* doc = p->document();
        if (doc->isEmpty()) return;
        double height = 2 * doc->documentMargin();
        double width = 0;
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
            height += doc->documentLayout()->blockBoundingRect(b).height();
            for (int i = 0; b.layout() && i < b.layout()->lineCount(); ++i)
                width = std::max(width, b.layout()->lineAt(i).naturalTextWidth());
        }
        width += 2 * doc->documentMargin();
        const QSize room = p->viewport()->size();
        if (p->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff && height > room.height())
            fault(p, QStringLiteral("\"%1\" needs a height of %2, has %3")
                         .arg(shownText(p->toPlainText()))
                         .arg(height)
                         .arg(room.height()));
        if (p->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff && p->lineWrapMode() == QPlainTextEdit::NoWrap &&
            width > room.width())
            fault(p, QStringLiteral("\"%1\" needs a width of %2, has %3")
                         .arg(shownText(p->toPlainText()))
                         .arg(width)
                         .arg(room.width()));
    }

    // ---- Widgets in front -----------------------------------------------------------------------------------------

    // Parts of a composite widget (a combo box's line edit, a grid's headers and scroll bars) count as the
    // composite; what stands in a scroll area's viewport is its own.
    bool isPart(const QWidget* w) const {
        for (const QWidget* p = w->parentWidget(); p && p != m_window; p = p->parentWidget()) {
            if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p)) return true;
            if (const auto* area = qobject_cast<const QAbstractScrollArea*>(p)) {
                const QWidget* v = area->viewport();
                bool inView = false;
                for (const QWidget* q = w; q && q != area; q = q->parentWidget())
                    if (q == v) inView = true;
                if (!inView || w == v) return true;
            }
        }
        return false;
    }

    // Where a widget's text or control is (widget coordinates), a caption's leading dots included; empty for
    // containers.
    QRect sensitive(const QWidget* w) const {
        if (isPart(w)) return {};
        if (const auto* l = qobject_cast<const QLabel*>(w)) return l->text().isEmpty() ? QRect() : labelText(l);
        if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
            const auto* b = static_cast<const QAbstractButton*>(w);
            return QRect(0, 0, qMin(b->sizeHint().width(), b->width()), b->height());
        }
        // A read-only box without text, or one writing in its background's colour, has nothing to show.
        if (const auto* e = qobject_cast<const QLineEdit*>(w);
            e && ((e->isReadOnly() && e->text().isEmpty()) ||
                  e->palette().color(QPalette::Text) == e->palette().color(QPalette::Base)))
            return {};
        if (qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w) ||
            qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSlider*>(w) ||
            qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QGroupBox*>(w))
            return w->rect();
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(w))
            return qobject_cast<const QMdiArea*>(area) ? QRect() : w->rect();
        return {};
    }

    // Where a widget paints over what stands behind it (widget coordinates).
    QRect painted(const QWidget* w) const {
        if (w->testAttribute(Qt::WA_TransparentForMouseEvents) || isPart(w)) return {};
        if (const auto* l = qobject_cast<const QLabel*>(w))
            return l->autoFillBackground() ? l->rect() : (l->text().isEmpty() ? QRect() : labelText(l));
        if (w->autoFillBackground()) return w->rect();
        if (typeid(*w) == typeid(QWidget) || typeid(*w) == typeid(QFrame)) return {};
        if (qobject_cast<const QMdiArea*>(w)) return {};
        return w->rect();
    }

    // Whether b stands in front of a: later among the children of the branch both share.
    static bool inFront(const QWidget* b, const QWidget* a) {
        QList<const QWidget*> ca;
        QList<const QWidget*> cb;
        for (const QWidget* p = a; p; p = p->parentWidget()) ca.prepend(p);
        for (const QWidget* p = b; p; p = p->parentWidget()) cb.prepend(p);
        int i = 0;
        while (i < ca.size() && i < cb.size() && ca.at(i) == cb.at(i)) ++i;
        if (i == 0 || i == ca.size() || i == cb.size()) return false;
        const QWidget* common = ca.at(i - 1);
        // The child windows of a multiple-document area are placed by the user.
        if (qobject_cast<const QMdiArea*>(common->parentWidget())) return false;
        const QObjectList& kids = common->children();
        return kids.indexOf(const_cast<QWidget*>(cb.at(i))) > kids.indexOf(const_cast<QWidget*>(ca.at(i)));
    }

    void covers() {
        QList<QPair<const QWidget*, QRect>> painters;
        for (const QWidget* w : m_widgets) {
            const QRect p = shown(w, painted(w));
            if (!p.isEmpty()) painters.append({w, p});
        }
        for (const auto& [a, rect] : m_sensitive) {
            for (const auto& [b, paint] : painters) {
                const QRect both = paint & rect;
                // Neighbours whose edges meet on one line of pixels do not hide each other.
                if (b == a || both.width() < 2 || both.height() < 2 || !inFront(b, a)) continue;
                fault(a, QStringLiteral("covered by %1 at %2,%3 %4")
                             .arg(nameOf(b))
                             .arg(both.x())
                             .arg(both.y())
                             .arg(size(both.size())));
                break;
            }
        }
    }

    QWidget* m_window;
    const QList<const QWidget*> m_whole;  // widgets whose texts must show whole
    QList<QWidget*> m_widgets;
    QList<QPair<const QWidget*, QRect>> m_sensitive;  // where each widget's text or control is shown
    QStringList m_faults;
};

}  // namespace

QStringList faults(QWidget* window, const QList<const QWidget*>& whole) { return Checker(window, whole).run(); }

}  // namespace textroom
