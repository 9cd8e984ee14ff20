#pragma once
// A pseudo-terminal pair in raw mode: the program opens the slave side by its path, a peer reads and writes
// the master side. The slave is kept open here too, so the master never sees a hang-up while the program's
// side is closed between openings.
#include <QString>

class PtyPair {
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool ok() const { return m_master >= 0; }
    int master() const { return m_master; }
    QString slavePath() const { return m_path; }
    // The baud the program's side is set to (the master reads the slave's settings), 0 when unknown.
    qint32 baud() const;

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_path;
};
