#include "shell/ui/filedialogs.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QListView>
#include <QLocale>
#include <QTreeView>

#include "widgets/ui/windowplace.h"

namespace filedialogs {
namespace {

// The columns of Qt's file model.
constexpr int kName = 0;
constexpr int kSize = 1;
constexpr int kDate = 3;

// The file model's texts with the date and the size in the program's locale; the model writes them in the
// system's.
class LocaleTexts final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (files && role == Qt::DisplayRole && (index.column() == kSize || index.column() == kDate)) {
            const QModelIndex source = mapToSource(index);
            if (index.column() == kDate) return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
            if (!files->isDir(source)) return QLocale().formattedDataSize(files->size(source));
        }
        return QIdentityProxyModel::data(index, role);
    }
};

// Room in the view for a name of some forty characters beside its size, kind and date.
constexpr int kViewCharacters = 120;

}  // namespace

void fitColumns(QFileDialog& dialog) {
    // A native dialog has no view of its own to set up.
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!view) return;
    dialog.setProxyModel(new LocaleTexts(&dialog));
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
