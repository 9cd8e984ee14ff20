#pragma once
// The lines of a long text, split at CR LF as QStringView::split(u"\r\n") splits them, found many characters at a
// time: a walk over a whole application text costs a small part of reading it. The walk also sees whether the text
// holds a control character other than tab, CR and LF.
#include <QStringView>
#include <QtGlobal>

#include <bit>

// The position of the first line feed that no CR precedes, -1 when every one is.
qsizetype firstLoneLineFeed(QStringView text);

// Whether the AVX2 code is taken where the processor has it (the default); else the SSE2 code. For tests.
void takeWideLinesCode(bool wide);

class CrLfLines {
public:
    explicit CrLfLines(QStringView text) : m_text(text.utf16()), m_size(text.size()) {}

    // Calls visit with every line of the text, in order, without its CR LF, until visit answers false (a text ending
    // in CR LF ends with an empty line). Answers false where visit did.
    template <class Visit>
    bool walk(Visit&& visit) {
        qsizetype ends[kBatch];
        qsizetype start = 0;
        for (int n; (n = take(ends)) > 0;)
            for (int i = 0; i < n; ++i) {
                if (!visit(QStringView(m_text + start, ends[i] - start))) return false;
                start = ends[i] + 2;
            }
        return visit(QStringView(m_text + start, m_size - start));
    }
    // Whether the text holds a character below U+0020 other than tab, CR and LF; known once every line was walked.
    bool strayControls() const { return m_stray; }

private:
    static constexpr qsizetype kGroup = 64;
    static constexpr int kGroups = 16;
    static constexpr int kBatch = 256;
    // Fills ends with the positions of the CRs of the next CR LF line breaks, up to kBatch; answers how many.
    int take(qsizetype* ends);
    // Finds the line breaks of the next groups of characters; false at the text's end.
    bool fill();

    const char16_t* m_text;
    qsizetype m_size;
    qsizetype m_base = 0;            // where the groups of m_breaks start
    quint64 m_breaks[kGroups] = {};  // the line feeds of each group right after a CR, one bit a character
    quint64 m_carry = 0;             // 1 where the character before the next group is a CR
    int m_filled = 0;
    int m_next = 0;  // the group whose line breaks are taken next
    bool m_stray = false;
};
