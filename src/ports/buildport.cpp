/*
 * Supplies one shared build port that ignores every word given to Verificacompilar().
 */
#include "ports/buildport.h"

namespace {

class NullBuild final : public BuildPort {
public:
    void Verificacompilar(const QString&) override {}
};

}  // namespace

BuildPort& BuildPort::nullImpl() {
    static NullBuild impl;
    return impl;
}
