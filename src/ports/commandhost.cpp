#include "ports/commandhost.h"

namespace {

class NullHost final : public CommandHost {
public:
    void Ubicaforms() override {}
    void setMousePointer(int) override {}
    QRect windowTwips() const override { return {}; }
    QRect clientTwips() const override { return {}; }
    void setItemEnabled(const QString&, int, bool) override {}
    void setItemChecked(const QString&, int, bool) override {}
    bool itemChecked(const QString&, int) const override { return false; }
    QString itemCaption(const QString&, int) const override { return {}; }
    void setArrayItems(const QString&, const QStringList&) override {}
    void popup(const QString&) override {}
    void setButtonToolTip(const QString&, const QString&) override {}
    void closeMainWindow() override {}
    void Nuevaaplicacion(const QString&) override {}
    void Abriraplicacion(const QString&, const QString&, const QString&, const QString&) override {}
    void Guardaraplicacion(const QString&) override {}
    QString GetDirname() const override { return {}; }
    QString GetExampleDir() const override { return {}; }
    QString GetTemplateDir() const override { return {}; }
    void Copiarecursos(const QString&, const QString&) override {}
    void Abreadministrador() override {}
    void Rutaejemplos(const QString&, const QString&) override {}
    void Muestraayuda(const QString&, const QString&, const QString&) override {}
    void Abredocumento(const QString&) override {}
    void Habilitacomandos(const QString&) override {}
    void Cambiarlibreria() override {}
};

}  // namespace

CommandHost& CommandHost::nullImpl() {
    static NullHost host;
    return host;
}
