// Records the build computes for itself are written without the marks of a user's change.
#define QT_USE_QSTRINGBUILDER  // texts are joined without temporaries

#include "compiler/modulecompila.h"
#include "ports/indicatorport.h"
#include "store/classcore.h"

namespace Modulecompila {

namespace {

// Passes every indicator call on, except the modified and needs-compile marks.
class QuietMarks final : public IndicatorRelay {
public:
    using IndicatorRelay::IndicatorRelay;
    void Marcamodificado(const QString& word, int undo) override {
        if (word != QLatin1String("SAVE")) m_real.Marcamodificado(word, undo);
    }
    void Marcacompilar(const QString& word) override {
        if (word != QLatin1String("SAVE")) m_real.Marcacompilar(word);
    }
};

}  // namespace

void writeComputedRecord(const QString& key, const QString& value) {
    QuietMarks quiet(indicators());
    PortGuard<IndicatorPort> guard(&quiet);
    core().Regpropsave(key, value);
}

}  // namespace Modulecompila
