// The firmware image composer: the run after $FINCODE and the marker moved before the $INIFLASH record, every
// record checked, and the faults that fail a build instead of dropping records.
#include <gtest/gtest.h>

#include "compiler/modulecompila.h"
#include "seriallink/firmwareimage.h"

namespace {

using Modulecompila::composeImage;
using testimage::counting;
using testimage::record;

const QString kHeader = QStringLiteral("S00600004844521B");
const QString kMarker = QStringLiteral("S104FC019D61");
const QString kEnd = QStringLiteral("S9030000FC");

QString linker(const QStringList& lines, const QString& end = QStringLiteral("\n")) { return lines.join(end) + end; }

TEST(FirmwareImage, TheRunAndTheMarkerStandBeforeTheFlashRecord) {
    // The Part's arrangement: $FINCODE D7FF, $INIFLASH E000; the run D800-D82F, the record at DC00 stays.
    const QString vector = record(0xFFFE, QByteArray("\x80\x00", 2));
    const QString r1 = record(0xD800, counting(16));
    const QString r2 = record(0xD810, counting(16, 16));
    const QString r3 = record(0xD820, counting(16, 32));
    const QString other = record(0xDC00, counting(4));
    const QString flash = record(0xE000, counting(8));
    const QString code = record(0x8000, counting(32));
    const QString in = linker({vector, code, r1, r2, r3, other, kMarker, flash, kEnd});
    const Modulecompila::ComposedImage out = composeImage(in, QStringLiteral("D7FF"), QStringLiteral("E000"));
    EXPECT_EQ(out.fault, QString());
    EXPECT_EQ(
        out.image,
        QStringList({kHeader, vector, code, other, r1, r2, r3, kMarker, flash, kEnd}).join(QStringLiteral("\r\n")));
    // CR LF input gives the same image; trailing breaks are for Quitasaltos.
    EXPECT_EQ(composeImage(linker({vector, code, r1, r2, r3, other, kMarker, flash, kEnd}, QStringLiteral("\r\n")),
                           QStringLiteral("D7FF"), QStringLiteral("E000"))
                  .image,
              out.image);
}

TEST(FirmwareImage, HowTheRunIsFound) {
    const QString flash = record(0xF400, counting(4));
    // A hit of the run address in a data field is skipped; a lower-case address is not the run.
    const QString decoy = record(0x9000, QByteArray("\x80\x00\x80\x00", 4));
    const QString lower = record(0x8000, counting(2)).toLower().replace(QStringLiteral("s1"), QStringLiteral("S1"));
    Modulecompila::ComposedImage out =
        composeImage(linker({decoy, lower, kMarker, flash, kEnd}), QStringLiteral("7FFF"), QStringLiteral("F400"));
    EXPECT_EQ(out.fault, QString());
    EXPECT_EQ(out.image, QStringList({kHeader, decoy, lower, kMarker, flash, kEnd}).join(QStringLiteral("\r\n")));

    // A run whose record ends at FFFF goes on at 0000; a gap ends it.
    const QString top = record(0xFFF0, counting(16));
    const QString wrap = record(0x0000, counting(4));
    const QString gap = record(0x0010, counting(4));
    out = composeImage(linker({top, wrap, gap, kMarker, flash, kEnd}), QStringLiteral("FFEF"), QStringLiteral("F400"));
    EXPECT_EQ(out.image, QStringList({kHeader, gap, top, wrap, kMarker, flash, kEnd}).join(QStringLiteral("\r\n")));

    // No run: the marker alone moves.
    const QString code = record(0x8000, counting(8));
    out = composeImage(linker({kMarker, code, flash, kEnd}), QStringLiteral("EFFF"), QStringLiteral("F400"));
    EXPECT_EQ(out.image, QStringList({kHeader, code, kMarker, flash, kEnd}).join(QStringLiteral("\r\n")));
}

TEST(FirmwareImage, FaultsFailTheBuildInsteadOfDroppingRecords) {
    const QString flash = record(0xF400, counting(4));
    const QString code = record(0x8000, counting(8));
    QString broken = code;
    broken[broken.size() - 1] = broken.at(broken.size() - 1) == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
    const struct {
        QStringList lines;
        const char* finCode;
        const char* fault;
    } cases[] = {
        // The linker merged the two marker bytes into one record: there is no marker record.
        {{code, QStringLiteral("S105FC009D9DC4"), flash, kEnd},
         "7FFF",
         "Falta la Marca S104FC019D61 en la Imagen del Compilador"},
        {{code, flash, kMarker, kEnd},
         "7FFF",
         "Falta el Registro de la Dirección F400 Después de la Marca en la Imagen del Compilador"},
        {{broken, kMarker, flash, kEnd}, "7FFF", "Imagen del Compilador Dañada: "},
        {{code, QStringLiteral("S1038000ZZ"), kMarker, flash, kEnd}, "7FFF", "Imagen del Compilador Dañada: "},
        {{code, kMarker, flash, kEnd}, "7FF;rm", "Dirección No Válida en la Librería: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        const Modulecompila::ComposedImage out =
            composeImage(linker(c.lines), QLatin1String(c.finCode), QStringLiteral("F400"));
        EXPECT_TRUE(out.fault.startsWith(QString::fromUtf8(c.fault))) << out.fault.toStdString();
        EXPECT_EQ(out.image, QString());
    }
}

TEST(FirmwareImage, TrailingLineBreaks) {
    const QString sixteen = QStringLiteral("S9030000FC") + QStringLiteral("\r\n").repeated(16);
    EXPECT_EQ(Modulecompila::Quitasaltos(sixteen), QStringLiteral("S9030000FC"));
    EXPECT_EQ(Modulecompila::Quitasaltos(sixteen + QStringLiteral("\r\n")), QStringLiteral("S9030000FC\r\n"));
    EXPECT_EQ(Modulecompila::Quitasaltos(QString()), QString());
}

TEST(FirmwareImage, TruncatedLinkerTextsNeverCrash) {
    const QString full = linker({record(0x8000, counting(20)), kMarker, record(0xF400, counting(4)), kEnd});
    for (qsizetype n = 0; n <= full.size(); ++n) {
        composeImage(full.left(n), QStringLiteral("7FFF"), QStringLiteral("F400"));
        composeImage(full.mid(n), QStringLiteral("7FFF"), QStringLiteral("F400"));
    }
    EXPECT_EQ(composeImage(full, QStringLiteral("7FFF"), QStringLiteral("F400")).fault, QString());
}

}  // namespace
