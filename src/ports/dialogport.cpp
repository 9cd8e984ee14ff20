#include "ports/dialogport.h"

namespace {

class NullDialogs final : public DialogPort {
public:
    void Presentamensajes(const QString&, const QString&, const QString&, int, const QString&) override {}
    QString Confirmaopcion(const QString&, const QString&, const QString&, const QString&, int) override {
        return QStringLiteral("ESC");
    }
    QString Editatexto(const QString&, const QString&, const QString&, const QString&, double, double,
                       double) override {
        return {};
    }
    QString Editavalor(const QString&, const QString&, const QString&, const QString&, double, double,
                       double) override {
        return {};
    }
    QString Editaslide(const QString&, const QString&, const QString&, const QString&, double, double,
                       double) override {
        return {};
    }
    QString Editatiempo(const QString&, const QString&, const QString&, const QString&, double, double,
                        double) override {
        return {};
    }
    QString Editadias(const QString&, const QString&, const QString&, const QString&, double, double, double) override {
        return {};
    }
    QString Importatareas(const QString&, const QString&, const QString&, const QString&, double, double,
                          double) override {
        return {};
    }
    void Forzarcierre() override {}
};

}  // namespace

DialogPort& DialogPort::nullImpl() {
    static NullDialogs impl;
    return impl;
}
