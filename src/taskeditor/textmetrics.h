#pragma once
// Text measuring of the editor's drawing surfaces, in twips. Layout, text fitting and click positions depend on
// these numbers, so every surface measures through one helper with one pinned font family (DejaVu Sans), never
// through whatever font the machine would pick.
#include <QFont>
#include <QHash>
#include <QString>

class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    // Width of the widest line of the text.
    virtual double width(const QString& text, bool bold) const = 0;
    // Height of one line.
    virtual double lineHeight(bool bold) const = 0;
    // The font that draws what was measured, sized in logical pixels (15 twips each).
    virtual QFont font(bool bold) const = 0;

    // Height of the text: its number of lines (CR LF, CR or LF ending one) times the line height; an empty text
    // is one line.
    double height(const QString& text, bool bold) const;

    // DejaVu Sans at 8.25 points (165 twips), the font of the canvas and the task windows.
    static const TextMetrics& canvasFont();
    // DejaVu Sans at 9.75 points (195 twips), the font of the summary label.
    static const TextMetrics& summaryFont();
};

// Measures with the pinned family at a size given in twips; widths of texts already measured are kept.
class PinnedFontMetrics : public TextMetrics {
public:
    explicit PinnedFontMetrics(double twipsSize);
    double width(const QString& text, bool bold) const override;
    double lineHeight(bool bold) const override;
    QFont font(bool bold) const override;

    static QString family();

private:
    void ensure() const;

    double m_size;
    mutable bool m_ready = false;
    mutable QFont m_measure[2];
    mutable double m_lineHeight[2] = {0, 0};
    mutable QHash<QString, double> m_widths[2];
};
