/*
 * Lets subsystems send command words before a tool controller is installed; the answer is then
 * empty.
 */
#include "ports/toolport.h"

namespace {

class NullTools final : public ToolPort {
public:
    QString Controlherramientas(const QString&, const QString&) override { return {}; }
};

}  // namespace

ToolPort& ToolPort::nullImpl() {
    static NullTools impl;
    return impl;
}
