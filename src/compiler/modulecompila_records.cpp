// Records the build computes for itself are written without the marks of a user's change.
#define QT_USE_QSTRINGBUILDER  // texts are joined without temporaries

#include "compiler/modulecompila.h"
#include "ports/indicatorport.h"
#include "store/classcore.h"

namespace Modulecompila {

namespace {

// Passes every indicator call on, except the modified and needs-compile marks.
class QuietMarks final : public IndicatorPort {
public:
    explicit QuietMarks(IndicatorPort& real) : m_real(real) {}
    void Marcamodificado(const QString& word, int undo) override {
        if (word != QLatin1String("SAVE")) m_real.Marcamodificado(word, undo);
    }
    int Estamodificado() override { return m_real.Estamodificado(); }
    void Marcacompilar(const QString& word) override {
        if (word != QLatin1String("SAVE")) m_real.Marcacompilar(word);
    }
    int Requierecompilar() override { return m_real.Requierecompilar(); }
    void Muestraprogreso(const QString& t, const QString& m, const QString& o) override {
        m_real.Muestraprogreso(t, m, o);
    }
    void Muestraestado(const QString& t, int f, int b, bool bold) override { m_real.Muestraestado(t, f, b, bold); }
    void Muestraseguimiento(const QString& t) override { m_real.Muestraseguimiento(t); }
    void clearMessage(const QString& owner) override { m_real.clearMessage(owner); }

private:
    IndicatorPort& m_real;
};

}  // namespace

void writeComputedRecord(const QString& key, const QString& value) {
    QuietMarks quiet(indicators());
    PortGuard<IndicatorPort> guard(&quiet);
    core().Regpropsave(key, value);
}

}  // namespace Modulecompila
