#pragma once
// A link timer on a test's own clock: it falls due at the clock's time its start asked for, and the clock that moves
// the time runs its tick. The clock keeps the list of its timers; each timer enters it made and leaves it destroyed.
#include <algorithm>
#include <functional>
#include <vector>

#include "seriallink/linkclock.h"

struct ManualTimer final : LinkTimer {
    ManualTimer(std::vector<ManualTimer*>& timers, const qint64& now, std::function<void()> t)
        : all(timers), clock(now), tick(std::move(t)) {
        all.push_back(this);
    }
    ~ManualTimer() override { std::erase(all, this); }
    ManualTimer(const ManualTimer&) = delete;
    ManualTimer& operator=(const ManualTimer&) = delete;
    void start(int ms) override {
        period = ms;
        active = ms > 0;
        due = clock + ms;
    }
    void stop() override { active = false; }
    bool isActive() const override { return active; }
    int interval() const override { return period; }

    std::vector<ManualTimer*>& all;
    const qint64& clock;
    std::function<void()> tick;
    int period = 0;
    bool active = false;
    qint64 due = 0;
};
