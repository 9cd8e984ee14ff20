// The trace register map: the blocks EIP (traced inputs, commands, set-points) and EOT (traced outputs,
// monitors, memories), rebuilt from the traced-item counts of ":DVC014".
#include "store/classcore.h"

#include <QStringList>

#include "platform/basictext.h"
#include "store/modulegral.h"

using namespace txt;

// Rebuilds both blocks from nothing on each call. Groups that share a block are numbered and
// positioned one after another: two INP items of sizes 1 and 2 followed by one CMD item give
// EIP000 at p=0, EIP001 at p=1 and EIP002 at p=3, the last naming CMD000.
void Classcore::Actualizatrazados() {
    const QStringList counts = Split(Regpropval(QStringLiteral(":DVC014"), QStringLiteral("ALL")), QStringLiteral("|"));
    // The three empty leading fields line the groups up with the counts: field g of ":DVC014" is
    // the count for group g, from 3 to 8.
    const QStringList groups =
        Split(QStringLiteral("|||EIP;INP;400|EOT;OUT;1|EIP;CMD;1|EIP;AJS;1|EOT;MON;1|EOT;ATR;1"), QStringLiteral("|"));
    struct Map {
        QString text;
        int items = 0;
        qint64 position = 0;
    } inputs, outputs;
    for (int g = 3; g <= 8; ++g) {
        const QStringList group = Split(groups.at(g), QStringLiteral(";"));
        const bool input = group.at(0) == QLatin1String("EIP");
        Map& map = input ? inputs : outputs;
        // Item numbers have three digits: a block holds at most 1000 items.
        const int n = static_cast<int>(qBound<qint64>(0, RoundEven(Val(counts.value(g))), qint64(1000)));
        const QString lengths = Listavariables(QLatin1Char(':') + group.at(1), QStringLiteral("B"), 0, 0, QString(),
                                               QString(), QString(), QString(), QString(), QString());
        // The n added bars guarantee at least n fields, however few lengths are listed.
        const QStringList sizes =
            Split(Replace(lengths, QStringLiteral("."), QStringLiteral(";")) + QString(n, QLatin1Char('|')),
                  QStringLiteral("|"));
        // The second condition is needed because three groups share each block and could together
        // pass the limit that n keeps for one group.
        for (int l = 0; l < n && map.items < 1000; ++l) {
            // An item takes at least one position, so two items never share the same p.
            const qint64 size = qMax<qint64>(1, ValInt(sizes.value(l)));
            const QString item = Modulegral::Rellenatres(QString::number(map.items));
            map.text += QStringLiteral("\r\n<:") + group.at(0) + item + QStringLiteral(">:") + group.at(1) +
                        Modulegral::Rellenatres(QString::number(l)) + QStringLiteral("|0|") + group.at(2) +
                        QStringLiteral("|p=") + QString::number(map.position) + QStringLiteral("|0|65535|") +
                        QString::number(size) + QLatin1Char('|') +
                        (input ? QStringLiteral("IP") : QStringLiteral("OT")) +
                        Modulegral::Rellenados(QString::number(map.items)) + QStringLiteral("|||");
            ++map.items;
            map.position += size;
        }
    }
    // Each line was added with a leading line break; starting at character 3 drops the first one.
    // A block without items is passed as empty text.
    Reemplazabloque(Mid(inputs.text, 3), QStringLiteral("EIP"), QStringLiteral("/EIP"));
    Reemplazabloque(Mid(outputs.text, 3), QStringLiteral("EOT"), QStringLiteral("/EOT"));
}
