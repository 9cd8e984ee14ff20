#include "platform/crlflines.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define CRLF_LINES_AVX2 1
#endif

namespace {

constexpr qsizetype kGroup = 64;

// Each group of 64 characters is handed to a sink as masks, one bit a character: its line feeds, its carriage
// returns, and its other characters below U+0020 (where a character beyond U+7FFF, which the packing to bytes makes
// 0, may stand too). The sink answers whether to go on.

template <class Sink>
bool scalarGroup(const char16_t* c, qsizetype n, Sink& sink) {
    quint64 feeds = 0;
    quint64 returns = 0;
    quint64 odd = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const quint64 bit = quint64(1) << i;
        if (c[i] == u'\n') feeds |= bit;
        else if (c[i] == u'\r') returns |= bit;
        else if (c[i] < 0x20) odd |= bit;
    }
    return sink(c, feeds, returns, odd);
}

#ifdef CRLF_LINES_AVX2
// The characters are packed to bytes with unsigned saturation, 32 to a vector.
template <class Sink>
__attribute__((target("avx2"))) qsizetype wideGroups(const char16_t* c, qsizetype groups, Sink& sink) {
    const __m256i feed = _mm256_set1_epi8('\n');
    const __m256i ret = _mm256_set1_epi8('\r');
    const __m256i below = _mm256_set1_epi8(0x1F);
    for (qsizetype g = 0; g < groups; ++g, c += kGroup) {
        quint64 feeds = 0;
        quint64 returns = 0;
        quint64 odd = 0;
        for (int half = 0; half < 2; ++half) {
            const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(c + 32 * half));
            const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(c + 32 * half + 16));
            // The pack takes 128-bit lanes in turn; the permutation puts the characters back in their order.
            const __m256i b = _mm256_permute4x64_epi64(_mm256_packus_epi16(x, y), 0xD8);
            const __m256i feeding = _mm256_cmpeq_epi8(b, feed);
            const __m256i returning = _mm256_cmpeq_epi8(b, ret);
            const __m256i low = _mm256_cmpeq_epi8(_mm256_min_epu8(b, below), b);
            const __m256i others = _mm256_andnot_si256(_mm256_or_si256(feeding, returning), low);
            const int shift = 32 * half;
            feeds |= quint64(static_cast<quint32>(_mm256_movemask_epi8(feeding))) << shift;
            returns |= quint64(static_cast<quint32>(_mm256_movemask_epi8(returning))) << shift;
            odd |= quint64(static_cast<quint32>(_mm256_movemask_epi8(others))) << shift;
        }
        if (!sink(c, feeds, returns, odd)) return g;
    }
    return groups;
}

bool hasAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}

bool g_wide = hasAvx2();
#endif

// Hands the whole groups from c on to the sink; answers how many it took before it answered false.
template <class Sink>
qsizetype wholeGroups(const char16_t* c, qsizetype groups, Sink& sink) {
#ifdef CRLF_LINES_AVX2
    if (g_wide) return wideGroups(c, groups, sink);
#endif
#ifdef __SSE2__
    const __m128i feed = _mm_set1_epi8('\n');
    const __m128i ret = _mm_set1_epi8('\r');
    const __m128i below = _mm_set1_epi8(0x1F);
    for (qsizetype g = 0; g < groups; ++g, c += kGroup) {
        quint64 feeds = 0;
        quint64 returns = 0;
        quint64 odd = 0;
        for (int k = 0; k < 4; ++k) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + 16 * k));
            const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + 16 * k + 8));
            const __m128i b = _mm_packus_epi16(x, y);
            const __m128i feeding = _mm_cmpeq_epi8(b, feed);
            const __m128i returning = _mm_cmpeq_epi8(b, ret);
            const __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(b, below), b);
            const __m128i others = _mm_andnot_si128(_mm_or_si128(feeding, returning), low);
            const int shift = 16 * k;
            feeds |= quint64(static_cast<quint32>(_mm_movemask_epi8(feeding))) << shift;
            returns |= quint64(static_cast<quint32>(_mm_movemask_epi8(returning))) << shift;
            odd |= quint64(static_cast<quint32>(_mm_movemask_epi8(others))) << shift;
        }
        if (!sink(c, feeds, returns, odd)) return g;
    }
    return groups;
#else
    for (qsizetype g = 0; g < groups; ++g, c += kGroup)
        if (!scalarGroup(c, kGroup, sink)) return g;
    return groups;
#endif
}

// Whether one of the characters of the group at c marked in odd is a control character other than tab.
bool strayIn(const char16_t* c, quint64 odd) {
    for (; odd != 0; odd &= odd - 1) {
        const char16_t ch = c[std::countr_zero(odd)];
        if (ch < 0x20 && ch != u'\t') return true;
    }
    return false;
}

}  // namespace

void takeWideLinesCode(bool wide) {
#ifdef CRLF_LINES_AVX2
    g_wide = wide && hasAvx2();
#else
    Q_UNUSED(wide);
#endif
}

qsizetype firstLoneLineFeed(QStringView text) {
    const char16_t* c = text.utf16();
    quint64 carry = 0;  // 1 where the character before the group is a CR
    qsizetype lone = -1;
    const auto sink = [&](const char16_t* group, quint64 feeds, quint64 returns, quint64) {
        const quint64 alone = feeds & ~((returns << 1) | carry);
        carry = returns >> 63;
        if (alone != 0) lone = (group - c) + std::countr_zero(alone);
        return alone == 0;
    };
    const qsizetype groups = text.size() / kGroup;
    if (wholeGroups(c, groups, sink) == groups) scalarGroup(c + groups * kGroup, text.size() - groups * kGroup, sink);
    return lone;
}

bool CrLfLines::fill() {
    m_base += m_filled * kGroup;
    m_next = 0;
    m_filled = 0;
    if (m_base >= m_size) return false;
    const auto sink = [this](const char16_t* group, quint64 feeds, quint64 returns, quint64 odd) {
        // A line ends at a line feed right after a CR.
        m_breaks[m_filled++] = feeds & ((returns << 1) | m_carry);
        m_carry = returns >> 63;
        if (odd != 0 && strayIn(group, odd)) m_stray = true;
        return true;
    };
    const qsizetype groups = qMin<qsizetype>((m_size - m_base) / kGroup, kGroups);
    if (groups > 0) wholeGroups(m_text + m_base, groups, sink);
    else scalarGroup(m_text + m_base, m_size - m_base, sink);
    return true;
}

int CrLfLines::take(qsizetype* ends) {
    int n = 0;
    for (;;) {
        if (m_next == m_filled && !fill()) return n;
        // The CR before each line feed of the group.
        const qsizetype before = m_base + m_next * kGroup - 1;
        for (quint64 breaks = m_breaks[m_next]; breaks != 0; breaks &= breaks - 1) {
            if (n == kBatch) {
                m_breaks[m_next] = breaks;
                return n;
            }
            ends[n++] = before + std::countr_zero(breaks);
        }
        ++m_next;
    }
}
