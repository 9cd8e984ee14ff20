// Routine and task code blocks.
//
// Only the rename inside a routine's code ("ACTUAL") is here so far; reading and writing the code of textual
// functions ("LECTURA", "ESCRITURA") answer "" until they are added.
#include "store/classcore.h"

#include "platform/basictext.h"
#include "store/coretext.h"

using namespace txt;
using namespace coretext;

QString Classcore::Admincodigo(const QString& mode, const QString& reference, const QString& oldName,
                               const QString& text, int position) {
    if (mode == QLatin1String("ACTUAL")) {
        int start = 0;
        int end = 0;
        QString body = Leebloque(QStringLiteral(";COD") + reference, start, end, position);
        if (start <= 0) return QString();
        // "$" and the old name, where the name ends (renaming X leaves $X1 alone).
        const QString find = QLatin1Char('$') + oldName;
        qsizetype from = 0;
        for (;;) {
            const qsizetype hit = body.indexOf(find, from);
            if (hit < 0) break;
            const qsizetype after = hit + find.size();
            if (after < body.size() && (body.at(after).isLetterOrNumber() || body.at(after) == QLatin1Char('_'))) {
                from = hit + 1;
                continue;
            }
            body.replace(hit + 1, oldName.size(), text);
            from = hit + 1 + text.size();
        }
        Empalmetexto(body, start, end);
    }
    return QString();
}
