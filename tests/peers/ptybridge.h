#pragma once
// Two pseudo-terminal pairs joined master to master by a thread, so that two programs that each want a serial
// device path (the program's port and an independent peer such as libmodbus) talk as if through a cable.
#include <QString>

#include <atomic>
#include <memory>
#include <thread>

#include "peers/ptypair.h"

class PtyBridge {
public:
    PtyBridge();
    ~PtyBridge();
    PtyBridge(const PtyBridge&) = delete;
    PtyBridge& operator=(const PtyBridge&) = delete;

    bool ok() const { return m_a.ok() && m_b.ok() && m_wake[0] >= 0; }
    // The two device paths: what is written to one is read from the other.
    QString pathA() const { return m_a.slavePath(); }
    QString pathB() const { return m_b.slavePath(); }

private:
    void run();

    PtyPair m_a;
    PtyPair m_b;
    int m_wake[2] = {-1, -1};
    std::thread m_thread;
};
