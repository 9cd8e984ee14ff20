/*
 * Supplies a drawing port that does nothing; Menudibujo needs no override, since its base version
 * is already empty.
 */
#include "ports/drawingport.h"

namespace {

class NullDrawing final : public DrawingPort {
public:
    void Importadibujos(QString&, const QString&) override {}
    QString Editadocumentacion(const QString&, const QString&, const QString&, int) override { return {}; }
    void AdminDrwmenu(const QString&, int) override {}
};

}  // namespace

DrawingPort& DrawingPort::nullImpl() {
    static NullDrawing impl;
    return impl;
}
