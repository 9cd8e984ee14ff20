/*
 * Drops both requests, the one to show the editor and the one from its menu.
 */
#include "ports/eventsport.h"

namespace {

class NullEvents final : public EventsPort {
public:
    void showEditor() override {}
    void AdminEvnmenu(const QString&, int) override {}
};

}  // namespace

EventsPort& EventsPort::nullImpl() {
    static NullEvents impl;
    return impl;
}
