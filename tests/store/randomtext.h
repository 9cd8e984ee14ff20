#pragma once
// Seeded application-like texts and edits for the tests of structures that keep a text in pieces: lines of
// record keys and fields with CR LF, from a small vocabulary so that lines repeat, and edits of the kinds the
// application object makes (a field, a block of lines in or out, a name changed in several places).
#include <QString>
#include <QStringList>

#include <random>

namespace randomtext {

inline int below(std::mt19937& random, int n) {
    return n <= 0 ? 0 : static_cast<int>(random() % static_cast<unsigned>(n));
}

// One record line, with its leading CR LF.
inline QString line(std::mt19937& random) {
    static const QStringList kinds{QStringLiteral(":MNB"), QStringLiteral(":TRN"), QStringLiteral(";EST"),
                                   QStringLiteral("DOC"), QStringLiteral("/EST")};
    static const QStringList fields{QStringLiteral("Estado_1"),
                                    QStringLiteral("FLG.BHV000.All;VAR.TOT001.$Salida"),
                                    QStringLiteral("(;OPR.TIN000.Entrada;CND.LOG.?;); __"),
                                    QStringLiteral("1200"),
                                    QString(),
                                    QStringLiteral("Acción")};
    QString l = QStringLiteral("\r\n<") + kinds.at(below(random, kinds.size())) +
                QStringLiteral("%1EST%2TSK%3>").arg(below(random, 4)).arg(below(random, 300)).arg(below(random, 24));
    const int count = 1 + below(random, 8);
    for (int i = 0; i < count; ++i) l += fields.at(below(random, fields.size())) + QLatin1Char('|');
    return l;
}

inline QString text(std::mt19937& random, int lines) {
    QString t;
    for (int i = 0; i < lines; ++i) t += line(random);
    return t;
}

// A random line start of the text (0, or the position of a CR that begins a line).
inline qsizetype lineStart(std::mt19937& random, const QString& t) {
    if (t.isEmpty()) return 0;
    const qsizetype at = t.indexOf(QStringLiteral("\r\n"), below(random, static_cast<int>(t.size())));
    return at < 0 ? t.size() : at;
}

// The kinds of edit, each picked by its number.
enum class Edit { Field, InsertLines, RemoveLines, SeveralPlaces, Ends, Everything, Kinds };

inline void edit(QString& t, std::mt19937& random, Edit kind) {
    switch (kind) {
    case Edit::Field: {
        const qsizetype at = below(random, static_cast<int>(t.size()) + 1);
        t.replace(at, qMin<qsizetype>(below(random, 12), t.size() - at),
                  QStringLiteral("x").repeated(below(random, 12)));
        break;
    }
    case Edit::InsertLines: t.insert(lineStart(random, t), text(random, 1 + below(random, 60))); break;
    case Edit::RemoveLines: {
        const qsizetype from = lineStart(random, t);
        qsizetype to = from;
        for (int n = 1 + below(random, 60); n > 0 && to < t.size(); --n) {
            const qsizetype next = t.indexOf(QStringLiteral("\r\n"), to + 1);
            to = next < 0 ? t.size() : next;
        }
        t.remove(from, to - from);
        break;
    }
    case Edit::SeveralPlaces:
        for (int n = 2 + below(random, 5); n > 0; --n) {
            const qsizetype at = below(random, static_cast<int>(t.size()) + 1);
            t.replace(at, qMin<qsizetype>(3, t.size() - at), QStringLiteral("Nuevo_nombre"));
        }
        break;
    case Edit::Ends:
        if (random() % 2 != 0) t.prepend(line(random));
        else t.append(line(random));
        break;
    case Edit::Everything: t = text(random, below(random, 400)); break;
    case Edit::Kinds: break;
    }
}

// An edit of a kind picked at random, whole-text replacements rarely.
inline void edit(QString& t, std::mt19937& random) {
    const int kind = below(random, 41);
    edit(t, random, kind == 40 ? Edit::Everything : static_cast<Edit>(kind % 5));
}

}  // namespace randomtext
