#include "platform/longwork.h"

#include "platform/wait.h"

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

QString LongWork::gate(std::function<void()> retry) {
    if (!g_word.isEmpty()) return g_word;
    if (!wait::nested()) return QString();
    wait::endWaits();
    wait::afterWaits(std::move(retry));
    return heldWord();
}

QString LongWork::heldWord() { return QStringLiteral("Espere: Hay una Operación en Curso"); }
