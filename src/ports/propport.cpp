/*
 * One stateless object, built on first use, answers sheet requests when none is installed.
 */
#include "ports/propport.h"

namespace {

class NullProp final : public PropPort {
public:
    QString Propcontrol(const QString&, const QString&) override { return {}; }
};

}  // namespace

PropPort& PropPort::nullImpl() {
    static NullProp impl;
    return impl;
}
