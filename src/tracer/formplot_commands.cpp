// The command panel: commands and set-points written to the controller with Modbus function 16, at once or,
// while a trace runs, between two of its requests.
#include "platform/ansicodec.h"
#include "platform/basictext.h"
#include "seriallink/linkclock.h"
#include "seriallink/modbusframe.h"
#include "store/modulegral.h"
#include "tracer/formplot_logic.h"
#include "tracer/modulegral_tracer.h"
#include "tracer/tracertexts.h"

using namespace txt;
using namespace tracer;

namespace {

// The 50 ms wait of a try runs inside this time, so a run that gets no answer takes about 3 x 300
// = 900 ms.
constexpr int kWriteTimeoutMs = 300;
constexpr int kTries = 3;
// The answer to function 16 has a fixed length: slave, function, two bytes of start address, two
// of count and two of CRC.
constexpr int kWriteAnswerLength = 8;

}  // namespace

// The panel is two halves, rows 0 to 7 for commands and 8 to 15 for set-points, and a call sends
// one half. The ticked rows are checked before the pending frame is set, so one bad row stops the
// whole write.
void FormplotLogic::Admincomandos(const QString& word, const QString& argument) {
    if (word == QLatin1String("INICIO")) {
        const auto fill = [this](const QString& listWord, int from) {
            const QStringList items = Split(Modulegral::Listagraficador(listWord, QString()), QStringLiteral("|"));
            for (int i = from; i < from + 8; ++i) {
                ComboBox& box = ctl.panelPosition[size_t(i)];
                box.clear();
                // The blank entry takes index 0, which the sending below reads as no position
                // chosen.
                box.add(QString());
                for (const QString& item : items)
                    if (!item.isEmpty()) box.add(Mid(item, 5, 2) + QLatin1Char(':') + Mid(item, 8));
                box.select(0);
            }
        };
        fill(QStringLiteral("LIST_CMD"), 0);
        fill(QStringLiteral("LIST_AJS"), 8);
        m_view.changed(PlotControl::PanelPosition, -1);
        return;
    }
    const bool commands = word == QLatin1String("COMANDO");
    if (!commands && word != QLatin1String("AJUSTE")) return;
    if (!Controlcanal(QStringLiteral("ESTADO")).startsWith(QLatin1String("COM"))) {
        status(tracertext::kNoPort);
        return;
    }
    if (!validSlave(nullptr)) return;
    PendingFrame frame;
    frame.areaHigh = commands ? 0x00 : 0x01;
    const int from = commands ? 0 : 8;
    for (int i = from; i < from + 8; ++i) {
        const QString text = Trim(ctl.panelValue[size_t(i)]);
        // A greyed box (2) counts as not ticked, and a ticked row without a value is passed over
        // silently.
        if (ctl.panelCheck[size_t(i)] != 1 || text.isEmpty()) continue;
        const QString row = QString::number(i - from + 1);
        // A ticked row must name its position, and its value must fit a register: nothing is sent otherwise.
        const ComboBox& position = ctl.panelPosition[size_t(i)];
        if (position.index <= 0 || Trim(position.text).isEmpty()) {
            status(tracertext::kNoPosition + row);
            return;
        }
        // The entry starts with its number, so "07:" and a caption give cell 7. When two rows name
        // the same position, the later row's value stays.
        const qint64 p = RoundEven(Val(position.text));
        if (p < 0 || p > 15) {
            status(tracertext::kBadPosition + row);
            return;
        }
        const double v = Val(text);
        // The range joins signed and unsigned 16-bit values: the mask below turns -2 into 65534.
        // Written as a negation, the test also refuses a value that is not a number.
        if (!(v >= -32768 && v <= 65535)) {
            status(tracertext::kBadValue + row);
            return;
        }
        frame.cells[size_t(p)] = quint16(RoundEven(v) & 0xFFFF);
    }
    if (frame.empty()) return;
    // A new frame replaces one still waiting; the two are not merged.
    st.Tramapendiente = frame;
    if (!st.Adquiriendo) Enviatrama();
}

void FormplotLogic::Enviatrama() {
    if (!st.Tramapendiente) return;
    // The waits below let window events in, which can set another pending frame; the copy keeps
    // this sending on one frame.
    const PendingFrame frame = *st.Tramapendiente;
    const std::shared_ptr<Shared> life = m_shared;
    Controlcanal(QStringLiteral("SETBAUD"), st.Baudiostrz);
    Controlcanal(QStringLiteral("PURGA"));
    QString slave;
    if (!validSlave(&slave)) {
        st.Tramapendiente.reset();
        return;
    }
    for (const WriteRun& run : writeRuns(frame)) {
        // A closed port stops the sending; the frame stays pending.
        if (!Controlcanal(QStringLiteral("ESTADO")).startsWith(QLatin1String("COM"))) return;
        const QString record = run.record(slave, frame.areaHigh);
        const std::vector<QByteArray> frames = modbus::framesOf(record);
        bool done = false;
        for (int attempt = 1; attempt <= kTries && !done; ++attempt) {
            Controlcanal(QStringLiteral("ENVIA"), record);
            m_timerret->start(kWriteTimeoutMs);
            Esperatrz(50);
            if (!life->alive) return;
            // Any answer stops the timer, so a wrong one ends this try early and the next begins
            // at once.
            while (m_timerret->isActive()) {
                if (!waitForEvents()) return;
                const QString got = Controlcanal(QStringLiteral("RECIBE"), QString::number(kWriteAnswerLength));
                if (got.isEmpty()) continue;
                m_timerret->stop();
                // Only the controller's echo of this write counts as done.
                if (!frames.empty() && modbus::checkAnswer(frames.front(), ansi::encode(got)) == modbus::Answer::Ok) {
                    status(tracertext::kWritten + QString::number(run.first));
                    done = true;
                }
            }
        }
        // A run without a good answer is reported and the next run is still sent.
        if (!done) status(tracertext::kNoAnswer + QString::number(run.first));
    }
    st.Tramapendiente.reset();
}
