// The trace log: the samples recorded so far as tab-separated text, one line per sample.
#include "platform/basictext.h"
#include "platform/modulegral_folders.h"
#include "ports/dialogport.h"
#include "ports/filedialogport.h"
#include "store/modulegral.h"
#include "tracer/formplot_logic.h"
#include "tracer/modulegral_tracer.h"
#include "tracer/tracertexts.h"

using namespace txt;
using namespace tracer;

void FormplotLogic::Guardatrazado() {
    if (st.Cantmuestras <= 1) {
        dialogs().Presentamensajes(QStringLiteral("TIME=3000"), tracertext::kNoData, QStringLiteral("Ok"), 0,
                                   QStringLiteral("CPL"));
        return;
    }
    const QString path = fileDialogs().Dialogoguardar(QString(), Modulegral::Rutamisdocumentos(),
                                                      tracertext::kSaveFilter, tracertext::kSaveTitle);
    if (path.isEmpty()) return;
    QString text = Modulegral::Exportatabla(st.Muestras, 0, kChannels - 1, 0, st.Cantmuestras - 1, QString());
    // The file holds exactly the lines: the line end that the file writer adds is the last line's own.
    if (text.endsWith(QLatin1String("\r\n"))) text.chop(2);
    Modulegral::Savefile(path, text);
}
