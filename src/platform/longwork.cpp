#include "platform/longwork.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/wait.h"

namespace {

QString g_word;
// How many works that replace the application are under way.
int g_replacing = 0;
std::vector<LongWork::Ends*> g_ends;

}  // namespace

LongWork::LongWork(const QString& word, Kind kind) : m_outerWord(g_word), m_outerReplacing(g_replacing) {
    g_word = word;
    if (kind == Replaces) ++g_replacing;
}

LongWork::~LongWork() {
    const QString word = std::exchange(g_word, m_outerWord);
    g_replacing = m_outerReplacing;
    if (word == g_word) return;
    const std::vector<Ends*> ends = g_ends;
    for (Ends* e : ends)
        if (std::find(g_ends.begin(), g_ends.end(), e) != g_ends.end()) e->m_heard(word);
}

QString LongWork::running() { return g_word; }

bool LongWork::replacing() { return g_replacing > 0; }

QString LongWork::gate(std::function<void()> retry) {
    if (!g_word.isEmpty()) return g_word;
    if (!wait::nested()) {
        // Every wait has returned: the command runs now, in the place of one held for them that has not run yet.
        wait::afterWaits(nullptr);
        return QString();
    }
    wait::endWaits();
    wait::afterWaits(std::move(retry));
    return heldWord();
}

QString LongWork::heldWord() { return QStringLiteral("Espere: Hay una Operación en Curso"); }

LongWork::Ends::Ends(std::function<void(const QString&)> heard) : m_heard(std::move(heard)) { g_ends.push_back(this); }

LongWork::Ends::~Ends() { g_ends.erase(std::remove(g_ends.begin(), g_ends.end(), this), g_ends.end()); }
