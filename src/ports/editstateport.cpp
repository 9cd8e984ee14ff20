/*
 * Ignores a request to open a task; the reference is not even checked.
 */
#include "ports/editstateport.h"

namespace {

class NullEditState final : public EditStatePort {
public:
    void Abretarea(const QString&) override {}
};

}  // namespace

EditStatePort& EditStatePort::nullImpl() {
    static NullEditState impl;
    return impl;
}
