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

// A separator of several characters, found through the library's search for its first character; matches do
// not overlap, the first one found from the left wins.
inline void split(QStringView text, QStringView separator, Parts& parts) {
    parts.clear();
    const qsizetype width = separator.size();
    qsizetype start = 0;
    for (qsizetype i = width > 0 ? text.indexOf(separator.front()) : -1; i >= 0 && i + width <= text.size();) {
        if (text.mid(i, width) == separator) {
            parts.append(text.mid(start, i - start));
            start = i + width;
            i = text.indexOf(separator.front(), start);
        } else {
            i = text.indexOf(separator.front(), i + 1);
        }
    }
    parts.append(text.mid(start));
}

}  // namespace textviews
