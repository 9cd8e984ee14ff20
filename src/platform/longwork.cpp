#include "platform/longwork.h"

namespace {

QString g_word;
// How many works that replace the application are under way.
int g_replacing = 0;

}  // namespace

LongWork::LongWork(const QString& word, Kind kind) : m_outerWord(g_word), m_outerReplacing(g_replacing) {
    g_word = word;
    if (kind == Replaces) ++g_replacing;
}

LongWork::~LongWork() {
    g_word = m_outerWord;
    g_replacing = m_outerReplacing;
}

QString LongWork::running() { return g_word; }

bool LongWork::replacing() { return g_replacing > 0; }
