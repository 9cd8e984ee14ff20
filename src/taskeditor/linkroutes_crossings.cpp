// The second pass of one routing: links left crossing others routed again, one at a time, while that crosses less.
#include "taskeditor/linkroutes_search.h"

#include <utility>

namespace linkroutes::grid {

void Search::improve() {
    int retries = 0;
    for (int round = 0; round < kRounds; ++round) {
        std::vector<size_t> crossing;
        for (size_t k = 0; k < m_paths.size(); ++k)
            if (!m_paths[k].empty() && m_grid.crossingsOf(m_paths[k], m_net[k]) > 0) crossing.push_back(k);
        bool better = false;
        for (size_t t = 0; t < crossing.size() && retries < kMostRetries && m_steps < kBudget; ++t) {
            const int k = int(crossing[t]);
            std::vector<int> before = std::move(m_paths[size_t(k)]);
            const int crossings = m_grid.crossingsOf(before, m_net[size_t(k)]);
            if (crossings == 0) {
                m_paths[size_t(k)] = std::move(before);
                continue;
            }
            ++retries;
            m_grid.lay(k, before, false);
            m_paths[size_t(k)] = twoBends(k);
            if (!m_paths[size_t(k)].empty()) m_grid.lay(k, m_paths[size_t(k)], true);
            else search({k}, kRetrySteps);
            std::vector<int>& now = m_paths[size_t(k)];
            if (!now.empty() && m_grid.crossingsOf(now, m_net[size_t(k)]) < crossings) {
                better = true;
                continue;
            }
            if (!now.empty()) m_grid.lay(k, now, false);
            now = std::move(before);
            m_grid.lay(k, now, true);
        }
        if (!better) break;
    }
}

}  // namespace linkroutes::grid
