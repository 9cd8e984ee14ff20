/*
 * Takes menu clicks for either view and drops them without looking at the word or index.
 */
#include "ports/editmenuport.h"

namespace {

class NullEditMenus final : public EditMenuPort {
public:
    void Menuaplicacion(const QString&, int) override {}
    void Menutarea(const QString&, int, const QString&) override {}
};

}  // namespace

EditMenuPort& EditMenuPort::nullImpl() {
    static NullEditMenus impl;
    return impl;
}
