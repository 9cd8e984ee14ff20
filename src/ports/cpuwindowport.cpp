/*
 * Acts as a CPU window that shows nothing: reads answer an empty text and writes are dropped, so
 * nothing set can be read back.
 */
#include "ports/cpuwindowport.h"

namespace {

class NullCpuWindow final : public CpuWindowPort {
public:
    QString memoryViewStart() override { return {}; }
    QString writeAddress() override { return {}; }
    QString writeData() override { return {}; }
    QString pseudoInput() override { return {}; }
    void setMemoryView(const QString&) override {}
    void setRamDump(const QString&) override {}
    void setRegisterLine(const QString&) override {}
    void setAssembled(const QString&) override {}
    void setStatus(const QString&) override {}
    void setListing(const QString&) override {}
    void showWindow() override {}
    void clearRun() override {}
};

}  // namespace

CpuWindowPort& CpuWindowPort::nullImpl() {
    // Built on the first call and shared by later ones; it holds no state to reset between
    // callers.
    static NullCpuWindow impl;
    return impl;
}
