#include "shell/ui/filedialogs.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QListView>
#include <QLocale>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QTreeView>

#include "widgets/ui/windowplace.h"

namespace filedialogs {
namespace {

// The columns of Qt's file model.
constexpr int kName = 0;
constexpr int kSize = 1;
constexpr int kKind = 2;
constexpr int kDate = 3;

// A kind of file the dialog offers: the name its filter gives it ("Aplicaciones Quorvane") and the patterns of its
// files.
struct FilterKind {
    QString name;
    QList<QRegularExpression> patterns;
};

// The dialog's filters that name files by their extension ("*.Kvr"); a filter of every file ("*", "*.*") names no
// kind.
QList<FilterKind> filterKinds(const QStringList& filters) {
    static const QRegularExpression entry(QStringLiteral("^(.*)\\(([^()]*)\\)\\s*$"));
    QList<FilterKind> kinds;
    for (const QString& filter : filters) {
        const QRegularExpressionMatch match = entry.match(filter);
        if (!match.hasMatch()) continue;
        FilterKind kind{match.captured(1).simplified(), {}};
        for (const QString& pattern : match.captured(2).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (!pattern.startsWith(QLatin1String("*.")) || pattern.indexOf(QLatin1Char('*'), 1) >= 0) continue;
            kind.patterns << QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern),
                                                QRegularExpression::CaseInsensitiveOption);
        }
        if (!kind.name.isEmpty() && !kind.patterns.isEmpty()) kinds << kind;
    }
    return kinds;
}

// The file model's texts with the date and the size in the program's locale; the model writes them in the
// system's. A file of one of the program's own kinds, whose extension the system's file types do not know, is named
// by the dialog's filter for it: the system would name it by its contents ("código fuente en C" for an application,
// which starts with a comment).
class LocaleTexts final : public QIdentityProxyModel {
public:
    LocaleTexts(const QStringList& filters, QObject* parent)
        : QIdentityProxyModel(parent), m_kinds(filterKinds(filters)) {}

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (files && role == Qt::DisplayRole && index.column() >= kSize && index.column() <= kDate) {
            const QModelIndex source = mapToSource(index);
            if (index.column() == kDate) return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
            if (!files->isDir(source)) {
                if (index.column() == kSize) return QLocale().formattedDataSize(files->size(source));
                if (index.column() == kKind) {
                    const QString kind = ownKind(files->fileName(source.siblingAtColumn(kName)));
                    if (!kind.isEmpty()) return kind;
                }
            }
        }
        return QIdentityProxyModel::data(index, role);
    }

private:
    QString ownKind(const QString& fileName) const {
        for (const FilterKind& kind : m_kinds)
            for (const QRegularExpression& pattern : kind.patterns)
                if (pattern.match(fileName).hasMatch()) {
                    const QMimeDatabase types;
                    return types.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension).isDefault() ? kind.name
                                                                                                      : QString();
                }
        return QString();
    }

    QList<FilterKind> m_kinds;
};

// Room in the view for a name of some forty characters beside its size, kind and date.
constexpr int kViewCharacters = 120;

}  // namespace

void fitColumns(QFileDialog& dialog) {
    // A native dialog has no view of its own to set up.
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!view) return;
    dialog.setProxyModel(new LocaleTexts(dialog.nameFilters(), &dialog));
    QHeaderView* header = view->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(kName, QHeaderView::Stretch);
    // The places beside the view (the computer, the home folder) show their names whole.
    int placesWidth = 0;
    if (auto* places = dialog.findChild<QListView*>(QStringLiteral("sidebar"))) {
        for (int row = 0; row < places->model()->rowCount(); ++row)
            placesWidth = qMax(placesWidth, places->sizeHintForIndex(places->model()->index(row, 0)).width());
        placesWidth += 2 * places->frameWidth();
        places->setMinimumWidth(placesWidth);
    }

    const QWidget* parent = dialog.parentWidget();
    const QRect area =
        windowplace::availableArea(parent ? parent : &dialog, parent ? parent->frameGeometry().center() : QPoint());
    const QMargins frame = windowplace::frameMargins(&dialog);
    const QSize hint = dialog.sizeHint();
    const int wanted = qMax(hint.width(), placesWidth + dialog.fontMetrics().averageCharWidth() * kViewCharacters);
    dialog.resize(qMin(wanted, area.width() - frame.left() - frame.right()), hint.height());
}

}  // namespace filedialogs
