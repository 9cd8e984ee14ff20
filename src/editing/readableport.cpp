/*
 * Supplies the fallback port, one shared object built on first use, whose two methods answer with
 * empty strings.
 */
#include "editing/readableport.h"

namespace {

class NullReadable final : public ReadablePort {
public:
    QString Presentacondiciones(const QString&, const QString&) override { return QString(); }
    QString Presentaaccion(const QString&, const QString&) override { return QString(); }
};

}  // namespace

ReadablePort& ReadablePort::nullImpl() {
    static NullReadable impl;
    return impl;
}
