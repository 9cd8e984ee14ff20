/*
 * Backs the editing commands with empty operations. None of them returns a value, so a caller gets
 * no sign that its command had no effect.
 */
#include "ports/editingport.h"

namespace {

class NullEditing final : public ModelEditingPort {
public:
    void EditaTextuales(const QString&, const QString&, const QString&) override {}
    void Activabloques(const QString&, const QString&, const QString&) override {}
    void Editaconstante(const QString&, int, const QString&, const QString&, const QString&, const QString&, double,
                        double, double) override {}
};

}  // namespace

ModelEditingPort& ModelEditingPort::nullImpl() {
    static NullEditing impl;
    return impl;
}
