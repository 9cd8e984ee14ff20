/*
 * Swallows editor events: both controllers answer an empty text, whatever the word, mode or task
 * number.
 */
#include "ports/editcontrollerport.h"

namespace {

class NullEditControllers final : public EditControllerPort {
public:
    QString MenuAdmon(const QString&, const QString&, const QString&, const QString&) override { return {}; }
    QString MsecAdmon(const QString&, int, const QString&, const QString&, const QString&) override { return {}; }
};

}  // namespace

EditControllerPort& EditControllerPort::nullImpl() {
    // Built on the first call; later calls return the same object.
    static NullEditControllers impl;
    return impl;
}
