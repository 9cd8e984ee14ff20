/*
 * Answers a prompt at once with an empty text, the same as a cancel, so no caller waits for a
 * user.
 */
#include "ports/drawingpromptport.h"

namespace {

class NullPrompts final : public DrawingPromptPort {
public:
    QString Edittextodibujo(const QString&, const QString&, const QString&, const QString&, const QString&) override {
        return QString();
    }
};

}  // namespace

DrawingPromptPort& DrawingPromptPort::nullImpl() {
    static NullPrompts impl;
    return impl;
}
