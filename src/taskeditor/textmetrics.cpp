/*
 * Measures text with fonts whose pixel size equals the size in twips, so Qt's results are already
 * twips and need no scaling. The fonts are set up at the first measurement and widths are cached
 * per weight, which is why const methods change mutable members. The shared canvas and summary
 * instances keep separate caches.
 */
#include "taskeditor/textmetrics.h"

#include <QFontDatabase>
#include <QFontMetricsF>

#include <cmath>

#include "platform/twips.h"

// CR LF counts once, so "a", CR LF, "b" is two lines. A break at the end also opens a line: "a"
// and LF make two.
double TextMetrics::height(const QString& text, bool bold) const {
    int lines = 1;
    const char16_t* const data = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = data[i];
        if (c > u'\r') continue;  // nearly every character: one test
        if (c == u'\n') {
            ++lines;
        } else if (c == u'\r') {
            ++lines;
            if (i + 1 < size && data[i + 1] == u'\n') ++i;
        }
    }
    return lines * lineHeight(bold);
}

const TextMetrics& TextMetrics::canvasFont() {
    static PinnedFontMetrics metrics(165);
    return metrics;
}

const TextMetrics& TextMetrics::summaryFont() {
    static PinnedFontMetrics metrics(195);
    return metrics;
}

PinnedFontMetrics::PinnedFontMetrics(double twipsSize) : m_size(twipsSize) {}

QString PinnedFontMetrics::family() {
    static const QString name = [] {
        const QString wanted = QStringLiteral("DejaVu Sans");
        if (!QFontDatabase::hasFamily(wanted)) {
            // The family of the fonts-dejavu-core package, added by file when the font configuration misses it.
            QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
            QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"));
        }
        return wanted;
    }();
    return name;
}

// Index 0 is regular and 1 bold. Without hinting and kerning, a width does not depend on pixel
// fitting or on which letters stand side by side.
void PinnedFontMetrics::ensure() const {
    if (m_ready) return;
    for (int b = 0; b < 2; ++b) {
        QFont f(family());
        f.setPixelSize(qMax(1, static_cast<int>(std::lround(m_size))));
        f.setBold(b == 1);
        f.setHintingPreference(QFont::PreferNoHinting);
        f.setKerning(false);
        f.setStyleStrategy(QFont::PreferOutline);
        m_measure[b] = f;
        m_lineHeight[b] = std::round(QFontMetricsF(f).height());
    }
    m_ready = true;
}

double PinnedFontMetrics::width(const QString& text, bool bold) const {
    ensure();
    const int b = bold ? 1 : 0;
    const auto hit = m_widths[b].constFind(text);
    if (hit != m_widths[b].constEnd()) return *hit;
    const QFontMetricsF fm(m_measure[b]);
    double w = 0;
    int start = 0;
    // Runs one step past the end so that the last line is measured too. CR LF yields an empty
    // piece in between, which cannot change the maximum.
    for (int i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text.at(i) == QLatin1Char('\r') || text.at(i) == QLatin1Char('\n')) {
            w = qMax(w, fm.horizontalAdvance(text.mid(start, i - start)));
            start = i + 1;
        }
    }
    w = std::round(w);
    // Bounds the memory used: a full cache is dropped whole and fills again as texts are measured.
    if (m_widths[b].size() > 50000) m_widths[b].clear();
    m_widths[b].insert(text, w);
    return w;
}

double PinnedFontMetrics::lineHeight(bool bold) const {
    ensure();
    return m_lineHeight[bold ? 1 : 0];
}

QFont PinnedFontMetrics::font(bool bold) const {
    QFont f(family());
    // Drawing uses logical pixels: 165 twips become 11 and 195 become 13. The minimum of 1 is
    // there because Qt accepts only sizes above zero.
    f.setPixelSize(qMax(1, static_cast<int>(std::lround(m_size / twips::kPerPixel))));
    f.setBold(bold);
    return f;
}
