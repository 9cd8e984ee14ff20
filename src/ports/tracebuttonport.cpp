/*
 * Discards picture and tooltip while no main window is installed, so a read after setting picture
 * 22 still gives 37.
 */
#include "ports/tracebuttonport.h"

namespace {

class NullTraceButton final : public TraceButtonPort {
public:
    void setTraceButton(int, const QString&) override {}
    int traceButtonPicture() override { return 37; }
};

}  // namespace

TraceButtonPort& TraceButtonPort::nullImpl() {
    static NullTraceButton impl;
    return impl;
}
