// The firmware image composer: the linker's S-records with a fixed header in front, the run of records that
// begins after "$FINCODE" moved in front of the first record at "$INIFLASH", followed there by the marker record.
#include "compiler/modulecompila.h"

#include <QRegularExpression>

#include "compiler/buildstate.h"
#include "platform/basictext.h"
#include "simulator/hc08image.h"

using namespace txt;

namespace Modulecompila {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kHeader = QStringLiteral("S00600004844521B");
const QString kMarker = QStringLiteral("S104FC019D61");
constexpr int kRunLimit = 1000;

// The four address digits of an S1 line, "" for any other line.
QString addressOf(const QString& line) { return line.startsWith(QLatin1String("S1")) ? line.mid(4, 4) : QString(); }

// The address that follows an S1 record, as four upper-case hex digits.
QString nextAddress(const QString& line) {
    const int count = static_cast<int>(Val(QStringLiteral("&H") + line.mid(2, 2)));
    const int address = static_cast<int>(Val(QStringLiteral("&H") + line.mid(4, 4))) & 0xFFFF;
    return HexPad((address + count - 3) & 0xFFFF, 4);
}

bool isAddress(const QString& text) {
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{1,4}$"));
    return hex.match(text).hasMatch();
}

}  // namespace

ComposedImage composeImage(const QString& linkerText, const QString& finCode, const QString& iniFlash) {
    ComposedImage out;
    if (!isAddress(finCode) || !isAddress(iniFlash)) {
        out.fault = QStringLiteral("Dirección No Válida en la Librería: $FINCODE ") + finCode +
                    QStringLiteral(", $INIFLASH ") + iniFlash;
        return out;
    }
    // The linker writes LF line ends; the image has CR LF.
    QString text = linkerText;
    text.replace(kCrLf, QStringLiteral("\n"));
    const Hc08Image parsed = hc08::parseImage(text);
    if (!parsed.ok()) {
        out.fault = QStringLiteral("Imagen del Compilador Dañada: ") + parsed.errorText();
        return out;
    }
    QStringList lines = text.split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.constLast().isEmpty()) lines.removeLast();

    // The run: records that follow each other without a gap from the address after $FINCODE.
    const QString runAddress = HexPad((static_cast<int>(Val(QStringLiteral("&H") + finCode)) + 1) & 0xFFFF, 4);
    QStringList run;
    qsizetype runAt = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (addressOf(lines.at(i)) == runAddress) {
            runAt = i;
            break;
        }
    }
    if (runAt >= 0) {
        qsizetype end = runAt;
        QString expected = runAddress;
        while (end < lines.size() && run.size() <= kRunLimit && addressOf(lines.at(end)) == expected) {
            expected = nextAddress(lines.at(end));
            run << lines.at(end++);
        }
        if (run.size() > kRunLimit) run.clear();
        else lines.remove(runAt, end - runAt);
    }

    const qsizetype markerAt = lines.indexOf(kMarker);
    if (markerAt < 0) {
        out.fault = QStringLiteral("Falta la Marca ") + kMarker + QStringLiteral(" en la Imagen del Compilador");
        return out;
    }
    lines.removeAt(markerAt);
    const QString flash = UCase(HexPad(static_cast<int>(Val(QStringLiteral("&H") + iniFlash)) & 0xFFFF, 4));
    qsizetype flashAt = -1;
    for (qsizetype i = markerAt; i < lines.size(); ++i) {
        if (addressOf(lines.at(i)) == flash) {
            flashAt = i;
            break;
        }
    }
    if (flashAt < 0) {
        out.fault = QStringLiteral("Falta el Registro de la Dirección ") + flash +
                    QStringLiteral(" Después de la Marca en la Imagen del Compilador");
        return out;
    }
    run << kMarker;
    for (qsizetype i = 0; i < run.size(); ++i) lines.insert(flashAt + i, run.at(i));
    out.image = kHeader + kCrLf + lines.join(kCrLf);
    return out;
}

QString Componeimagen(const QString& binary, const QString& linkerText) {
    const ComposedImage c =
        composeImage(linkerText, tagValue(QStringLiteral("$FINCODE")), tagValue(QStringLiteral("$INIFLASH")));
    return c.fault.isEmpty() ? c.image : QString();
}

QString Quitasaltos(const QString& text) {
    QString t = text;
    for (int i = 0; i < 16 && t.endsWith(kCrLf); ++i) t.chop(2);
    return t;
}

}  // namespace Modulecompila
