/*
 * Fills the library sections of the store from the symbol file, and builds the text of a new
 * element out of a palette entry and a placing record. The sections must be loaded first:
 * Armaelemento looks its entry up in Paletasimbolos() and answers an empty string when it finds
 * none. It stores nothing itself, so the caller gets the finished record as text.
 */
#include "drawing/moduledraw_library.h"

#include <QStringList>

#include "drawing/drawgeometry.h"
#include "drawing/moduledraw_store.h"
#include "drawing/moduledraw_tags.h"
#include "platform/basictext.h"
#include "store/modulegral.h"

using namespace txt;

namespace Moduledraw {

void Cargasimbolos(const QString& path) {
    QString text = Modulegral::Retrieve(path);
    if (text.isEmpty()) return;
    if (text == QLatin1String("ERROR")) text.clear();
    const struct {
        LibrarySection section;
        const char* query;
    } blocks[] = {{LibrarySection::Lib, "*|LIB(CNT)"},
                  {LibrarySection::Palette, "*|ETY(CNT)"},
                  {LibrarySection::Blocks, "*|BLQ(CNT)"},
                  {LibrarySection::Texts, "*|TET(CNT)"}};
    for (const auto& b : blocks) {
        int pos = 0;
        setLibrarySection(b.section, Leeetiqueta(QLatin1String(b.query), text, pos));
    }
}

QString Armaelemento(const QString& libraryPath, const QString& placing) {
    int pos = 0;
    const QString entry =
        Leeetiqueta(QStringLiteral("x|") + libraryPath + QStringLiteral("(PRP)"), Paletasimbolos(), pos);
    if (entry.isEmpty()) return QString();
    // A complete entry has the fields 0 to 39, each followed by "|"; a placing record at least the fields 0 to 39.
    QStringList fields = entry.split(QLatin1Char('|'));
    // Forty fields each closed by a bar split into 41 pieces; a placing record needs no final bar,
    // so 39 bars suffice there.
    if (fields.size() < 41 || placing.count(QLatin1Char('|')) < 39) return QString();
    const QStringList place = (placing + QStringLiteral("||||")).split(QLatin1Char('|'));
    for (int i = 0; i < fields.size(); ++i) {
        const QString own = fields.at(i);
        const QString given = drawtext::field(place, i);
        // The library's own "*" wins: "*10" against a placing "*20" gives "10". A plain "3" yields
        // to "*20" but not to "&5", which fills only an empty field.
        if (own.startsWith(QLatin1Char('*'))) {
            fields[i] = own.mid(1);
        } else if (given.startsWith(QLatin1Char('*')) || (own.isEmpty() && given.startsWith(QLatin1Char('&')))) {
            fields[i] = given.mid(1);
        }
    }
    if (fields.at(7).startsWith(QLatin1String("LB$="))) {
        if (fields.at(7).startsWith(QLatin1String("LB$=TX"))) fields[24].clear();
        fields[1] = fields.at(7).mid(4);
        fields[7].clear();
    }
    fields[6] = Left(fields.at(6), 23) + QStringLiteral("n;n;n;n;n;n;n;n;n;n;n;n");
    fields[10] = Left(fields.at(10), 15) + QStringLiteral("n;n;n;n;n;n;n;n");
    // The position comes from the placing record whatever the merge chose; Mid from 2 skips its
    // one-character mark, so "*1234" is read as 1234.
    for (int i : {16, 17}) {
        const float at = static_cast<float>(drawtext::num(Mid(place.at(i), 2)));
        fields[i] = drawtext::single(Modulegral::Ajustarejilla(at, 0));
    }
    return fields.join(QLatin1Char('|')) + QStringLiteral("</") + Mid(entry, 2, 3) + QLatin1Char('>');
}

}  // namespace Moduledraw
