/*
 * Lets callers send view words with no window installed; both arguments are ignored.
 */
#include "ports/pictport.h"

namespace {

class NullPict final : public PictPort {
public:
    QString Controlpict(const QString&, const QString&) override { return {}; }
};

}  // namespace

PictPort& PictPort::nullImpl() {
    static NullPict impl;
    return impl;
}
