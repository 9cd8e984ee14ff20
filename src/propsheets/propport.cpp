/*
 * Provides a property port that opens nothing and answers every request with an empty string.
 */
#include "propsheets/propport.h"

namespace {

class NullProperties final : public PropertyPort {
public:
    QString Propcontrol(const QString&, const QString&) override { return {}; }
};

}  // namespace

PropertyPort& PropertyPort::nullImpl() {
    static NullProperties impl;
    return impl;
}
