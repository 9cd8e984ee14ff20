/*
 * Passes reports between two threads through one mutex that guards both the list and the finished
 * flag. Reports are added before finish(), so a reader that sees finished() true must call take()
 * once more, or it may miss the last ones.
 */
#include "seriallink/linkreports.h"

#include <utility>

void LinkReports::add(LinkReport report) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_reports.push_back(std::move(report));
}

void LinkReports::console(const QString& text, const QString& mode) {
    LinkReport r;
    r.kind = LinkReport::Kind::Console;
    r.text = text;
    r.mode = mode;
    add(std::move(r));
}

void LinkReports::progress(int minimum, int maximum, int value) {
    LinkReport r;
    r.kind = LinkReport::Kind::Progress;
    r.minimum = minimum;
    r.maximum = maximum;
    r.value = value;
    add(std::move(r));
}

void LinkReports::log(const QString& text) {
    LinkReport r;
    r.kind = LinkReport::Kind::Log;
    r.text = text;
    add(std::move(r));
}

void LinkReports::finish() {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_finished = true;
}

std::vector<LinkReport> LinkReports::take() {
    const std::lock_guard<std::mutex> lock(m_mutex);
    // List and replacement are swapped under one lock, so no report is lost or taken twice.
    return std::exchange(m_reports, {});
}

bool LinkReports::finished() {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_finished;
}
