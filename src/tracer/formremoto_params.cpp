// The parameter grid of the gateway window and the read and write of the parameter blocks.
#include <QRandomGenerator>

#include "platform/basictext.h"
#include "store/modulegral.h"
#include "tracer/formremoto_logic.h"
#include "tracer/gatewaytexts.h"

using namespace txt;
using namespace gateway;

// Keeps the gateway's parameters, shows them in a two-column grid with an edit box, and exchanges
// them with the gateway in numbered blocks. ctl.values holds the real texts while the grid shows
// asterisks for secret rows, so new values must enter through setParameter, and GET, the editor
// and the writes read ctl.values. Tablaparametros carries out the grid's words; readParameters
// ends in its LOD, and writeParameters sends what LOD or SAV left. Both transfers wait with events
// running and give up at once if the window is destroyed.
void FormremotoLogic::setParameter(int row, const QString& value) {
    if (row < 1 || row >= kParameterRows) return;
    ctl.values[size_t(row)] = value;
    ctl.parameters.setCell(row, 1, secretRow(row) ? asterisks(value) : value);
}

QString FormremotoLogic::Tablaparametros(const QString& word, const QString& argument) {
    tracer::TextGrid& grid = ctl.parameters;
    EditBox& edit = ctl.parameterEdit;
    if (word == QLatin1String("INI")) {
        grid.setCell(0, 0, QString::fromUtf8("Parámetro"));
        grid.setCell(0, 1, QStringLiteral("Valor"));
        const QStringList names = parameterNames(clientOf(m_mode));
        for (int r = 1; r < kParameterRows; ++r) grid.setCell(r, 0, names.value(r));
        m_view.changed(RemoteControl::Parameters);
    } else if (word == QLatin1String("LOD")) {
        const QStringList pieces = Split(argument, QStringLiteral(";"));
        // Row 1 takes the first piece; rows beyond the pieces given become empty.
        for (int r = 1; r < kParameterRows; ++r) setParameter(r, pieces.value(r - 1));
        m_view.changed(RemoteControl::Parameters);
    } else if (word == QLatin1String("GET")) {
        QStringList values;
        for (int r = 1; r < kParameterRows; ++r) values << ctl.values[size_t(r)];
        return values.join(QLatin1Char(';'));
    } else if (word == QLatin1String("EDT")) {
        if (grid.row > 0 && grid.column == 1) {
            edit = EditBox{grid.row, grid.column, ctl.values[size_t(grid.row)], true};
            m_view.changed(RemoteControl::ParameterEdit);
        }
    } else if (word == QLatin1String("SAV")) {
        Distribuyegrillas(QStringLiteral("GATE"));
        // With no cell open the edit box is at 0, 0 and nothing is stored.
        if (edit.row >= 1 && edit.row < kParameterRows && edit.column == 1) {
            setParameter(edit.row, edit.text);
            m_view.changed(RemoteControl::Parameters);
        }
        Tablaparametros(QStringLiteral("ESC"));
    } else if (word == QLatin1String("OUT")) {
        grid.row = 0;
        grid.column = 0;
        Tablaparametros(QStringLiteral("ESC"));
    } else if (word == QLatin1String("ESC")) {
        edit.row = 0;
        edit.column = 0;
        edit.visible = false;
        m_view.changed(RemoteControl::ParameterEdit);
    } else if (word == QLatin1String("ALS")) {
        // The value of row 6, padded with zeros or cut to its last four characters: "7" gives
        // "0007" and "12345" gives "2345".
        return Right(QStringLiteral("0000") + ctl.values[6], 4);
    }
    return QString();
}

void FormremotoLogic::parameterGridClicked(int row, int column) {
    ctl.parameters.row = row;
    ctl.parameters.column = column;
    // SAV comes first, while the edit box still holds the previous cell; EDT would replace it and
    // the typed text would be lost.
    Tablaparametros(QStringLiteral("SAV"));
    Tablaparametros(QStringLiteral("EDT"));
}

void FormremotoLogic::parameterEditKey(int key) {
    if (key == 13) Tablaparametros(QStringLiteral("SAV"));
    else if (key == 27) Tablaparametros(QStringLiteral("ESC"));
}

// Every block is read and checked before anything is shown: a read that fails keeps the values the grid had and
// says which line failed.
bool FormremotoLogic::readParameters() {
    const std::shared_ptr<Life> life = m_life;
    setStatus(QStringLiteral("START READING"));
    pointer(true);
    QStringList values;
    QString code;
    for (int block : {1, 2, 4, 5, 6}) {
        const QString line = QStringLiteral("RD%1").arg(block);
        const QString answer = Transaccion(line, 100, 20, 3, 10);
        if (!life->alive) return false;
        const std::optional<ReadBlock> read = failedAnswer(answer) ? std::nullopt : readBlock(block, answer);
        if (!read) {
            setStatus(gatewaytext::kReadFailed + line);
            pointer(false);
            message(gatewaytext::kReadFailedMessage);
            return false;
        }
        values << read->values;
        // The code is taken from block 5 alone and waits in a local, like the values, until the
        // last block has been read.
        if (block == 5) code = read->code;
    }
    Tablaparametros(QStringLiteral("LOD"), values.join(QLatin1Char(';')));
    m_code = code;
    return true;
}

bool FormremotoLogic::writeParameters() {
    const std::shared_ptr<Life> life = m_life;
    // A result above 0 is the row of a value that cannot be written; the refusal comes before
    // anything is sent or changed.
    const int bad = unwritableRow(ctl.values);
    if (bad > 0) {
        message(gatewaytext::kBadValue + parameterNames(clientOf(m_mode)).value(bad));
        return false;
    }
    pointer(true);
    setStatus(QStringLiteral("START WRITING"));
    // A code of "0000" or "FFFF", or the reset box, calls for a new random code; 37 becomes
    // "0037". The box is cleared so that it does not force another code at the next write.
    if (m_code == QLatin1String("0000") || m_code == QLatin1String("FFFF") || ctl.resetCode) {
        const int n = int(QRandomGenerator::global()->bounded(1, 10001));
        m_code = Right(QStringLiteral("0000") + QString::number(n), 4);
        ctl.resetCode = false;
        m_view.changed(RemoteControl::Checks);
    }
    QStringList lines;
    // The erase is done once: the box is cleared, so that a later write does not erase the gateway again.
    if (ctl.eraseFlash) {
        lines << QStringLiteral("CL0=") + Chr(255) + Chr(255);
        ctl.eraseFlash = false;
        m_view.changed(RemoteControl::Checks);
    }
    // The blocks are all built before the first line is sent, so an edit made during the waits
    // cannot mix old and new values.
    const Parameters p = ctl.values;
    const QStringList blocks{QStringLiteral("WR1=") + Modulegral::Prefijalongitud(block1(p)),
                             QStringLiteral("WR2=") + Modulegral::Prefijalongitud(block2(p)),
                             QStringLiteral("WR4=") + Modulegral::Prefijalongitud(block4(p)),
                             QStringLiteral("WR5=") + Modulegral::Prefijalongitud(block5(p, m_code)),
                             QStringLiteral("WR6=") + Modulegral::Prefijalongitud(block6(p))};
    bool first = true;
    for (const QString& line : lines + blocks) {
        // One second of pause comes before the first block, after the erase line if there is one.
        if (line.startsWith(QLatin1String("WR")) && first) {
            first = false;
            Retardogateway(1000);
            if (!life->alive) return false;
        }
        const QString answer = Transaccion(line, 100, 30, 5, 10);
        if (!life->alive) return false;
        // An empty answer stops the sequence. The lines before it have already been sent and
        // answered, so a failed write can leave the gateway partly updated.
        if (answer.isEmpty()) {
            setStatus(gatewaytext::kWriteFailed + Left(line, 4));
            pointer(false);
            message(gatewaytext::kWriteFailedMessage);
            return false;
        }
    }
    setStatus(QStringLiteral("WRITING OK"));
    pointer(false);
    return true;
}
