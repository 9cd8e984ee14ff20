// The default template as a user first sees it: the application view is not hidden under the open task's window.
#include "taskeditor/editortest.h"

#include <QRectF>

using editortest::EditorTest;

namespace {

class DefaultTemplate : public EditorTest {
protected:
    DefaultTemplate() {
        // The application text is the file's program block.
        const QString file = ansi::readFile(testenv::dataDir() + QStringLiteral("/Kvn/Base.Kvn")).text;
        const qsizetype from = file.indexOf(QStringLiteral("<PRG>"));
        const qsizetype to = file.indexOf(QStringLiteral("</PRG>"));
        setText(QStringLiteral("\r\n") + file.mid(from, to + 6 - from));
    }
};

TEST_F(DefaultTemplate, TheApplicationViewLiesClearOfTheOpenTaskWindow) {
    paint();
    const QString bar(QChar(0xA6));
    std::vector<QRectF> windows;
    std::vector<std::pair<QString, QRectF>> items;
    for (int i = 0; i < view.zones().count(); ++i) {
        const Zone& z = view.zones().zone(i);
        const QRectF r(QPointF(z.x0, z.y0), QPointF(z.x1, z.y1));
        const QString kind = txt::Item(z.key, 3, bar);
        if (kind == QLatin1String("SEC")) windows.push_back(r);
        // The application view's boxes, labels and connectors.
        else if (QStringList{"BLK", "NMB", "MVB", "BTB", "LBL", "ENT", "CON", "QIT"}.contains(kind))
            items.emplace_back(z.key, r);
    }
    ASSERT_EQ(windows.size(), 1u);
    ASSERT_GT(items.size(), 10u);
    for (const auto& [key, r] : items) EXPECT_FALSE(r.intersects(windows.front())) << key.toStdString();
}

}  // namespace
