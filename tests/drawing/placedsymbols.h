#pragma once
// Symbols of the program's own library placed on a drawing, for the redraw tests and benchmark: the path of every
// palette entry, and the element record of one placed at a point with its texts and pictures left out.
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include "drawing/moduledraw_library.h"
#include "drawing/moduledraw_store.h"

namespace placedsymbols {

// "category.entry" of every symbol of the loaded palette, in palette order.
inline QStringList paletteSymbolPaths() {
    QStringList paths;
    static const QRegularExpression entry(QStringLiteral("<(ET%\\d{3})>|<(ETT\\d{3})>"));
    QString category;
    for (auto it = entry.globalMatch(Moduledraw::Paletasimbolos()); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedLength(1)) category = m.captured(1);
        else paths << category + QLatin1Char('.') + m.captured(2);
    }
    return paths;
}

// The record of the symbol at path placed at (x, y); its text and picture slots point at nothing.
inline QString placedSymbol(const QString& path, int x, int y) {
    const QString placing = QStringLiteral("||||*000000||||*1|*2|||||||=") + QString::number(x) + QStringLiteral("|=") +
                            QString::number(y) + QString(22, QLatin1Char('|'));
    QString record = Moduledraw::Armaelemento(path, placing);
    record.replace(QStringLiteral("|TXLTXT|"), QStringLiteral("|TXA000|"));
    record.replace(QStringLiteral("|TXLIMG|"), QStringLiteral("|REC|"));
    return record;
}

}  // namespace placedsymbols
