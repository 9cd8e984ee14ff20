#pragma once
// Marks an operation as running for the length of a scope. The flag is set on entry and gets back the value it had
// on exit, so a nested run leaves an outer one marked. Owners test the flag before they start ("if (flag) return;")
// and read it while they run; an inactive guard leaves the flag as it is.
class BusyGuard {
public:
    explicit BusyGuard(bool& flag, bool active = true) : m_flag(flag), m_old(flag) {
        if (active) m_flag = true;
    }
    ~BusyGuard() { m_flag = m_old; }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

private:
    bool& m_flag;
    bool m_old;
};
