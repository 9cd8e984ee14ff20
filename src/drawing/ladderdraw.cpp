#include "drawing/ladderdraw.h"

#include <QList>
#include <QStringList>
#include <QVarLengthArray>

#include <algorithm>
#include <climits>
#include <cmath>

#include "drawing/laddercanvas.h"
#include "drawing/ladderconvert.h"
#include "platform/basictext.h"
#include "platform/twips.h"

using namespace txt;

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kAlwaysTrue = QStringLiteral("$%TRUE%$");

constexpr qint32 kWire = 0x606060;
constexpr qint32 kLeftRail = 0xA0A0A0;
constexpr qint32 kRightRail = 0xB0B0B0;
constexpr qint32 kBranch = 0xB0B0B0;

// Rung geometry (twips).
constexpr double kRailLeft = 600;
constexpr double kRails = 13500;  // from the left rail to the right one
constexpr double kRow = 400;
constexpr double kContact = 1000;
constexpr double kBlockEnd = 3600;
constexpr double kCoil = 12600;
constexpr double kCoilWidth = 1500;
constexpr double kFunction = 9600;
constexpr double kFunctionWidth = 2000;
constexpr double kOutput = 11600;
constexpr double kOutputWidth = 2500;
constexpr double kBranchX = 11600;
constexpr double kLabelRise = 120;
constexpr double kRailRight = kRailLeft + kRails;
// What a name printed before the right rail keeps free of it.
constexpr double kRailGap = 60;
// Where a contact's label begins, from the contact's left.
constexpr double kLabelAt = 0.45 * kContact;

// A length rounded up to whole pixels.
double wholePixels(double twips) { return std::ceil(twips / twips::kPerPixel - 1e-9) * twips::kPerPixel; }
// What a label keeps free of the symbol after it.
constexpr double kLabelGap = 30;
// Where the label before a contact in series ends at the latest, from the contact's left: a gap before the first of
// the contact's parts to reach the label's height, its negation slash or its first bar. The field is the contact's
// mark and name.
double labelLimit(const QString& field) {
    return (Mid(field, 2, 1) == QLatin1String("~") ? 0.25 * kContact : 0.3 * kContact) - kLabelGap;
}
// How far the next contact in series, before which a label ends at `next`, stands from one whose label is `label`
// wide: one contact's width, or more so that the label ends in time.
double seriesStep(double label, double next) {
    const double need = kLabelAt + label - next;
    return need > kContact ? wholePixels(need) : kContact;
}
// What the last contact of a row takes: its width, or its label up to the branches less the gap.
double lastContact(double label) { return qMax(kContact, kLabelAt + label + kRailGap); }

// A two-character tag ahead of a field or a name.
QString tagged(const QString& tag, const QString& text) { return (tag + QStringLiteral("  ")).left(2) + text; }

// A contact's or value box's label: its text from the 5th character, at most 16 characters.
QString operandLabel(const QString& text) { return Left(Mid(text, 5), 16); }
// A coil's or output's label: from the 3rd character, at most 16.
QString nameLabel(const QString& text) { return Left(Mid(text, 3), 16); }

}  // namespace

void LadderDrawing::useTextFont(LadderCanvas& picture) {
    picture.fontName = QStringLiteral("Arial Narrow");
    picture.fontSize = 8;
    picture.fontBold = true;
}

double LadderDrawing::printedWidth(LadderCanvas& picture, const QString& text) {
    useTextFont(picture);
    return picture.textWidth(text);
}

QString LadderDrawing::cutTo(LadderCanvas& picture, const QString& text, double room) {
    if (printedWidth(picture, text) <= room) return text;
    const QString ellipsis(QChar(0x2026));
    QString cut = text;
    while (!cut.isEmpty() && printedWidth(picture, cut + ellipsis) > room) cut.chop(1);
    return cut + ellipsis;
}

LadderDrawing::Placed LadderDrawing::beforeRail(LadderCanvas& picture, const QString& label, double at, double most) {
    const double room = kRailRight - kRailGap - at;
    const double shift = qBound(0.0, printedWidth(picture, label) - room, most);
    return {cutTo(picture, label, room + shift), shift};
}

void LadderDrawing::label(LadderCanvas& picture, const QString& text, double x, double y) {
    queueText(text, x, y);
    m_labelEnd = x + printedWidth(picture, text);
}

void LadderDrawing::queueText(const QString& text, double x, double y) {
    m_textQueue += QLatin1Char('|') + text + QLatin1Char('|') + NumText(x) + QLatin1Char('|') + NumText(y);
}

void LadderDrawing::openRow(LadderCanvas& picture, double& y, const QString& field, bool valueBox) {
    const bool value = valueBox || field.startsWith(QLatin1String("##"));
    Dibujasimbolo(value ? QStringLiteral("LV") : QStringLiteral("LD"), picture, kRailLeft, y, kContact, kRow,
                  tagged(QString(), field), kRails);
}

LadderDrawing::Series LadderDrawing::placeSeries(LadderCanvas& picture, const QStringList& fields) {
    const qsizetype count = fields.size();
    QStringList labels;
    QList<double> widths;
    for (const QString& field : fields) {
        const QString name = Mid(field, 3);
        labels << (name == kAlwaysTrue ? QString() : Left(name, 16));
        widths << (labels.last().isEmpty() ? 0 : printedWidth(picture, labels.last()));
    }
    // Where each label ends at the latest, from the next contact's left.
    QList<double> next;
    for (qsizetype k = 1; k < count; ++k) next << labelLimit(fields.at(k));
    // The room of a label with `extra` over what it takes without moving the next contact.
    const auto room = [&](qsizetype k, double extra) {
        return (k + 1 < count ? kContact - kLabelAt + next.at(k) : kContact - kLabelAt - kRailGap) + extra;
    };
    const auto length = [&](double extra) {
        double total = 0;
        for (qsizetype k = 0; k < count; ++k) {
            const double width = qMin(widths.at(k), room(k, extra));
            total += k + 1 < count ? seriesStep(width, next.at(k)) : lastContact(width);
        }
        return total;
    };
    // Labels the row cannot hold whole up to the branches are cut, the widest first, to the most extra room that
    // every label can have.
    constexpr double kRoom = kBranchX - kRailLeft;
    double extra = *std::max_element(widths.cbegin(), widths.cend());
    if (length(extra) > kRoom) {
        double fits = 0;
        for (int i = 0; i < 40 && extra - fits > 1; ++i) {
            const double middle = (fits + extra) / 2;
            if (length(middle) <= kRoom) fits = middle;
            else extra = middle;
        }
        extra = fits;
    }
    Series series;
    double x = kRailLeft;
    for (qsizetype k = 0; k < count; ++k) {
        QString field = fields.at(k);
        double width = widths.at(k);
        if (width > room(k, extra)) {
            const QString cut = cutTo(picture, labels.at(k), room(k, extra));
            field = Left(field, 2) + cut;
            width = printedWidth(picture, cut);
        }
        series.at << x;
        series.fields << field;
        if (k + 1 < count) x += seriesStep(width, next.at(k));
    }
    return series;
}

void LadderDrawing::contacts(LadderCanvas& picture, double& y, const QStringList& fields, int count) {
    QStringList row{fields.at(2)};
    for (int k = 3; k < qMin(count, 2 + LadderConverter::kMaxContacts); ++k) row << fields.at(k);
    const Series series = placeSeries(picture, row);
    openRow(picture, y, series.fields.at(0), false);
    for (qsizetype k = 1; k < series.fields.size(); ++k)
        Dibujasimbolo(QStringLiteral("AL"), picture, series.at.at(k), y, kContact, kRow,
                      tagged(QString(), series.fields.at(k)));
}

QString LadderDrawing::Dibujaladder(const QString& pstrListado, LadderCanvas& picture, LadderScroll& scroll,
                                    const QString& pstrOpcion) {
    if (pstrListado.isEmpty()) return QString();
    picture.setDrawWidth(2);
    picture.foreColor = kWire;
    // The text after the last CR LF counts as a last line.
    const QStringView listing(pstrListado);
    if (pstrOpcion.contains(QLatin1String("INIC"))) {
        scroll.setValue(0);
        scroll.setMaximum(static_cast<int>(qMin<qsizetype>(listing.count(kCrLf), INT_MAX)));
    }
    const int first = scroll.maximum() < kPageLines ? 0 : qMin(scroll.value(), scroll.maximum() - kPageLines);

    // A row draws nothing above its top but the rails, which run from the picture's top to its bottom. Once a row
    // under the bottom of a picture of known height has drawn its rails past that bottom, the rows after it would
    // draw nothing that shows: of them only the rows they take and the error titles count.
    const double bottom = picture.height() > 0 ? picture.height() + kRow : -1;
    m_railsTo = 0;
    double y = first == 0 ? -400 : -200;
    qsizetype at = 0;
    for (int i = 0; at <= listing.size(); ++i) {
        qsizetype end = listing.indexOf(kCrLf, at);
        if (end < 0) end = listing.size();
        const QStringView line = listing.mid(at, end - at);
        at = end + 2;
        if (i < first) continue;
        if (bottom >= 0 && y >= bottom && m_railsTo >= bottom) {
            y += kRow * hiddenRows(line);
            continue;
        }
        const QStringList f = (line.toString() + QStringLiteral(";;;;")).split(QLatin1Char(';'));
        int n = 0;
        while (n < f.size() && !f.at(n).isEmpty()) ++n;
        const QString code = Left(f.at(0), 2);
        const QString f1 = f.at(1);
        const QString f2 = f.at(2);
        const QString f3 = f.at(3);

        if (code == QLatin1String("MS")) {
            Dibujasimbolo(QStringLiteral("AV"), picture, 0, y, 0, kRow, QString());
            queueText(f1, 800, y + 80);
        } else if (code == QLatin1String("EP")) {
            openRow(picture, y, f3, true);
            Dibujasimbolo(QStringLiteral("BK"), picture, kBlockEnd, y, kContact, kRow,
                          QString::number(n - 3) + QLatin1Char(':') + f2);
            Dibujasimbolo(QStringLiteral("QT"), picture, kCoil, y, kCoilWidth, kRow, tagged(QString(), f1));
            for (int k = 4; k < n; ++k) openRow(picture, y, f.at(k), true);
        } else if (code == QLatin1String("FN") || code == QLatin1String("XF")) {
            // A function called again in another state (XF) is drawn as a row of its own, like its first line.
            openRow(picture, y, f3, false);
            Dibujasimbolo(QStringLiteral("FB"), picture, kFunction, y, kFunctionWidth, kRow,
                          QString::number(n - 3) + QLatin1Char(':') + f2);
            Dibujasimbolo(QStringLiteral("QV"), picture, kOutput, y, kOutputWidth, kRow, tagged(QString(), f1));
            for (int k = 4; k < n; ++k) openRow(picture, y, f.at(k), false);
        } else if (code == QLatin1String("EG")) {
            openRow(picture, y, f2, false);
            Dibujasimbolo(QStringLiteral("BK"), picture, kBlockEnd, y, kContact, kRow, QStringLiteral("1:%%EDGE"));
            Dibujasimbolo(QStringLiteral("QT"), picture, kCoil, y, kCoilWidth, kRow, tagged(QString(), f1));
        } else if (code == QLatin1String("ST") || code == QLatin1String("RS")) {
            if (f2.isEmpty()) continue;
            contacts(picture, y, f, n);
            Dibujasimbolo(QStringLiteral("QT"), picture, kCoil, y, kCoilWidth, kRow,
                          tagged(code == QLatin1String("ST") ? QStringLiteral("S") : QStringLiteral("R"), f1));
        } else if (code == QLatin1String("XS") || code == QLatin1String("XR")) {
            contacts(picture, y, f, n);
            Dibujasimbolo(QStringLiteral("OL"), picture, kBranchX, y, 0, kRow, QString());
        } else if (code == QLatin1String("TM")) {
            openRow(picture, y, f2, false);
            Dibujasimbolo(QStringLiteral("QT"), picture, kCoil, y, kCoilWidth, kRow, tagged(QStringLiteral("T"), f1));
            const QString preset = Left(f3, 16);
            queueText(Left(Mid(f3, 3), 16), kCoil - 60.0 * Len(preset), y);
        } else if (code == QLatin1String("QT") || code == QLatin1String("QS") || code == QLatin1String("QR")) {
            if (f2.isEmpty()) continue;
            openRow(picture, y, f2, false);
            const QString tag = code == QLatin1String("QS")   ? QStringLiteral("S")
                                : code == QLatin1String("QR") ? QStringLiteral("R")
                                                              : QString();
            Dibujasimbolo(QStringLiteral("QT"), picture, kCoil, y, kCoilWidth, kRow, tagged(tag, f1));
        } else if (code == QLatin1String("XQ")) {
            openRow(picture, y, f2, false);
            Dibujasimbolo(QStringLiteral("OL"), picture, kBranchX, y, 0, kRow, QString());
        } else if (code == QLatin1String("ER")) {
            queueText(UCase(Left(f1, 16)), 600, 200);
        }
    }
    Dibujasimbolo(QStringLiteral("TXT"), picture, 0, y, 0, 0, QString());
    double warningsY = y + 560;
    Dibujasimbolo(QStringLiteral("MSG"), picture, 600, warningsY, 0, 0, QString());
    return QString();
}

int LadderDrawing::hiddenRows(QStringView line) {
    // The fields as the drawing reads them: four empty ones follow the last.
    QVarLengthArray<QStringView, 16> f;
    for (const QStringView field : line.tokenize(u';')) f.append(field);
    for (int k = 0; k < 4; ++k) f.append(QStringView());
    int n = 0;
    while (n < f.size() && !f.at(n).isEmpty()) ++n;
    const QStringView code = f.at(0).left(2);
    if (code == u"MS" || code == u"EG" || code == u"XS" || code == u"XR" || code == u"TM" || code == u"XQ") return 1;
    if (code == u"EP" || code == u"FN" || code == u"XF") return 1 + qMax(0, n - 4);
    if (code == u"ST" || code == u"RS" || code == u"QT" || code == u"QS" || code == u"QR")
        return f.at(2).isEmpty() ? 0 : 1;
    if (code == u"ER") queueText(UCase(Left(f.at(1).toString(), 16)), 600, 200);
    return 0;
}

void LadderDrawing::Dibujasimbolo(const QString& kind, LadderCanvas& picture, double x, double& y, double w, double h,
                                  const QString& text, double extra) {
    const double ym = y + h / 2;
    const auto wire = [&](double x1, double x2) { picture.line(x1, ym, x2, ym, kWire); };

    if (kind == QLatin1String("AV")) {
        y += h;
    } else if (kind == QLatin1String("TX")) {
        queueText(text, x + w, y - h);
    } else if (kind == QLatin1String("LD") || kind == QLatin1String("LV")) {
        y += h;
        m_labelEnd = 0;
        const double bottom = y + h;
        m_railsTo = qMax(m_railsTo, bottom);
        picture.line(x, 0, x, bottom, kLeftRail);
        picture.line(x + extra, 0, x + extra, bottom, kRightRail);
        double inner = y + h / 4;
        Dibujasimbolo(kind == QLatin1String("LD") ? QStringLiteral("KT") : QStringLiteral("VR"), picture, x, inner, w,
                      h / 2, text);
        m_rungEnd = x + w;
    } else if (kind == QLatin1String("AL")) {
        double inner = y + h / 4;
        Dibujasimbolo(QStringLiteral("KT"), picture, x, inner, w, h / 2, text);
        m_rungEnd = x + w;
    } else if (kind == QLatin1String("KT")) {
        if (Mid(text, 5) == kAlwaysTrue) {
            wire(x, x + w);
            return;
        }
        label(picture, operandLabel(text), x + 0.45 * w, y - kLabelRise);
        if (Mid(text, 4, 1) == QLatin1String("~")) Dibujasimbolo(QStringLiteral("NG"), picture, x, y, w, h, text);
        wire(x, x + 0.3 * w);
        picture.line(x + 0.3 * w, y, x + 0.3 * w, y + h, kWire);
        picture.line(x + 0.4 * w, y, x + 0.4 * w, y + h, kWire);
        wire(x + 0.4 * w, x + w);
    } else if (kind == QLatin1String("VR")) {
        label(picture, operandLabel(text), x + 0.45 * w, y - kLabelRise);
        wire(x, x + 0.3 * w);
        picture.box(x + 0.3 * w, y + 0.2 * h, 0.1 * w, 0.6 * h, kWire, false);
        wire(x + 0.4 * w, x + w);
    } else if (kind == QLatin1String("NG")) {
        picture.line(x + 0.25 * w, y + 0.1 * h, x + 0.45 * w, y + 0.9 * h, kWire);
    } else if (kind == QLatin1String("QT")) {
        // A name too long to end before the right rail moves the coil to the left, the wire after it running on to
        // the rail, but not past the branches that join the rung before the coil.
        const double shift =
            beforeRail(picture, nameLabel(text), x + 0.35 * w, qMax(0.0, x - kBranchX - 0.1 * w)).shift;
        wire(m_rungEnd, x - shift);
        double inner = y + h / 4;
        Dibujasimbolo(QStringLiteral("CO"), picture, x - shift, inner, w, h / 2, text, shift);
    } else if (kind == QLatin1String("CO")) {
        // extra: how far the wire after the coil runs on past x + w.
        queueText(beforeRail(picture, nameLabel(text), x + 0.35 * w, 0).text, x + 0.35 * w, y - kLabelRise);
        queueText(Left(text, 1), x + 0.17 * w, y);
        wire(x, x + 0.1 * w);
        picture.arc(x + 0.2 * w, ym, 0.1 * w, 2.48, 3.8, kWire);
        picture.arc(x + 0.2 * w, ym, 0.1 * w, 5.62, 0.66, kWire);
        wire(x + 0.3 * w, x + w + extra);
    } else if (kind == QLatin1String("OL")) {
        wire(m_rungEnd, x);
        picture.line(x, ym, x, ym - h, kBranch);
    } else if (kind == QLatin1String("BK")) {
        // The block moves right, its width kept, when the label over the row's contact reaches its left side.
        double xm = (m_rungEnd + x) / 2;
        const double shift = qMax(0.0, wholePixels(m_labelEnd + kLabelGap - xm));
        xm += shift;
        x += shift;
        const int inputs = ValInt(text);
        queueText(Mid(text, 5), xm + 0.1 * w, y + 0.25 * h);
        for (int j = 0; j < inputs; ++j) picture.line(m_rungEnd, ym + j * h, xm, ym + j * h, kWire);
        picture.box(xm, y + 0.25 * h, x - xm, (inputs - 0.5) * h, kWire, false);
        m_rungEnd = x;
    } else if (kind == QLatin1String("FB")) {
        // The block widens to the left to hold its title whole; its right side stays where the output begins.
        const int inputs = ValInt(text);
        const double margin = 0.1 * w;
        const double widest = x + w - m_rungEnd - margin;
        const QString title = cutTo(picture, Mid(text, 5), widest - 2 * margin);
        const double width = qMax(w, qMin(widest, printedWidth(picture, title) + 2 * margin));
        const double left = x + w - width;
        queueText(title, left + margin, y + 0.25 * h);
        for (int j = 0; j < inputs; ++j) picture.line(m_rungEnd, ym + j * h, left, ym + j * h, kWire);
        picture.box(left, y + 0.25 * h, width, (inputs - 0.5) * h, kWire, false);
    } else if (kind == QLatin1String("QV")) {
        // A name too long to end before the right rail takes the output's box with it to the left.
        const Placed label = beforeRail(picture, nameLabel(text), x + 0.61 * w, 0.4 * w);
        const double b = x + 0.46 * w - label.shift;
        queueText(label.text, b + 0.15 * w, y + 0.25 * h - kLabelRise);
        wire(x, b);
        picture.box(b, y + 0.3 * h, 0.12 * w, 0.4 * h, kWire, false);
        wire(b + 0.12 * w, x + w);
    } else if (kind == QLatin1String("TXT")) {
        Escribetextos(m_textQueue, picture);
        m_textQueue.clear();
    } else if (kind == QLatin1String("MSG")) {
        m_converter.Avisosladder(QStringLiteral("MSG"), &picture, x, y, kRailRight - kRailGap);
    }
}

void LadderDrawing::Escribetextos(const QString& queue, LadderCanvas& picture) {
    if (queue.isEmpty()) return;
    useTextFont(picture);
    picture.foreColor = 0;
    const QStringList pieces = queue.split(QLatin1Char('|'));
    for (int i = 1; i + 2 < pieces.size(); i += 3) {
        picture.point(Val(pieces.at(i + 1)), Val(pieces.at(i + 2)), 0xFFFFFF);
        picture.print(pieces.at(i));
    }
}
