// Display-message templates: every display message becomes a constant byte array, its characters as they are and
// its variable fields as placeholder bytes (high nibble: digit or character position, low nibble: field).
#define QT_USE_QSTRINGBUILDER  // texts are joined without temporaries

#include <QHash>
#include <QList>

#include "compiler/modulecompila.h"
#include "platform/basictext.h"
#include "store/classcore.h"
#include "store/modulegral.h"

using namespace txt;

namespace {

const QString kCrLf = QStringLiteral("\r\n");
constexpr int kFields = 8;
constexpr int kPlaceholders = 4;
constexpr int kBytesPerLine = 20;

// The listing and index of the last encoding.
struct Encoding {
    QString listing;
    QString index = QStringLiteral("|");
};

Encoding& last() {
    static Encoding e;
    return e;
}

// Bytes from 0x80 up are placeholders on the display, so a static character of the upper half of the code page
// is shown as its plain letter or sign.
char plainCharacter(int code) {
    static const char kUpper[] =
        "E?,f\".++^%S<O?Z?"   // 80-8F
        "?''\"\".--~Ts>o?zY"  // 90-9F
        " !cL?Y|S\"ca<--r-"   // A0-AF
        "o+23'uP.,1o>????"    // B0-BF
        "AAAAAAACEEEEIIII"    // C0-CF
        "DNOOOOOxOUUUUYPs"    // D0-DF
        "aaaaaaaceeeeiiii"    // E0-EF
        "dnooooo/ouuuuypy";   // F0-FF
    static_assert(sizeof(kUpper) == 129, "one character per code from 0x80 to 0xFF");
    return code >= 0x80 && code <= 0xFF ? kUpper[code - 0x80] : static_cast<char>(code);
}

// The template bytes of a message text.
QList<int> encode(const QString& text) {
    const int n = Len(text);
    QList<int> coded(n, -1);  // placeholder byte of a position, -1 for none
    QList<bool> removed(n, false);
    int ordinal = 0;
    int a = 1;
    while (ordinal < kFields) {
        a = InStr(text, QStringLiteral("("), a);
        if (a == 0) break;
        const QString head = Mid(text, a + 1, 1);
        const bool numeric = head == QLatin1String("0") || head == QLatin1String("#");
        if (!numeric && head != QLatin1String("@")) {
            ++a;
            continue;
        }
        const int field = ordinal++;
        const int close = InStr(text, QStringLiteral(")"), a + 1);
        if (close == 0) {
            ++a;
            continue;
        }
        removed[a - 1] = removed[close - 1] = true;
        int j = 0;
        if (numeric) {
            for (int p = close - 1; p > a && j < kPlaceholders; --p) {
                const QChar c = text.at(p - 1);
                if (c == QLatin1Char('0')) coded[p - 1] = 128 + field + 16 * j++;
                else if (c == QLatin1Char('#')) coded[p - 1] = 192 + field + 16 * j++;
            }
        } else {
            for (int p = a + 1; p < close && j < kPlaceholders; ++p)
                if (text.at(p - 1) == QLatin1Char('@')) coded[p - 1] = 136 + field + 16 * j++;
        }
        a = close + 1;
    }
    QList<int> bytes;
    for (int i = 0; i < n; ++i) {
        if (removed.at(i)) continue;
        bytes << (coded.at(i) >= 0 ? coded.at(i) : static_cast<unsigned char>(plainCharacter(Asc(text.mid(i, 1)))));
    }
    // A message without characters shows one blank cell.
    if (bytes.isEmpty()) bytes << 0x20;
    return bytes;
}

QString byteList(const QList<int>& bytes) {
    QString out;
    const int n = static_cast<int>(bytes.size());
    for (int i = 0; i < n; ++i) {
        out += QStringLiteral("0x") + HexPad(bytes.at(i), 2);
        if (i < n - 1) {
            out += QStringLiteral(", ");
            if ((i + 1) % kBytesPerLine == 0) out += kCrLf + Space(16);
        }
    }
    if (n % kBytesPerLine == 0) out += QLatin1Char(',');
    return out;
}

// The C names the symbol list gives the display messages (field 1 and field 2), by key, from the lister's "M" items.
QHash<QString, QString> symbolNames(const QString& symbolItems) {
    QHash<QString, QString> names;
    for (const QStringView item : QStringView(symbolItems).tokenize(u'|')) {
        const qsizetype eq = item.indexOf(u"=#");
        if (eq > 0) names.insert(item.left(eq).toString(), item.mid(eq + 2).toString());
    }
    return names;
}

// The C name of the template of a message's item ("MSG" nnn ...): the one the symbol list gives the message, else
// "plantilla_" and its number.
QString templateName(const QHash<QString, QString>& names, const QString& item) {
    const QString name = names.value(QLatin1Char(':') + Left(item, 6));
    return name.isEmpty() ? QStringLiteral("plantilla_") + NumText(Val(Mid(item, 4, 3))) : name;
}

// Every display message's item ("MSG" nnn "." text) with the C name of its template, from the lister's "M" items of
// the messages.
QList<std::pair<QString, QString>> messageItems(const QString& symbolItems) {
    const QHash<QString, QString> names = symbolNames(symbolItems);
    QList<std::pair<QString, QString>> items;
    for (const QString& item : Split(core().Listavariables(QStringLiteral(":MSG"), QString()), QStringLiteral("|")))
        if (item.startsWith(QLatin1String("MSG"))) items.append({item, templateName(names, item)});
    return items;
}

}  // namespace

namespace Moduleedita {

QString Codificamensajes(const QString& word) {
    Encoding& e = last();
    if (word == QLatin1String("ONLYREAD")) return e.listing;
    e.listing.clear();
    e.index = QStringLiteral("|");
    int place = 0;
    for (const auto& [item, name] : messageItems(core().Listavariables(QStringLiteral(":MSG"), QStringLiteral("M")))) {
        if (e.index.contains(QLatin1Char('=') + item + QLatin1Char('|'))) continue;
        e.listing += kCrLf + QStringLiteral("const unsigned char ") + name + QStringLiteral("[] = { ") +
                     byteList(encode(Mid(item, 8))) + QStringLiteral(" };");
        e.index += Modulegral::Rellenatres(QString::number(++place)) + QLatin1Char('=') + item + QLatin1Char('|');
    }
    if (e.listing.startsWith(kCrLf)) e.listing.remove(0, 2);
    return e.listing;
}

QString Buscaplantilla(const QString& item) {
    const QString& index = last().index;
    const int p = InStr(index, QLatin1Char('=') + item + QLatin1Char('|'));
    return p > 3 ? Mid(index, p - 3, 3) : QString();
}

}  // namespace Moduleedita

namespace Modulecompila {

QStringList messageNames(const QString& symbolItems) {
    // The "M" items name every message record as its item does: a message's item begins with its key's six
    // characters after the ":", unless the key is shorter.
    QStringList names;
    if (symbolItems.isEmpty()) return names;
    const QHash<QString, QString> symbols = symbolNames(symbolItems);
    for (const QStringView item : QStringView(symbolItems).tokenize(u'|')) {
        const qsizetype eq = item.indexOf(u"=#");
        if (eq < 7) {
            names.clear();
            for (const auto& message : messageItems(symbolItems)) names.append(message.second);
            return names;
        }
        names.append(templateName(symbols, item.mid(1, eq - 1).toString()));
    }
    return names;
}

QString Listamensajes(const QString& name) {
    return QLatin1Char('<') + name + QLatin1Char('>') + kCrLf +
           Moduleedita::Codificamensajes(QStringLiteral("LISTADO")) + kCrLf + QStringLiteral("</") + name +
           QLatin1Char('>') + kCrLf;
}

}  // namespace Modulecompila
