/*
 * Drops enable and disable requests, so the undo ring can run with no main window installed.
 */
#include "ports/undocontrolport.h"

namespace {

class NullUndoControls final : public UndoControlPort {
public:
    void setControlEnabled(const QString&, bool) override {}
};

}  // namespace

UndoControlPort& UndoControlPort::nullImpl() {
    static NullUndoControls impl;
    return impl;
}
