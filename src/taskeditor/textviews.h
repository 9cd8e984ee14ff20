#pragma once
// Splitting the layout texts of the editor in place: the parts are views of the text (valid while it lives),
// empty parts kept, a text without a separator being one part, as QString::split gives them.
#include <QStringView>
#include <QVarLengthArray>

namespace textviews {

using Parts = QVarLengthArray<QStringView, 32>;

inline void split(QStringView text, QChar separator, Parts& parts) {
    parts.clear();
    const QChar* const data = text.data();
    const qsizetype size = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        if (data[i] != separator) continue;
        parts.append(QStringView(data + start, i - start));
        start = i + 1;
    }
    parts.append(QStringView(data + start, size - start));
}

// A separator of several characters; matches do not overlap, the first one found from the left wins.
inline void split(QStringView text, QStringView separator, Parts& parts) {
    parts.clear();
    const QChar* const data = text.data();
    const qsizetype size = text.size();
    const qsizetype width = separator.size();
    qsizetype start = 0;
    for (qsizetype i = 0; width > 0 && i + width <= size;) {
        if (data[i] == separator.front() && QStringView(data + i, width) == separator) {
            parts.append(QStringView(data + start, i - start));
            i += width;
            start = i;
        } else {
            ++i;
        }
    }
    parts.append(QStringView(data + start, size - start));
}

}  // namespace textviews
