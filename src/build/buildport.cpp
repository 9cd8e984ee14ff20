/*
 * Gives callers one shared build object, created on first use, that ignores Verificacompilar and
 * answers Controlcompila with an empty string.
 */
#include "build/buildport.h"

namespace {

class NullBuild final : public BuildPort {
public:
    void Verificacompilar(const QString&) override {}
    QString Controlcompila(const QString&, int) override { return {}; }
};

}  // namespace

BuildPort& BuildPort::nullImpl() {
    static NullBuild impl;
    return impl;
}
