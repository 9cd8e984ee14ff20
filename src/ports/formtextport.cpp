/*
 * Takes the place of the text window with calls that return at once.
 */
#include "ports/formtextport.h"

namespace {

class NullTextWindow final : public TextWindowPort {
public:
    void Presentacompila(const QString&) override {}
    // The answer is empty, not the text passed in, so an edit left undone does not come back as
    // its own input.
    QString Editatextual(const QString&, const QString&) override { return {}; }
    QString Editadocumentos(const QString&, const QString&, const QString&) override { return {}; }
    QString Presentalistado(const QString&, const QString&) override { return {}; }
    void AdminTxtmenu(const QString&, int) override {}
    void keepEdits() override {}
};

}  // namespace

TextWindowPort& TextWindowPort::nullImpl() {
    static NullTextWindow impl;
    return impl;
}
