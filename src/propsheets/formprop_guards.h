#pragma once
// Guards of the property window's re-entry state: a count of running sheet procedures and the busy flags.

// Counts a running sheet procedure for as long as it runs.
class CallGuard {
public:
    explicit CallGuard(int& count) : m_count(count) { ++m_count; }
    ~CallGuard() { --m_count; }
    CallGuard(const CallGuard&) = delete;
    CallGuard& operator=(const CallGuard&) = delete;

private:
    int& m_count;
};

// Sets a busy flag for as long as it lives.
class FlagGuard {
public:
    explicit FlagGuard(bool& flag) : m_flag(flag) { m_flag = true; }
    ~FlagGuard() { m_flag = false; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    bool& m_flag;
};
