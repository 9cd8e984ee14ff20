/*
 * Answers command words with an empty text; innerSize, setMousePointer and newBlockPlaces keep
 * their base defaults.
 */
#include "ports/editorport.h"

namespace {

class NullEditor final : public EditorPort {
public:
    QString Controledit(const QString&, const QString&) override { return {}; }
};

}  // namespace

EditorPort& EditorPort::nullImpl() {
    static NullEditor impl;
    return impl;
}
